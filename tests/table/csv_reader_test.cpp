/*
 * Pins down how CSV text becomes a typed table: which kind a column gets from its fields, what
 * counts as missing, and how quotes, line breaks and header names are treated. Further tests cover
 * where texts are stored, the line each row began on, in plain and gzip input, and the messages
 * for malformed input. Most tests read a short literal and inspect the columns; the line and error
 * tests run over tables of cases.
 */
#include "table/csv_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "reader_errors.h"
#include "support/reader_fixture.h"
#include "table/text_form.h"

namespace parvela::table {
namespace {

std::string error_of(std::string_view bytes) {
  return testing::reader_error([](std::string_view b) { read_csv(b); }, bytes);
}

// One missing field is enough to turn a column of whole numbers real: 5000 and a gap read as
// 5000.0 and missing, while 5000 and 3000 stay integers.
TEST(CsvReader, DepositWithOneEmptyFieldReadsAsReal) {
  const Table with_gap = read_csv("보증금,월세\n5000,100\n,200\n");
  const Column& deposit = with_gap.column("보증금");
  ASSERT_EQ(deposit.kind(), ColumnKind::real);
  EXPECT_EQ(deposit.real_values()[0], 5000.0);
  EXPECT_TRUE(deposit.is_missing(1));
  EXPECT_EQ(with_gap.column("월세").kind(), ColumnKind::integer);

  const Table full = read_csv("보증금\n5000\n3000\n");
  ASSERT_EQ(full.column("보증금").kind(), ColumnKind::integer);
  EXPECT_EQ(full.column("보증금").integer_values()[1], 3000);
}

// The kind depends on how numbers are written as well as on their values: 1e3 is whole, yet its
// exponent makes the column real. A column with no values at all is real, and NA is an ordinary
// text, not a missing cell.
TEST(CsvReader, ColumnKindsFollowEveryField) {
  const Table t = read_csv(
      "whole,signed,exponent,huge,empty,words,na\n"
      "1,+2,1e3,99999999999999999999,,abc,NA\n"
      "2,-3,-.5,1,,5,7\n");
  EXPECT_EQ(t.column("whole").kind(), ColumnKind::integer);
  EXPECT_EQ(t.column("signed").integer_values()[0], 2);
  EXPECT_EQ(t.column("signed").integer_values()[1], -3);
  ASSERT_EQ(t.column("exponent").kind(), ColumnKind::real);
  EXPECT_EQ(t.column("exponent").real_values()[0], 1000.0);
  EXPECT_EQ(t.column("exponent").real_values()[1], -0.5);
  // Twenty nines exceed the largest int64_t, 9223372036854775807, so the column falls back to
  // real. The nearest double is exactly 1e20, which is why the exact comparison holds.
  ASSERT_EQ(t.column("huge").kind(), ColumnKind::real);
  EXPECT_EQ(t.column("huge").real_values()[0], 1e20);
  ASSERT_EQ(t.column("empty").kind(), ColumnKind::real);
  EXPECT_TRUE(t.column("empty").is_missing(0) && t.column("empty").is_missing(1));
  // A column with one text keeps every field as written, as a text.
  const Column& words = t.column("words");
  ASSERT_EQ(words.kind(), ColumnKind::mixed);
  EXPECT_EQ(words.cell(1).kind(), CellKind::text);
  EXPECT_EQ(words.cell(1).text(), "5");
  EXPECT_EQ(t.column("na").cell(0).text(), "NA");
  EXPECT_EQ(t.row_count(), 2u);
  // Row labels count from zero, so the second row has label 1.
  EXPECT_EQ(t.labels()[1], 1);
}

TEST(CsvReader, NumbersBeyondDoublesReadAsInfinityOrZero) {
  struct Case {
    std::string text;
    double value;
  };
  // The digits count along with the exponent: the fourth text is 1e-401, below the smallest
  // double, and the fifth is 1e390, above the largest. The last one, 1e-320, is subnormal and must
  // not be flushed to zero.
  const Case cases[] = {{"1e400", HUGE_VAL},
                        {"-1e400", -HUGE_VAL},
                        {"1e-400", 0.0},
                        {"0." + std::string(400, '0') + "1", 0.0},
                        {"1" + std::string(400, '0') + "e-10", HUGE_VAL},
                        {"1e-320", 1e-320}};
  for (const Case& c : cases) {
    const Table t = read_csv("a\n" + c.text + "\n");
    ASSERT_EQ(t.column("a").kind(), ColumnKind::real) << c.text;
    EXPECT_EQ(t.column("a").real_values()[0], c.value) << c.text;
  }
}

TEST(CsvReader, NegativeZeroKeepsItsSignInARealColumn) {
  struct Case {
    std::string csv;
    std::vector<std::string> texts;  // of column a
  };
  // In the second and fourth cases the column looks like integers until its last field, so the
  // sign of -0 must survive the late change to real.
  const Case cases[] = {{"a,b\n-0,1\n,2\n", {"-0.0", "nan"}},
                        {"a\n-0\n1.5\n", {"-0.0", "1.5"}},
                        {"a\n1.5\n-0\n", {"1.5", "-0.0"}},
                        {"a\n3\n-0\n0\n0.5\n", {"3.0", "-0.0", "0.0", "0.5"}},
                        // An integer column has no negative zero.
                        {"a\n-0\n0\n", {"0", "0"}}};
  for (const Case& c : cases) {
    const Table t = read_csv(c.csv);
    const Column& a = t.column("a");
    std::vector<std::string> texts;
    // The cells are compared as texts because -0.0 == 0.0 holds for doubles and would hide a lost
    // sign.
    for (std::size_t r = 0; r < a.size(); ++r) texts.push_back(cell_text(a.cell(r)));
    EXPECT_EQ(texts, c.texts) << c.csv;
  }
}

TEST(CsvReader, ByteOrderMarkAndCrLf) {
  // If the byte order mark were not skipped, it would become part of the first column's name and
  // the lookup below would fail. The last row has no line end and must still be read.
  const Table t = read_csv("\xEF\xBB\xBF소재지,해당층\r\n서울특별시 강남구 역삼동,3\r\n서울특별시 강남구 삼성동,-1");
  ASSERT_TRUE(t.has_column("소재지"));
  EXPECT_EQ(t.column("소재지").cell(1).text(), "서울특별시 강남구 삼성동");
  ASSERT_EQ(t.column("해당층").kind(), ColumnKind::integer);
  EXPECT_EQ(t.column("해당층").integer_values()[1], -1);
}

TEST(CsvReader, QuotedFieldsKeepSeparatorsQuotesAndLineBreaks) {
  // Rows here end in either \n or \r\n within one input, and a doubled quote inside quotes stands
  // for one quote.
  const Table t = read_csv("a,b\n\"1,5\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",\"\"\n");
  const Column& a = t.column("a");
  ASSERT_EQ(a.kind(), ColumnKind::mixed);
  EXPECT_EQ(a.cell(0).text(), "1,5");
  EXPECT_EQ(a.cell(1).text(), "two\r\nlines");
  EXPECT_EQ(t.column("b").cell(0).text(), "say \"hi\"");
  // A quoted empty field is missing, just like an unquoted one.
  EXPECT_TRUE(t.column("b").is_missing(1));
}

TEST(CsvReader, CrLfInsideQuotesStaysCrLf) {
  // The line break stands inside a header name, right before a closing quote, between two doubled
  // quotes, and alone in a field.
  const Table t = read_csv("\"one\r\nname\",b\r\n\"end\r\n\",\"x\"\"\r\n\"\"y\"\r\n\"\r\n\",z");
  ASSERT_TRUE(t.has_column("one\r\nname"));
  EXPECT_EQ(t.column("one\r\nname").cell(0).text(), "end\r\n");
  EXPECT_EQ(t.column("b").cell(0).text(), "x\"\r\n\"y");
  EXPECT_EQ(t.column("one\r\nname").cell(1).text(), "\r\n");
}

TEST(CsvReader, ShortRowsGetMissingCellsAndBlankLinesAreSkipped) {
  const Table t = read_csv("a,b,c\n1,x\n\n2,y,3\n\n");
  ASSERT_EQ(t.row_count(), 2u);
  EXPECT_EQ(t.column("a").kind(), ColumnKind::integer);
  EXPECT_TRUE(t.column("c").is_missing(0));
  // The short first row leaves a gap in c, so its 3 is read as a real.
  EXPECT_EQ(t.column("c").real_values()[1], 3.0);
}

TEST(CsvReader, HeaderNamesAreTextsMadeUnique) {
  // An empty name is replaced using its zero-based position, and a repeated one gets a numbered
  // suffix. The header 0 stays a text and does not match the number 0.
  const Table t = read_csv("0,,a,a\n1,2,3,4\n");
  EXPECT_TRUE(t.has_column(ColumnName("0")));
  EXPECT_FALSE(t.has_column(ColumnName::number(int64_t{0})));
  EXPECT_EQ(t.column("Unnamed: 1").integer_values()[0], 2);
  EXPECT_EQ(t.column("a").integer_values()[0], 3);
  EXPECT_EQ(t.column("a.1").integer_values()[0], 4);
}

// A main listing file is mostly numbers and short texts that repeat: its
// texts are copied out, each distinct one once, so the table does not keep
// the whole text alive. A description file is mostly texts: they stay where
// they were read.
TEST(CsvReader, ShortRepeatedTextsAreCopiedOnceAndLongTextsStayInPlace) {
  std::string listings = "소재지,지번,면적,월세,관리비,위도,경도\n";
  // Each pass adds a filled row and one without location and lot, so filled rows have even indexes
  // and the last of them is 2 * 49 = 98.
  for (int i = 0; i < 50; ++i)
    listings += "서울특별시 강남구 역삼동,\"1\"\"2\",123.45,1500,12.5,37.501234,127.034567\n,,1.5,2,3,4,5\n";
  const Table numbers = read_csv(listings);
  const Column& location = numbers.column("소재지");
  ASSERT_EQ(location.kind(), ColumnKind::mixed);
  EXPECT_EQ(location.cell(0).text(), "서울특별시 강남구 역삼동");
  EXPECT_TRUE(location.is_missing(1));
  // Equal addresses, not just equal contents, show that both rows share one stored copy.
  EXPECT_EQ(location.cell(98).text().data(), location.cell(0).text().data());
  EXPECT_EQ(numbers.column("지번").cell(98).text(), "1\"2");
  // The doubled quote means this text cannot be a plain slice of the input, yet it too is stored
  // once.
  EXPECT_EQ(numbers.column("지번").cell(98).text().data(), numbers.column("지번").cell(0).text().data());

  const std::string words = "넓고 밝은 사무실입니다. 역에서 가깝고 주차가 편리합니다.";
  std::string descriptions = "상세데이터,월세\n";
  for (int i = 0; i < 50; ++i) descriptions += words + ",100\n";
  const Table texts = read_csv(descriptions);
  const Column& description = texts.column("상세데이터");
  EXPECT_EQ(description.cell(49).text(), words);
  // Here equal texts have different addresses, since each stays at its own place in the input.
  EXPECT_NE(description.cell(49).text().data(), description.cell(0).text().data());
}

TEST(CsvReader, TabSeparated) {
  const Table t = read_csv("소재지\t지번\n역삼동\t\"1\t2\"\n", '\t');
  // A tab inside quotes is content, not a separator.
  EXPECT_EQ(t.column("지번").cell(0).text(), "1\t2");
}

TEST(CsvReader, TextsAsWrittenInEveryColumn) {
  // Conversion to numbers would lose the leading zero of 0123 and the trailing zero of 33.50.
  // Empty fields are still missing, not empty texts.
  const Table t = read_csv_texts("지번\t해당층\t면적\n0123\t-1\t\n12\t3\t33.50\n", '\t');
  for (const char* name : {"지번", "해당층", "면적"}) EXPECT_EQ(t.column(name).kind(), ColumnKind::mixed) << name;
  EXPECT_EQ(t.column("지번").cell(0).text(), "0123");
  EXPECT_EQ(t.column("해당층").cell(0).text(), "-1");
  EXPECT_TRUE(t.column("면적").is_missing(0));
  EXPECT_EQ(t.column("면적").cell(1).text(), "33.50");
  EXPECT_EQ(read_csv_texts("").column_count(), 0u);
}

TEST(CsvReader, TextColumnsKeepLotNumbersAsWrittenAndLeaveTheOthersTyped) {
  ReadOptions options;
  options.text_columns.insert("지번");
  const Table t = read_csv("지번,해당층\n0123,1\n12,\n,3\n", ',', options);
  const Column& lot = t.column("지번");
  ASSERT_EQ(lot.kind(), ColumnKind::mixed);
  EXPECT_EQ(lot.cell(0).text(), "0123");
  EXPECT_EQ(lot.cell(1).text(), "12");
  EXPECT_TRUE(lot.is_missing(2));
  // The option touches only the named column: this one still becomes real because of its gap.
  EXPECT_EQ(t.column("해당층").kind(), ColumnKind::real);
  EXPECT_EQ(read_csv("지번\n0123\n").column("지번").kind(), ColumnKind::integer);  // without the option
}

struct LinedCsv {
  const char* what;
  const char* csv;
  std::vector<size_t> lines;  // of the rows, in order
};

class CsvRowLines : public ::testing::TestWithParam<LinedCsv> {};

TEST_P(CsvRowLines, EveryRowIsOnTheLineItBeganOn) {
  RowLines lines;
  ReadOptions options;
  options.row_lines = &lines;
  const Table t = read_csv(GetParam().csv, ',', options);
  // This has to stop the test on a mismatch, because the loops below index the expected lines by
  // row.
  ASSERT_EQ(t.row_count(), GetParam().lines.size());
  for (size_t r = 0; r < t.row_count(); ++r) EXPECT_EQ(lines.line_of(r), GetParam().lines[r]) << "row " << r;
  RowLines streamed;
  options.row_lines = &streamed;
  // Pieces of one byte can split a \r\n or a doubled quote, while 1 << 20 bytes is more than any
  // of these inputs needs.
  for (const size_t piece : {size_t{1}, size_t{7}, size_t{1} << 20}) {
    read_gzip_csv_packed(testing::gzip(GetParam().csv), "b", options, piece);
    for (size_t r = 0; r < t.row_count(); ++r)
      EXPECT_EQ(streamed.line_of(r), GetParam().lines[r]) << "row " << r << " in pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvRowLines,
    ::testing::Values(LinedCsv{"one line a row", "a,b\n1,2\n3,4\n5,6\n", {2, 3, 4}},
                      LinedCsv{"line breaks in quotes", "a,b\n\"x\ny\",2\n3,\"p\r\nq\nr\"\n5,6\n", {2, 4, 7}},
                      LinedCsv{"blank lines", "a,b\n\n1,2\n\n\n3,4\n", {3, 6}},
                      LinedCsv{"a header over two lines", "\"a\nA\",b\r\n1,2\r\n3,4\r\n", {3, 4}},
                      LinedCsv{"rows after a row of two lines", "a,b\n\"x\n\",1\n2,3\n4,5\n", {2, 4, 5}}),
    [](const auto& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "blank lines" becomes
      // "blank_lines". The cast is needed because isalnum is undefined for negative char values.
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(CsvReader, EmptyInputGivesTableWithoutColumns) {
  EXPECT_EQ(read_csv("").column_count(), 0u);
  // A header alone still defines the columns, just without rows.
  const Table header_only = read_csv("a,b\n");
  EXPECT_EQ(header_only.column_count(), 2u);
  EXPECT_EQ(header_only.row_count(), 0u);
}

struct BadCsv {
  const char* csv;
  const char* message;
};

class CsvReaderErrors : public ::testing::TestWithParam<BadCsv> {};

TEST_P(CsvReaderErrors, NameTheFaultAndTheLine) {
  // Only a part of the message is looked for, so its remaining wording may change freely.
  EXPECT_NE(error_of(GetParam().csv).find(GetParam().message), std::string::npos)
      << "got: " << error_of(GetParam().csv);
}

INSTANTIATE_TEST_SUITE_P(Faults, CsvReaderErrors,
                         ::testing::Values(BadCsv{"a,b\n1,2\n\"x\ny\",2\n3,4,5\n", "line 5 has more fields"},
                                           BadCsv{"a\n1\n\"open\n", "unbalanced quote in the field starting on line 3"},
                                           BadCsv{"a,b\n\"x\"y,2\n", "after a closing quote on line 2"},
                                           BadCsv{"a\n1\n\xC3\x28\n", "invalid UTF-8 on line 3"},
                                           BadCsv{"a\n\xED\xA0\x80\n", "invalid UTF-8 on line 2"},
                                           BadCsv{"a\n\xE0\x80\xAF\n", "invalid UTF-8"},
                                           BadCsv{"a\n\xF0\x9F\x98", "invalid UTF-8 on line 2"}));

TEST(CsvReader, HeaderWiderThanAWorksheetIsRefused) {
  // 16383 commas separate 16384 empty names, the widest header accepted; one more comma makes
  // 16385.
  EXPECT_EQ(read_csv(std::string(16383, ',') + "\n").column_count(), 16384u);
  EXPECT_NE(error_of(std::string(16384, ',') + "\n").find("more than 16384 columns"), std::string::npos);
}

}  // namespace
}  // namespace parvela::table
