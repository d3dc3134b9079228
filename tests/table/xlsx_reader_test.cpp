/*
 * Checks that XLSX bytes turn into a typed table, and that damaged or excessive workbooks are
 * refused with a telling message. Each test builds its workbook in memory, through libxlsxwriter
 * for ordinary files or from hand-written XML parts zipped together for forms that library doesn't
 * produce, and passes the bytes to read_xlsx. The first row of the first sheet gives the column
 * names, the rows after it the cells, and the assertions then look at column kinds, values and
 * missing cells. The refusal cases go through error_of, which hands back the message for
 * comparison.
 */
#include "table/xlsx_reader.h"

#include <gtest/gtest.h>

#include "reader_errors.h"
#include "support/reader_fixture.h"
#include "table/xlsx_reader_styles.h"

namespace parvela::table {
namespace {

using testing::workbook_parts;
using testing::xlsxwriter_workbook;
using testing::zip_archive;

// Expected values go through the same make_date_time as the table code, with seconds and
// microseconds at zero; tests that need a fraction add it to `micros`.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0) {
  return make_date_time({year, month, day, hour, minute, 0, 0});
}

lxw_datetime lxw_at(int year, int month, int day, int hour = 0, int minute = 0) {
  return {year, month, day, hour, minute, 0.0};
}

TEST(XlsxReader, WrittenWorkbookGivesKindsNamesAndDates) {
  const std::string bytes = xlsxwriter_workbook([](lxw_workbook* wb) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, "매물");
    // A second sheet with its own header cell; it must leave no trace, since only the first sheet
    // is read.
    lxw_worksheet* other = workbook_add_worksheet(wb, "다른");
    worksheet_write_string(other, 0, 0, "other", nullptr);
    lxw_format* custom_date = workbook_add_format(wb);
    // Three formats test how dates are told from numbers: a custom code with quoted Korean words,
    // the built-in date format 14, and a money format that must stay a number despite its quoted
    // text.
    format_set_num_format(custom_date, "yyyy\"년\" mm\"월\" dd\"일\" hh:mm");
    lxw_format* builtin_date = workbook_add_format(wb);
    format_set_num_format_index(builtin_date, 14);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0\"원\"");

    // The two gaps differ: column 1 gets the number 0 as its header below, while column 4 stays
    // blank and has to be named by its position, "Unnamed: 4".
    const char* header[] = {"소재지", nullptr, "계약일", "최초", nullptr, "수", "여부", "혼합"};
    for (int c = 0; c < 8; ++c)
      if (header[c]) worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), header[c], nullptr);
    worksheet_write_number(ws, 0, 1, 0, nullptr);  // a header cell holding the number 0
    const char* dongs[] = {"역삼동", "삼성동", "논현동"};
    for (lxw_row_t r = 1; r <= 3; ++r) {
      worksheet_write_string(ws, r, 0, dongs[r - 1], nullptr);
      // One fraction among whole numbers, 1.5, 2, 3, makes the whole column real.
      worksheet_write_number(ws, r, 1, r == 1 ? 1.5 : r, nullptr);
      worksheet_write_boolean(ws, r, 6, r != 2, nullptr);
      // The last row stops here, so columns 2, 3 and 4 each end with a missing cell. The date
      // columns keep their kind, but the column of sevens must widen from integer to real.
      if (r == 3) continue;
      lxw_datetime when = lxw_at(2024, 3, static_cast<int>(r) + 4, 13, 30);
      worksheet_write_datetime(ws, r, 2, &when, custom_date);
      lxw_datetime day = lxw_at(2023, 12, 31);
      worksheet_write_datetime(ws, r, 3, &day, builtin_date);
      worksheet_write_number(ws, r, 4, 7, nullptr);
    }
    worksheet_write_string(ws, 1, 5, "123", nullptr);
    worksheet_write_number(ws, 2, 5, 5, money);
    worksheet_write_number(ws, 3, 5, 6, nullptr);
    worksheet_write_string(ws, 1, 7, "x", nullptr);
    worksheet_write_number(ws, 2, 7, 3, nullptr);
  });
  const Table t = read_xlsx(bytes);
  // Four sheet rows give three table rows, because the first one is used up as the header.
  ASSERT_EQ(t.row_count(), 3u);
  EXPECT_FALSE(t.has_column("other"));
  EXPECT_EQ(t.column("소재지").cell(2).text(), "논현동");

  const ColumnName zero = ColumnName::number(int64_t{0});
  ASSERT_TRUE(t.has_column(zero));
  // A header cell holding a number gives a name that is a number, so looking up the text "0" must
  // fail.
  EXPECT_FALSE(t.has_column(ColumnName("0")));
  ASSERT_EQ(t.column(zero).kind(), ColumnKind::real);
  EXPECT_EQ(t.column(zero).real_values()[0], 1.5);

  const Column& contract = t.column("계약일");
  ASSERT_EQ(contract.kind(), ColumnKind::date_time);
  EXPECT_EQ(contract.date_time_values()[0], at(2024, 3, 5, 13, 30));
  EXPECT_TRUE(contract.is_missing(2));
  ASSERT_EQ(t.column("최초").kind(), ColumnKind::date_time);
  EXPECT_EQ(t.column("최초").date_time_values()[1], at(2023, 12, 31));

  EXPECT_EQ(t.column("Unnamed: 4").kind(), ColumnKind::real);
  // The text "123" reads as the number 123 beside numbers.
  ASSERT_EQ(t.column("수").kind(), ColumnKind::integer);
  EXPECT_EQ(t.column("수").integer_values()[0], 123);
  EXPECT_EQ(t.column("수").integer_values()[1], 5);
  ASSERT_EQ(t.column("여부").kind(), ColumnKind::boolean);
  EXPECT_EQ(t.column("여부").boolean_values()[1], 0);
  const Column& mixed = t.column("혼합");
  ASSERT_EQ(mixed.kind(), ColumnKind::mixed);
  EXPECT_EQ(mixed.cell(0).text(), "x");
  EXPECT_EQ(mixed.cell(1).kind(), CellKind::integer);
  EXPECT_TRUE(mixed.is_missing(2));
}

TEST(XlsxReader, CraftedPartsInlineRichSparseAnd1904) {
  // Shared strings are used by position, 0 to 3. String 1 is made of two formatted runs that have
  // to be joined, and its phonetic hint in <rPh> must be left out, giving "강남 역삼". String 2 holds
  // an escaped carriage return, and string 3 is a single space that must not be trimmed away.
  const std::string shared =
      "<si><t>소재지</t></si>"
      "<si><r><t>강남</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> 역삼</t></r><rPh><t>ガ</t></rPh></si>"
      "<si><t>a_x000D_b</t></si><si><t xml:space=\"preserve\"> </t></si>";
  // Cells point to these entries by position: s="1" selects the second <xf>, whose number format
  // 14 is a date.
  const std::string styles = "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
  // Some cells carry no reference and take the column after the cell before them: the one after B1
  // is C1, the one after E1 is F1. D1 is absent, so that column is named "Unnamed: 3". Rows 3 and
  // 4 are absent too, yet they must appear as rows of missing cells, so that sheet row 5 becomes
  // table row 3.
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>날짜</t></is></c>"
      "<c t=\"str\"><v>식</v></c><c r=\"E1\"><v>0</v></c><c t=\"inlineStr\"><is><t>iso</t></is></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" s=\"1\"><v>0</v></c>"
      "<c r=\"C2\" t=\"e\"><v>#N/A</v></c><c r=\"E2\" t=\"b\"><v>1</v></c>"
      "<c t=\"d\"><v>2024-03-05T10:30:00.25</v></c></row>"
      "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>2</v></c><c r=\"B5\" s=\"1\"><v>1.5</v></c>"
      "<c r=\"C5\" t=\"s\"><v>3</v></c><c r=\"D5\"><v>42</v></c><c r=\"E5\" t=\"b\"><v>0</v></c>"
      "<c r=\"F5\" t=\"d\"><v>2024-02-29</v></c></row>";
  const Table t = read_xlsx(zip_archive(workbook_parts(rows, shared, styles, "<workbookPr date1904=\"1\"/>")));
  ASSERT_EQ(t.row_count(), 4u);
  ASSERT_EQ(t.column_count(), 6u);
  EXPECT_EQ(t.labels()[3], 3);
  const Column& place = t.column("소재지");
  EXPECT_EQ(place.cell(0).text(), "강남 역삼");
  EXPECT_TRUE(place.is_missing(1) && place.is_missing(2));
  EXPECT_EQ(place.cell(3).text(), "a\rb");
  const Column& day = t.column("날짜");
  ASSERT_EQ(day.kind(), ColumnKind::date_time);
  // In the 1904 system serial 0 is 1 January 1904, so 1.5 is noon on the following day.
  EXPECT_EQ(day.date_time_values()[0], at(1904, 1, 1));
  EXPECT_EQ(day.date_time_values()[3], at(1904, 1, 2, 12));
  const Column& formula = t.column("식");
  EXPECT_TRUE(formula.is_missing(0));  // an error cell
  EXPECT_EQ(formula.cell(3).text(), " ");
  EXPECT_EQ(t.column("Unnamed: 3").real_values()[3], 42.0);
  const Column& flags = t.column(ColumnName::number(int64_t{0}));
  // The rows left out give missing cells, and Booleans with missing cells become a mixed column.
  ASSERT_EQ(flags.kind(), ColumnKind::mixed);
  EXPECT_EQ(flags.cell(0).kind(), CellKind::boolean);
  EXPECT_TRUE(flags.is_missing(1));
  const Column& iso = t.column("iso");
  ASSERT_EQ(iso.kind(), ColumnKind::date_time);
  // The fraction .25 of a second is 250000 microseconds, compared on the raw count.
  EXPECT_EQ(iso.date_time_values()[0].micros, at(2024, 3, 5, 10, 30).micros + 250000);
  EXPECT_EQ(iso.date_time_values()[3], at(2024, 2, 29));
}

TEST(XlsxReader, TextColumnsHoldTheTextOfEveryCell) {
  const std::string bytes = xlsxwriter_workbook([](lxw_workbook* wb) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, "주차");
    worksheet_write_string(ws, 0, 0, "지번", nullptr);
    worksheet_write_string(ws, 0, 1, "옥내자주식", nullptr);
    worksheet_write_number(ws, 1, 0, 12, nullptr);
    worksheet_write_string(ws, 2, 0, "0123", nullptr);
    worksheet_write_number(ws, 3, 0, 12.5, nullptr);
    // The second column fills four rows and the first only three, which makes the last lot number
    // a missing cell.
    for (int row = 1; row <= 4; ++row) worksheet_write_number(ws, row, 1, row, nullptr);
  });
  ReadOptions options;
  // The option goes by column name and affects that column alone; the other one still gets its
  // integer kind.
  options.text_columns.insert("지번");
  const Table t = read_xlsx(bytes, options);
  const Column& lot = t.column("지번");
  ASSERT_EQ(lot.kind(), ColumnKind::mixed);
  // Numbers in a text column are written in their short form, 12 and not 12.0, while the text
  // "0123" keeps its leading zero.
  EXPECT_EQ(lot.cell(0).text(), "12");
  EXPECT_EQ(lot.cell(1).text(), "0123");
  EXPECT_EQ(lot.cell(2).text(), "12.5");
  EXPECT_TRUE(lot.is_missing(3));
  EXPECT_EQ(t.column("옥내자주식").kind(), ColumnKind::integer);
  // Without the option the text 0123 reads as the number 123.
  EXPECT_EQ(read_xlsx(bytes).column("지번").kind(), ColumnKind::real);
}

TEST(XlsxReader, FirstSheetInWorkbookOrderNotArchiveOrder) {
  // The default part, sheet1.xml, is made the second sheet. It also sorts before sheet9.xml in the
  // map of parts, so a reader that took the first sheet part of the archive would pick the wrong
  // one.
  auto parts = workbook_parts("<row><c t=\"inlineStr\"><is><t>second</t></is></c></row>");
  // The order of the <sheet> elements decides, not sheetId or the part's file name. The
  // relationship prefix is "rel" here, so the reader can't count on the usual "r".
  parts["xl/workbook.xml"] =
      "<workbook xmlns:rel=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
      "<sheet name=\"b\" sheetId=\"2\" rel:id=\"rId9\"/><sheet name=\"a\" sheetId=\"1\" rel:id=\"rId1\"/>"
      "</sheets></workbook>";
  // The two targets have different forms: one is relative to the workbook's folder, the other
  // starts at the archive root and contains "..", which has to be resolved to reach
  // xl/worksheets/sheet9.xml.
  parts["xl/_rels/workbook.xml.rels"] =
      "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId9\" Target=\"/xl/worksheets/../worksheets/sheet9.xml\"/></Relationships>";
  parts["xl/worksheets/sheet9.xml"] =
      "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>first</t></is></c></row></sheetData></worksheet>";
  EXPECT_TRUE(read_xlsx(zip_archive(parts)).has_column("first"));
}

TEST(XlsxReader, LongSheetIsReadAcrossBatchesAndPrefixedNames) {
  // Each element has the prefix "x:", so the reader must recognise elements whatever their prefix.
  std::string rows =
      "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>번호</x:t></x:is></x:c>"
      "<x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>동</x:t></x:is></x:c></x:row>";
  constexpr int kRows = 40000;  // a few megabytes of XML
  for (int i = 1; i <= kRows; ++i)
    rows += "<x:row r=\"" + std::to_string(i + 1) + "\"><x:c r=\"A" + std::to_string(i + 1) + "\"><x:v>" +
            std::to_string(i) + "</x:v></x:c><x:c r=\"B" + std::to_string(i + 1) +
            "\" t=\"inlineStr\"><x:is><x:t>역삼동</x:t></x:is></x:c></x:row>";
  auto parts = workbook_parts("");
  // The whole sheet part is replaced, because the prefix has to be declared on the root element.
  // The element after </x:sheetData> checks that content behind the rows does no harm.
  parts["xl/worksheets/sheet1.xml"] =
      "<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<x:sheetData>" +
      rows + "</x:sheetData><x:mergeCells count=\"0\"/></x:worksheet>";
  const Table t = read_xlsx(zip_archive(parts));
  ASSERT_EQ(t.row_count(), static_cast<size_t>(kRows));
  const auto numbers = t.column("번호").integer_values();
  // Each number is compared with its position, so a row lost, doubled or swapped where two batches
  // meet would show at once.
  for (int i = 0; i < kRows; ++i) ASSERT_EQ(numbers[static_cast<size_t>(i)], i + 1);
  EXPECT_EQ(t.column("동").cell(kRows - 1).text(), "역삼동");
}

TEST(XlsxReader, DateSerialsOf1900SystemSkipTheMissingLeapDay) {
  std::string rows = "<row><c t=\"inlineStr\"><is><t>d</t></is></c></row>";
  // Serial 60 is left out because it stands for 29 February 1900, a day the 1900 system counts
  // though it never existed. Serial 59 is therefore 28 February and 61 is 1 March, while 45000.25
  // carries a quarter of a day, 06:00.
  for (const char* serial : {"1", "59", "61", "45000.25"})
    rows += std::string("<row><c s=\"1\"><v>") + serial + "</v></c></row>";
  // A custom format, number 164, with a locale tag and a quoted word; only the "yyyy" between them
  // makes it a date.
  const std::string styles =
      "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"[$-412]yyyy&quot;년&quot;\"/></numFmts>"
      "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>";
  const Table t = read_xlsx(zip_archive(workbook_parts(rows, "", styles)));
  const auto days = t.column("d").date_time_values();
  ASSERT_EQ(days.size(), 4u);
  EXPECT_EQ(days[0], at(1900, 1, 1));
  EXPECT_EQ(days[1], at(1900, 2, 28));
  EXPECT_EQ(days[2], at(1900, 3, 1));
  EXPECT_EQ(days[3], at(2023, 3, 15, 6));
}

TEST(XlsxReader, DateFormatCodes) {
  struct Case {
    const char* code;
    bool date;
  };
  // Only letters that act as date or time codes count. The d in [Red], an escaped d, quoted
  // letters and the m after "_" do not, although a plain search for d or m would find them. A
  // bracketed [h] is elapsed time and does count.
  const Case cases[] = {{"yyyy-mm-dd", true}, {"[$-412]yyyy\"년\" m\"월\"", true},
                        {"[h]:mm", true},     {"h:mm AM/PM", true},
                        {"General", false},   {"#,##0\"원\"", false},
                        {"0.00E+00", false},  {"[Red]0.0", false},
                        {"\\d0", false},      {"0;[Red]-0;\"d\"", false},
                        {"@", false},         {"\"dd\"0_m", false}};
  for (const Case& c : cases) EXPECT_EQ(is_date_format(c.code), c.date) << c.code;
}

// Runs the reader through the helper shared by the reader tests, so that the cases below can
// compare message texts.
std::string error_of(std::string_view bytes) {
  return testing::reader_error([](std::string_view b) { read_xlsx(b); }, bytes);
}

// Replaces the entire sheet part, for faults that lie outside the rows and can't be given to
// workbook_parts.
std::string with_sheet(const std::string& sheet_xml) {
  auto parts = workbook_parts("");
  parts["xl/worksheets/sheet1.xml"] = sheet_xml;
  return zip_archive(parts);
}

TEST(XlsxReader, FaultyWorkbooksAreRefused) {
  const std::string one_string = "<si><t>a</t></si>";
  // The workbook still names this sheet, but its part is gone from the archive, which is a
  // different fault from a workbook that lists no sheets.
  auto no_sheet_part = workbook_parts("");
  no_sheet_part.erase("xl/worksheets/sheet1.xml");
  auto no_sheets = workbook_parts("");
  no_sheets["xl/workbook.xml"] = "<workbook><sheets/></workbook>";
  // The workbook is first made with an ordinary string so that it has a shared strings part; then
  // the content of that part is swapped for one with a document type declaration.
  auto hostile_strings = workbook_parts("<row><c t=\"s\"><v>0</v></c></row>", one_string);
  hostile_strings["xl/sharedStrings.xml"] = "<!DOCTYPE sst [<!ENTITY a \"aaaa\">]><sst><si><t>&a;</t></si></sst>";
  // 20 MiB of spaces compress to very little, so the part passes the 200-fold limit on expansion
  // while its XML stays well formed.
  const std::string padding(20 << 20, ' ');
  struct Case {
    std::string bytes;
    const char* message;
  };
  // Several cases sit just past a limit: column XFE follows the last column XFD, row 1048577
  // follows the last row 1048576, row 0 lies before the first, and index 1 is asked of a list with
  // one string. In the last case both cells are within the limits, but the table spanning them
  // would need 16384 times 1048576 cells, about 17 billion, for two values.
  const Case cases[] = {
      {"소재지,지번\n역삼동,1\n", "not an XLSX workbook"},
      {zip_archive({{"readme.txt", "hello"}}), "xl/workbook.xml is missing"},
      {zip_archive(no_sheets), "no worksheet"},
      {zip_archive(no_sheet_part), "sheet1.xml is missing"},
      {zip_archive(workbook_parts("<row><c r=\"A1\" t=\"s\"><v>1</v></c></row>", one_string)),
       "names shared string 1, out of range"},
      {zip_archive(workbook_parts("<row><c r=\"XFE1\"><v>1</v></c></row>")), "XFE1 is out of range"},
      {zip_archive(workbook_parts("<row><c r=\"A1048577\"><v>1</v></c></row>")), "A1048577 is out of range"},
      {zip_archive(workbook_parts("<row><c r=\"A0\"><v>1</v></c></row>")), "A0 is out of range"},
      {zip_archive(workbook_parts("<row><c r=\"B2\"><v>x1</v></c></row>")), "B2 holds no number"},
      {with_sheet("<!DOCTYPE worksheet [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><worksheet/>"),
       "document type declaration refused in xl/worksheets/sheet1.xml"},
      {zip_archive(hostile_strings), "document type declaration refused in xl/sharedStrings.xml"},
      {with_sheet("<worksheet><sheetData><row>"), "malformed XML in xl/worksheets/sheet1.xml"},
      {with_sheet("<worksheet>" + padding + "</worksheet>"), "expands beyond 200 times"},
      {zip_archive(workbook_parts("<row><c r=\"A1\"><v>1</v></c><c r=\"XFD1048576\"><v>1</v></c></row>")),
       "too sparse"},
  };
  // Only a part of the message is compared, so the wording around it may change, but the part or
  // cell it names must stay.
  for (const Case& c : cases)
    EXPECT_NE(error_of(c.bytes).find(c.message), std::string::npos) << c.message << " / got: " << error_of(c.bytes);
}

}  // namespace
}  // namespace parvela::table
