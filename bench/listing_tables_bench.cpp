// Loading and preparing the four listing tables from the sample data (the
// scale-1 folder written by parvela-sample-data, and the same keys in a
// bucket of the local object store): the twelve reads side by side, beside
// the same load with its reads made one after the other (ratio "speedup";
// each table is still prepared beside the reads that follow, as the program
// does). Each figure is the median of its runs. Run it under
// `taskset -c 0,1` for the figure of a two-core machine:
//
//   bench_listing_tables --data DIR [--endpoint URL --bucket NAME]
//
// with the store's keys in AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "listings/tables/listing_tables.h"
#include "platform/memory_arena.h"
#include "platform/platform.h"
#include "storage/bucket_file.h"
#include "storage/folder_store.h"
#include "storage/s3_client.h"

namespace {

using parvela::listings::BucketReader;
using parvela::listings::ListingTables;
using parvela::listings::PackedBucketReader;
using parvela::storage::ObjectStore;

constexpr int kRuns = 5;

struct Readers {
  BucketReader read;
  PackedBucketReader read_packed;
};

Readers side_by_side(ObjectStore& store) {
  return {parvela::storage::bucket_reader(store), parvela::storage::packed_bucket_reader(store)};
}

// The reads take turns, as if made one after the other.
Readers one_at_a_time(ObjectStore& store, std::mutex& turn) {
  return {[&store, &turn](const std::string& key, const parvela::table::ReadOptions& options, std::ostream& console) {
            std::lock_guard<std::mutex> lock(turn);
            return parvela::storage::read_data_file(store, key, options, console);
          },
          [&store, &turn](const std::string& key, const parvela::table::ColumnName& packed,
                          const parvela::table::ReadOptions& options, std::ostream& console) {
            std::lock_guard<std::mutex> lock(turn);
            return parvela::storage::read_data_file_packed(store, key, packed, options, console);
          }};
}

std::size_t rows_of(const ListingTables& tables) {
  return tables.data_base.row_count() + tables.detail_database.row_count() + tables.CEL.row_count() +
         tables.park_database.row_count();
}

double seconds_of(const Readers& readers, std::size_t& rows) {
  std::ostringstream console;
  const auto start = std::chrono::steady_clock::now();
  const ListingTables tables = parvela::listings::load_listing_tables(readers.read, readers.read_packed, console);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rows = rows_of(tables);
  return seconds;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void load_listing_tables(benchmark::State& state, ObjectStore* store) {
  std::mutex turn;
  const Readers parallel = side_by_side(*store);
  const Readers sequential = one_at_a_time(*store, turn);
  std::vector<double> parallel_seconds, sequential_seconds;
  std::size_t rows = 0, sequential_rows = 0;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      sequential_seconds.push_back(seconds_of(sequential, sequential_rows));
      parallel_seconds.push_back(seconds_of(parallel, rows));
    }
    state.SetIterationTime(median(parallel_seconds));
  }
  if (rows == 0 || rows != sequential_rows) state.SkipWithError("the loads gave no rows or different rows");
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["one_after_another_ms"] = 1e3 * median(sequential_seconds);
  state.counters["speedup"] = median(sequential_seconds) / median(parallel_seconds);
}

// --data DIR, and --endpoint URL --bucket NAME, from what Google Benchmark
// left of the command line.
struct Sources {
  std::string data_folder;
  std::string endpoint;
  std::string bucket;
};

Sources sources_of(int argc, char** argv) {
  Sources sources;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--data")
      sources.data_folder = argv[i + 1];
    else if (option == "--endpoint")
      sources.endpoint = argv[i + 1];
    else if (option == "--bucket")
      sources.bucket = argv[i + 1];
    else
      throw std::invalid_argument("unknown option " + option);
  }
  if (argc % 2 == 0) throw std::invalid_argument(std::string("option ") + argv[argc - 1] + " needs a value");
  if (sources.data_folder.empty()) throw std::invalid_argument("give --data DIR, the scale-1 sample folder");
  if (sources.endpoint.empty() != sources.bucket.empty())
    throw std::invalid_argument("--endpoint and --bucket go together");
  return sources;
}

std::unique_ptr<ObjectStore> object_store(const Sources& sources) {
  parvela::storage::S3Settings settings;
  settings.endpoint = sources.endpoint;
  settings.bucket = sources.bucket;
  parvela::storage::take_environment_keys(settings);
  return std::make_unique<parvela::storage::S3Client>(std::move(settings));
}

void add_benchmark(const char* name, ObjectStore* store) {
  benchmark::RegisterBenchmark(name, load_listing_tables, store)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
  // As the programs that load the tables do.
  parvela::platform::share_one_memory_arena();
  benchmark::Initialize(&argc, argv);
  std::unique_ptr<ObjectStore> folder, store;
  try {
    const Sources sources = sources_of(argc, argv);
    folder = std::make_unique<parvela::storage::FolderStore>(parvela::platform::utf8_path(sources.data_folder));
    add_benchmark("load_listing_tables/local_files", folder.get());
    if (!sources.endpoint.empty()) {
      store = object_store(sources);
      add_benchmark("load_listing_tables/local_server", store.get());
    }
  } catch (const std::exception& error) {
    std::cerr << "bench_listing_tables: " << error.what() << "\n";
    return 2;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
