// The listing search at the size of a day's data (110,000 listings with
// descriptions of about 300 Korean characters, 200,000 contract estimates,
// 20,000 parking rows): a broad search up to the rows of the search map, and
// the description search with two words, each beside a plain single-threaded
// version of the same steps on rows of structs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <regex>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <vector>

#include "listings/maps/map_pages.h"
#include "listings/search/detail_search.h"
#include "listings/search/listing_search.h"
#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "map_test_support.h"
#include "support/scripted_ui.h"
#include "table/column.h"
#include "table/table.h"

namespace parvela::listings {
namespace {

using table::Column;
using table::ColumnBuilder;
using table::ColumnName;
using table::Table;

// Times three jobs: the broad search, a narrower search carried on to the HTML page, and the
// two-word description search. The generators make buildings first, then listings placed in them,
// then estimates and parking rows whose keys come from those buildings, so that the joins find
// partners. day_of_data() holds the resulting tables and plain_data() copies them cell by cell
// into structs, so both sides of a comparison see the same rows. Both are fetched before the timed
// loops, which keeps the making of the data out of the measurement.
constexpr size_t kListings = 110'000;
constexpr size_t kEstimates = 200'000;
constexpr size_t kParkingRows = 20'000;

struct District {
  const char* name;
  std::vector<const char*> dongs;
};
// The order matters: buildings() takes entry 0 for six buildings in ten and entry 1 or 2 for the
// rest, so a district added at the end is not drawn until that choice is changed too.
const std::vector<District>& districts() {
  static const std::vector<District> list{
      {"강남구",
       {"역삼동", "삼성동", "논현동", "청담동", "대치동", "신사동", "압구정동", "개포동", "도곡동", "일원동"}},
      {"강북구", {"수유동", "미아동", "번동", "우이동"}},
      {"강동구", {"천호동", "길동", "둔촌동", "명일동", "고덕동", "상일동", "성내동", "암사동"}}};
  return list;
}

// One building: where it is and what every listing in it shares.
struct Building {
  std::string location, dong, lot, road, approval, code;
  double footprint, latitude, longitude;
};

// Draws every field from the caller's generator. One draw more or fewer in here shifts the
// sequence and so changes everything generated after it from the same seed.
std::vector<Building> buildings(std::mt19937& rng, size_t count) {
  std::vector<Building> out(count);
  std::uniform_real_distribution<double> lat(37.47, 37.65), lon(126.98, 127.18);
  for (Building& b : out) {
    const District& d = districts()[rng() % 10 < 6 ? 0 : 1 + rng() % 2];
    b.dong = d.dongs[rng() % d.dongs.size()];
    b.location = std::string("서울특별시 ") + d.name + " " + b.dong;
    // Two lots in three get a sub-number, as in "123-7"; the others are a bare "123".
    b.lot = std::to_string(1 + rng() % 900) + (rng() % 3 ? "-" + std::to_string(1 + rng() % 40) : "");
    const unsigned street = rng() % 20;
    // Of 20 equal draws, 0 to 5 give 이면도로 (30 %), 6 gives 도로명주소없음 (5 %) and 7 to 19 give a
    // numbered 테헤란로 address (65 %). The plain search matches its street pattern against this text.
    b.road = street < 6 ? "이면도로" : street < 7 ? "도로명주소없음" : "테헤란로 " + std::to_string(1 + rng() % 500);
    // Fourteen buildings in fifteen get a date such as "1987-04-13"; the fixed "-0" and "-1" keep
    // the month at 01 to 09 and the day at 10 to 19, so each date exists. The rest get "-", which
    // the duplicate key of the plain search treats as a value like any other.
    b.approval = rng() % 15 ? std::to_string(1970 + rng() % 54) + "-0" + std::to_string(1 + rng() % 9) + "-1" +
                                  std::to_string(rng() % 10)
                            : "-";
    b.code = std::to_string(1'000'000'000 + rng() % 900'000'000);
    // One building in ten gets 9999, the others one decimal between 50 and 900. Its listings start
    // with this same value, which is part of the duplicate key.
    b.footprint = rng() % 10 ? std::round(std::uniform_real_distribution<double>(50, 900)(rng) * 10) / 10 : 9999;
    b.latitude = lat(rng);
    b.longitude = lon(rng);
  }
  return out;
}

Column text_column(const std::vector<std::string>& texts) {
  ColumnBuilder b(texts.size());
  for (const std::string& t : texts) b.append_text(t);
  return std::move(b).finish();
}

// The prepared main table; one listing in twenty repeats another of another
// building with the same rent, floor, approval date and footprint.
struct Generated {
  ListingTables tables;
  std::vector<size_t> building_of;  // per listing
};

// Places each listing in a random building, copies the shared fields and draws the rest.
// building_of is resized here and receives the index into all, by which estimate_table() finds a
// listing's building again. With 110,000 listings on 30,000 buildings, one building carries
// between three and four on average.
Table listing_table(std::mt19937& rng, const std::vector<Building>& all, std::vector<size_t>& building_of) {
  std::vector<std::string> location, lot, road, link, approval, code, station, brokerage;
  std::vector<int64_t> floor(kListings), rent(kListings), deposit(kListings);
  std::vector<double> area(kListings), contract(kListings), fee(kListings), footprint(kListings), lat(kListings),
      lon(kListings), distance(kListings), ratio(kListings), span(kListings), total(kListings);
  ColumnBuilder floor_type(kListings);
  static const char* kStations[] = {"역삼역", "강남역", "선릉역", "삼성역", "수유역", "미아역", "천호역", "길동역"};
  static const char* kBrokerages[] = {"한빛공인중개사", "정우부동산", "미래공인중개사", "대한부동산중개"};
  building_of.resize(kListings);
  for (size_t r = 0; r < kListings; ++r) {
    const size_t b = rng() % all.size();
    building_of[r] = b;
    const Building& building = all[b];
    location.push_back(building.location);
    lot.push_back(building.lot);
    road.push_back(building.road);
    approval.push_back(building.approval);
    code.push_back(building.code);
    // The row number makes the link unique: row 0 is M2400000000, row 1 is M2400000001.
    link.push_back("M" + std::to_string(2'400'000'000 + r));
    station.push_back(kStations[rng() % 8]);
    brokerage.push_back(kBrokerages[rng() % 4]);
    // The cast comes first because rng() is unsigned and subtracting 3 from a draw of 0 would wrap
    // around. Floors run from -3 to 20.
    floor[r] = static_cast<int64_t>(rng() % 24) - 3;
    area[r] = std::round(std::uniform_real_distribution<double>(10, 1500)(rng) * 100) / 100;
    contract[r] = area[r] * 1.6;
    deposit[r] = 500 + static_cast<int64_t>(rng() % 500) * 100;
    rent[r] = 30 + static_cast<int64_t>(rng() % 600) * 5;
    fee[r] = std::round(std::uniform_real_distribution<double>(0, 300)(rng) * 10) / 10;
    footprint[r] = building.footprint;
    lat[r] = building.latitude;
    lon[r] = building.longitude;
    distance[r] = static_cast<double>(rng() % 2000);
    ratio[r] = area[r] / contract[r] * 100;
    span[r] = area[r] / footprint[r];
    total[r] = static_cast<double>(2 + rng() % 20);
    // Copies the four fields of the duplicate key from the row before, while link, area and
    // building stay the row's own; r > 0 protects r - 1. Repeats can chain: if rows 8 and 9 are
    // both repeats, rows 7, 8 and 9 share one key, and when all three pass the filter only row 9
    // survives keep-last.
    if (r > 0 && rng() % 20 == 0) {  // the same space advertised for another building
      rent[r] = rent[r - 1];
      floor[r] = floor[r - 1];
      approval[r] = approval[r - 1];
      footprint[r] = footprint[r - 1];
    }
    // Of ten draws, 0 leaves the type missing, 1 to 6 give 단층, 7 and 8 give 연층, and 9 gives 전. A
    // missing type becomes an empty text in the plain rows, matches none of the three names and
    // drops the listing from the plain search.
    const unsigned kind = rng() % 10;
    if (kind == 0)
      floor_type.append_missing();
    else
      floor_type.append_text(kind < 7 ? "단층" : kind < 9 ? "연층" : "전");
  }
  return Table({{ColumnName(col::location), text_column(location)},
                {ColumnName(col::lot_number), text_column(lot)},
                {ColumnName(col::road_address), text_column(road)},
                {ColumnName(col::floor), Column::integers(floor)},
                {ColumnName(col::total_floors), Column::reals(total)},
                {ColumnName(col::exclusive_area), Column::reals(area)},
                {ColumnName(col::contract_area), Column::reals(contract)},
                {ColumnName(col::footprint), Column::reals(footprint)},
                {ColumnName(col::deposit), Column::integers(deposit)},
                {ColumnName(col::rent), Column::integers(rent)},
                {ColumnName(col::maintenance_fee), Column::reals(fee)},
                {ColumnName(col::listing_link), text_column(link)},
                {ColumnName(col::approval_date), text_column(approval)},
                {ColumnName(col::latitude), Column::reals(lat)},
                {ColumnName(col::longitude), Column::reals(lon)},
                {ColumnName(col::building_code), text_column(code)},
                {ColumnName(col::station), text_column(station)},
                {ColumnName(col::station_distance), Column::reals(distance)},
                {ColumnName(col::brokerage), text_column(brokerage)},
                {ColumnName(col::exclusive_ratio), Column::reals(ratio)},
                {ColumnName(col::floor_span_index), Column::reals(span)},
                {ColumnName(col::floor_type), std::move(floor_type).finish()}});
}

// About 300 characters of Korean text; 역세권 and 코너 each occur in about
// one description in four.
std::string description(std::mt19937& rng) {
  static const char* kWords[] = {"신축",   "인테리어", "엘리베이터", "사무실", "상가",   "층고",   "채광",
                                 "좋은",   "위치",     "즉시",       "입주",   "가능",   "주차",   "넓은",
                                 "전용",   "화장실",   "냉난방",     "완비",   "대로변", "접근성", "우수",
                                 "권리금", "없음",     "협의",       "바로"};
  std::string text;
  // Neither 역세권 nor 코너 is in kWords, so this draw and the one after the loop alone decide where
  // they occur. The draws are independent, so about one text in sixteen has both words, near 6,900
  // of 110,000.
  if (rng() % 4 == 0) text += "역세권 ";
  // size() counts bytes, and a Hangul syllable takes three in UTF-8, so 850 bytes hold roughly 250
  // syllables with the spaces and full stops between them.
  while (text.size() < 850) {
    text += kWords[rng() % std::size(kWords)];
    text += rng() % 8 ? " " : ". ";
  }
  if (rng() % 4 == 0) text += "코너 자리";
  return text;
}

// Row r describes listing r: the other columns are taken as they stand from data_base, so the
// floor, rent and link of a hit are those of its listing.
Table description_table(std::mt19937& rng, const Table& data_base) {
  std::vector<std::string> texts;
  for (size_t r = 0; r < kListings; ++r) texts.push_back(description(rng));
  return Table({{ColumnName(col::description), text_column(texts)},
                {ColumnName(col::location), data_base.column(ColumnName(col::location))},
                {ColumnName(col::lot_number), data_base.column(ColumnName(col::lot_number))},
                {ColumnName(col::floor), data_base.column(ColumnName(col::floor))},
                {ColumnName(col::rent), data_base.column(ColumnName(col::rent))},
                {ColumnName(col::listing_link), data_base.column(ColumnName(col::listing_link))}});
}

// Seven estimates in ten carry a listing's key, so a listing meets about
// 1.3 of them; upload dates are texts, as some contract files give them.
Table estimate_table(std::mt19937& rng, const std::vector<Building>& all, const std::vector<size_t>& building_of,
                     const Table& data_base) {
  std::vector<std::string> dong, lot, upload;
  std::vector<int64_t> floor(kEstimates);
  ColumnBuilder contract(kEstimates);
  auto floors = data_base.column(ColumnName(col::floor)).integer_values();
  for (size_t r = 0; r < kEstimates; ++r) {
    // The key is that of a real listing: dong and lot through building_of, the floor from the
    // finished column, which already has the floors copied into repeated listings.
    const size_t listing = rng() % kListings;
    const Building& b = all[building_of[listing]];
    dong.push_back(b.dong);
    // The leading 9 spoils the key for three estimates in ten: "123-7" becomes "9123-7", above the
    // highest main number, 900. Only a lot with a one-digit main number can still turn into a
    // possible one, as 5 into 95.
    lot.push_back(rng() % 10 < 7 ? b.lot : "9" + b.lot);
    floor[r] = floors[listing];
    // Months 10 to 12 and days 10 to 27 need no zero padding and exist in all three months.
    upload.push_back("2024-" + std::to_string(10 + rng() % 3) + "-" + std::to_string(10 + rng() % 18));
    // Two estimates in three have no contract time; the others get a month without a day, such as
    // "2025-03".
    if (rng() % 3)
      contract.append_missing();
    else
      contract.append_text("2025-0" + std::to_string(1 + rng() % 9));
  }
  return Table({{ColumnName(col::location), text_column(dong)},
                {ColumnName(col::lot_number), text_column(lot)},
                {ColumnName(col::floor), Column::integers(floor)},
                {ColumnName(col::first_upload), text_column(upload)},
                {ColumnName(col::estimated_contract), std::move(contract).finish()}});
}

// Gives the first kParkingRows buildings one row each, so all must hold at least that many. With
// 30,000 buildings about two listings in three stand in one that has a row. Two buildings can draw
// the same dong and lot, so a key may still have several rows.
Table parking_table(std::mt19937& rng, const std::vector<Building>& all) {
  std::vector<std::string> dong, lot;
  std::vector<int64_t> counts[4];
  for (size_t r = 0; r < kParkingRows; ++r) {
    dong.push_back(all[r].dong);
    lot.push_back(all[r].lot);
    for (auto& c : counts) c.push_back(static_cast<int64_t>(rng() % 30));
  }
  return Table({{ColumnName(col::location), text_column(dong)},
                {ColumnName(col::lot_number), text_column(lot)},
                {ColumnName(col::indoor_self_park), Column::integers(counts[0])},
                {ColumnName(col::outdoor_self_park), Column::integers(counts[1])},
                {ColumnName(col::indoor_mechanical), Column::integers(counts[2])},
                {ColumnName(col::outdoor_mechanical), Column::integers(counts[3])}});
}

// Builds the tables at the first call and returns the same object afterwards. One generator with a
// fixed seed runs through all the steps, so the data repeat from run to run only while the order
// of the calls and their draws stays as it is.
const ListingTables& day_of_data() {
  static const ListingTables tables = [] {
    std::mt19937 rng(2024);
    const std::vector<Building> all = buildings(rng, 30'000);
    std::vector<size_t> building_of;
    ListingTables t;
    // Has to come first: it fills building_of, and the description and estimate tables read
    // columns of data_base.
    t.data_base = listing_table(rng, all, building_of);
    // The description texts leave the table here and are kept apart in packed form;
    // detail_search() is handed both parts.
    table::TableWithPackedColumn described =
        table::pack_column(description_table(rng, t.data_base), ColumnName(col::description));
    t.detail_database = std::move(described.table);
    t.detail_descriptions = std::move(described.packed);
    t.CEL = estimate_table(rng, all, building_of, t.data_base);
    t.park_database = parking_table(rng, all);
    // Runs once, on complete tables and outside the timing. plain_broad_search(), in contrast,
    // builds its hash maps anew in every call, so their cost is part of its time.
    index_for_searches(t);
    return t;
  }();
  return tables;
}

// The plain versions work on rows of structs made once from the tables, as
// a straightforward program without a table engine would hold them.
struct PlainListing {
  std::string location, lot, road, link, approval, code, floor_type;
  int64_t floor, deposit, rent;
  double area, fee, footprint, latitude, longitude;
};
struct PlainEstimate {
  std::string dong, lot, first_upload, contract;
  int64_t floor;
};
struct PlainParking {
  std::string dong, lot;
  // Indoor self, outdoor self, indoor mechanical, outdoor mechanical. plain_broad_search() adds 0
  // to 1 and 2 to 3, so the order must match the initialiser in plain_data().
  int64_t counts[4];
};
struct PlainDescription {
  std::string text, location, lot, link;
  int64_t floor, rent;
};
struct PlainData {
  std::vector<PlainListing> listings;
  std::vector<PlainEstimate> estimates;
  std::vector<PlainParking> parking;
  std::vector<PlainDescription> descriptions;
};

// Returns an empty text for a missing cell or one of another kind, so the plain rows can't tell
// missing from empty. The lookup by name for every cell is slow, but runs only while plain_data()
// is being built.
std::string text_at(const Table& t, std::string_view name, size_t r) {
  const table::Cell c = t.column(ColumnName(name)).cell(r);
  return c.kind() == table::CellKind::text ? std::string(c.text()) : std::string();
}
// Unlike text_at(), this and integer_at() do not look at the kind of the cell; they are used on
// columns that the generators fill with a number in every row.
double number_at(const Table& t, std::string_view name, size_t r) {
  return t.column(ColumnName(name)).cell(r).number();
}
int64_t integer_at(const Table& t, std::string_view name, size_t r) {
  return t.column(ColumnName(name)).cell(r).integer();
}

const PlainData& plain_data() {
  static const PlainData data = [] {
    const ListingTables& t = day_of_data();
    PlainData d;
    for (size_t r = 0; r < t.data_base.row_count(); ++r) {
      const Table& b = t.data_base;
      // The values go by position: seven texts, three integers, five reals. Neighbours share a
      // type, so two swapped entries would compile and silently mix up fields.
      d.listings.push_back(
          {text_at(b, col::location, r), text_at(b, col::lot_number, r), text_at(b, col::road_address, r),
           text_at(b, col::listing_link, r), text_at(b, col::approval_date, r), text_at(b, col::building_code, r),
           text_at(b, col::floor_type, r), integer_at(b, col::floor, r), integer_at(b, col::deposit, r),
           integer_at(b, col::rent, r), number_at(b, col::exclusive_area, r), number_at(b, col::maintenance_fee, r),
           number_at(b, col::footprint, r), number_at(b, col::latitude, r), number_at(b, col::longitude, r)});
    }
    for (size_t r = 0; r < t.CEL.row_count(); ++r)
      d.estimates.push_back({text_at(t.CEL, col::location, r), text_at(t.CEL, col::lot_number, r),
                             text_at(t.CEL, col::first_upload, r), text_at(t.CEL, col::estimated_contract, r),
                             integer_at(t.CEL, col::floor, r)});
    for (size_t r = 0; r < t.park_database.row_count(); ++r) {
      const Table& p = t.park_database;
      d.parking.push_back({text_at(p, col::location, r),
                           text_at(p, col::lot_number, r),
                           {integer_at(p, col::indoor_self_park, r), integer_at(p, col::outdoor_self_park, r),
                            integer_at(p, col::indoor_mechanical, r), integer_at(p, col::outdoor_mechanical, r)}});
    }
    // Puts the packed descriptions back beside the other columns, because the plain search needs
    // each text as a string of its own.
    const Table x = detail_database_with_texts(t);
    for (size_t r = 0; r < x.row_count(); ++r) {
      d.descriptions.push_back({text_at(x, col::description, r), text_at(x, col::location, r),
                                text_at(x, col::lot_number, r), text_at(x, col::listing_link, r),
                                integer_at(x, col::floor, r), integer_at(x, col::rent, r)});
    }
    return d;
  }();
  return data;
}

// Cuts the dong out of a full location: "서울특별시 강남구 역삼동" gives "역삼동", the form in which estimates
// and parking rows store it. With fewer than two spaces the result is empty; a missing first space
// is passed on as npos, so the second search is skipped.
std::string third_word(const std::string& location) {
  const size_t first = location.find(' ');
  const size_t second = first == std::string::npos ? first : location.find(' ', first + 1);
  if (second == std::string::npos) return {};
  const size_t third = location.find(' ', second + 1);
  return location.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
}

// Seventeen significant digits tell any two different doubles apart, so equal texts in the
// duplicate key mean equal footprints. The price is texts like "12.300000000000001" for 12.3. The
// longest result has 24 characters and fits the buffer.
std::string real_text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// One row handed to the map: the fourteen fields and the parking sums.
struct PlainMapRow {
  std::string location, lot, deposit, rent, fee, area, floor, link, approval;
  double latitude, longitude;
  // -1 where the listing has no estimate or the date could not be read.
  int64_t first_upload_day;
  std::string contract, code;
  int64_t self_park, mechanical;
};

// Gives a number that orders dates, not a count of days: "2024-10-15" becomes (2024 * 12 + 10) *
// 31 + 15 = 753253. Months are all taken as 31 days long, so differences across a month's end are
// not exact. A text without three numbers gives -1.
int64_t day_number(const std::string& date) {
  int year = 0, month = 0, day = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return -1;
  return (year * 12 + month) * 31 + day;
}

// The page of the plain search: each row's fields written into the
// page's data as a straightforward program would, without escaping.
std::string plain_page(const std::vector<PlainMapRow>& rows) {
  std::string page = "<html><body><script>const rows = [";
  // Must hold the five numbers and the closing "],". With the generated data that is about 35
  // characters; snprintf would cut off anything longer than 63.
  char buffer[64];
  // Every row ends in a comma, the last one too, which a JavaScript array literal allows.
  for (const PlainMapRow& r : rows) {
    page += "[\"" + r.location + "\",\"" + r.lot + "\",\"" + r.deposit + "\",\"" + r.rent + "\",\"" + r.fee + "\",\"" +
            r.area + "\",\"" + r.floor + "\",\"" + r.link + "\",\"" + r.approval + "\",\"" + r.contract + "\",\"" +
            r.code + "\",";
    std::snprintf(buffer, sizeof buffer, "%.6f,%.6f,%lld,%lld,%lld],", r.latitude, r.longitude,
                  static_cast<long long>(r.first_upload_day), static_cast<long long>(r.self_park),
                  static_cast<long long>(r.mechanical));
    page += buffer;
  }
  return page + "];</script></body></html>";
}

// The search of the broad form, row by row: predicate, keep-last
// de-duplication, estimates and parking counts by hash maps of keys.
std::vector<PlainMapRow> plain_broad_search(const PlainData& d, const SearchRanges& r, const std::regex& street) {
  // Holds indexes in ascending order. Both the keep-last step and the order of the output rest on
  // that.
  std::vector<size_t> passing;
  for (size_t i = 0; i < d.listings.size(); ++i) {
    const PlainListing& l = d.listings[i];
    const double monthly = static_cast<double>(l.rent) + l.fee;
    // Monthly cost per 평, with 3.3 square metres to the 평: rent and fee of 120 on 66 square metres
    // make 120 / 20 = 6.
    const double noc = monthly / (l.area / 3.3);
    // The area bounds are given in 평 and widened by one on each side, so 20 to 42 admits 19 * 3.3
    // = 62.7 to 43 * 3.3 = 141.9 square metres. The cheap comparisons stand first, so the regular
    // expression runs only on rows within all the ranges.
    if (monthly >= r.fee_min && monthly <= r.fee_max && l.area >= (r.m2_min - 1) * 3.3 &&
        l.area <= (r.m2_max + 1) * 3.3 && l.floor >= r.floor_min && l.floor <= r.floor_max && noc >= r.noc_min &&
        noc <= r.noc_max && std::regex_search(l.road, street) &&
        (l.floor_type == "단층" || l.floor_type == "연층" || l.floor_type == "전"))
      passing.push_back(i);
  }
  std::unordered_map<std::string, size_t> last;
  // The separators keep fields from running together: rent 12 on floor 3 and rent 1 on floor 23
  // would otherwise both start with "123".
  auto duplicate_key = [&](const PlainListing& l) {
    return std::to_string(l.rent) + "|" + std::to_string(l.floor) + "|" + l.approval + "|" + real_text(l.footprint);
  };
  // A later row overwrites an earlier one with the same key, so the map ends with the last index
  // for each key. The loop over passing below skips the others and so keeps the original order.
  for (size_t i : passing) last[duplicate_key(d.listings[i])] = i;
  std::unordered_map<std::string, std::vector<size_t>> estimates;
  for (size_t e = 0; e < d.estimates.size(); ++e) {
    const PlainEstimate& x = d.estimates[e];
    estimates[x.dong + "|" + x.lot + "|" + std::to_string(x.floor)].push_back(e);
  }
  std::unordered_map<std::string, std::vector<size_t>> parking;
  for (size_t p = 0; p < d.parking.size(); ++p) parking[d.parking[p].dong + "|" + d.parking[p].lot].push_back(p);
  std::vector<PlainMapRow> out;
  for (size_t i : passing) {
    const PlainListing& l = d.listings[i];
    if (last[duplicate_key(l)] != i) continue;
    // The entries -1, "" and the two zeros are what a listing without estimate or parking row
    // keeps. The area is cut to whole 평, so 100 square metres become "30".
    PlainMapRow row{third_word(l.location),
                    l.lot,
                    std::to_string(l.deposit),
                    std::to_string(l.rent),
                    real_text(l.fee),
                    std::to_string(static_cast<int64_t>(l.area / 3.3)),
                    std::to_string(l.floor),
                    l.link,
                    l.approval,
                    l.latitude,
                    l.longitude,
                    -1,
                    "",
                    l.code,
                    0,
                    0};
    const auto found = estimates.find(row.location + "|" + l.lot + "|" + row.floor);
    std::vector<PlainMapRow> joined;
    // Works as a left join: a listing without an estimate goes on once, one with several goes on
    // once for each.
    if (found == estimates.end())
      joined.push_back(row);
    else
      for (size_t e : found->second) {
        joined.push_back(row);
        joined.back().first_upload_day = day_number(d.estimates[e].first_upload);
        joined.back().contract = d.estimates[e].contract;
      }
    for (PlainMapRow& j : joined) {
      const auto spaces = parking.find(j.location + "|" + j.lot);
      if (spaces == parking.end()) {
        out.push_back(j);
        continue;
      }
      // Multiplies the rows again where a key has several parking rows: two estimates and two
      // parking rows give four output rows.
      for (size_t p : spaces->second) {
        out.push_back(j);
        out.back().self_park = d.parking[p].counts[0] + d.parking[p].counts[1];
        out.back().mechanical = d.parking[p].counts[2] + d.parking[p].counts[3];
      }
    }
  }
  return out;
}

// The description hits with the two words as plain texts, the second only
// where the first was found.
struct PlainHit {
  std::string location, lot, floor, rent, link;
};
std::vector<PlainHit> plain_detail_search(const PlainData& d, const std::string& first, const std::string& second) {
  std::vector<PlainHit> hits;
  // The && stops at the first word that is not found, so the second search runs only on texts
  // containing the first. Other fields are turned into strings for hits alone.
  for (const PlainDescription& x : d.descriptions)
    if (x.text.find(first) != std::string::npos && x.text.find(second) != std::string::npos)
      hits.push_back({third_word(x.location), x.lot, std::to_string(x.floor), std::to_string(x.rent), x.link});
  return hits;
}

// Console lines are not part of the work measured.
struct NullBuffer : std::streambuf {
  // The buffer has no put area, so characters arrive here. Returning c, which is not the
  // end-of-file value, reports success and keeps the stream in a good state.
  int overflow(int c) override { return c; }
};
std::ostream& null_console() {
  // Declared before the stream that points to it, so it is constructed first and destroyed last.
  static NullBuffer buffer;
  static std::ostream console(&buffer);
  return console;
}

SearchForm broad_form() {
  SearchForm form;
  // The eight bounds are texts given by position, so their order has to follow the declaration of
  // the members. search_ranges() turns them into numbers for the plain version.
  form.ranges = {"0", "100000", "0", "100000000", "-99", "99", "0", "1000000"};
  form.street = {.back_street = true, .main_road = true};
  form.floor_types = {.single = true, .multi = true, .whole_building = true};
  return form;
}

void BM_BroadSearch(benchmark::State& state) {
  const ListingTables& tables = day_of_data();
  const SearchForm form = broad_form();
  size_t rows = 0;
  for (auto _ : state) {
    auto result = rows_for_search_map(
        tables, form, [] { return std::optional<std::string>(); }, null_console());
    // Read inside the loop, as the result is gone after each pass; an empty result counts as 0
    // rows.
    rows = result ? result->row_count() : 0;
    benchmark::DoNotOptimize(result);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BroadSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BroadSearchPlainBaseline(benchmark::State& state) {
  const PlainData& data = plain_data();
  const SearchRanges ranges = search_ranges(broad_form().ranges);
  // Compiled once before the loop, so the baseline's time covers matching but not the building of
  // the expression.
  const std::regex street(street_pattern(broad_form().street));
  size_t rows = 0;
  for (auto _ : state) {
    auto result = plain_broad_search(data, ranges, street);
    rows = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BroadSearchPlainBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every bound open but the area, 20 to 42 평: about 10,000 rows for the map.
SearchForm ten_thousand_rows_form() {
  // Starts from the broad form, so a change to its bounds changes this search as well.
  SearchForm form = broad_form();
  form.ranges.m2_min = "20";
  form.ranges.m2_max = "42";
  return form;
}

void BM_TenThousandRowsToPage(benchmark::State& state) {
  const ListingTables& tables = day_of_data();
  const SearchForm form = ten_thousand_rows_form();
  parvela::testing::ScriptedUi ui;
  maps::testing::RecordingPublisher unused;
  // Made once and reused in every pass; its construction is not timed.
  maps::MapPages pages(ui, unused, {}, null_console());
  size_t rows = 0;
  size_t page_bytes = 0;
  for (auto _ : state) {
    auto result = rows_for_search_map(
        tables, form, [] { return std::optional<std::string>(); }, null_console());
    // The count has to be taken before the next statement moves the table out of result.
    rows = result->row_count();
    const std::string page = pages.search_map_page(std::move(*result)).html;
    page_bytes = page.size();
    benchmark::DoNotOptimize(page);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["page_bytes"] = static_cast<double>(page_bytes);
}
BENCHMARK(BM_TenThousandRowsToPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TenThousandRowsToPagePlainBaseline(benchmark::State& state) {
  const PlainData& data = plain_data();
  const SearchRanges ranges = search_ranges(ten_thousand_rows_form().ranges);
  const std::regex street(street_pattern(ten_thousand_rows_form().street));
  size_t rows = 0;
  for (auto _ : state) {
    // The search and the page are both inside the loop, as in the benchmark above, so the two
    // times cover the same span of work.
    const std::vector<PlainMapRow> found = plain_broad_search(data, ranges, street);
    rows = found.size();
    const std::string page = plain_page(found);
    benchmark::DoNotOptimize(page);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TenThousandRowsToPagePlainBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DetailSearchTwoWords(benchmark::State& state) {
  const ListingTables& tables = day_of_data();
  // One text with both words separated by a space, where the plain version takes them as two
  // arguments.
  const std::optional<std::string> words = "역세권 코너";
  size_t hits = 0;
  for (auto _ : state) {
    Table found = detail_search(tables.detail_database, tables.detail_descriptions, words, null_console());
    hits = found.row_count();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_DetailSearchTwoWords)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DetailSearchPlainBaseline(benchmark::State& state) {
  const PlainData& data = plain_data();
  size_t hits = 0;
  for (auto _ : state) {
    auto found = plain_detail_search(data, "역세권", "코너");
    hits = found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_DetailSearchPlainBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace parvela::listings

BENCHMARK_MAIN();
