// Loading the four listing tables from a bucket held in memory: keys, order
// of districts, every preparation step of the main table, the parking and
// contract preparation, and the empty tables that stand in for missing files.
#include "listings/tables/listing_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "listings/tables/columns.h"
#include "support/listing_files.h"
#include "support/memory_bucket.h"
#include "support/reader_fixture.h"
#include "support/table_builders.h"
#include "table/building.h"
#include "table/date_time.h"
#include "table/join.h"
#include "table/regex.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

using table::ColumnKind;
using table::ColumnName;
using table::Table;
using table::Value;
using testing::Listing;
using testing::main_file;
using testing::MemoryBucket;
using testing::workbook;
using Texts = std::vector<std::string>;

// The order in which the loader reports its files, on which several tests lean: three files each
// for descriptions, parking, contracts and listings, and in each group Gangnam, Gangbuk, Gangdong.
// SlowBucket derives its delays from the position, and the failure test takes the first six as
// everything up to the end of the parking group.
const Texts kKeys = {"detail_database.csv.gz",
                     "detail_database_buk.csv.gz",
                     "detail_database_dong.csv.gz",
                     "강남구주차인프라.xlsx",
                     "강북주차인프라.xlsx",
                     "강동구주차인프라.xlsx",
                     "계약완료추정데이터베이스.xlsx",
                     "계약완료추정데이터베이스(강북).xlsx",
                     "계약완료추정데이터베이스(강동).xlsx",
                     "gangnam(light).csv.gz",
                     "gangbuk(light).csv.gz",
                     "gangdong(light).csv.gz"};

ListingTables load(const MemoryBucket& bucket, std::ostream& console) { return bucket.load(console); }

ListingTables load(const MemoryBucket& bucket) {
  std::ostringstream console;
  return load(bucket, console);
}

// Comparing text also checks the kind of a column: a whole number shows as "3" in an integer
// column and as "3.0" in a real one. A missing cell shows as "nan".
std::string text_at(const Table& t, std::string_view column, size_t row) {
  return table::cell_text(t.column(ColumnName(column)).cell(row));
}

Texts texts(const Table& t, std::string_view column) { return table::fixtures::texts_of(t.column(ColumnName(column))); }

Texts names(const Table& t) { return table::fixtures::names_of(t); }

struct PreparationCase {
  const char* what;
  Listing row;
  std::vector<std::pair<std::string_view, std::string>> expected;  // column, text form of the cell
};

// The change is a plain function pointer, so a lambda given here can't capture anything. What it
// leaves alone keeps the defaults of Listing.
Listing with(void (*change)(Listing&)) {
  Listing l;
  change(l);
  return l;
}

// The ratio is exclusive over contract area in percent. At 95 the exclusive area stays; in the
// cases above that it becomes 80 percent of the contract area, so 100 gives 80.0 and 0 gives 0.0.
// The ratio cell keeps the value from before the replacement. The floor type cases raise the
// contract area along with the exclusive one to stay out of this rule, as 129 of 200 is 64.5.
TEST(ListingTables, MainTablePreparationCases) {
  // The span index is exclusive area over footprint, 129 giving 1.29. On floor 2 an index of 1.3
  // is already 연층, while on floor -1 1.4 is still 단층 and 1.5 is 연층; floor 0 gets no type. With 3
  // floors 2.5 counts as the whole building (전) and 2.4 does not, and without a numeric floor
  // count 2.5 stays 연층. A footprint that is empty or holds a hyphen becomes 9999.0, which pushes
  // the index close to 0.
  const PreparationCase cases[] = {
      {"ratio 96",
       with([](Listing& l) { l.exclusive = "96.0"; }),
       {{col::exclusive_ratio, "96.0"}, {col::exclusive_area, "80.0"}}},
      {"ratio 95",
       with([](Listing& l) { l.exclusive = "95.0"; }),
       {{col::exclusive_ratio, "95.0"}, {col::exclusive_area, "95.0"}}},
      {"contract area 0",
       with([](Listing& l) { l.contract = "0.0"; }),
       {{col::exclusive_ratio, "inf"}, {col::exclusive_area, "0.0"}}},
      {"footprint 85.5㎡", with([](Listing& l) { l.footprint = "85.5㎡"; }), {{col::footprint, "85.5"}}},
      {"footprint -",
       with([](Listing& l) { l.footprint = "-"; }),
       {{col::footprint, "9999.0"}, {col::floor_type, "단층"}}},
      {"footprint 12-1㎡", with([](Listing& l) { l.footprint = "12-1㎡"; }), {{col::footprint, "9999.0"}}},
      {"footprint empty", with([](Listing& l) { l.footprint = ""; }), {{col::footprint, "9999.0"}}},
      {"1.29 on floor 2 of 10",
       with([](Listing& l) { l.exclusive = "129.0", l.contract = "200.0"; }),
       {{col::floor_span_index, "1.29"}, {col::floor_type, "단층"}}},
      {"1.3 on floor 2 of 10",
       with([](Listing& l) { l.exclusive = "130.0", l.contract = "200.0"; }),
       {{col::floor_span_index, "1.3"}, {col::floor_type, "연층"}}},
      {"1.4 on floor -1",
       with([](Listing& l) { l.floor = "-1", l.exclusive = "140.0", l.contract = "200.0"; }),
       {{col::floor_type, "단층"}}},
      {"1.5 on floor -1",
       with([](Listing& l) { l.floor = "-1", l.exclusive = "150.0", l.contract = "200.0"; }),
       {{col::floor_type, "연층"}}},
      {"1.0 on floor 0 of 5",
       with([](Listing& l) { l.floor = "0", l.total_floors = "5", l.exclusive = "100.0", l.contract = "200.0"; }),
       {{col::floor_type, "nan"}}},
      {"2.5 of 3 floors",
       with([](Listing& l) { l.total_floors = "3", l.exclusive = "250.0", l.contract = "400.0"; }),
       {{col::floor_type, "전"}, {col::total_floors, "3"}}},
      {"2.4 of 3 floors",
       with([](Listing& l) { l.total_floors = "3", l.exclusive = "240.0", l.contract = "400.0"; }),
       {{col::floor_type, "연층"}}},
      {"2.5 of a text floor count",
       with([](Listing& l) { l.total_floors = "지상3층", l.exclusive = "250.0", l.contract = "400.0"; }),
       {{col::floor_type, "연층"}, {col::total_floors, "nan"}}},
      {"no road address", with([](Listing& l) { l.road = ""; }), {{col::road_address, "도로명주소없음"}}},
      {"back street", with([](Listing& l) { l.road = "이면도로"; }), {{col::road_address, "이면도로"}}},
  };
  for (const PreparationCase& c : cases) {
    // A fresh bucket for each case makes its listing row 0. The other eleven files are missing,
    // which doesn't stop the loading.
    MemoryBucket bucket;
    bucket.put("gangnam(light).csv.gz", main_file({c.row}));
    const Table data_base = load(bucket).data_base;
    ASSERT_EQ(data_base.row_count(), 1u) << c.what;
    for (const auto& [column, text] : c.expected) EXPECT_EQ(text_at(data_base, column, 0), text) << c.what;
  }
}

TEST(ListingTables, TextFloorCountsAmongNumbersBecomeMissingAndTheNumbersStillSelectWholeBuildings) {
  Listing whole;
  whole.total_floors = "3", whole.exclusive = "250.0", whole.contract = "400.0";
  Listing text = whole;
  text.total_floors = "-";
  MemoryBucket bucket;
  bucket.put("gangnam(light).csv.gz", main_file({whole, text}));
  const Table data_base = load(bucket).data_base;
  // The missing cell turns the column real, hence 3.0, where a lone count of 3 stays an integer.
  // Both rows have the index 2.5, but only the first has a count to hold it against.
  EXPECT_EQ(texts(data_base, col::total_floors), (Texts{"3.0", "nan"}));
  EXPECT_EQ(texts(data_base, col::floor_type), (Texts{"전", "연층"}));
}

TEST(ListingTables, PreparedColumnsFollowTheFileColumns) {
  MemoryBucket bucket;
  bucket.put("gangnam(light).csv.gz", main_file({Listing{}}));
  const Texts got = names(load(bucket).data_base);
  // Nineteen file columns and three computed ones. The size is asserted first because end() - 3
  // needs at least three names.
  ASSERT_EQ(got.size(), 22u);
  EXPECT_EQ(Texts(got.end() - 3, got.end()), (Texts{"전용율", "연층지수", "연층여부"}));
}

TEST(ListingTables, FootprintThatIsNoNumberAbortsTheLoading) {
  MemoryBucket bucket;
  // Without the unit no number is left, and the text is neither empty nor hyphenated, so the
  // 9999.0 substitute doesn't apply and the whole load fails.
  bucket.put("gangnam(light).csv.gz", main_file({with([](Listing& l) { l.footprint = "넓음㎡"; })}));
  EXPECT_THROW(load(bucket), table::TableError);
}

TEST(ListingTables, DistrictsRunGangnamGangbukGangdongRenumbered) {
  Listing a, b, c;
  a.lot = "1", b.lot = "2", c.lot = "3";
  c.location = "서울특별시 강동구 천호동";
  MemoryBucket bucket;
  // Gangdong is put first so that the order of insertion can't produce the expected one. With no
  // Gangbuk file its row comes straight after the two of Gangnam and gets label 2.
  bucket.put("gangdong(light).csv.gz", main_file({c}));
  bucket.put("gangnam(light).csv.gz", main_file({a, b}));
  // A header-only description file with a column of its own adds nothing.
  bucket.put("detail_database.csv.gz", table::testing::gzip("매물링크,상세데이터,소재지,지번,해당층,월세,비고\n"));
  bucket.put("detail_database_buk.csv.gz",
             table::testing::gzip(
                 "상세데이터,소재지,지번,해당층,월세,매물링크\n역세권 사무실,서울특별시 강북구 수유동,9,1,50,a7\n"));
  // One without texts: its rows have none.
  bucket.put("detail_database_dong.csv.gz",
             table::testing::gzip("소재지,지번,해당층,월세,매물링크\n서울특별시 강동구 천호동,3,2,70,a8\n"));
  const ListingTables tables = load(bucket);
  EXPECT_EQ(texts(tables.data_base, col::lot_number), (Texts{"1", "2", "3"}));
  EXPECT_EQ(std::vector<int64_t>(tables.data_base.labels().begin(), tables.data_base.labels().end()),
            (std::vector<int64_t>{0, 1, 2}));
  // The texts are taken out of this table and held packed in detail_descriptions. The column 비고
  // exists only in the file without rows and is gone as well.
  EXPECT_EQ(names(tables.detail_database), (Texts{"소재지", "지번", "해당층", "월세", "매물링크"}));
  EXPECT_EQ(texts(tables.detail_database, col::listing_link), (Texts{"a7", "a8"}));
  // The header-only file has no values for this column and mustn't change the kind that the whole
  // numbers of the other two files give it.
  EXPECT_EQ(tables.detail_database.column(ColumnName(col::floor)).kind(), ColumnKind::integer);
  ASSERT_TRUE(tables.detail_descriptions);
  // The packed column keeps one place per table row, with a missing text for the file that has no
  // such column, so it still lines up with a7 and a8.
  EXPECT_EQ(texts(Table({{ColumnName(col::description), tables.detail_descriptions->unpacked()}}), col::description),
            (Texts{"역세권 사무실", "nan"}));
  const Table exported = detail_database_with_texts(tables);
  EXPECT_EQ(names(exported), (Texts{"상세데이터", "소재지", "지번", "해당층", "월세", "매물링크"}));
  EXPECT_EQ(texts(exported, col::description), (Texts{"역세권 사무실", "nan"}));
}

TEST(ListingTables, ParkingLocationIsTheDongAndListingsWithoutAParkingRowGetZero) {
  MemoryBucket bucket;
  bucket.put("강남구주차인프라.xlsx",
             workbook({{"소재지", "지번", "옥내자주식", "옥외자주식", "옥내기계식", "옥외기계식"},
                       {"서울특별시 강남구 역삼동", "123-4", 5, 1, Value(), 2},
                       {"서울특별시 강남구", "9", 1, 1, 1, 1}}));
  bucket.put("강동구주차인프라.xlsx",
             workbook({{"소재지", "지번", "옥내자주식", "옥외자주식", "옥내기계식", "옥외기계식"},
                       {"서울특별시 강동구 천호동", "3", 2, 0, 0, 0}}));
  const Table park = load(bucket).park_database;
  // The dong is the third word of the location. "서울특별시 강남구" has only two and becomes missing, but
  // its row is kept.
  EXPECT_EQ(texts(park, col::location), (Texts{"역삼동", "nan", "천호동"}));

  const Table rows = table::build_from_records(
      {{{ColumnName(col::location), Value("역삼동")}, {ColumnName(col::lot_number), Value("123-4")}},
       {{ColumnName(col::location), Value("삼성동")}, {ColumnName(col::lot_number), Value("1")}}});
  const Table counted = add_parking_counts(rows, park);
  // 5 indoor and 1 outdoor spaces give 6.0. The mechanical sum has a missing addend, so it shows
  // 0.0 rather than 2.0, just like a listing without a parking row.
  EXPECT_EQ(texts(counted, col::self_park_spaces), (Texts{"6.0", "0.0"}));
  EXPECT_EQ(texts(counted, col::mechanical_spaces), (Texts{"0.0", "0.0"}));
}

TEST(ListingTables, ContractAddressGivesDongAndLotAndTheTableKeepsFiveColumns) {
  const Value first(table::make_date_time({2024, 3, 5, 9, 30}));
  const Value let(table::make_date_time({2024, 6, 1}));
  MemoryBucket bucket;
  bucket.put("계약완료추정데이터베이스(강북).xlsx",
             workbook({{"주소", "해당층", "최초 업로드날짜", "예상계약시점", "전용면적"},
                       {"수유동 12-3 2층", 2, first, let, 33.0},
                       {"수유동", -1, first, Value(), 40.0}}));
  const Table cel = load(bucket).CEL;
  // The address is split into words: 수유동 becomes the location and 12-3 the lot, and an address of
  // one word leaves the lot missing. The floor comes from its own column, as the -1 of the second
  // row shows. Address and area are dropped.
  EXPECT_EQ(names(cel), (Texts{"소재지", "지번", "해당층", "최초 업로드날짜", "예상계약시점"}));
  EXPECT_EQ(texts(cel, col::location), (Texts{"수유동", "수유동"}));
  EXPECT_EQ(texts(cel, col::lot_number), (Texts{"12-3", "nan"}));
  EXPECT_EQ(texts(cel, col::floor), (Texts{"2", "-1"}));
  EXPECT_EQ(texts(cel, col::first_upload), (Texts{"2024-03-05 09:30:00", "2024-03-05 09:30:00"}));
  EXPECT_EQ(texts(cel, col::estimated_contract), (Texts{"2024-06-01 00:00:00", "nan"}));
}

// Tables without rows have no cells to compare, so the order, names and kinds of their columns are
// checked instead.
std::vector<std::pair<std::string, ColumnKind>> columns_of(const Table& t) {
  std::vector<std::pair<std::string, ColumnKind>> out;
  for (const auto& c : t.columns()) out.emplace_back(c.name.display(), c.column.kind());
  return out;
}

TEST(ListingTables, MissingContractFilesLeaveAnEmptyTableWithItsFiveColumns) {
  MemoryBucket bucket;
  bucket.put("gangnam(light).csv.gz", main_file({Listing{}}));
  const ListingTables tables = load(bucket);
  EXPECT_EQ(tables.CEL.row_count(), 0u);
  // The kinds are fixed although there is no value to infer them from, and the two date columns
  // differ: only the upload date is date_time.
  EXPECT_EQ(columns_of(tables.CEL),
            (std::vector<std::pair<std::string, ColumnKind>>{{"소재지", ColumnKind::mixed},
                                                             {"지번", ColumnKind::mixed},
                                                             {"해당층", ColumnKind::integer},
                                                             {"최초 업로드날짜", ColumnKind::date_time},
                                                             {"예상계약시점", ColumnKind::mixed}}));
}

TEST(ListingTables, NoFilesGiveFourEmptyTablesThatJoinsAndSearchesRunOn) {
  MemoryBucket bucket;
  std::ostringstream console;
  const ListingTables tables = load(bucket, console);
  std::string expected_console;
  for (const std::string& key : kKeys) expected_console += "File not found: " + key + "\n";
  EXPECT_EQ(console.str(), expected_console);

  using Columns = std::vector<std::pair<std::string, ColumnKind>>;
  EXPECT_EQ(columns_of(tables.detail_database), (Columns{{"소재지", ColumnKind::mixed},
                                                         {"지번", ColumnKind::mixed},
                                                         {"해당층", ColumnKind::integer},
                                                         {"월세", ColumnKind::real},
                                                         {"매물링크", ColumnKind::mixed}}));
  // There is no lot number column here, though the listing rows have one; add_parking_counts below
  // has to run on this shape too.
  EXPECT_EQ(columns_of(tables.park_database), (Columns{{"소재지", ColumnKind::mixed},
                                                       {"옥내자주식", ColumnKind::integer},
                                                       {"옥외자주식", ColumnKind::integer},
                                                       {"옥내기계식", ColumnKind::integer},
                                                       {"옥외기계식", ColumnKind::integer}}));
  EXPECT_EQ(tables.CEL.column_count(), 5u);
  // The three computed columns exist even without rows, so code that looks them up by name still
  // finds them.
  EXPECT_EQ(names(tables.data_base),
            (Texts{"소재지",   "지번", "도로명주소", "해당층",   "총층",       "전용면적", "계약면적", "건축면적",
                   "보증금",   "월세", "관리비",     "매물링크", "사용승인일", "위도",     "경도",     "건물관리코드",
                   "지하철역", "거리", "EV",         "전용율",   "연층지수",   "연층여부"}));
  for (const Table* t : {&tables.detail_database, &tables.park_database, &tables.CEL, &tables.data_base})
    EXPECT_EQ(t->row_count(), 0u);

  // The operations the search runs on them find nothing instead of failing.
  const Table rows = table::build_from_records({{{ColumnName(col::location), Value("역삼동")},
                                                 {ColumnName(col::lot_number), Value("1")},
                                                 {ColumnName(col::floor), Value(3)}}});
  // A left join keeps the listing and leaves both dates missing, whereas the parking counts below
  // turn into 0.0.
  const Table with_contracts = table::left_join(rows, tables.CEL);
  EXPECT_EQ(texts(with_contracts, col::first_upload), (Texts{"nan"}));
  EXPECT_EQ(texts(with_contracts, col::estimated_contract), (Texts{"nan"}));
  const Table counted = add_parking_counts(rows, tables.park_database);
  EXPECT_EQ(texts(counted, col::self_park_spaces), (Texts{"0.0"}));
  EXPECT_EQ(texts(counted, col::mechanical_spaces), (Texts{"0.0"}));
  ASSERT_TRUE(tables.detail_descriptions);
  EXPECT_EQ(table::contains_all(*tables.detail_descriptions, std::vector<table::Regex>{table::Regex("역세권")}).count(),
            0u);
  EXPECT_EQ(table::left_join(tables.detail_database, tables.data_base).row_count(), 0u);
}

// Reads the earlier keys more slowly, so that the reads finish in the
// reverse of their order, and counts how many run at once.
class SlowBucket {
 public:
  // Only a reference is kept, so the bucket must outlive this object.
  explicit SlowBucket(const MemoryBucket& bucket) : bucket_(bucket) {}
  std::optional<Table> read(const std::string& key, const table::ReadOptions& options, std::ostream& console) {
    const int running = ++running_;
    int seen = most_at_once_.load();
    // Raises the maximum without a lock. When the exchange fails, seen is reloaded with the stored
    // value, so the loop either tries again or stops because another thread has already stored as
    // much.
    while (running > seen && !most_at_once_.compare_exchange_weak(seen, running)) {
    }
    const auto place = std::find(kKeys.begin(), kKeys.end(), key) - kKeys.begin();
    // The first key waits 5 x 12 = 60 ms and the last 5 x 1 = 5 ms, so reads that start together
    // finish in reverse.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * (12 - place)));
    // Written after the wait, so lines sent straight to one shared stream would come out in the
    // wrong order.
    console << "reading " << key << '\n';
    std::optional<Table> t = bucket_.reader()(key, options, console);
    --running_;
    return t;
  }
  std::optional<table::TableWithPackedColumn> read_packed(const std::string& key, const ColumnName& packed,
                                                          const table::ReadOptions& options, std::ostream& console) {
    // Going through read delays and counts the description files like the others. A missing file
    // is passed on as nullopt before any packing.
    std::optional<Table> t = read(key, options, console);
    if (!t) return std::nullopt;
    return table::pack_column(std::move(*t), packed);
  }
  ListingTables load(std::ostream& console) {
    // Both callbacks work on this object and can run on several threads at once, which is why the
    // two counters are atomic.
    return load_listing_tables([&](const std::string& key, const table::ReadOptions& options,
                                   std::ostream& out) { return read(key, options, out); },
                               [&](const std::string& key, const ColumnName& packed, const table::ReadOptions& options,
                                   std::ostream& out) { return read_packed(key, packed, options, out); },
                               console);
  }
  int most_at_once() const { return most_at_once_; }

 private:
  const MemoryBucket& bucket_;
  std::atomic<int> running_{0};
  std::atomic<int> most_at_once_{0};
};

TEST(ListingTables, ConsoleLinesComeInKeyOrderWhateverOrderTheReadsFinishIn) {
  MemoryBucket bucket;
  bucket.put("gangbuk(light).csv.gz", main_file({Listing{}}));
  SlowBucket slow(bucket);
  std::ostringstream console;
  slow.load(console);
  std::string expected;
  for (const std::string& key : kKeys) {
    expected += "reading " + key + "\n";
    if (key != "gangbuk(light).csv.gz") expected += "File not found: " + key + "\n";
  }
  EXPECT_EQ(console.str(), expected);
  // A loader that reads one file at a time would also pass the order check; this shows that reads
  // overlapped. An exact number would depend on scheduling.
  EXPECT_GT(slow.most_at_once(), 1);
}

// The parking table is prepared before the description reads are done (they
// are the slowest here); its failure still comes after their lines, and no
// line of a later file shows, as when the files are read one after the other.
TEST(ListingTables, AFailedPreparationIsRaisedInItsTurn) {
  MemoryBucket bucket;
  // Reading this file succeeds and only names the columns it lacks; the error comes from the
  // preparation, which needs the location.
  bucket.put("강남구주차인프라.xlsx", workbook({{"지번", "옥내자주식"}, {"123-4", 5}}));  // no 소재지
  bucket.put("gangnam(light).csv.gz", main_file({Listing{}}));
  SlowBucket slow(bucket);
  std::ostringstream console;
  EXPECT_THROW(slow.load(console), table::TableError);
  std::string expected;
  // Six keys, not four: the two other parking files still report before the failure. Contract and
  // listing files leave no line, not even the Gangnam listing file that exists.
  for (const std::string& key : Texts(kKeys.begin(), kKeys.begin() + 6)) {
    expected += "reading " + key + "\n";
    if (key != "강남구주차인프라.xlsx") expected += "File not found: " + key + "\n";
  }
  // The columns that file lacks are named as it is read.
  const std::string lacking = "reading 강남구주차인프라.xlsx\n";
  // The four lines belong between the reading line of that file and the first line of the next
  // key, hence the insertion just behind the text found.
  expected.insert(
      expected.find(lacking) + lacking.size(),
      "Column 소재지 missing in 강남구주차인프라.xlsx\nColumn 옥외자주식 missing in 강남구주차인프라.xlsx\n"
      "Column 옥내기계식 missing in 강남구주차인프라.xlsx\nColumn 옥외기계식 missing in 강남구주차인프라.xlsx\n");
  EXPECT_EQ(console.str(), expected);
}

TEST(ParkingCountsTest, SumsWithAMissingAddendShowZeroAndUnmatchedListingsGetZero) {
  const auto rows = table::build_from_records({
      {{ColumnName(col::location), Value("역삼동")}, {ColumnName(col::lot_number), Value("1-1")}},
      {{ColumnName(col::location), Value("역삼동")}, {ColumnName(col::lot_number), Value("9")}},
  });
  const auto park = table::build_from_records({{{ColumnName(col::location), Value("역삼동")},
                                                {ColumnName(col::lot_number), Value("1-1")},
                                                {ColumnName(col::indoor_self_park), Value(5)},
                                                {ColumnName(col::outdoor_self_park), Value()},
                                                {ColumnName(col::indoor_mechanical), Value(2)},
                                                {ColumnName(col::outdoor_mechanical), Value(3)}}});
  const auto joined = add_parking_counts(rows, park);
  ASSERT_EQ(joined.row_count(), 2u);
  // 5 and a missing addend don't count as 5: the sum is missing and shows as 0.0. The mechanical
  // sum has both addends, 2 + 3, and gives 5.0.
  EXPECT_EQ(table::cell_text(joined.column(ColumnName(col::self_park_spaces)).cell(0)), "0.0");
  EXPECT_EQ(table::cell_text(joined.column(ColumnName(col::mechanical_spaces)).cell(0)), "5.0");
  EXPECT_EQ(table::cell_text(joined.column(ColumnName(col::mechanical_spaces)).cell(1)), "0.0");
  // The second listing keeps its label 1 although no parking row matched it.
  EXPECT_EQ(joined.labels()[1], 1);
}

}  // namespace
}  // namespace parvela::listings
