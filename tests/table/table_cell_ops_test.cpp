// Arithmetic, comparisons, conditions and assignment, row by row.
#include <gtest/gtest.h>

#include <cmath>

#include "support/table_builders.h"
#include "table/arithmetic.h"
#include "table/assignment.h"
#include "table/condition.h"
#include "table/number_view.h"

namespace parvela::table {
namespace {

using namespace fixtures;

TEST(Arithmetic, IntegerDivisionGivesRealsInfinitiesAndMissing) {
  Column a = ints({6, 5, -5, 0, 7});
  Column b = ints({3, 0, 0, 0, 2});
  // Division by zero never throws: 5/0 gives inf, -5/0 gives -inf and 0/0 gives a missing cell.
  // The result is real even where a quotient is whole, as 6/3 is.
  Column q = arithmetic(a, Arithmetic::divide, b);
  EXPECT_EQ(q.kind(), ColumnKind::real);
  EXPECT_EQ(texts_of(q), (Texts{"2.0", "inf", "-inf", "nan", "3.5"}));
}

TEST(Arithmetic, KindsOfResults) {
  EXPECT_EQ(texts_of(arithmetic(ints({2, 3}), Arithmetic::plus, ints({1, 1}))), (Texts{"3", "4"}));
  // The integers are multiplied as doubles and the result is not tidied, so 3 times 0.8 keeps its
  // last digits, 2.4000000000000004.
  EXPECT_EQ(texts_of(arithmetic(ints({2, 3}), Arithmetic::times, Value(0.8))), (Texts{"1.6", "2.4000000000000004"}));
  EXPECT_EQ(texts_of(arithmetic(ints({2}), Arithmetic::minus, Value(1))), (Texts{"1"}));
  // With the single value on the left the operands must keep their order: 10 minus 4 is 6, not -6.
  EXPECT_EQ(texts_of(arithmetic(Value(10), Arithmetic::minus, reals({NAN, 4}))), (Texts{"nan", "6.0"}));
  // A mixed column of numbers and missing cells computes like numbers.
  EXPECT_EQ(texts_of(arithmetic(mixed({5, Value()}), Arithmetic::plus, ints({1, 1}))), (Texts{"6.0", "nan"}));
}

TEST(Arithmetic, TextOperandFails) {
  EXPECT_THROW(arithmetic(mixed({"85.5㎡"}), Arithmetic::plus, Value(1)), TableError);
  EXPECT_THROW(arithmetic(ints({1}), Arithmetic::plus, Value("1")), TableError);
  // A column of one row is not stretched over a longer one; columns must have equal lengths.
  EXPECT_THROW(arithmetic(ints({1}), Arithmetic::plus, ints({1, 2})), TableError);
}

// The expected flags belong to the rows 1, 2, missing, infinity and minus infinity, in that order,
// each compared with 2.
struct CompareCase {
  Comparison op;
  Rows expected;
};

class CompareWithMissingAndInfinity : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareWithMissingAndInfinity, IsFalseForMissingAndOrdersInfinity) {
  Column v = reals({1, 2, NAN, INFINITY, -INFINITY});
  EXPECT_EQ(rows_of(compare(v, GetParam().op, Value(2))), GetParam().expected);
  // The same through the generic cell path.
  Column m = mixed({1, 2, Value(), INFINITY, -INFINITY});
  // This column mixes integer and real cells and is compared with a real 2.0, so the integer cells
  // must be compared by value to give the same flags.
  EXPECT_EQ(rows_of(compare(m, GetParam().op, Value(2.0))), GetParam().expected);
}

// The second flag separates the strict operators from those that accept equality, since that row
// is 2 itself. The third is 0 throughout, because a missing cell satisfies no comparison.
INSTANTIATE_TEST_SUITE_P(Operators, CompareWithMissingAndInfinity,
                         ::testing::Values(CompareCase{Comparison::less, {1, 0, 0, 0, 1}},
                                           CompareCase{Comparison::less_equal, {1, 1, 0, 0, 1}},
                                           CompareCase{Comparison::greater, {0, 0, 0, 1, 0}},
                                           CompareCase{Comparison::greater_equal, {0, 1, 0, 1, 0}},
                                           CompareCase{Comparison::equal, {0, 1, 0, 0, 0}}));

TEST(Compare, ColumnsRowByRowAndTextAgainstNumber) {
  EXPECT_EQ(rows_of(compare(ints({1, 5}), Comparison::less, reals({2, NAN}))), (Rows{1, 0}));
  EXPECT_EQ(rows_of(compare(ints({-1, 1, 2}), Comparison::greater_equal, Value(1.0))), (Rows{0, 1, 1}));
  // Asking whether a text equals a number is allowed and the answer is no. Asking which is smaller
  // has no answer, so the next check fails instead.
  EXPECT_EQ(rows_of(compare(mixed({"a", 1}), Comparison::equal, Value(1))), (Rows{0, 1}));
  EXPECT_THROW(compare(mixed({"a"}), Comparison::less, Value(1)), TableError);
  EXPECT_EQ(rows_of(compare(mixed({"b", "a"}), Comparison::greater, Value("a"))), (Rows{1, 0}));
}

TEST(Condition, AndAndIsOneOf) {
  EXPECT_EQ(rows_of(Condition({1, 1, 0}) && Condition({1, 0, 0})), (Rows{1, 0, 0}));
  // A flag other than zero counts as true and comes out of && as 1. Combining the bits of 2 and 1
  // would wrongly give 0.
  EXPECT_EQ(rows_of(Condition({2, 0}) && Condition({1, 1})), (Rows{1, 0}));
  // count() counts the rows that are true, here two, and does not add up the flags, which would
  // give 9.
  EXPECT_EQ(Condition({2, 0, 7}).count(), 2u);
  EXPECT_THROW(Condition({1}) && Condition({1, 0}), TableError);
  std::vector<Value> kinds{"단층", "연층"};
  EXPECT_EQ(rows_of(is_one_of(mixed({"단층", Value(), "전", "연층"}), kinds)), (Rows{1, 0, 0, 1}));
  std::vector<Value> numbers{3};
  // The integer 3 in the list finds the real 3.0 because numbers are compared by value, while the
  // missing cell matches nothing.
  EXPECT_EQ(rows_of(is_one_of(reals({3.0, NAN}), numbers)), (Rows{1, 0}));
}

TEST(NumberView, ReadsIntegersAndRealsAlikeMissingAsNaN) {
  Column floors = ints({-1, 3});
  Column rents = reals({50.5, NAN});
  NumberView f(floors), r(rents);
  EXPECT_EQ(f[0], -1.0);
  EXPECT_EQ(r[0], 50.5);
  EXPECT_TRUE(std::isnan(r[1]));
  // Row 0 gives -1 + 50.5 = 49.5, which is above zero. In row 1 the missing rent makes the sum
  // NaN, so the comparison is false without a separate test for missing cells.
  Condition rows = Condition::where(2, [&](size_t i) { return f[i] + r[i] > 0; });
  EXPECT_EQ(rows_of(rows), (Rows{1, 0}));
  // The kind of the column decides, not its cells: a mixed column is refused even if it holds
  // numbers only.
  EXPECT_THROW(NumberView(mixed({1})), TableError);
}

TEST(Assignment, FillMissingAndReplace) {
  Column area = mixed({"85.5㎡", Value(), "-"});
  EXPECT_EQ(texts_of(fill_missing(area, Value("-"))), (Texts{"85.5㎡", "-", "-"}));
  // Filling with the integer 0 does not change the kind of a real column, so the new cell reads
  // "0.0".
  Column filled = fill_missing(reals({NAN, 1}), Value(0));
  EXPECT_EQ(filled.kind(), ColumnKind::real);
  EXPECT_EQ(texts_of(filled), (Texts{"0.0", "1.0"}));
  // An all-missing column that gets texts becomes mixed.
  EXPECT_EQ(fill_missing(reals({NAN}), Value("도로명주소없음")).kind(), ColumnKind::mixed);
  // Whole cells are compared, so "1-1" stays although it contains the hyphen being replaced.
  EXPECT_EQ(texts_of(replace_value(mixed({"-", "1-1", "-"}), Value("-"), Value("9999㎡"))),
            (Texts{"9999㎡", "1-1", "9999㎡"}));
  EXPECT_EQ(texts_of(replace_value(ints({3, 4}), Value(3.0), Value(0))), (Texts{"0", "4"}));
}

TEST(Assignment, ChooseKeepsCurrentWhereConditionIsFalseAndWidens) {
  Column floors = ints({1, 2, 3});
  // One real value makes the whole integer column real, so the rows that were kept read "1.0" and
  // "3.0". An integer choice, checked next, leaves the kind alone.
  Column chosen = choose(Condition({0, 1, 0}), Value(0.5), floors);
  EXPECT_EQ(texts_of(chosen), (Texts{"1.0", "0.5", "3.0"}));
  EXPECT_EQ(choose(Condition({0, 1, 0}), Value(9), floors).kind(), ColumnKind::integer);
  EXPECT_THROW(choose(Condition({1}), Value(9), floors), TableError);
}

TEST(Assignment, SetWhereNewColumnIsMissingElsewhere) {
  Table t({{"연층지수", reals({1.0, 1.4, NAN})}, {"계약면적", ints({100, 200, 300})}});
  set_where(t, "연층여부", compare(t.column("연층지수"), Comparison::less, Value(1.3)), Value("단층"));
  EXPECT_EQ(texts_of(t.column("연층여부")), (Texts{"단층", "nan", "nan"}));
  // The second call fills only its own rows and keeps the text set by the first. The third row has
  // a missing index, satisfies neither comparison and so stays missing.
  set_where(t, "연층여부", compare(t.column("연층지수"), Comparison::greater_equal, Value(1.3)), Value("연층"));
  EXPECT_EQ(texts_of(t.column("연층여부")), (Texts{"단층", "연층", "nan"}));

  Column scaled = arithmetic(t.column("계약면적"), Arithmetic::times, Value(0.8));
  // With a column as the source, each chosen row takes the cell of the same row: 200 times 0.8
  // gives 160.0 in the second, and the others keep what they had.
  set_where(t, "연층지수", Condition({0, 1, 0}), scaled);
  EXPECT_EQ(texts_of(t.column("연층지수")), (Texts{"1.0", "160.0", "nan"}));
}

}  // namespace
}  // namespace parvela::table
