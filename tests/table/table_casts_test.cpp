// Casts of whole columns, the text form of every kind, date parsing with a
// column-wide layout, and the two roundings to one decimal.
#include <gtest/gtest.h>

#include <cmath>

#include "support/table_builders.h"
#include "table/casts.h"
#include "table/text_form.h"

namespace parvela::table {
namespace {

using namespace fixtures;

TEST(ToInteger, TruncatesTowardZeroAndReadsWholeNumberTexts) {
  // The fraction is dropped, not rounded: 30.9 gives 30 and -30.9 gives -30. -0.5 becomes a plain
  // 0, as an integer has no negative zero.
  EXPECT_EQ(texts_of(to_integer(reals({30.9, -0.5, -30.9, 1e15}))), (Texts{"30", "0", "-30", "1000000000000000"}));
  // The number 2.5 is cut to 2, whereas the text "3.5" is refused in the next test: a text must
  // already spell a whole number. A leading plus and surrounding spaces are accepted.
  Column from_texts = to_integer(mixed({"3", "-12", "+4", 7, 2.5, " 5 "}));
  EXPECT_EQ(from_texts.kind(), ColumnKind::integer);
  EXPECT_EQ(texts_of(from_texts), (Texts{"3", "-12", "4", "7", "2", "5"}));
}

TEST(ToInteger, FailsOnMissingInfiniteAndOtherTexts) {
  // 1e19 and the text of twenty nines both lie beyond the largest 64-bit integer, about 9.22e18,
  // and must fail rather than wrap around. A space is allowed around the digits but not between
  // them, as "3 4" shows.
  for (const Column& bad : {reals({1, NAN}), reals({INFINITY}), reals({1e19}), mixed({"3.5"}), mixed({"지하1"}),
                            mixed({"3 4"}), mixed({"+-3"}), mixed({Value()}), mixed({"99999999999999999999"})}) {
    EXPECT_THROW(to_integer(bad), TableError) << texts_of(bad).back();
  }
}

TEST(ToReal, ConvertsNumbersAndDecimalTexts) {
  Column r = to_real(mixed({"85.5", "9999", Value(), 3, "-.5", "1e3"}));
  EXPECT_EQ(r.kind(), ColumnKind::real);
  EXPECT_EQ(texts_of(r), (Texts{"85.5", "9999.0", "nan", "3.0", "-0.5", "1000.0"}));
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. It lies halfway
  // between two doubles and goes to the even one, ending in 992.
  EXPECT_EQ(texts_of(to_real(ints({9007199254740993}))), (Texts{"9007199254740992.0"}));
  EXPECT_EQ(texts_of(to_real(mixed({"85.5 "}))), (Texts{"85.5"}));
  // Decimal texts outside the range of a double are no error: the first, 1e-401, becomes zero and
  // -1e400 becomes minus infinity. The words "inf" and "nan" themselves are refused below.
  EXPECT_EQ(texts_of(to_real(mixed({"0." + std::string(400, '0') + "1", "-1e400"}))), (Texts{"0.0", "-inf"}));
  for (const char* bad : {"12-1", "-", "inf", "nan", "1e", "", " ", "85.5㎡", "1.2.3"})
    EXPECT_THROW(to_real(mixed({bad})), TableError) << bad;
}

TEST(ToNumber, TextsThatAreNotNumbersBecomeMissing) {
  // Only a text that is a number as a whole counts, so "지상5층" is not searched for its 5. The
  // boolean becomes missing too. The column is real because it has missing cells and a fraction;
  // whole-number texts alone give integers, as checked below.
  Column floors = to_number(mixed({"5", "지상5층", Value(), 3.5, true}));
  EXPECT_EQ(floors.kind(), ColumnKind::real);
  EXPECT_EQ(texts_of(floors), (Texts{"5.0", "nan", "nan", "3.5", "nan"}));
  EXPECT_EQ(to_number(mixed({"5", "6"})).kind(), ColumnKind::integer);
  EXPECT_EQ(to_number(ints({5})).kind(), ColumnKind::integer);
}

TEST(ToText, KindDecidesTheForm) {
  EXPECT_EQ(texts_of(to_text(ints({5000}))), (Texts{"5000"}));
  EXPECT_EQ(texts_of(to_text(reals({5000, NAN, 30.303030303030305}))), (Texts{"5000.0", "nan", "30.303030303030305"}));
  // In a mixed column each cell keeps the form of its own kind, so the integer 5000 and the real
  // 5000.0 give different texts.
  Column mixed_cells = to_text(mixed({5000, 5000.0, "x", Value(make_date_time({2024, 1, 2, 3, 4, 5}))}));
  EXPECT_EQ(mixed_cells.kind(), ColumnKind::mixed);
  EXPECT_EQ(texts_of(mixed_cells), (Texts{"5000", "5000.0", "x", "2024-01-02 03:04:05"}));
  EXPECT_EQ(mixed_cells.cell(0).kind(), CellKind::text);
  // Missing becomes the text "nan", not a missing cell.
  EXPECT_EQ(to_text(reals({NAN})).cell(0).kind(), CellKind::text);
  EXPECT_EQ(value_text(Value(-7)), "-7");
}

// Far more values than texts kept for repeats, in an order that comes back
// to earlier ones: every row still gets the text of its own value.
TEST(ToText, RepeatedAndManyValuesEachGetTheirOwnText) {
  std::vector<int64_t> integers;
  std::vector<double> reals_;
  for (int64_t i = 0; i < 30000; ++i) {
    // 10007 is prime, so the values run through all 10007 remainders, from -5000 to 5006, before
    // one returns. A repeat is therefore 10007 rows away from its first occurrence.
    integers.push_back((i * 7919) % 10007 - 5000);
    // Every third row is -0.0, and the others are exact multiples of one eighth. Row 9973 gives a
    // positive 0.0, so both zeros occur in the column and must keep separate texts.
    reals_.push_back(i % 3 == 0 ? -0.0 : static_cast<double>((i * 31) % 9973) / 8);
  }
  for (const Column& column : {Column::integers(integers), Column::reals(reals_)}) {
    Texts expected;
    for (size_t r = 0; r < column.size(); ++r) expected.push_back(cell_text(column.cell(r)));
    EXPECT_EQ(texts_of(to_text(column)), expected);
  }
  // 0.0 and -0.0 compare equal, so a text reused on the strength of == would lose the sign in the
  // second row or carry it into the third.
  EXPECT_EQ(texts_of(to_text(reals({0.0, -0.0, 0.0}))), (Texts{"0.0", "-0.0", "0.0"}));
}

// Pairs the cells of a column with the texts its dates must have, row for row. Because an empty
// list stands for failure, a column without rows cannot be expressed as a case.
struct DateCase {
  std::vector<Value> cells;
  std::vector<std::string> texts;  // empty: the parse fails
};

class ParseDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDates, FirstTextFixesTheLayout) {
  ColumnBuilder b;
  // Starting as mixed lets one column hold texts, missing cells, dates and numbers side by side,
  // as the cases need.
  b.start_as(ColumnKind::mixed);
  for (const Value& v : GetParam().cells) b.append(v);
  Column col = std::move(b).finish();
  if (GetParam().texts.empty()) {
    EXPECT_THROW(parse_dates(col), TableError);
    return;
  }
  Column dates = parse_dates(col);
  EXPECT_EQ(dates.kind(), ColumnKind::date_time);
  EXPECT_EQ(texts_of(dates), GetParam().texts);
}

// The layout covers the separators and whether a time and seconds are present, but not the number
// of digits: "2024-3-6" may follow "2024-03-05", and a row without a fraction may follow one with
// it. Missing cells and ready dates ahead of the first text do not fix it. Among the failures are
// 30 February, a day-first date, trailing characters and a plain number.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ParseDates,
    ::testing::Values(DateCase{{"2024-03-05", Value(), "2024-3-6"},
                               {"2024-03-05 00:00:00", "nan", "2024-03-06 00:00:00"}},
                      DateCase{{"2024/03/05 14:30"}, {"2024-03-05 14:30:00"}},
                      DateCase{{"2024.03.05T14:30:15.5", "2024.03.06T00:00:01"},
                               {"2024-03-05 14:30:15.500000", "2024-03-06 00:00:01"}},
                      DateCase{{"20240305", "20231231"}, {"2024-03-05 00:00:00", "2023-12-31 00:00:00"}},
                      DateCase{{Value(), Value(make_date_time({2024, 1, 1})), "2024-01-02"},
                               {"nan", "2024-01-01 00:00:00", "2024-01-02 00:00:00"}},
                      DateCase{{"2024-03-05", "2024/03/06"}, {}},        // another separator
                      DateCase{{"2024-03-05", "2024-03-06 10:00"}, {}},  // a time where the first had none
                      DateCase{{"2024-03-05 10:00", "2024-03-05 10:00:00"}, {}}, DateCase{{"2024-02-30"}, {}},
                      DateCase{{"05-03-2024"}, {}}, DateCase{{"2024-03-05x"}, {}}, DateCase{{"어제"}, {}},
                      DateCase{{5}, {}}));

TEST(ParseDates, AllMissingNumberColumnGivesMissingDates) {
  Column dates = parse_dates(reals({NAN, NAN}));
  EXPECT_EQ(dates.kind(), ColumnKind::date_time);
  EXPECT_TRUE(dates.is_missing(1));
  // An integer is not taken for a date, although the text "20240305" is one in the cases above.
  // The real column passed only because it held no number at all.
  EXPECT_THROW(parse_dates(ints({20240101})), TableError);
}

TEST(RoundOneDecimal, ColumnFormRoundsTimesTenValueFormRoundsTheExactValue) {
  // The column form multiplies by ten first, and that product is itself rounded: 0.15 gives
  // exactly 1.5 and 0.35 exactly 3.5. Ties then go to the even digit, so 1.5 gives 0.2, 3.5 gives
  // 0.4 and 24.5 gives 2.4.
  EXPECT_EQ(texts_of(round_one_decimal(reals({0.15, 0.25, 0.35, 2.45, -0.15, NAN, 30.303030303030305}))),
            (Texts{"0.2", "0.2", "0.4", "2.4", "-0.2", "nan", "30.3"}));
  // The double written 0.15 is slightly less than 0.15, so its exact value rounds down, where the
  // column form gave 0.2.
  EXPECT_EQ(round_one_decimal(0.15), 0.1);
  EXPECT_EQ(round_one_decimal(0.25), 0.2);  // an exact tie goes to even
  EXPECT_EQ(round_one_decimal(0.35), 0.3);  // 0.35 is a little below 0.35
  EXPECT_EQ(round_one_decimal(2.45), 2.5);  // 2.45 is a little above 2.45
  EXPECT_EQ(round_one_decimal(-0.15), -0.1);
  EXPECT_TRUE(std::isnan(round_one_decimal(NAN)));
  EXPECT_EQ(round_one_decimal(ints({3})).kind(), ColumnKind::integer);
  EXPECT_THROW(round_one_decimal(mixed({"1.5"})), TableError);
}

}  // namespace
}  // namespace parvela::table
