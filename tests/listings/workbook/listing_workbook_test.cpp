/*
 * Checks the workbook made from listing rows in two ways: by reading it back as a table, and by
 * looking at the cells, links, widths and frozen rows of the sheet itself. The parameterised tests
 * take their rows from one shared sample, which runs a generated bucket through the load and then
 * the search, the daily list and the floor search. The other tests build small tables by hand, to
 * pin cell types, row selection, link limits, column widths and the replacing of a file. The
 * sample is built on first use and must not be changed, since later tests read the same tables.
 */
#include "listings/workbook/listing_workbook.h"

#include <cmath>
#include <numeric>
#include <sstream>

#include <gtest/gtest.h>

#include "listing_records.h"
#include "listings/daily/daily_rows.h"
#include "listings/floors/floor_search.h"
#include "listings/maps/listing_row.h"
#include "listings/search/listing_search.h"
#include "listings/tables/listing_tables.h"
#include "listings/workbook/workbook_error.h"
#include "platform/platform.h"
#include "sample_data.h"
#include "sheet_parts.h"
#include "storage/bucket_file.h"
#include "storage/folder_store.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "table/number_text.h"
#include "table/text_form.h"
#include "table/tsv_writer.h"
#include "table/xlsx_reader.h"

namespace parvela::listings::workbook {
namespace {

using namespace maps::testing;
using testing::read_sheet_parts;
using testing::SheetParts;

namespace fs = std::filesystem;

// The same addresses go to the workbook and to the functions that compute the expected links, so
// the two can be compared as whole strings.
const maps::MapLinks links{"https://portal.example", "https://map.example", "https://register.example"};

// The selection that keeps the table as it is: for three rows 0, 1, 2. An empty table gives an
// empty selection, hence a workbook with a header alone.
std::vector<size_t> every_row(const table::Table& rows) {
  std::vector<size_t> all(rows.row_count());
  std::iota(all.begin(), all.end(), size_t{0});
  return all;
}

std::string workbook_of(const table::Table& rows) { return listing_workbook(rows, every_row(rows), links); }

// The rows the three kinds of map page list, from a small sample bucket.
class SampleRows {
 public:
  // The steps depend on one another: the bucket has to be written before the load, and the three
  // lists draw on the loaded tables. The first two results are dereferenced without a check, so
  // the sample data must yield rows for both.
  SampleRows() {
    sample_data::write_sample_data({0.005, 7, folder_.path(), "데모부동산"});
    storage::FolderStore store(folder_.path());
    std::ostringstream console;
    tables_ = load_listing_tables(storage::bucket_reader(store), storage::packed_bucket_reader(store), console);
    // Wide ranges and every kind of road and floor shown here switched on, so that the search lets
    // through as many sample rows as it can.
    SearchForm broad{{"0", "100000", "0", "100000000", "-99", "99", "0", "1000000"},
                     {.back_street = true, .main_road = true},
                     {.single = true, .multi = true, .whole_building = true}};
    search = *rows_for_search_map(
        tables_, broad, [] { return std::optional<std::string>(); }, console);
    daily = *daily_rows("2025.12.01 신규매물", storage::bucket_reader(store), tables_.data_base, console);
    parvela::testing::ScriptedUi ui;
    FloorForm form;
    form.target = "60";
    form.margin = "40";
    form.price = "99999";
    // The floor search hands its tables to a callback instead of returning them, and the second
    // one, the rows for the map, is kept. If the callback were not called, floors would stay empty
    // and the row count check in the tests would fail.
    search_floors(
        form, tables_, ui, [&](const table::Table&, const table::Table& map_rows) { floors = map_rows; }, console);
  }

  // Public, so that RowSource can pick one of them through a pointer to member.
  table::Table search, daily, floors;

 private:
  parvela::testing::TempFolder folder_;
  ListingTables tables_;
};

const SampleRows& sample() {
  // Built once, at the first call, and shared by the tests that follow, because writing and
  // loading the bucket for each case would repeat the same work.
  static const SampleRows rows;
  return rows;
}

// One TSV field beside the cell the workbook gave back for it: numbers by
// value (the sheet holds 15 to 17 digits), everything else by its text.
void expect_same(const std::string& field, const table::Cell& cell) {
  // The kind of the cell read back decides how to compare. A missing cell may stand for an empty
  // field or for "nan".
  switch (cell.kind()) {
    case table::CellKind::missing: EXPECT_TRUE(field.empty() || field == "nan") << field; return;
    case table::CellKind::integer:
    case table::CellKind::real: {
      const std::optional<double> number = table::read_decimal_number(field);
      ASSERT_TRUE(number) << field << " is no number, the sheet holds " << table::cell_text(cell);
      // The allowance is relative, about the last place of a double: for 5000 it is 2e-12. For 0
      // it is 0, so a zero must come back exactly.
      EXPECT_LE(std::fabs(*number - cell.number()), 4e-16 * std::fabs(*number)) << field;
      return;
    }
    default: EXPECT_EQ(table::cell_text(cell), field);
  }
}

// Holds a pointer to member and not a table, so that registering the test cases does not build the
// sample; the rows are looked up when a test runs.
struct RowSource {
  const char* name;
  table::Table SampleRows::*rows;
};

class WorkbookOfMapRows : public ::testing::TestWithParam<RowSource> {};

// Read back by the program's reader, the workbook holds the rows as the
// command line prints them (TSV), cell by cell.
TEST_P(WorkbookOfMapRows, EqualsTheTsvOfItsRowsCellByCell) {
  const table::Table& rows = sample().*GetParam().rows;
  // Guards against passing on an empty or nearly empty table, where the loops below would compare
  // next to nothing.
  ASSERT_GT(rows.row_count(), 5u);
  const table::Table read = table::read_xlsx(workbook_of(rows));
  ASSERT_EQ(read.row_count(), rows.row_count());
  ASSERT_EQ(read.column_count(), rows.column_count());

  std::istringstream tsv(table::write_tsv(rows, "\n"));
  // The lines are split at tabs and line breaks alone. A quoted field could hold either and would
  // be cut in the wrong place, so the test stops here if there is a quote.
  ASSERT_EQ(tsv.str().find('"'), std::string::npos) << "the rows hold a quoted field";
  std::string line;
  // Takes the header line off, so that r counts data rows from 0; the names are compared at the
  // end.
  std::getline(tsv, line);
  for (size_t r = 0; std::getline(tsv, line); ++r) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    // getline yields no field after a final tab: "a\tb\t" gives two fields, not three. Resizing
    // restores the empty last field, so that its cell is compared too.
    fields.resize(rows.column_count());
    for (size_t c = 0; c < fields.size(); ++c) {
      SCOPED_TRACE(read.columns()[c].name.display() + " in row " + std::to_string(r));
      expect_same(fields[c], read.columns()[c].column.cell(r));
    }
  }
  for (size_t c = 0; c < rows.column_count(); ++c) {
    EXPECT_EQ(read.columns()[c].name.display(), rows.columns()[c].name.display());
  }
}

// The sheet itself: numbers and number texts are numeric cells, lot numbers
// and link texts text, dates numbers in a date format; 소재지, 매물링크 and
// 건물관리코드 link to the popups' addresses; the header stays in view.
TEST_P(WorkbookOfMapRows, NumbersDatesTextsAndLinksAsTheSheetHoldsThem) {
  const table::Table& rows = sample().*GetParam().rows;
  const SheetParts sheet = read_sheet_parts(workbook_of(rows));
  // One frozen row is the header.
  EXPECT_EQ(sheet.frozen_rows, 1);
  const maps::ListingColumns columns(rows);
  size_t linked_rows = 0;
  for (size_t c = 0; c < rows.column_count(); ++c) {
    const std::string name = rows.columns()[c].name.display();
    EXPECT_EQ(sheet.cells.at(testing::cell_reference(0, c)).value, name);
    for (size_t r = 0; r < rows.row_count(); ++r) {
      SCOPED_TRACE(name + " in row " + std::to_string(r));
      // The header takes row 0 of the sheet, so table row r is sheet row r + 1.
      const std::string reference = testing::cell_reference(r + 1, c);
      const table::Cell given = rows.columns()[c].column.cell(r);
      const auto found = sheet.cells.find(reference);
      // A missing value must leave no cell at all, not an empty one, and there is then no link to
      // check either.
      if (given.is_missing()) {
        EXPECT_EQ(found, sheet.cells.end());
        continue;
      }
      if (given.kind() == table::CellKind::text && given.text() == "nan") continue;  // a case of its own below
      ASSERT_NE(found, sheet.cells.end());
      const testing::SheetCell& cell = found->second;
      // Asked first, by name, because these columns stay text even where their values look like
      // numbers. The columns in the next branch are named because they may hold number texts,
      // which given.is_number() would not catch.
      if (name == col::lot_number || name == col::listing_link || name == col::building_code) {
        EXPECT_EQ(cell.type, "inlineStr");
      } else if (name == col::deposit || name == col::rent || name == col::maintenance_fee ||
                 name == col::exclusive_area || given.is_number()) {
        EXPECT_EQ(cell.type, "") << cell.value;
        EXPECT_TRUE(table::read_decimal_number(cell.value)) << cell.value;
      } else if (given.kind() == table::CellKind::date_time) {
        EXPECT_EQ(cell.type, "");
        EXPECT_TRUE(cell.number_format.starts_with("yyyy-mm-dd")) << cell.number_format;
      }
      const maps::ListingRow row(columns, r);
      const auto link = sheet.hyperlinks.find(reference);
      // Links are expected in three columns and must be absent elsewhere. 소재지 is linked where it
      // holds text; a value of another kind falls through to the last branch, which expects no
      // link.
      if (name == col::location && given.kind() == table::CellKind::text) {
        ASSERT_NE(link, sheet.hyperlinks.end());
        EXPECT_EQ(link->second, maps::map_search_address(row, links));
      } else if (name == col::listing_link) {
        ASSERT_NE(link, sheet.hyperlinks.end());
        EXPECT_EQ(link->second, maps::listing_address(row, links));
        ++linked_rows;
      } else if (name == col::building_code) {
        ASSERT_NE(link, sheet.hyperlinks.end());
        EXPECT_EQ(link->second, maps::register_address(row, links));
      } else {
        EXPECT_EQ(link, sheet.hyperlinks.end());
      }
    }
  }
  // Missing cells are skipped above, so this count is what proves that every row had a 매물링크 cell
  // and that its link was checked.
  EXPECT_EQ(linked_rows, rows.row_count());
}

INSTANTIATE_TEST_SUITE_P(MapPages, WorkbookOfMapRows,
                         ::testing::Values(RowSource{"search", &SampleRows::search},
                                           RowSource{"daily", &SampleRows::daily},
                                           RowSource{"floors", &SampleRows::floors}),
                         [](const auto& info) { return std::string(info.param.name); });

// How each kind of cell goes into the sheet: texts of numbers become numbers
// only where the whole column reads as numbers; names stay text.
TEST(ListingWorkbook, EachCellKindAsTheSheetHoldsIt) {
  // Midnight and a time of day, because the date format depends on whether a column holds times.
  // Each column of the table is one case, and its three rows, sheet rows 2 to 4, vary the
  // neighbours that decide how a cell is written.
  const table::DateTime morning = at(2026, 3, 4);
  const table::DateTime noon = at(2026, 3, 4, 12, 30, 15);
  const double inf = std::numeric_limits<double>::infinity();
  const table::Table rows = maps::testing::rows({
      {{"보증금", "5000"},
       {"해당층", "2, 3"},
       {"지번", "12"},
       {"면적", 1.5},
       {"층수", int64_t{3}},
       {"확인", true},
       {"등록일", Value(morning)},
       {"시각", Value(noon)},
       {"섞임", int64_t{7}},
       {"무한", inf},
       {"옛날", Value(at(1899, 12, 31))}},
      {{"보증금", "nan"},
       {"해당층", "4"},
       {"지번", "13"},
       {"면적", Value()},
       {"층수", int64_t{-1}},
       {"확인", false},
       {"등록일", Value()},
       {"시각", Value(morning)},
       {"섞임", "월세 협의"},
       {"무한", 2.25},
       {"옛날", Value(at(1900, 1, 1))}},
      {{"보증금", "12.5"},
       {"해당층", "nan"},
       {"지번", "7"},
       {"면적", 2.0},
       {"층수", int64_t{0}},
       {"확인", true},
       {"등록일", Value(morning)},
       {"시각", Value()},
       {"섞임", Value()},
       {"무한", -inf},
       {"옛날", Value()}},
  });
  struct Expected {
    const char* reference;
    const char* type;  // "-": no cell
    const char* value;
    const char* number_format;
  };
  // In column A "nan" counts as missing and the rest become numbers; in B "2, 3" is no number, so
  // "4" stays text too. C stays text although its values are digits. H3 is midnight but shows a
  // time because H2 has one: 12:30:15 is 45015 of 86400 seconds, the .521 after day 46085.
  // Infinities have no number form in a sheet and go in as text. Day 1 is 1900-01-01, so the day
  // before it is written as text.
  const std::vector<Expected> expected = {
      {"A2", "", "5000", ""},
      {"A3", "-", "", ""},
      {"A4", "", "12.5", ""},
      {"B2", "inlineStr", "2, 3", ""},
      {"B3", "inlineStr", "4", ""},
      {"B4", "inlineStr", "nan", ""},  // a text column keeps the text of a missing value
      {"C2", "inlineStr", "12", ""},
      {"D2", "", "1.5", ""},
      {"D3", "-", "", ""},
      {"E3", "", "-1", ""},
      {"F2", "b", "1", ""},
      {"F3", "b", "0", ""},
      {"G2", "", "46085", "yyyy-mm-dd"},
      {"G3", "-", "", ""},
      {"H2", "", "46085.52100694444", "yyyy-mm-dd hh:mm:ss"},
      {"H3", "", "46085", "yyyy-mm-dd hh:mm:ss"},
      {"I2", "", "7", ""},
      {"I3", "inlineStr", "월세 협의", ""},
      {"J2", "inlineStr", "inf", ""},
      {"J3", "", "2.25", ""},
      {"J4", "inlineStr", "-inf", ""},
      {"K2", "inlineStr", "1899-12-31 00:00:00", ""},
      {"K3", "", "1", "yyyy-mm-dd"},
  };
  const SheetParts sheet = read_sheet_parts(workbook_of(rows));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.reference);
    const auto found = sheet.cells.find(e.reference);
    // Made a std::string first, since == on two char pointers would compare addresses.
    if (std::string(e.type) == "-") {
      EXPECT_EQ(found, sheet.cells.end());
      continue;
    }
    ASSERT_NE(found, sheet.cells.end());
    EXPECT_EQ(found->second.type, e.type);
    EXPECT_EQ(found->second.value, e.value);
    EXPECT_EQ(found->second.number_format, e.number_format);
  }
  EXPECT_TRUE(sheet.hyperlinks.empty());  // the link columns are absent
}

TEST(ListingWorkbook, SelectedRowsInSelectionOrder) {
  const table::Table rows =
      maps::testing::rows({with(listing(), {{col::lot_number, "1"}}), with(listing(), {{col::lot_number, "2"}}),
                           with(listing(), {{col::lot_number, "3"}})});
  // Out of order and with a gap, so the result, lots 3 and 1, shows that the selection decides
  // both which rows appear and their order.
  const std::vector<size_t> selection = {2, 0};
  const table::Table read = table::read_xlsx(listing_workbook(rows, selection, links));
  ASSERT_EQ(read.row_count(), 2u);
  const table::Column& lots = read.column(col::lot_number);
  EXPECT_EQ(table::cell_text(lots.cell(0)), "3");
  EXPECT_EQ(table::cell_text(lots.cell(1)), "1");

  // An empty selection is allowed and gives the header without rows.
  const SheetParts header_only = read_sheet_parts(listing_workbook(rows, {}, links));
  EXPECT_EQ(header_only.cells.count("A1"), 1u);
  EXPECT_EQ(header_only.cells.count("A2"), 0u);
  // With three rows the last valid index is 2, so 3 is the first one beyond. The valid 0 before it
  // does not save the call.
  const std::vector<size_t> beyond = {0, 3};
  EXPECT_THROW(listing_workbook(rows, beyond, links), WorkbookError);
}

// Excel holds links of at most 2,079 characters and 65,530 links a sheet;
// beyond them the text stands alone and the workbook is still whole.
TEST(ListingWorkbook, LinksBeyondExcelsLimitsStayPlainText) {
  // 3,001 characters, past the limit for one link. The short link in the next row is still made,
  // so a link that is too long does not stop those after it.
  const std::string long_link = "a" + std::string(3000, '7');
  const table::Table too_long = maps::testing::rows({{{col::listing_link, long_link}}, {{col::listing_link, "a1"}}});
  const SheetParts sheet = read_sheet_parts(workbook_of(too_long));
  EXPECT_EQ(sheet.cells.at("A2").value, long_link);
  EXPECT_EQ(sheet.hyperlinks.count("A2"), 0u);
  EXPECT_EQ(sheet.hyperlinks.count("A3"), 1u);

  std::vector<table::Record> many;
  // One row more than a sheet may have links. Row i lands in sheet row i + 2, so the last link
  // allowed, i = 65,529, is in A65531, and i = 65,530 in A65532 keeps its text without a link.
  for (int i = 0; i < 65'531; ++i) many.push_back({{col::listing_link, "a" + std::to_string(i)}});
  const SheetParts full = read_sheet_parts(workbook_of(maps::testing::rows(many)));
  EXPECT_EQ(full.hyperlinks.size(), 65'530u);
  EXPECT_EQ(full.hyperlinks.count("A65531"), 1u);
  EXPECT_EQ(full.hyperlinks.count("A65532"), 0u);
  EXPECT_EQ(full.cells.at("A65532").value, "a65530");
}

// Each column is as wide as its widest text, a Korean character counting
// twice, with a little room, and no wider than 60.
TEST(ListingWorkbook, ColumnsFitTheirTexts) {
  // The four columns try a Korean text, a header wider than its value, a text beyond the cap and
  // plain digits.
  const table::Table rows = maps::testing::rows({{{col::location, "압구정동"},
                                                  {col::first_upload, Value(at(2026, 1, 2))},
                                                  {"비고", std::string(200, 'x')},
                                                  {"a", "12345"}}});
  const SheetParts sheet = read_sheet_parts(workbook_of(rows));
  ASSERT_EQ(sheet.widths.size(), 4u);
  // libxlsxwriter adds the padding Excel itself keeps (0.71 of a character).
  EXPECT_NEAR(sheet.widths[0], 10.71, 0.01);  // 압구정동
  EXPECT_NEAR(sheet.widths[1], 17.71, 0.01);  // the header, 최초 업로드날짜
  EXPECT_NEAR(sheet.widths[2], 60.71, 0.01);
  EXPECT_NEAR(sheet.widths[3], 7.71, 0.01);
}

TEST(ListingWorkbook, AFileIsReplacedOnlyByAWholeWorkbook) {
  parvela::testing::TempFolder folder;
  const table::Table rows = maps::testing::rows({listing()});
  const fs::path file = folder.path() / platform::utf8_path("검색결과 12.21.xlsx");
  // An older file under the same name, so that the write has something to replace; its text is no
  // workbook, so reading one row back proves that it is gone.
  parvela::testing::write_file(file, "old");
  write_listing_workbook(rows, every_row(rows), links, file);
  EXPECT_EQ(table::read_xlsx(parvela::testing::read_file(file)).row_count(), 1u);
  // Counting the folder's entries shows whether a temporary file was left behind by the write.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 1u);  // nothing left beside it

  // The folder of the target does not exist. The write must report this as a WorkbookError and
  // must not create the folder.
  EXPECT_THROW(write_listing_workbook(rows, every_row(rows), links, folder.path() / "missing" / "x.xlsx"),
               WorkbookError);
  EXPECT_FALSE(fs::exists(folder.path() / "missing"));
}

}  // namespace
}  // namespace parvela::listings::workbook
