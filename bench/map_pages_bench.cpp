// Map pages of 10,000 listings: building the search page in C++ beside
// writing the same rows as TSV, and the page shown by headless Chromium (time
// from navigation until every marker is added, measured in the page) beside an
// empty map page opened the same way. Each figure is the median of its runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

#include "headless_chromium.h"
#include "listing_records.h"
#include "listings/maps/map_page.h"
#include "listings/maps/map_pages.h"
#include "map_test_support.h"
#include "table/tsv_writer.h"

namespace parvela::listings::maps {
namespace {

using namespace testing;

constexpr size_t kRows = 10'000;

// Listings spread over Gangnam; about one in five shares its address.
table::Table search_rows() {
  std::mt19937 random(20261221);
  std::uniform_real_distribution<double> latitude(37.49, 37.53), longitude(127.02, 127.07);
  std::vector<Record> records;
  records.reserve(kRows);
  for (size_t r = 0; r < kRows; ++r) {
    const size_t address = r % 5 == 0 && r > 0 ? r - 1 : r;
    records.push_back(with(listing(), {{col::lot_number, std::to_string(address) + "-1"},
                                       {col::rent, std::to_string(100 + random() % 5000)},
                                       {col::latitude, latitude(random)},
                                       {col::longitude, longitude(random)}}));
  }
  return rows(records);
}

double median_ms(int runs, const std::function<double()>& run_ms) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(run_ms());
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

template <class Work>
double wall_ms(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, double figure, const char* baseline, double baseline_figure) {
  std::printf("%-58s %9.1f ms   %-34s %9.1f ms   ratio %6.2f\n", what, figure, baseline, baseline_figure,
              figure / baseline_figure);
}

double page_load_ms(const std::filesystem::path& chromium, const std::string& page, size_t markers) {
  const nlohmann::json shown = show_in_chromium(chromium, page, HarnessMode::timing);
  if (!shown["errors"].empty() || shown["positions"].size() != markers) {
    throw std::runtime_error("the page did not show its markers: " + shown.dump());
  }
  return shown["loaded_after_ms"].get<double>();
}

int run() {
  const table::Table rows = search_rows();
  parvela::testing::ScriptedUi ui;
  RecordingPublisher unused;
  std::ostringstream console;
  MapPages pages(ui, unused, test_settings(), console);

  std::string page, empty_page;
  const double build =
      median_ms(9, [&] { return wall_ms([&] { page = self_contained(pages.search_map_page(rows).html); }); });
  const double tsv = median_ms(9, [&] { return wall_ms([&] { (void)table::write_tsv(rows); }); });
  empty_page = self_contained(pages.search_map_page(rows.take_rows({})).html);
  std::printf("Map pages with %zu listings (page %.1f MB)\n", kRows, page.size() / 1e6);
  report("search page built in C++", build, "TSV of the same rows", tsv);

  const auto chromium = find_chromium();
  if (!chromium) {
    std::printf("chromium is not on PATH: the pages are not shown in a browser\n");
    return 0;
  }
  const double empty = median_ms(3, [&] { return page_load_ms(*chromium, empty_page, 0); });
  const double search = median_ms(3, [&] { return page_load_ms(*chromium, page, kRows); });
  report("search map in Chromium until all markers added", search, "empty search map", empty);
  const std::string direct = self_contained(pages.new_listings_map_page(rows).html);
  const std::string direct_empty = self_contained(pages.new_listings_map_page(rows.take_rows({})).html);
  const double direct_time = median_ms(3, [&] { return page_load_ms(*chromium, direct, kRows); });
  const double direct_base = median_ms(3, [&] { return page_load_ms(*chromium, direct_empty, 0); });
  report("new-listings map (no clusters) in Chromium, all markers", direct_time, "empty new-listings map", direct_base);
  std::printf("target: a page of 10,000 markers shown within 3000 ms\n");
  return 0;
}

}  // namespace
}  // namespace parvela::listings::maps

int main() { return parvela::listings::maps::run(); }
