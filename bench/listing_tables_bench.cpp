// Loading and preparing the four listing tables from files held in memory,
// at the size of a real day's data: the twelve reads side by side, beside
// the same load with the reads made one after the other (ratio "speedup").
// Run it under `taskset -c 0,1` for the figure of a two-core machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <mutex>
#include <sstream>

#include "listing_data.h"
#include "listings/tables/listing_tables.h"
#include "memory_bucket.h"
#include "reader_fixture.h"

namespace {

using parvela::bench::ListingColumns;
using parvela::listings::BucketReader;
using parvela::listings::ListingTables;
using parvela::listings::testing::MemoryBucket;
using parvela::table::testing::gzip;
using parvela::table::testing::xlsxwriter_workbook;

// About 110,000 listings, 200,000 contract estimates and 20,000 parking rows,
// split over the districts as the real data is (Gangnam the largest).
const MemoryBucket& day_of_data() {
  static const MemoryBucket bucket = [] {
    MemoryBucket b;
    const char* const districts[][4] = {
        {"detail_database.csv.gz", "강남구주차인프라.xlsx", "계약완료추정데이터베이스.xlsx", "gangnam(light).csv.gz"},
        {"detail_database_buk.csv.gz", "강북주차인프라.xlsx", "계약완료추정데이터베이스(강북).xlsx",
         "gangbuk(light).csv.gz"},
        {"detail_database_dong.csv.gz", "강동구주차인프라.xlsx", "계약완료추정데이터베이스(강동).xlsx",
         "gangdong(light).csv.gz"}};
    const double shares[] = {0.6, 0.2, 0.2};
    for (unsigned d = 0; d < 3; ++d) {
      const auto rows = [&](double total) { return static_cast<std::size_t>(total * shares[d]); };
      b.put(districts[d][0], gzip(parvela::bench::listing_csv(rows(110000), ListingColumns::descriptions, d + 1)));
      b.put(districts[d][1], xlsxwriter_workbook([&](lxw_workbook* w) { parvela::bench::fill_parking(w, rows(20000), d); }));
      b.put(districts[d][2],
            xlsxwriter_workbook([&](lxw_workbook* w) { parvela::bench::fill_contracts(w, rows(200000), d); }));
      b.put(districts[d][3], gzip(parvela::bench::listing_csv(rows(110000), ListingColumns::main, d + 1)));
    }
    return b;
  }();
  return bucket;
}

ListingTables load(const BucketReader& reader) {
  std::ostringstream console;
  return parvela::listings::load_listing_tables(reader, console);
}

// The reads take turns, as if made one after the other.
BucketReader one_at_a_time(const MemoryBucket& bucket, std::mutex& turn) {
  return [&bucket, &turn](const std::string& key, std::ostream& console) {
    std::lock_guard<std::mutex> lock(turn);
    return bucket.read(key, console);
  };
}

double seconds_of(const BucketReader& reader) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(load(reader));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_load_listing_tables(benchmark::State& state) {
  const MemoryBucket& bucket = day_of_data();
  std::mutex turn;
  const BucketReader sequential = one_at_a_time(bucket, turn);
  const BucketReader side_by_side = bucket.reader();
  double sequential_seconds = 0;
  double side_by_side_seconds = 0;
  std::size_t rows = 0;
  for (auto _ : state) {
    sequential_seconds += seconds_of(sequential);
    const auto start = std::chrono::steady_clock::now();
    const ListingTables tables = load(side_by_side);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    side_by_side_seconds += seconds;
    state.SetIterationTime(seconds);
    rows = tables.data_base.row_count() + tables.detail_database.row_count() + tables.CEL.row_count() +
           tables.park_database.row_count();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["sequential_ms"] = 1e3 * sequential_seconds / static_cast<double>(state.iterations());
  state.counters["speedup"] = sequential_seconds / side_by_side_seconds;
}
BENCHMARK(BM_load_listing_tables)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
