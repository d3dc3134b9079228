// The sample data set at a small scale, read back with the program's own
// readers: every key of the bucket layout, the columns and kinds the loader
// relies on, day files and snapshots that name real listings, and bytes
// that depend on the seed alone.
#include "sample_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "platform/platform.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "table/csv_reader.h"
#include "table/xlsx_reader.h"

namespace parvela::sample_data {
namespace {

namespace fs = std::filesystem;
using table::Cell;
using table::CellKind;
using table::Column;
using table::ColumnKind;
using table::ColumnName;
using table::Table;

// Expected totals below are full-size counts times this scale: 110000 listings become 1100 and
// 200000 contract rows become 2000.
constexpr double kScale = 0.01;
constexpr uint64_t kSeed = 7;

// The lists from here to kDistricts run in parallel: index 0 is 강남구, 1 is 강북구 and 2 is 강동구 in each
// of them. The tests pick a district's files by that index, so a new entry or another order has to
// go into all of them.
const std::vector<std::string> kListingKeys{"gangnam(light).csv.gz", "gangbuk(light).csv.gz", "gangdong(light).csv.gz"};
const std::vector<std::string> kDescriptionKeys{"detail_database.csv.gz", "detail_database_buk.csv.gz",
                                                "detail_database_dong.csv.gz"};
const std::vector<std::string> kParkingKeys{"강남구주차인프라.xlsx", "강북주차인프라.xlsx", "강동구주차인프라.xlsx"};
const std::vector<std::string> kContractKeys{"계약완료추정데이터베이스.xlsx", "계약완료추정데이터베이스(강북).xlsx",
                                             "계약완료추정데이터베이스(강동).xlsx"};
const std::vector<std::string> kDistricts{"강남구", "강북구", "강동구"};

// A data set in a temporary folder, removed with it.
struct Written {
  // Members are initialised in the order they are declared, whatever this line says, so temp and
  // folder are ready when write_sample_data receives the folder. Declaring keys above them would
  // pass a path that does not exist yet.
  explicit Written(uint64_t seed) : keys(write_sample_data({kScale, seed, folder, "데모부동산"})) {}

  testing::TempFolder temp;
  fs::path folder = temp.path();
  std::vector<std::string> keys;
};

// Splits at each single space and keeps empty pieces: two spaces in a row give an empty word
// between them, and an empty text gives one empty word. The result therefore has at least one
// element, and a check on the number of words also catches doubled spaces.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t space; (space = text.find(' ', start)) != std::string_view::npos; start = space + 1) {
    out.emplace_back(text.substr(start, space - start));
  }
  out.emplace_back(text.substr(start));
  return out;
}

// A number, a date or a missing cell gives the same empty text as an empty string. Where that
// difference matters, the tests look at the cell's kind first.
std::string text_at(const Column& column, size_t row) {
  const Cell cell = column.cell(row);
  return cell.kind() == CellKind::text ? std::string(cell.text()) : "";
}

// Keeps the order of the table, so comparing the result with a vector checks the order of the
// columns as well as their names.
std::vector<std::string> column_names(const Table& t) {
  std::vector<std::string> names;
  for (const auto& c : t.columns()) names.push_back(c.name.display());
  return names;
}

// The data set is written once, before the first test, and shared by the whole suite, because
// writing it for each test would repeat the same work. The tests must leave its files as they are;
// the one that needs other data sets writes its own.
class SampleData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { first_ = new Written(kSeed); }
  static void TearDownTestSuite() { delete first_; }

  static fs::path file(const std::string& key) { return first_->folder / platform::utf8_path(key); }
  // Anything not ending in .csv.gz is taken for a workbook, so the text files under update/ do not
  // go through here; their test reads them directly.
  static Table read(const std::string& key) {
    const std::string bytes = testing::read_file(file(key));
    return key.ends_with(".csv.gz") ? table::read_gzip_csv(bytes) : table::read_xlsx(bytes);
  }
  // Reads and parses the file again on each call, which is why the tests keep the table in a local
  // variable before looping over its rows.
  static Table listings(size_t district) { return read(kListingKeys[district]); }

  static Written* first_;
};

Written* SampleData::first_ = nullptr;

// Keys as the bucket holds them: every returned key is a file (a marker a
// folder), and nothing else lies in the folder.
TEST_F(SampleData, WritesEveryKeyAndNothingElse) {
  std::set<std::string> returned(first_->keys.begin(), first_->keys.end());
  // The set drops duplicates, so a smaller size than the list means that some key was returned
  // more than once.
  EXPECT_EQ(returned.size(), first_->keys.size()) << "a key written twice";
  for (const auto& keys : {kListingKeys, kDescriptionKeys, kParkingKeys, kContractKeys}) {
    for (const std::string& key : keys) EXPECT_TRUE(returned.contains(key)) << key;
  }
  ASSERT_TRUE(returned.contains("update/데모부동산/"));
  EXPECT_TRUE(fs::is_directory(file("update/데모부동산/")));
  std::set<std::string> on_disk;
  for (const auto& entry : fs::recursive_directory_iterator(first_->folder)) {
    std::string key = platform::path_utf8(fs::relative(entry.path(), first_->folder));
    // Keys use forward slashes, while a relative path on Windows comes with backslashes.
    std::replace(key.begin(), key.end(), '\\', '/');
    if (entry.is_directory()) key += "/";
    // A folder counts only if its marker was returned as a key. Folders that exist merely to hold
    // files, such as new/, are passed over, while a file that no key names still lands in the set
    // and fails the comparison.
    if (entry.is_regular_file() || returned.contains(key)) on_disk.insert(key);
  }
  EXPECT_EQ(on_disk, returned);
}

TEST_F(SampleData, DayFilesCoverTwentyDaysWithTheTwoGaps) {
  std::map<std::string, std::set<std::string>> districts_by_date;
  // Group 1 is the district tag and group 2 the date, so new/(nam)new2025.01.02.xlsx files the tag
  // nam under 2025.01.02. The whole key has to match, so any other name under new/ stops the test.
  const std::regex day_key(R"(new/\((nam|buk|dong)\)new(\d{4}\.\d{2}\.\d{2})\.xlsx)");
  for (const std::string& key : first_->keys) {
    std::smatch m;
    if (key.starts_with("new/")) {
      ASSERT_TRUE(std::regex_match(key, m, day_key)) << key;
      districts_by_date[m[2]].insert(m[1]);
    }
  }
  const std::set<std::string> all{"nam", "buk", "dong"};
  int gangnam_days = 0, only_gangbuk = 0, without_gangbuk = 0;
  for (const auto& [date, tags] : districts_by_date) {
    gangnam_days += tags.contains("nam");
    only_gangbuk += tags == std::set<std::string>{"buk"};
    without_gangbuk += tags == std::set<std::string>{"nam", "dong"};
    // A date without any file never enters the map. Of the dates present, those short of a
    // district must have 강북 alone or two districts; the counts below then require exactly one date
    // with 강북 alone and one with only 강북 missing.
    if (tags != all) {
      EXPECT_TRUE(tags == std::set<std::string>{"buk"} || tags.size() == 2) << date;
    }
  }
  EXPECT_GE(gangnam_days, 20);
  EXPECT_EQ(only_gangbuk, 1);
  EXPECT_EQ(without_gangbuk, 1);
}

TEST_F(SampleData, ListingFilesCarryTheLoadersColumnsAndKinds) {
  const std::vector<std::string> expected{
      "소재지", "지번",     "도로명주소", "해당층", "총층", "전용면적",     "계약면적", "건축면적", "보증금", "월세",
      "관리비", "매물링크", "사용승인일", "위도",   "경도", "건물관리코드", "지하철역", "거리",     "EV"};
  std::set<std::string> brokerages, footprint_forms, road_forms;
  size_t listings_total = 0;
  for (size_t d = 0; d < 3; ++d) {
    SCOPED_TRACE(kListingKeys[d]);
    const Table t = listings(d);
    listings_total += t.row_count();
    EXPECT_EQ(column_names(t), expected);
    // The two columns left out here, 지하철역 and 거리, are checked by name and position but not by
    // kind.
    const std::map<std::string, ColumnKind> kinds{
        {"소재지", ColumnKind::mixed},     {"지번", ColumnKind::mixed},     {"해당층", ColumnKind::integer},
        {"총층", ColumnKind::mixed},       {"전용면적", ColumnKind::real},  {"계약면적", ColumnKind::real},
        {"건축면적", ColumnKind::mixed},   {"보증금", ColumnKind::integer}, {"월세", ColumnKind::integer},
        {"관리비", ColumnKind::real},      {"매물링크", ColumnKind::mixed}, {"사용승인일", ColumnKind::mixed},
        {"위도", ColumnKind::real},        {"경도", ColumnKind::real},      {"건물관리코드", ColumnKind::mixed},
        {"도로명주소", ColumnKind::mixed}, {"EV", ColumnKind::mixed}};
    for (const auto& [name, kind] : kinds) EXPECT_EQ(t.column(name).kind(), kind) << name;

    // These flags are raised by any row and checked after the loop: each form must turn up at
    // least once in a district, not in every row.
    bool digit_code = false, text_floors = false, high_ratio = false;
    for (size_t r = 0; r < t.row_count(); ++r) {
      const std::vector<std::string> place = words(text_at(t.column("소재지"), r));
      ASSERT_EQ(place.size(), 3u);
      EXPECT_EQ(place[0], "서울특별시");
      EXPECT_EQ(place[1], kDistricts[d]);
      const int64_t floor = t.column("해당층").integer_values()[r];
      // Basements count down from -1 and the ground floor is 1, so there is no floor 0.
      EXPECT_TRUE(floor >= -3 && floor <= 20 && floor != 0) << floor;
      const std::string footprint = text_at(t.column("건축면적"), r);
      // Values are reduced to their form. One that fits none of the three is inserted as it
      // stands, so the comparison after the loop fails and prints the offending text.
      footprint_forms.insert(footprint.empty()           ? "empty"
                             : footprint == "-"          ? "-"
                             : footprint.ends_with("㎡") ? "㎡"
                                                         : footprint);
      const std::string road = text_at(t.column("도로명주소"), r);
      road_forms.insert(road.empty() ? "empty" : road == "이면도로" ? road : "address");
      const std::string code = text_at(t.column("건물관리코드"), r);
      // An empty code is ruled out first, because a search for a non-digit finds nothing in it and
      // would count it as all digits.
      digit_code |= !code.empty() && code.find_first_not_of("0123456789") == std::string::npos;
      text_floors |= text_at(t.column("총층"), r) == "정보없음";
      // An exclusive area of 96 in a contract area of 100 gives 0.96 and raises the flag. Such
      // rows are needed to reach the correction that keys_in_ranges repeats.
      high_ratio |= t.column("전용면적").real_values()[r] / t.column("계약면적").real_values()[r] > 0.95;
      const double latitude = t.column("위도").real_values()[r], longitude = t.column("경도").real_values()[r];
      EXPECT_TRUE(latitude > 37.45 && latitude < 37.67 && longitude > 127.0 && longitude < 127.18);
      EXPECT_TRUE(text_at(t.column("매물링크"), r).starts_with("a"));
      // The brokerage names stand in the column headed EV.
      brokerages.insert(text_at(t.column("EV"), r));
    }
    EXPECT_TRUE(digit_code) << "building codes are texts of digits";
    EXPECT_TRUE(text_floors);
    EXPECT_TRUE(high_ratio || d == 1) << "a few listings claim more than 95 % of the contract area";
  }
  EXPECT_EQ(footprint_forms, (std::set<std::string>{"empty", "-", "㎡"}));
  EXPECT_EQ(road_forms, (std::set<std::string>{"empty", "이면도로", "address"}));
  // At this scale the three files together must hold 1100 listings, give or take 55.
  EXPECT_NEAR(static_cast<double>(listings_total), 110000 * kScale, 110000 * kScale * 0.05);
  EXPECT_TRUE(brokerages.contains("(주)Korvane부동산중개법인"));
  EXPECT_TRUE(brokerages.contains("(주)Meltris부동산중개법인"));
}

TEST_F(SampleData, DescriptionsFollowTheListingRows) {
  for (size_t d = 0; d < 3; ++d) {
    SCOPED_TRACE(kDescriptionKeys[d]);
    const Table main = listings(d);
    const Table t = read(kDescriptionKeys[d]);
    EXPECT_EQ(column_names(t),
              (std::vector<std::string>{"상세데이터", "소재지", "지번", "해당층", "월세", "매물링크"}));
    // Row r here is compared with row r of the listing file, so the counts must agree before the
    // loop indexes both tables. The assertions inside stop at the first row out of step instead of
    // reporting every later one.
    ASSERT_EQ(t.row_count(), main.row_count());
    EXPECT_EQ(t.column("해당층").kind(), ColumnKind::integer);
    size_t characters = 0;
    for (size_t r = 0; r < t.row_count(); ++r) {
      for (const char* name : {"소재지", "지번", "매물링크"}) {
        ASSERT_EQ(text_at(t.column(name), r), text_at(main.column(name), r)) << name << " row " << r;
      }
      ASSERT_EQ(t.column("해당층").integer_values()[r], main.column("해당층").integer_values()[r]);
      ASSERT_EQ(t.column("월세").integer_values()[r], main.column("월세").integer_values()[r]);
      // Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top two bits are
      // 10. 가 is EA B0 80: the first byte counts and the other two do not, so a Korean syllable
      // adds one.
      for (unsigned char c : text_at(t.column("상세데이터"), r)) characters += (c & 0xC0) != 0x80;
    }
    const double mean = static_cast<double>(characters) / static_cast<double>(t.row_count());
    EXPECT_TRUE(mean > 280 && mean < 380) << mean;
  }
}

TEST_F(SampleData, ParkingRowsAreSingleBuildingsJoinedByLocationAndLot) {
  size_t listed_buildings = 0, with_row = 0;
  for (size_t d = 0; d < 3; ++d) {
    SCOPED_TRACE(kParkingKeys[d]);
    const Table t = read(kParkingKeys[d]);
    EXPECT_EQ(column_names(t),
              (std::vector<std::string>{"소재지", "지번", "옥내자주식", "옥외자주식", "옥내기계식", "옥외기계식"}));
    const Table main = listings(d);
    // Collects the column names found in both tables. A third common name would make the join
    // between them ambiguous, so exactly these two may appear.
    std::set<std::string> shared;
    for (const std::string& name : column_names(t)) {
      if (main.has_column(name)) shared.insert(name);
    }
    EXPECT_EQ(shared, (std::set<std::string>{"소재지", "지번"}));
    EXPECT_EQ(t.column("지번").kind(), ColumnKind::mixed);
    std::set<std::pair<std::string, std::string>> buildings, listed;
    for (size_t r = 0; r < main.row_count(); ++r) {
      listed.emplace(text_at(main.column("소재지"), r), text_at(main.column("지번"), r));
    }
    bool missing_count = false;
    for (size_t r = 0; r < t.row_count(); ++r) {
      // A lot stored as a number would come out of text_at as an empty text, and different
      // buildings would then look like duplicates.
      ASSERT_EQ(t.column("지번").cell(r).kind(), CellKind::text) << "row " << r;
      const auto building = std::make_pair(text_at(t.column("소재지"), r), text_at(t.column("지번"), r));
      EXPECT_EQ(words(building.first).size(), 3u);
      EXPECT_TRUE(buildings.insert(building).second) << "two rows for " << building.first << " " << building.second;
      missing_count |= t.column("옥외자주식").is_missing(r) || t.column("옥내자주식").is_missing(r);
    }
    // 강북구, index 1, is not required to have a missing count.
    EXPECT_TRUE(missing_count || d == 1);
    listed_buildings += listed.size();
    // Both sets hold location and lot, so a building with several listings counts once, and the
    // ratio below is one of buildings rather than listings.
    with_row += std::count_if(listed.begin(), listed.end(), [&](const auto& b) { return buildings.contains(b); });
  }
  // Most listed buildings have their row; a few do not, and get no counts.
  EXPECT_GT(with_row, listed_buildings * 8 / 10);
  EXPECT_LT(with_row, listed_buildings);
}

TEST_F(SampleData, ContractEstimatesCoverTheListings) {
  size_t rows = 0, estimated = 0, text_dates = 0, one_word = 0;
  for (size_t d = 0; d < 3; ++d) {
    SCOPED_TRACE(kContractKeys[d]);
    const Table t = read(kContractKeys[d]);
    EXPECT_EQ(column_names(t), (std::vector<std::string>{"주소", "해당층", "최초 업로드날짜", "예상계약시점"}));
    EXPECT_EQ(t.column("해당층").kind(), ColumnKind::integer);
    EXPECT_EQ(t.column("최초 업로드날짜").kind(), ColumnKind::mixed);
    EXPECT_EQ(t.column("예상계약시점").kind(), ColumnKind::date_time);
    const Table main = listings(d);
    std::set<std::string> addresses;
    for (size_t r = 0; r < t.row_count(); ++r) {
      const std::vector<std::string> address = words(text_at(t.column("주소"), r));
      // An address of one word has no lot and cannot be matched to a building, so it is counted
      // but stays out of the set.
      one_word += address.size() == 1;
      // Words after the first two are dropped, which leaves the dong and the lot.
      if (address.size() >= 2) addresses.insert(address[0] + " " + address[1]);
      const Cell upload = t.column("최초 업로드날짜").cell(r);
      ASSERT_TRUE(upload.kind() == CellKind::date_time || upload.kind() == CellKind::text);
      if (upload.kind() == CellKind::text) {
        ++text_dates;
        EXPECT_TRUE(std::regex_match(std::string(upload.text()), std::regex(R"(2025-\d\d-\d\d)")));
      }
      estimated += !t.column("예상계약시점").is_missing(r);
    }
    rows += t.row_count();
    size_t covered = 0;
    for (size_t r = 0; r < main.row_count(); ++r) {
      // The listing side is brought to the same form: 서울특별시 강남구 역삼동 with lot 12-3 becomes 역삼동
      // 12-3. Taking word 2 relies on locations of three words.
      covered +=
          addresses.contains(words(text_at(main.column("소재지"), r))[2] + " " + text_at(main.column("지번"), r));
    }
    EXPECT_GT(covered, main.row_count() * 8 / 10);
  }
  // About 2000 rows are expected, with 1700 to 2300 accepted. Of 2000 rows, 300 to 500 may carry
  // an estimate.
  EXPECT_NEAR(static_cast<double>(rows), 200000 * kScale, 200000 * kScale * 0.15);
  EXPECT_NEAR(static_cast<double>(estimated) / rows, 0.2, 0.05);
  EXPECT_GT(text_dates, 0u);
  EXPECT_GT(one_word, 0u);
}

// The listing column of a day file is named by the number 0, and its texts
// name listings of the main table, 전 standing for the whole building.
TEST_F(SampleData, DayFilesNameListingsOfTheMainTable) {
  std::set<std::string> units, buildings;
  for (size_t d = 0; d < 3; ++d) {
    const Table t = listings(d);
    for (size_t r = 0; r < t.row_count(); ++r) {
      const std::string building = text_at(t.column("소재지"), r) + " " + text_at(t.column("지번"), r);
      buildings.insert(building);
      // The floor is added in plain digits, so a unit such as 서울특별시 강남구 역삼동 12-3 4 can be compared
      // directly with the text of a day file.
      units.insert(building + " " + std::to_string(t.column("해당층").integer_values()[r]));
    }
  }
  size_t rows = 0, matched = 0, whole = 0;
  for (const std::string& key : first_->keys) {
    if (!key.starts_with("new/")) continue;
    SCOPED_TRACE(key);
    const Table t = read(key);
    ASSERT_EQ(t.column_count(), 1u);
    EXPECT_TRUE(t.has_column(ColumnName::number(int64_t{0})));
    EXPECT_FALSE(t.has_column(ColumnName("0")));
    const Column& listed = t.column(ColumnName::number(int64_t{0}));
    for (size_t r = 0; r < t.row_count(); ++r, ++rows) {
      const std::string text = text_at(listed, r);
      const std::vector<std::string> parts = words(text);
      // City, district, dong, lot and floor. The assertion also protects the indexing of parts
      // below.
      ASSERT_EQ(parts.size(), 5u) << text;
      const std::string building = parts[0] + " " + parts[1] + " " + parts[2] + " " + parts[3];
      whole += parts[4] == "전";
      // A row for a whole building has no floor to compare and is looked up by its first four
      // words; any other row must name an existing unit exactly.
      matched += parts[4] == "전" ? buildings.contains(building) : units.contains(text);
    }
  }
  // Some rows must name listings the main tables lack, so a full match fails as well. With 1000
  // rows, 851 to 999 may match.
  EXPECT_GT(matched, rows * 85 / 100);
  EXPECT_LT(matched, rows);
  EXPECT_GT(whole, 0u);
}

// The members stand in the order of the groups in ranges_of, which fills them by position. Areas
// are in 평 here but in square metres in the tables, hence the factor 3.3 where they are compared.
struct Ranges {
  double fee_min, fee_max, area_min, area_max, floor_min, floor_max, noc_min, noc_max;
};

// The eight bounds of a condition name, read back independently of the writer.
Ranges ranges_of(const std::string& name) {
  // 12.01[강남역]100~300만원30~50평-99~99층3`200 gives 100, 300, 30, 50, -99, 99, 3 and 200. The optional
  // minus sign is what lets basement floors through.
  const std::regex form(R"(\d\d\.\d\d\[[^\]]*\](-?\d+)~(-?\d+)만원(-?\d+)~(-?\d+)평(-?\d+)~(-?\d+)층(-?\d+)`(-?\d+))");
  std::smatch m;
  EXPECT_TRUE(std::regex_match(name, m, form)) << name;
  auto n = [&](int i) { return std::stod(m[i]); };
  return {n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8)};
}

// Keys (dong, lot, floor) of the listings inside the ranges, with the
// loader's rule for exclusive areas above 95 % of the contract area.
std::set<std::string> keys_in_ranges(const std::vector<Table>& tables, const Ranges& g) {
  std::set<std::string> keys;
  for (const Table& t : tables) {
    for (size_t r = 0; r < t.row_count(); ++r) {
      const double fee = t.column("관리비").real_values()[r];
      const double cost = static_cast<double>(t.column("월세").integer_values()[r]) + fee;
      double area = t.column("전용면적").real_values()[r];
      const double contract = t.column("계약면적").real_values()[r];
      // An area of 96 in a contract area of 100 is replaced by 80. This has to come before noc is
      // computed and the area compared, since both use the corrected value.
      if (area / contract * 100 > 95) area = contract * 0.8;
      const double floor = static_cast<double>(t.column("해당층").integer_values()[r]);
      // A cost of 200 for 80 square metres is 200 / (80 / 3.3), or 8.25.
      const double noc = cost / (area / 3.3);
      // All bounds are inclusive, and the area range is widened by one 평 at each end: 30~50평
      // accepts 29 * 3.3 = 95.7 to 51 * 3.3 = 168.3 square metres.
      if (cost >= g.fee_min && cost <= g.fee_max && area >= (g.area_min - 1) * 3.3 && area <= (g.area_max + 1) * 3.3 &&
          floor >= g.floor_min && floor <= g.floor_max && noc >= g.noc_min && noc <= g.noc_max) {
        // Listings on the same floor of the same building share a key and count once, so the sizes
        // compared later are numbers of distinct keys.
        keys.insert(words(text_at(t.column("소재지"), r))[2] + " " + text_at(t.column("지번"), r) + " " +
                    std::to_string(t.column("해당층").integer_values()[r]));
      }
    }
  }
  return keys;
}

TEST_F(SampleData, SnapshotsHoldMostButNotAllListingsOfTheirRanges) {
  const std::vector<Table> tables{listings(0), listings(1), listings(2)};
  const std::string folder = "update/데모부동산/";
  int conditions = 0;
  for (const std::string& key : first_->keys) {
    if (!key.starts_with(folder) || !key.ends_with("briefing.txt")) continue;
    ++conditions;
    // What remains between the folder and the ending is the condition name, which leads to the
    // snapshot beside it and holds the ranges to check it against.
    const std::string name = key.substr(folder.size(), key.size() - folder.size() - std::string("briefing.txt").size());
    SCOPED_TRACE(name);
    EXPECT_EQ(testing::read_file(file(key)), "\n");
    const std::string snapshot = testing::read_file(file(folder + name + ".txt"));
    EXPECT_EQ(snapshot.find('\r'), std::string::npos);
    ASSERT_TRUE(snapshot.starts_with("소재지\t지번\t해당층\n"));
    const Table stored = table::read_csv(snapshot, '\t');
    const std::set<std::string> in_ranges = keys_in_ranges(tables, ranges_of(name));
    std::set<std::string> saved;
    for (size_t r = 0; r < stored.row_count(); ++r) {
      // A lot made of digits alone may be read back from the text file as a number. It is turned
      // into digits again, because text_at would give an empty text and the key would match
      // nothing.
      const Cell lot = stored.column("지번").cell(r);
      const std::string lot_text =
          lot.kind() == CellKind::text ? std::string(lot.text()) : std::to_string(lot.integer());
      const std::string saved_key = text_at(stored.column("소재지"), r) + " " + lot_text + " " +
                                    std::to_string(stored.column("해당층").integer_values()[r]);
      EXPECT_TRUE(in_ranges.contains(saved_key)) << saved_key;
      saved.insert(saved_key);
    }
    // With 50 keys in range, 36 to 49 must be saved. Integer division leaves no passing size for
    // fewer than four keys, so a condition must match at least that many.
    EXPECT_GT(saved.size(), in_ranges.size() * 7 / 10);
    EXPECT_LT(saved.size(), in_ranges.size()) << "the new-listing check must find something";
  }
  EXPECT_GE(conditions, 3);
}

TEST_F(SampleData, TheSeedAloneDecidesTheBytes) {
  // Past the next second, so a creation time taken from the clock would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const Written again(kSeed);
  const Written other(kSeed + 1);
  // The loop opens files of both sets under the same keys, so the lists have to agree first.
  ASSERT_EQ(first_->keys, again.keys);
  for (const std::string& key : first_->keys) {
    if (key.ends_with("/")) continue;
    const std::string bytes = testing::read_file(first_->folder / platform::utf8_path(key));
    EXPECT_EQ(bytes, testing::read_file(again.folder / platform::utf8_path(key))) << key;
    // Files under new/ and update/ have to repeat for the same seed but are not required to change
    // with another one.
    const bool data_file = !key.starts_with("new/") && !key.starts_with("update/");
    if (data_file) {
      EXPECT_NE(bytes, testing::read_file(other.folder / platform::utf8_path(key))) << key;
    }
  }
}

}  // namespace
}  // namespace parvela::sample_data
