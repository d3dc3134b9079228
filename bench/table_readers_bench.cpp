// Reading the data files at the size of a real day's data: a gzip CSV of
// 110,000 listings with a long Korean description each, and an XLSX sheet of
// 200,000 rows. Also the peak memory a read takes on top of its input.
#include <benchmark/benchmark.h>
#include <zip.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fstream>
#include <string>

#include "listing_data.h"
#include "support/reader_fixture.h"
#include "table/csv_reader.h"
#include "table/xlsx_reader.h"

namespace {

using parvela::table::Table;
using parvela::table::testing::gzip;
using parvela::table::testing::xlsxwriter_workbook;

// Resident and peak resident memory in bytes (Linux /proc); 0 elsewhere.
std::size_t proc_status(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key + ":")) return std::stoull(line.substr(key.size() + 1)) * 1024;
  return 0;
}

// Starts a new peak: the kernel sets the peak back to the present size.
bool reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// The uncompressed size of every entry of a zip archive.
std::size_t unzipped_size(const std::string& bytes) {
  zip_error_t error;
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  std::size_t total = 0;
  for (zip_int64_t i = 0; archive && i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0) total += stat.size;
  }
  if (archive) zip_discard(archive);
  return total;
}

// Peak and held memory of one read, measured before the timed reads so that
// memory they freed but the allocator kept does not hide the figures.
template <typename Read>
void measure_memory(benchmark::State& state, const std::string& input, std::size_t uncompressed, Read read) {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  if (!reset_peak()) return;
  const std::size_t before = proc_status("VmRSS");
  const Table table = read(input);
  const std::size_t peak = proc_status("VmHWM") - before;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  const std::size_t held = proc_status("VmRSS") - before;
  state.counters["table_MB"] = static_cast<double>(held) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_uncompressed"] = static_cast<double>(peak) / static_cast<double>(uncompressed);
}

template <typename Read>
void measure(benchmark::State& state, const std::string& input, std::size_t uncompressed, Read read) {
  measure_memory(state, input, uncompressed, read);
  std::size_t rows = 0;
  for (auto _ : state) {
    const Table table = read(input);
    rows = table.row_count();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["input_MB"] = static_cast<double>(input.size()) / 1e6;
  state.counters["uncompressed_MB"] = static_cast<double>(uncompressed) / 1e6;
}

void BM_read_gzip_csv_110k_listings(benchmark::State& state) {
  static const std::string csv = parvela::bench::listing_csv(110000, 20240305);
  static const std::string packed = gzip(csv);
  measure(state, packed, csv.size(), [](const std::string& bytes) { return parvela::table::read_gzip_csv(bytes); });
}
BENCHMARK(BM_read_gzip_csv_110k_listings)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_read_xlsx_200k_rows(benchmark::State& state) {
  static const std::string bytes =
      xlsxwriter_workbook([](lxw_workbook* w) { parvela::bench::fill_contracts(w, 200000, 7); });
  measure(state, bytes, unzipped_size(bytes), [](const std::string& b) { return parvela::table::read_xlsx(b); });
}
BENCHMARK(BM_read_xlsx_200k_rows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
