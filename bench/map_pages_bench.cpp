// Map pages of 10,000 listings: the search page built in C++ beside writing
// the same rows as TSV (time and bytes a row), then the three pages in
// headless Chromium (map_pages_browser.mjs): the time until every marker is
// placed and painted beside an empty page, the list usable beside an empty
// page, and the longest frame while scrolling the list and while dragging
// and zooming the new-listings map beside the longest idle frame.
// Each figure is the median of its runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "listing_records.h"
#include "listings/maps/map_assets.h"
#include "listings/maps/map_page.h"
#include "listings/maps/map_pages.h"
#include "map_test_support.h"
#include "platform/platform.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "table/tsv_writer.h"

namespace parvela::listings::maps {
namespace {

using namespace testing;

constexpr size_t kRows = 10'000;

// Listings spread over Gangnam; about one in five shares its address.
table::Table search_rows(size_t count) {
  std::mt19937 random(20261221);
  std::uniform_real_distribution<double> latitude(37.49, 37.53), longitude(127.02, 127.07);
  std::vector<Record> records;
  records.reserve(count);
  for (size_t r = 0; r < count; ++r) {
    const size_t address = r % 5 == 0 && r > 0 ? r - 1 : r;
    records.push_back(with(listing(), {{col::lot_number, std::to_string(address) + "-1"},
                                       {col::rent, std::to_string(100 + random() % 5000)},
                                       {col::deposit, std::to_string(1000 * (1 + random() % 50))},
                                       {col::listing_link, "a24" + std::to_string(10'000'000 + r)},
                                       {col::building_code, "11680-" + std::to_string(100'000'000 + address)},
                                       {col::latitude, latitude(random)},
                                       {col::longitude, longitude(random)}}));
  }
  return rows(records);
}

double median_ms(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void figure(const char* name, double value, const char* unit, const char* goal, const char* baseline_name,
            double baseline) {
  std::printf("figure: %s = %.1f %s; goal %s; baseline %s = %.1f %s; ratio %.2f\n", name, value, unit, goal,
              baseline_name, baseline, unit, value / baseline);
}

int run() {
  const table::Table rows = search_rows(kRows);
  parvela::testing::ScriptedUi ui;
  RecordingPublisher unused;
  std::ostringstream console;
  MapPages pages(ui, unused, test_settings(), console);

  std::string page;
  std::string tsv;
  const double build = median_ms(9, [&] { page = pages.search_map_page(rows).html; });
  const double tsv_time = median_ms(9, [&] { tsv = table::write_tsv(rows); });
  std::printf("Map pages with %zu listings: the page %.2f MB, the TSV %.2f MB\n", kRows, page.size() / 1e6,
              tsv.size() / 1e6);
  figure("search page of 10,000 rows built", build, "ms", "<= 100 ms", "TSV of the same rows", tsv_time);
  figure("search page bytes a row", static_cast<double>(page.size()) / kRows, "B", "<= 300 B", "TSV bytes a row",
         static_cast<double>(tsv.size()) / kRows);

  const char* script = PARVELA_BROWSER_BENCH;
  if (!std::filesystem::exists("/usr/bin/chromium")) {
    std::printf("chromium is not installed: the pages are not shown in a browser\n");
    return 0;
  }
  parvela::testing::TempFolder folder;
  std::filesystem::create_directories(folder.path() / "assets");
  for (const MapAsset& asset : map_assets()) {
    parvela::testing::write_file(folder.path() / "assets" / platform::utf8_path(std::string(asset.name)),
                                 std::string(asset.bytes));
  }
  const auto write_page = [&](const std::string& name, const MapPage& built) {
    parvela::testing::write_file(folder.path() / (name + ".html"), built.html);
  };
  write_page("search", pages.search_map_page(rows));
  write_page("search_empty", pages.search_map_page(rows.take_rows({})));
  write_page("new_listings", pages.new_listings_map_page(rows));
  write_page("new_listings_empty", pages.new_listings_map_page(rows.take_rows({})));
  write_page("update", pages.update_map_page(rows));
  write_page("update_empty", pages.update_map_page(rows.take_rows({})));
  const std::string command = "node \"" + std::string(script) + "\" \"" + platform::path_utf8(folder.path()) + "\"";
  std::fflush(stdout);
  return std::system(command.c_str()) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace parvela::listings::maps

int main() { return parvela::listings::maps::run(); }
