// What a load tells the broker about its files: a file that could not be
// read, a column the program reads that a file lacks or holds twice, a cell
// of a number column that holds no number, and the floors and lot numbers
// that the files write as texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "listings/daily/daily_rows.h"
#include "listings/search/listing_search.h"
#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "support/listing_files.h"
#include "support/memory_bucket.h"
#include "support/reader_fixture.h"
#include "support/table_builders.h"
#include "table/date_time.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Table;
using table::Value;
using testing::MemoryBucket;
using testing::workbook;
using Texts = std::vector<std::string>;

// The fields of one CSV line, quoted where they hold a line break or a comma.
std::string csv_line(const Texts& fields) {
  // Fields are joined with a comma after each one, and the last comma is then turned into the line
  // break, so {"a", "b"} becomes "a,b,", then "a,b\n". At least one field is needed, because
  // back() on an empty string is undefined.
  std::string line;
  for (const std::string& f : fields) {
    const bool quoted = f.find_first_of("\n,\"") != std::string::npos;
    line += quoted ? "\"" + f + "\"," : f + ",";
  }
  line.back() = '\n';
  return line;
}

// The first entry serves as the header line. The joined text is gzipped because the keys it is
// stored under end in .csv.gz.
std::string csv_file(const std::vector<Texts>& lines) {
  std::string csv;
  for (const Texts& fields : lines) csv += csv_line(fields);
  return table::testing::gzip(csv);
}

const Texts kMainHeader{"소재지",   "지번",         "도로명주소", "해당층", "총층",     "전용면적",   "계약면적",
                        "건축면적", "보증금",       "월세",       "관리비", "매물링크", "사용승인일", "위도",
                        "경도",     "건물관리코드", "지하철역",   "거리",   "EV"};

// A main-file row under `header`: 50 m² (15 평) for 100 + 10 만원 on floor
// 2 of 역삼동 123-4; `changed` names fields to write otherwise, and a column
// of another name holds 7000.
Texts row_under(const Texts& header, const std::string& link, const std::map<std::string, std::string>& changed = {}) {
  // Values are keyed by column name, not by position, so one set of defaults serves headers that
  // lack, repeat or rename a column.
  std::map<std::string, std::string> fields{{"소재지", "서울특별시 강남구 역삼동"},
                                            {"지번", "123-4"},
                                            {"도로명주소", "테헤란로 1"},
                                            {"해당층", "2"},
                                            {"총층", "10"},
                                            {"전용면적", "50"},
                                            {"계약면적", "100"},
                                            {"건축면적", "100㎡"},
                                            {"보증금", "5000"},
                                            {"월세", "100"},
                                            {"관리비", "10"},
                                            {"매물링크", link},
                                            {"사용승인일", link},
                                            {"위도", "37.5"},
                                            {"경도", "127.03"},
                                            {"건물관리코드", "1168"},
                                            {"지하철역", "역삼역"},
                                            {"거리", "300"},
                                            {"EV", "한빛공인중개사"}};
  // This must come before the row is laid out, so that a changed field replaces its default.
  for (const auto& [name, value] : changed) fields[name] = value;
  Texts row;
  // The row follows the order of the header and has as many fields as the header has names. A
  // header holding 보증금 twice gets 5000 in both places, while 보증금.1 is no key of the map and gets
  // 7000.
  for (const std::string& name : header) row.push_back(fields.contains(name) ? fields.at(name) : "7000");
  return row;
}

Texts main_row(const std::string& link, const std::map<std::string, std::string>& changed = {}) {
  return row_under(kMainHeader, link, changed);
}

// The columns of a description file. The tests that join descriptions to listings rely on 소재지, 지번,
// 해당층, 월세 and 매물링크 agreeing with the values that row_under writes.
const Texts kDescriptionHeader{"상세데이터", "소재지", "지번", "해당층", "월세", "매물링크"};

std::string description_file(const std::string& lot, const std::string& link) {
  return csv_file({kDescriptionHeader, {"역세권 코너 사무실", "서울특별시 강남구 역삼동", lot, "2", "100", link}});
}

// The lot is a Value and not a string, so that a test can store it as a text cell ("8-0") or as a
// number cell (12). The four counts differ, which lets a test tell from a sum which of them went
// into it: 3 + 4 = 7.
std::string parking_file(const Value& lot) {
  return workbook({{"소재지", "지번", "옥내자주식", "옥외자주식", "옥내기계식", "옥외기계식"},
                   {"서울특별시 강남구 역삼동", lot, 3, 4, 5, 6}});
}

std::string contract_file(const std::string& lot) {
  // This file has no 지번 column: the lot follows the neighbourhood's name within 주소, as in "역삼동
  // 12". The loaded table nevertheless has a lot number column, so the load has to take the lot
  // out of this text.
  return workbook({{"주소", "해당층", "최초 업로드날짜", "예상계약시점"},
                   {"역삼동 " + lot, 2, table::make_date_time({2025, 11, 3, 0, 0, 0, 0}), "2025-12"}});
}

// The bucket keys of one district's four files, one for each kind of file.
struct DistrictKeys {
  std::string descriptions, parking, contracts, listings;
};
// Listing rows are loaded in this order, 강남, 강북, 강동, and the row numbers in later tests count on
// it. With one listing a district, 강남 is row 0 of data_base, 강북 row 1 and 강동 row 2.
const DistrictKeys kDistricts[] = {
    {"detail_database.csv.gz", "강남구주차인프라.xlsx", "계약완료추정데이터베이스.xlsx", "gangnam(light).csv.gz"},
    {"detail_database_buk.csv.gz", "강북주차인프라.xlsx", "계약완료추정데이터베이스(강북).xlsx",
     "gangbuk(light).csv.gz"},
    {"detail_database_dong.csv.gz", "강동구주차인프라.xlsx", "계약완료추정데이터베이스(강동).xlsx",
     "gangdong(light).csv.gz"}};

// Every file of the bucket, each whole.
MemoryBucket whole_bucket() {
  // The baseline for most tests here: they change or remove files of this bucket, and since it
  // gives no notices by itself, what a load then reports comes from that change. It is built anew
  // on each call, so a test may alter its copy freely.
  MemoryBucket bucket;
  for (size_t d = 0; d < 3; ++d) {
    const std::string link = "a" + std::to_string(d);
    // Lot and link are those of the district's one listing, a0, a1 or a2, so description and
    // listing belong together.
    bucket.put(kDistricts[d].descriptions, description_file("123-4", link));
    // Buildings of their own, so that no listing matches one of each district.
    bucket.put(kDistricts[d].parking, parking_file("8-" + std::to_string(d)));
    bucket.put(kDistricts[d].contracts, contract_file("9-" + std::to_string(d)));
    bucket.put(kDistricts[d].listings, csv_file({kMainHeader, main_row(link)}));
  }
  return bucket;
}

// Loads the bucket with a console of its own, so the text handed back holds the lines of this one
// load. Callers that don't check the console leave the pointer null.
ListingTables load(const MemoryBucket& bucket, std::string* console_text = nullptr) {
  std::ostringstream console;
  ListingTables tables = bucket.load(console);
  if (console_text) *console_text = console.str();
  return tables;
}

// Establishes what the other tests build on: with the twelve files in place nothing is reported,
// and the three rows are the one listing of each district.
TEST(LoadNotices, AWholeLoadHasNone) {
  const ListingTables tables = load(whole_bucket());
  EXPECT_EQ(tables.load_notices, Texts{});
  EXPECT_EQ(tables.unread_keys, Texts{});
  EXPECT_EQ(tables.data_base.row_count(), 3u);
}

// One file to spoil and the full notice expected for it. The notice is the same whether the file
// is missing or damaged; the console line is what tells the two apart.
struct UnreadFile {
  std::string key;
  std::string notice;
};

class UnreadFiles : public ::testing::TestWithParam<UnreadFile> {};

// Missing or damaged, the file is one notice naming its district and what
// the results then lack, and the one key not read.
TEST_P(UnreadFiles, AreOneNoticeAndOneUnreadKey) {
  // Both passes start from a fresh whole bucket, so the damage of one does not carry over into the
  // other.
  for (const bool damaged : {false, true}) {
    MemoryBucket bucket = whole_bucket();
    if (damaged) {
      // Plain text is neither gzip nor a workbook, so the same bytes spoil either type of file.
      bucket.put(GetParam().key, "not a data file");
    } else {
      bucket.remove(GetParam().key);
    }
    std::string console;
    const ListingTables tables = load(bucket, &console);
    // The whole list is compared, not searched, so a file that could not be read must not also
    // bring notices about its missing columns or cells.
    EXPECT_EQ(tables.load_notices, Texts{GetParam().notice}) << (damaged ? "damaged" : "missing");
    EXPECT_EQ(tables.unread_keys, Texts{GetParam().key});
    EXPECT_NE(console.find((damaged ? "Error reading file " : "File not found: ") + GetParam().key), std::string::npos)
        << console;
  }
}

// Twelve cases: four kinds of file for three districts. They are named by index because googletest
// allows only letters, digits and underscores in test names, and the keys hold dots, brackets and
// Korean.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, UnreadFiles,
    ::testing::Values(
        UnreadFile{"gangnam(light).csv.gz", "강남 매물 파일을 읽지 못했습니다. 검색 결과에 강남 매물이 빠집니다."},
        UnreadFile{"gangbuk(light).csv.gz", "강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다."},
        UnreadFile{"gangdong(light).csv.gz", "강동 매물 파일을 읽지 못했습니다. 검색 결과에 강동 매물이 빠집니다."},
        UnreadFile{"detail_database.csv.gz",
                   "강남 매물 설명 파일을 읽지 못했습니다. 상세설명 검색 결과에 강남 매물이 빠집니다."},
        UnreadFile{"detail_database_buk.csv.gz",
                   "강북 매물 설명 파일을 읽지 못했습니다. 상세설명 검색 결과에 강북 매물이 빠집니다."},
        UnreadFile{"detail_database_dong.csv.gz",
                   "강동 매물 설명 파일을 읽지 못했습니다. 상세설명 검색 결과에 강동 매물이 빠집니다."},
        UnreadFile{"강남구주차인프라.xlsx",
                   "강남 주차 파일을 읽지 못했습니다. 검색 결과에서 강남 건물의 주차 대수가 0으로 나옵니다."},
        UnreadFile{"강북주차인프라.xlsx",
                   "강북 주차 파일을 읽지 못했습니다. 검색 결과에서 강북 건물의 주차 대수가 0으로 나옵니다."},
        UnreadFile{"강동구주차인프라.xlsx",
                   "강동 주차 파일을 읽지 못했습니다. 검색 결과에서 강동 건물의 주차 대수가 0으로 나옵니다."},
        UnreadFile{"계약완료추정데이터베이스.xlsx",
                   "강남 계약 추정 파일을 읽지 못했습니다. 검색 결과에 강남 "
                   "매물의 최초 업로드날짜와 예상계약시점이 빠집니다."},
        UnreadFile{"계약완료추정데이터베이스(강북).xlsx",
                   "강북 계약 추정 파일을 읽지 못했습니다. 검색 결과에 "
                   "강북 매물의 최초 업로드날짜와 예상계약시점이 빠집니다."},
        UnreadFile{"계약완료추정데이터베이스(강동).xlsx",
                   "강동 계약 추정 파일을 읽지 못했습니다. 검색 결과에 "
                   "강동 매물의 최초 업로드날짜와 예상계약시점이 빠집니다."}),
    [](const auto& info) { return "key" + std::to_string(info.index); });

// Notices and unread keys must come in the same order, so that entry n of one belongs to entry n
// of the other. Files are removed in a different order from the one expected, which shows that the
// load decides it. Descriptions come first, then parking, then listings, and the kind of file
// outranks the district: the 강동 descriptions are named before the 강북 parking file.
TEST(LoadNotices, FollowTheLoadOrder) {
  MemoryBucket bucket = whole_bucket();
  bucket.remove("gangdong(light).csv.gz");
  bucket.remove("강북주차인프라.xlsx");
  bucket.remove("detail_database_dong.csv.gz");
  const ListingTables tables = load(bucket);
  EXPECT_EQ(tables.unread_keys,
            (Texts{"detail_database_dong.csv.gz", "강북주차인프라.xlsx", "gangdong(light).csv.gz"}));
  // An assertion that stops the test, since the lines below index three entries.
  ASSERT_EQ(tables.load_notices.size(), 3u);
  EXPECT_TRUE(tables.load_notices[0].starts_with("강동 매물 설명 파일"));
  EXPECT_TRUE(tables.load_notices[1].starts_with("강북 주차 파일"));
  EXPECT_TRUE(tables.load_notices[2].starts_with("강동 매물 파일"));
}

// One file that can be read but whose header is at fault, with what the load should say about it.
// The field what doubles as the test's name, so it has to stay a plain word, unique within the
// suite.
struct BadColumn {
  std::string what;
  std::string key;
  std::string bytes;
  std::string console;  // the line naming the column
  std::string notice;
};

// The main file with `header` in place of the usual one (rows as usual).
std::string main_file_with_header(const Texts& header) { return csv_file({header, row_under(header, "b1")}); }

// The column must be in kMainHeader: for an unknown name find returns end(), which may not be
// written through. Position and number of columns stay as they were.
Texts main_header_with(const std::string& column, const std::string& instead) {
  Texts header = kMainHeader;
  *std::find(header.begin(), header.end(), column) = instead;
  return header;
}

// As above, the column must exist, because erasing end() is undefined. Rows built from this header
// lose the field too, so the remaining cells stay under their own names.
Texts main_header_without(const std::string& column) {
  Texts header = kMainHeader;
  header.erase(std::find(header.begin(), header.end(), column));
  return header;
}

class BadColumns : public ::testing::TestWithParam<BadColumn> {};

// Replaces one file of a whole bucket and expects exactly one notice. A faulty column does not
// make the file unread: its key must stay out of unread_keys.
TEST_P(BadColumns, AreNamedOnTheConsoleAndInANotice) {
  MemoryBucket bucket = whole_bucket();
  bucket.put(GetParam().key, GetParam().bytes);
  std::string console;
  const ListingTables tables = load(bucket, &console);
  EXPECT_EQ(tables.load_notices, Texts{GetParam().notice});
  // The added line break pins the end of the console line. Without it, the "lacking" case would
  // also pass if the line went on with "; 보증금.1 is not read as 보증금", which belongs to the
  // "renamed" case.
  EXPECT_NE(console.find(GetParam().console + "\n"), std::string::npos) << console;
  EXPECT_EQ(tables.unread_keys, Texts{});  // read, in part
}

// A lacking column, a doubled one and a renamed one are tried on a listing file, then one fault in
// each other kind of file. In the "renamed" case the .1 column is named in the message but its
// 7000 is not taken over, while the "descriptions" case shows that an unrelated name, 설명, is not
// mentioned.
INSTANTIATE_TEST_SUITE_P(
    Files, BadColumns,
    ::testing::Values(
        BadColumn{"lacking", "gangbuk(light).csv.gz", main_file_with_header(main_header_without("보증금")),
                  "Column 보증금 missing in gangbuk(light).csv.gz",
                  "강북 매물 파일 gangbuk(light).csv.gz에 보증금 열이 없습니다. 이 파일의 보증금 값은 모두 빈 값으로 "
                  "읽었습니다."},
        BadColumn{"twice", "gangbuk(light).csv.gz",
                  [] {
                    // The second 보증금 goes to the end of the header, so the usual one stays the
                    // first and is the one read.
                    Texts header = kMainHeader;
                    header.push_back("보증금");
                    return main_file_with_header(header);
                  }(),
                  "Column 보증금 more than once in gangbuk(light).csv.gz; the first is read",
                  "강북 매물 파일 gangbuk(light).csv.gz에 보증금 열이 두 번 이상 있습니다. 첫 번째 보증금 열을 "
                  "읽었습니다."},
        BadColumn{"renamed", "gangbuk(light).csv.gz", main_file_with_header(main_header_with("보증금", "보증금.1")),
                  "Column 보증금 missing in gangbuk(light).csv.gz; 보증금.1 is not read as 보증금",
                  "강북 매물 파일 gangbuk(light).csv.gz에 보증금 열이 없습니다(보증금.1 열은 보증금 열로 읽지 "
                  "않습니다). 이 파일의 보증금 값은 모두 빈 값으로 읽었습니다."},
        BadColumn{"descriptions", "detail_database_dong.csv.gz",
                  csv_file({{"설명", "소재지", "지번", "해당층", "월세", "매물링크"},
                            {"역세권", "서울특별시 강동구 천호동", "1-1", "2", "100", "a2"}}),
                  "Column 상세데이터 missing in detail_database_dong.csv.gz",
                  "강동 매물 설명 파일 detail_database_dong.csv.gz에 상세데이터 열이 없습니다. 이 파일의 상세데이터 "
                  "값은 모두 빈 값으로 읽었습니다."},
        BadColumn{
            "parking", "강남구주차인프라.xlsx",
            workbook({{"소재지", "옥내자주식", "옥외자주식", "옥내기계식"}, {"서울특별시 강남구 역삼동", 1, 2, 3}}),
            "Column 옥외기계식 missing in 강남구주차인프라.xlsx",
            "강남 주차 파일 강남구주차인프라.xlsx에 옥외기계식 열이 없습니다. 이 파일의 옥외기계식 값은 모두 빈 "
            "값으로 읽었습니다."},
        BadColumn{"contracts", "계약완료추정데이터베이스(강북).xlsx",
                  workbook({{"주소", "해당층", "해당층", "최초 업로드날짜", "예상계약시점"},
                            {"미아동 1-1", 2, 3, "2025-11-03", "2025-12"}}),
                  "Column 해당층 more than once in 계약완료추정데이터베이스(강북).xlsx; the first is read",
                  "강북 계약 추정 파일 계약완료추정데이터베이스(강북).xlsx에 해당층 열이 두 번 이상 있습니다. 첫 번째 "
                  "해당층 열을 읽었습니다."}),
    [](const auto& info) { return info.param.what; });

// The search form that every listing of the fixtures passes.
SearchForm broad_search() {
  // The eight values are matched by position, so they have to follow the order in which ranges
  // declares its members.
  SearchForm form;
  form.ranges = {"1", "500", "1", "9000", "", "", "1", "9999"};
  return form;
}

// Runs the search that feeds the map. The words are passed as a callback; with nullopt, the
// default, the search is not narrowed by description, while a word such as "역세권" keeps the
// listings whose description matches. The console text is handed back so that a failed assertion
// can show it.
std::optional<Table> search(const ListingTables& tables, std::string* console_text = nullptr,
                            std::optional<std::string> words = std::nullopt) {
  std::ostringstream console;
  std::optional<Table> rows = rows_for_search_map(
      tables, broad_search(), [&] { return words; }, console);
  if (console_text) *console_text = console.str();
  return rows;
}

// A number column to spoil in two of the four 강북 rows. rows_found is 2 where the search drops a
// row without that number and 4 where it keeps it, as it does for 보증금 and 계약면적.
struct BadCell {
  std::string column;
  size_t rows_found;  // by the broad search: the rows whose cells it needs are numbers
};

class BadCells : public ::testing::TestWithParam<BadCell> {};

// Rows 0 and 1 are good, row 1 over lines 3 to 5 (its road address holds
// line breaks); rows 2 and 3 (lines 6 and 7) hold texts in the column.
TEST_P(BadCells, TheFirstIsNamedWithItsLineAndTheSearchRunsOverTheOthers) {
  const std::string& column = GetParam().column;
  MemoryBucket bucket = whole_bucket();
  bucket.put("gangbuk(light).csv.gz",
             csv_file({kMainHeader, main_row("b0"), main_row("b1", {{"도로명주소", "테헤란로\n1\n2"}}),
                       main_row("b2", {{column, "문의"}}), main_row("b3", {{column, "x"}})}));
  std::string console;
  const ListingTables tables = load(bucket, &console);
  EXPECT_EQ(tables.load_notices, Texts{"강북 매물 파일 gangbuk(light).csv.gz 6번째 줄의 " + column +
                                       " 값 \"문의\"은(는) 숫자가 아니어서 빈 값으로 읽었습니다. 이 열에서 숫자가 "
                                       "아닌 값 2개를 빈 값으로 읽었습니다. 해당 매물은 검색 결과에서 빠질 수 "
                                       "있습니다."});
  EXPECT_NE(console.find("gangbuk(light).csv.gz line 6: " + column + " \"문의\" is not a number; 2 cells of " + column +
                         " read as missing\n"),
            std::string::npos)
      << console;
  EXPECT_EQ(tables.unread_keys, Texts{});
  // Rows of data_base run over the districts: row 0 is the 강남 listing, rows 1 to 4 are b0 to b3.
  // The bad cells are therefore rows 3 and 4, and row 2 is b1, whose line breaks must not shift
  // its fields. The column stays numeric because the texts became missing values.
  const table::Column& cells = tables.data_base.column(ColumnName(column));
  EXPECT_TRUE(cells.is_numeric());
  EXPECT_TRUE(cells.is_missing(3) && cells.is_missing(4));
  EXPECT_FALSE(cells.is_missing(2));

  std::string search_console;
  const std::optional<Table> rows = search(tables, &search_console);
  ASSERT_TRUE(rows) << search_console;
  // One listing of each other district and the Gangbuk rows that pass.
  EXPECT_EQ(rows->row_count(), 2 + GetParam().rows_found) << search_console;
}

// The first four columns are ones the broad search needs as numbers, so b2 and b3 drop out. The
// last two cost no rows.
INSTANTIATE_TEST_SUITE_P(NumberColumns, BadCells,
                         ::testing::Values(BadCell{"해당층", 2}, BadCell{"월세", 2}, BadCell{"관리비", 2},
                                           BadCell{"전용면적", 2}, BadCell{"보증금", 4}, BadCell{"계약면적", 4}),
                         [](const auto& info) { return "column" + std::to_string(info.index); });

// Basement floors as the files write them are floors below ground; a floor
// text that is no floor is a missing floor, named.
TEST(LoadNotices, BasementFloorTextsAreReadAsFloorsBelowGround) {
  // The four rows replace the single 강동 listing and become rows 2 to 5 of data_base, after one row
  // each from 강남 and 강북.
  MemoryBucket bucket = whole_bucket();
  bucket.put("gangdong(light).csv.gz", csv_file({kMainHeader, main_row("d0", {{"해당층", "지하1"}, {"월세", "101"}}),
                                                 main_row("d1", {{"해당층", "B1"}, {"월세", "102"}}),
                                                 main_row("d2", {{"해당층", "지하2"}, {"월세", "103"}}),
                                                 main_row("d3", {{"해당층", "3"}, {"월세", "104"}})}));
  const ListingTables tables = load(bucket);
  EXPECT_EQ(tables.load_notices, Texts{"강동 매물 파일 gangdong(light).csv.gz 3번째 줄의 해당층 값 \"B1\"은(는) 숫자가 "
                                       "아니어서 빈 값으로 읽었습니다. 해당 매물은 검색 결과에서 빠질 수 있습니다."});
  const table::Column& floors = tables.data_base.column(ColumnName(col::floor));
  ASSERT_EQ(floors.kind(), table::ColumnKind::real);  // the missing floor makes it so
  EXPECT_EQ(floors.cell(2).number(), -1);
  EXPECT_TRUE(floors.is_missing(3));
  EXPECT_EQ(floors.cell(4).number(), -2);
  EXPECT_EQ(floors.cell(5).number(), 3);
  // Below ground an index of 0.5 is a single floor.
  EXPECT_EQ(tables.data_base.column(ColumnName(col::floor_type)).cell(4).text(), floor_class::single);

  // The range -2 to -1 takes in d0 and d2. It leaves out d3 on floor 3, the other districts'
  // listings on floor 2, and d1, whose missing floor lies in no range.
  SearchForm below_ground = broad_search();
  below_ground.ranges.floor_min = "-2";
  below_ground.ranges.floor_max = "-1";
  std::ostringstream console;
  const std::optional<Table> rows = rows_for_search_map(
      tables, below_ground, [] { return std::nullopt; }, console);
  ASSERT_TRUE(rows) << console.str();
  // The floors print as "-1" and "-2", without decimals, although the missing floor made the
  // loaded column real.
  EXPECT_EQ(table::fixtures::texts_of(rows->column(ColumnName(col::floor))), (Texts{"-1", "-2"}));
}

// Lot numbers made of digits only, in every table that carries them, stay
// the texts they are written as, and every join on them matches.
TEST(LoadNotices, LotNumbersOfDigitsOnlyStayTextsAndJoin) {
  // Starts from an empty bucket and holds the four 강남 files alone, so the lot columns contain
  // nothing but digits. A lot such as "123-4" from another district would keep a column text by
  // itself and hide the case.
  MemoryBucket bucket;
  bucket.put("detail_database.csv.gz", description_file("12", "a12"));
  bucket.put("강남구주차인프라.xlsx", parking_file(12));  // a number cell
  bucket.put("계약완료추정데이터베이스.xlsx", contract_file("12"));
  bucket.put("gangnam(light).csv.gz",
             csv_file({kMainHeader, main_row("a12", {{"지번", "12"}}), main_row("a0123", {{"지번", "0123"}})}));
  const ListingTables tables = load(bucket);
  // The lot must be text in all four tables, including the parking table, whose cell was the
  // number 12. If one table held numbers, the joins would set 12 against "12".
  for (const Table* t : {&tables.data_base, &tables.detail_database, &tables.park_database, &tables.CEL})
    EXPECT_EQ(t->column(ColumnName(col::lot_number)).kind(), table::ColumnKind::mixed);
  // "0123" keeps its leading zero; read as a number it would become 123 and name another lot.
  EXPECT_EQ(table::fixtures::texts_of(tables.data_base.column(ColumnName(col::lot_number))), (Texts{"12", "0123"}));

  std::string console;
  // The one description belongs to lot 12, so the word leaves a single row. That row shows the
  // join to the descriptions, and its 7 spaces (3 + 4) the join to the parking table.
  const std::optional<Table> rows = search(tables, &console, "역세권");
  ASSERT_TRUE(rows) << console;
  ASSERT_EQ(rows->row_count(), 1u) << console;
  EXPECT_EQ(rows->column(ColumnName(col::lot_number)).cell(0).text(), "12");
  EXPECT_EQ(table::cell_text(rows->column(ColumnName(col::self_park_spaces)).cell(0)), "7");
  // Without words both listings come back, and the first, a12, carries the contract estimate
  // joined on lot "12".
  const std::optional<Table> unnarrowed = search(tables, &console);
  ASSERT_TRUE(unnarrowed) << console;
  ASSERT_EQ(unnarrowed->row_count(), 2u);
  EXPECT_EQ(unnarrowed->column(ColumnName(col::estimated_contract)).cell(0).text(), "2025-12");

  MemoryBucket day;
  // The day's file has a number as its header and one text holding address, lot and floor: lot
  // 0123, floor 2. It has to find listing a0123, which fails if either side loses the leading
  // zero.
  day.put("new/(nam)new2025.12.01.xlsx", workbook({{Value(0)}, {"서울특별시 강남구 역삼동 0123 2"}}));
  std::ostringstream day_console;
  const std::optional<Table> day_rows = daily_rows("2025.12.01", day.reader(), tables.data_base, day_console);
  ASSERT_TRUE(day_rows) << day_console.str();
  EXPECT_EQ(day_rows->column(ColumnName(col::listing_link)).cell(0).text(), "a0123");
}

}  // namespace
}  // namespace parvela::listings
