// The floor-combination search up to the map rows: with the form's initial
// values over the sample data set at scale 1 (a real day's data, loaded from
// its files as the program loads them) and over a denser synthetic day, and
// with sets of 2 to 5 in one building of 40 listings. Each figure stands
// beside the plain enumeration on the same input, run once after the timed
// loop; the two must give the same rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "listings/floors/floor_combinations.h"
#include "listings/floors/floor_map_rows.h"
#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "plain_floor_search.h"
#include "sample_data.h"
#include "storage/bucket_file.h"
#include "storage/folder_store.h"
#include "support/temp_folder.h"
#include "table/building.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Record;
using table::Table;
using table::Value;

constexpr size_t kListings = 110'000;

const char* const kDongs[] = {"강남구 역삼동", "강남구 삼성동", "강남구 논현동", "강남구 청담동", "강남구 대치동",
                              "강남구 신사동", "강북구 수유동", "강북구 미아동", "강북구 번동",   "강동구 천호동",
                              "강동구 길동",   "강동구 성내동", "강동구 암사동", "강동구 둔촌동"};
const char* const kStations[] = {"역삼", "강남", "선릉", "삼성", "신논현", "수유", "미아", "천호", "길동", "암사"};

class ListingMaker {
 public:
  explicit ListingMaker(uint32_t seed) : rng_(seed) {}

  // Buildings as brokers list them: most with a few listings, some with many.
  size_t building_size() {
    const double u = uniform(0, 1);
    if (u < 0.6) return 1 + pick(5);
    if (u < 0.9) return 6 + pick(10);
    return 16 + pick(25);
  }

  // A building's listings are spaces on its floors, each offered by one to
  // four brokers at the same terms; floor plates differ between buildings,
  // and rents per 평 between the districts (Gangnam the dearest).
  void add_building(size_t listings, std::vector<Record>& rows, std::vector<Record>& parking,
                    std::optional<double> plate = std::nullopt) {
    const size_t dong_index = pick(std::size(kDongs));
    const std::string dong = kDongs[dong_index];
    const bool gangnam = dong_index < 6;
    const std::string lot = std::to_string(1 + pick(900)) + (pick(3) ? "-" + std::to_string(1 + pick(40)) : "");
    const Building building{
        .station = kStations[pick(std::size(kStations))],
        .code = pick(10) == 0 ? Value() : Value("11680" + std::to_string(10'000'000 + pick(89'999'999))),
        .latitude = uniform(37.48, 37.65),
        .longitude = uniform(127.0, 127.15),
        .plate = plate.value_or(std::clamp(std::exp(std::log(90.0) + 0.6 * normal()), 20.0, 1200.0)),
        .top = static_cast<int64_t>(2 + pick(19)),
        .basements = static_cast<int64_t>(pick(4))};
    for (size_t listed = 0; listed < listings;) {
      // Floors from the lowest basement to the top, 0 for a whole building.
      const auto floors = static_cast<size_t>(building.top + building.basements + 1);
      const int64_t floor = static_cast<int64_t>(pick(floors)) - building.basements;
      const double area = std::round(building.plate * (pick(2) ? 1.0 : uniform(0.3, 0.9)) * 100) / 100;
      const double pyeong = area / 3.3;
      const auto rent = static_cast<int64_t>(pyeong * (gangnam ? uniform(8, 14) : uniform(4, 9)));
      const double fee = std::round(pyeong * (gangnam ? uniform(2.5, 4.5) : uniform(1.5, 3)) * 10) / 10;
      const double u = uniform(0, 1);
      const size_t brokers = std::min<size_t>(u < 0.55 ? 1 : u < 0.8 ? 2 : u < 0.92 ? 3 : 4, listings - listed);
      for (size_t b = 0; b < brokers; ++b, ++listed)
        rows.push_back(listing(dong, lot, building, floor, area, rent, fee));
    }
    if (pick(3))
      parking.push_back({{ColumnName(col::location), dong.substr(dong.find(' ') + 1)},
                         {ColumnName(col::lot_number), lot},
                         {ColumnName(col::indoor_self_park), static_cast<int64_t>(pick(40))},
                         {ColumnName(col::outdoor_self_park), static_cast<int64_t>(pick(10))},
                         {ColumnName(col::indoor_mechanical), static_cast<int64_t>(pick(30))},
                         {ColumnName(col::outdoor_mechanical), static_cast<int64_t>(pick(5))}});
  }

 private:
  struct Building {
    std::string station;
    Value code;
    double latitude, longitude, plate;
    int64_t top, basements;
  };

  Record listing(const std::string& dong, const std::string& lot, const Building& building, int64_t floor, double area,
                 int64_t rent, double fee) {
    return {
        {ColumnName(col::location), "서울특별시 " + dong},
        {ColumnName(col::lot_number), lot},
        {ColumnName(col::road_address), pick(4) ? "테헤란로 " + std::to_string(pick(500)) : "이면도로"},
        {ColumnName(col::floor), floor},
        {ColumnName(col::exclusive_area), pick(100) == 0 ? Value() : Value(area)},
        {ColumnName(col::contract_area), std::round(area * uniform(1.3, 1.8) * 100) / 100},
        {ColumnName(col::deposit), pick(20) == 0 ? Value() : Value(rent * 10)},
        {ColumnName(col::rent), rent},
        {ColumnName(col::maintenance_fee), fee},
        {ColumnName(col::listing_link), "https://listings.example/" + std::to_string(2'400'000'000 + pick(99'999'999))},
        {ColumnName(col::approval_date), pick(20) ? std::to_string(1975 + pick(50)) + ".05.12" : "-"},
        {ColumnName(col::latitude), building.latitude},
        {ColumnName(col::longitude), building.longitude},
        {ColumnName(col::building_code), building.code},
        {ColumnName(col::station), building.station},
        {ColumnName(col::station_distance), static_cast<int64_t>(50 + pick(1200))},
        {ColumnName(col::brokerage), "공인중개사 " + std::to_string(pick(300))}};
  }

  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng_); }
  double normal() { return std::normal_distribution<double>(0, 1)(rng_); }
  std::mt19937 rng_;
};

// The listings and the parking table of a day made up here; nothing else of
// the loaded tables is read, and nothing is indexed.
ListingTables made_up_day(const std::vector<Record>& rows, const std::vector<Record>& parking) {
  ListingTables tables;
  tables.data_base = table::build_from_records(rows);
  tables.park_database = table::build_from_records(parking);
  return tables;
}

const ListingTables& sample_data_set() {
  static const ListingTables sample = [] {
    const parvela::testing::TempFolder bucket;
    sample_data::write_sample_data({.scale = 1, .seed = 1, .out = bucket.path()});
    storage::FolderStore store(bucket.path());
    std::ostringstream console;
    return load_listing_tables(storage::bucket_reader(store), storage::packed_bucket_reader(store), console);
  }();
  return sample;
}

// Buildings of up to 40 listings, many more of them large than in the
// sample data: several times its accepted sets.
const ListingTables& dense_day_of_listings() {
  static const ListingTables sample = [] {
    ListingMaker maker(20251201);
    std::vector<Record> rows, parking;
    while (rows.size() < kListings) maker.add_building(maker.building_size(), rows, parking);
    for (size_t i = 0; parking.size() < 20'000; ++i) parking.push_back(parking[i]);  // repeated counts, as in the files
    return made_up_day(rows, parking);
  }();
  return sample;
}

const ListingTables& building_of_forty() {
  static const ListingTables sample = [] {
    ListingMaker maker(40);
    std::vector<Record> rows, parking;
    // Floor plates of 85 m², so that sets of four come near 100 평.
    maker.add_building(40, rows, parking, 85.0);
    maker.add_building(1, rows, parking);  // the parking table must have a row
    return made_up_day(rows, parking);
  }();
  return sample;
}

std::string picture(const Table& t) {
  std::string out;
  for (const auto& c : t.columns())
    for (size_t r = 0; r < c.column.size(); ++r) out += table::cell_text(c.column.cell(r)) + "|";
  return out;
}

template <typename Search>
Table map_rows(Search&& search, const ListingTables& sample, const FloorSearchParameters& p) {
  std::ostringstream console;
  const Table result = search(sample.data_base, p, console);
  return result.row_count() == 0 ? result : convert_result_to_map_format(result, sample);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void search_beside_plain(benchmark::State& state, const ListingTables& sample, const FloorSearchParameters& p) {
  Table rows;
  const auto loop_start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    rows = map_rows(find_floor_combinations, sample, p);
    benchmark::DoNotOptimize(rows);
  }
  const double pruned_seconds = seconds_since(loop_start) / static_cast<double>(state.iterations());
  const auto plain_start = std::chrono::steady_clock::now();
  const Table plain = map_rows(testing::plain_floor_combinations, sample, p);
  const double plain_seconds = seconds_since(plain_start);
  if (picture(plain) != picture(rows)) state.SkipWithError("the pruned search differs from the plain one");
  state.counters["map_rows"] = static_cast<double>(rows.row_count());
  state.counters["plain_ms"] = plain_seconds * 1e3;
  state.counters["plain_over_pruned"] = plain_seconds / pruned_seconds;
}

void initial_form_beside_plain(benchmark::State& state, const ListingTables& sample) {
  state.counters["listings"] = static_cast<double>(sample.data_base.row_count());
  search_beside_plain(state, sample, read_floor_form(FloorForm{}));
}

void BM_FloorCombinationsInitialFormSampleData(benchmark::State& state) {
  initial_form_beside_plain(state, sample_data_set());
}
BENCHMARK(BM_FloorCombinationsInitialFormSampleData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FloorCombinationsInitialFormDenseDay(benchmark::State& state) {
  initial_form_beside_plain(state, dense_day_of_listings());
}
BENCHMARK(BM_FloorCombinationsInitialFormDenseDay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FloorCombinationsFortyListingsSetsOfTwoToFive(benchmark::State& state) {
  FloorForm form;
  form.max_floors = "5";
  search_beside_plain(state, building_of_forty(), read_floor_form(form));
}
BENCHMARK(BM_FloorCombinationsFortyListingsSetsOfTwoToFive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace parvela::listings

BENCHMARK_MAIN();
