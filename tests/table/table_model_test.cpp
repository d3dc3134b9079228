// Cells, columns, names and tables: kinds widen as cells arrive, copies are
// independent, and the text form follows the kind.
#include <gtest/gtest.h>

#include <cmath>

#include "support/table_builders.h"
#include "table/number_text.h"

namespace parvela::table {
namespace {

using namespace fixtures;

// One expected outcome of building a column: `cells` go in in this order, and `kind` and `texts`
// describe the finished column. `texts` has one entry per cell, so a case also shows what happened
// to cells that arrived before the kind changed. `what` only labels a failure.
struct WideningCase {
  const char* what;
  std::vector<Value> cells;
  ColumnKind kind;
  std::vector<std::string> texts;
};

class ColumnBuilderWidening : public ::testing::TestWithParam<WideningCase> {};

TEST_P(ColumnBuilderWidening, GivesTheNarrowestKindThatHoldsEveryCell) {
  const WideningCase& c = GetParam();
  ColumnBuilder b;
  // Cells are appended one by one, so a later cell can change how an earlier one reads: 5000
  // followed by a missing cell ends as "5000.0" in a real column.
  for (const Value& v : c.cells) b.append(v);
  Column col = std::move(b).finish();
  EXPECT_EQ(col.kind(), c.kind) << c.what;
  EXPECT_EQ(texts_of(col), c.texts) << c.what;
}

// A missing cell turns integers into reals, where it reads as "nan", in either order of arrival.
// Booleans have no such wider number form, so a missing cell makes them mixed, while date-times
// keep their kind. In a mixed column each cell keeps its own form: 1 and 2.5 followed by "x" read
// "1" and "2.5", although the same two numbers alone would read "1.0" and "2.5".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ColumnBuilderWidening,
    ::testing::Values(WideningCase{"integers only", {5000, -3}, ColumnKind::integer, {"5000", "-3"}},
                      WideningCase{"integer then missing", {5000, Value()}, ColumnKind::real, {"5000.0", "nan"}},
                      WideningCase{"missing then integer", {Value(), 5000}, ColumnKind::real, {"nan", "5000.0"}},
                      WideningCase{"integer and real", {1, 2.5}, ColumnKind::real, {"1.0", "2.5"}},
                      WideningCase{"only missing", {Value(), Value()}, ColumnKind::real, {"nan", "nan"}},
                      WideningCase{"numbers then a text", {1, 2.5, "x"}, ColumnKind::mixed, {"1", "2.5", "x"}},
                      WideningCase{"date-times and missing",
                                   {Value(make_date_time({2024, 3, 1})), Value()},
                                   ColumnKind::date_time,
                                   {"2024-03-01 00:00:00", "nan"}},
                      WideningCase{"Booleans", {true, false}, ColumnKind::boolean, {"True", "False"}},
                      WideningCase{"Boolean then missing", {true, Value()}, ColumnKind::mixed, {"True", "nan"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ColumnBuilder, CopiesTextsSoTheSourceMayGo) {
  ColumnBuilder b;
  {
    std::string temporary = "역삼동 123-4";
    b.append_text(temporary);
    // Overwriting with the same length, before the string is destroyed, exposes a builder that
    // kept only a view: it would then yield a row of x instead of the address.
    temporary.assign(temporary.size(), 'x');
  }
  Column col = std::move(b).finish();
  EXPECT_EQ(col.cell(0).text(), "역삼동 123-4");
}

TEST(ColumnBuilder, KeepsTextsAcrossManyChunks) {
  ColumnBuilder b;
  std::string long_text(5000, 'a');
  // Each text is a little over 5000 bytes, about 10 MB in total, so storage has to grow many
  // times. Row 7 is read back as well as the last row, because growth must not move or lose early
  // texts.
  for (int i = 0; i < 2000; ++i) b.append_text(std::to_string(i) + long_text);
  Column col = std::move(b).finish();
  ASSERT_EQ(col.size(), 2000u);
  EXPECT_EQ(col.cell(1999).text(), "1999" + long_text);
  EXPECT_EQ(col.cell(7).text(), "7" + long_text);
}

TEST(Column, TakeWithNoRowWidensIntegersToReals) {
  Column col = Column::integers({10, 20});
  // The list gives the source row for each result row: 1 gives 20, kNoRow gives a missing cell, 0
  // gives 10. The missing cell forces the integers into reals.
  std::vector<size_t> rows{1, kNoRow, 0};
  Column taken = col.take(rows);
  EXPECT_EQ(taken.kind(), ColumnKind::real);
  EXPECT_EQ(texts_of(taken), (std::vector<std::string>{"20.0", "nan", "10.0"}));
  // Reordering alone brings no missing cell, so the integer kind stays.
  std::vector<size_t> all{1, 0};
  EXPECT_EQ(col.take(all).kind(), ColumnKind::integer);
}

TEST(Column, TypedAccessRefusesAnotherKind) {
  Column col = Column::integers({1});
  EXPECT_EQ(col.integer_values()[0], 1);
  // Typed access does not convert: integers asked for as reals throw, even though each value would
  // fit.
  EXPECT_THROW(col.real_values(), TableError);
}

TEST(Value, SameValueComparesNumbersExactly) {
  EXPECT_TRUE(Value(3) == Value(3.0));
  EXPECT_TRUE(Value(0) == Value(-0.0));
  EXPECT_FALSE(Value(3) == Value("3"));
  // A NaN counts as a missing cell, so these are equal, unlike two NaN doubles compared in C++.
  EXPECT_TRUE(Value() == Value(NAN));
  EXPECT_FALSE(Value() == Value(0));
  // 2^53 + 1 is not the double 2^53 it would round to.
  EXPECT_FALSE(Value(int64_t{9007199254740993}) == Value(9007199254740992.0));
  // 2^53 itself is exact as a double, so here the integer and the real are the same number.
  EXPECT_TRUE(Value(int64_t{9007199254740992}) == Value(9007199254740992.0));
}

TEST(ColumnName, NumberZeroAndTextZeroDiffer) {
  // Both names display as "0", so equality has to look at whether the name is a number or a text,
  // not at its display form.
  EXPECT_FALSE(ColumnName::number(int64_t{0}) == ColumnName("0"));
  EXPECT_TRUE(ColumnName::number(int64_t{0}) == ColumnName::number(0.0));
  EXPECT_EQ(ColumnName::number(int64_t{0}).display(), "0");

  // Both columns sit in one table without counting as duplicates, and each lookup finds its own:
  // the number gives 1, the text gives 2.
  Table t({{ColumnName::number(int64_t{0}), Column::integers({1})}, {"0", Column::integers({2})}});
  EXPECT_EQ(t.column(ColumnName::number(int64_t{0})).cell(0).integer(), 1);
  EXPECT_EQ(t.column("0").cell(0).integer(), 2);
}

TEST(Table, RefusesDuplicateNamesAndRaggedColumns) {
  EXPECT_THROW(Table({{"a", Column::integers({1})}, {"a", Column::integers({2})}}), TableError);
  EXPECT_THROW(Table({{"a", Column::integers({1})}, {"b", Column::integers({1, 2})}}), TableError);
  EXPECT_THROW(Table().column("a"), TableError);
}

TEST(Table, CopiesAreIndependent) {
  Table original({{"소재지", mixed({"역삼동"})}, {"해당층", Column::integers({3})}});
  Table copy = original;
  // One change replaces a column that both tables have, the other adds a new one. Neither may show
  // in the original, which keeps 3 and has no third column.
  copy.set_column("해당층", Column::integers({9}));
  copy.set_column("새열", Column::integers({1}));
  EXPECT_EQ(original.column("해당층").cell(0).integer(), 3);
  EXPECT_FALSE(original.has_column("새열"));
  EXPECT_EQ(copy.column("소재지").cell(0).text(), "역삼동");
}

TEST(Table, EmptyWithoutRowsOrWithoutColumns) {
  EXPECT_TRUE(Table().empty());
  // A table with a named column but no rows is empty too, so a caller can't conclude from empty()
  // that there are no columns.
  EXPECT_TRUE(Table({{"a", Column::integers({})}}).empty());
  EXPECT_FALSE(Table({{"a", Column::integers({1})}}).empty());
}

struct RealTextCase {
  double value;
  const char* text;
};

class RealText : public ::testing::TestWithParam<RealTextCase> {};

TEST_P(RealText, IsShortestRoundTripWithPointOrExponent) { EXPECT_EQ(real_text(GetParam().value), GetParam().text); }

// The neighbouring pairs mark where the form switches: 9999999999999998.0 is written out but 1e16
// takes an exponent, and 0.0001 is written out but 1e-05 is not. Whole numbers keep ".0" so they
// still read as reals, and negative zero keeps its sign. 123456789012345678.0 has more digits than
// a double can hold, so the text stops at the shortest digits that read back as the same double.
INSTANTIATE_TEST_SUITE_P(
    Forms, RealText,
    ::testing::Values(RealTextCase{5000.0, "5000.0"}, RealTextCase{100 / 3.3, "30.303030303030305"},
                      RealTextCase{0.1, "0.1"}, RealTextCase{1e16, "1e+16"},
                      RealTextCase{9999999999999998.0, "9999999999999998.0"}, RealTextCase{1e-05, "1e-05"},
                      RealTextCase{0.0001, "0.0001"}, RealTextCase{1.5e-07, "1.5e-07"},
                      RealTextCase{123456789012345678.0, "1.2345678901234568e+17"}, RealTextCase{-0.0, "-0.0"},
                      RealTextCase{0.0, "0.0"}, RealTextCase{-2.5, "-2.5"}, RealTextCase{INFINITY, "inf"},
                      RealTextCase{-INFINITY, "-inf"}, RealTextCase{NAN, "nan"}, RealTextCase{1e300, "1e+300"}));

TEST(DateTime, RoundTripsCivilTimeAndRefusesImpossibleDays) {
  // A moment before 1970 with a fraction of a second: each field has to survive the trip to a
  // date-time and back, and the fraction prints as six digits.
  CivilTime c{1969, 12, 31, 23, 59, 58, 250000};
  CivilTime back = civil_time(make_date_time(c));
  EXPECT_EQ(date_time_text(make_date_time(back)), "1969-12-31 23:59:58.250000");
  // Fields left out are zero, so a bare day prints as midnight. 2024 is a leap year and 2023 is
  // not, so 29 February is accepted here and refused below.
  EXPECT_EQ(date_time_text(make_date_time({2024, 2, 29})), "2024-02-29 00:00:00");
  EXPECT_THROW(make_date_time({2023, 2, 29}), TableError);
  EXPECT_THROW(make_date_time({2024, 13, 1}), TableError);
}

}  // namespace
}  // namespace parvela::table
