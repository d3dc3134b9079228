// The search map of about 10,000 rows from the search to the page served by
// the page server and read whole over loopback, beside the same search to
// the self-contained page file the program wrote before it served its pages;
// and the broker's workbook of those rows beside their TSV. The data are the
// sample data at scale 1 (a day's data), written into a temporary folder.
// Each figure is the median of its runs, taken turn about with its baseline.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <vector>

#include "listings/maps/map_page.h"
#include "listings/maps/map_pages.h"
#include "listings/search/listing_search.h"
#include "listings/tables/listing_tables.h"
#include "listings/workbook/listing_workbook.h"
#include "map_test_support.h"
#include "page_server/page_server.h"
#include "sample_data.h"
#include "storage/bucket_file.h"
#include "storage/folder_store.h"
#include "support/loopback_http.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"
#include "table/tsv_writer.h"

namespace parvela::listings {
namespace {

constexpr int kRuns = 9;

// Every bound open but the area, 40 to 42 평: about 10,000 rows at scale 1.
SearchForm ten_thousand_rows_form() {
  return {{"40", "42", "0", "100000000", "-99", "99", "0", "1000000"},
          {.back_street = true, .main_road = true},
          {.single = true, .multi = true, .whole_building = true}};
}

// The browser: reads the opened page whole.
class ReadingUi : public parvela::testing::ScriptedUi {
 public:
  size_t bytes_read = 0;
  void open_address(const std::string& address) override {
    const parvela::testing::HttpReply page = parvela::testing::http_get(address);
    if (page.status != 200) throw std::runtime_error("the page was not served: " + std::to_string(page.status));
    bytes_read = page.body.size();
  }
};

double wall_ms(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Medians of `work` and `baseline`, run turn about so that both meet the
// same machine.
std::pair<double, double> paired_medians(const std::function<void()>& work, const std::function<void()>& baseline) {
  std::vector<double> ours, theirs;
  for (int i = 0; i < kRuns; ++i) {
    ours.push_back(wall_ms(work));
    theirs.push_back(wall_ms(baseline));
  }
  return {median(ours), median(theirs)};
}

void figure(const char* name, double value, const char* unit, const char* goal, const char* baseline_name,
            double baseline) {
  std::printf("figure: %s = %.1f %s; goal %s; baseline %s = %.1f %s; ratio %.2f\n", name, value, unit, goal,
              baseline_name, baseline, unit, value / baseline);
}

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

int run() {
  NullBuffer nothing;
  std::ostream quiet(&nothing);
  parvela::testing::TempFolder folder;
  std::printf("Writing the sample data (scale 1) and loading it...\n");
  sample_data::write_sample_data({1.0, 1, folder.path() / "bucket", "데모부동산"});
  storage::FolderStore store(folder.path() / "bucket");
  const ListingTables tables =
      load_listing_tables(storage::bucket_reader(store), storage::packed_bucket_reader(store), quiet);
  const SearchForm form = ten_thousand_rows_form();
  const auto search = [&] {
    return *rows_for_search_map(
        tables, form, [] { return std::nullopt; }, quiet);
  };
  const table::Table rows = search();

  const maps::MapSettings settings = maps::built_in_map_settings("12.21");
  page_server::PageServer server(settings.links);
  ReadingUi browser;
  maps::MapPages served(browser, server, settings, quiet);
  maps::testing::RecordingPublisher unused;
  maps::MapPages written(browser, unused, settings, quiet);
  const std::filesystem::path file = folder.path() / "page.html";
  size_t file_bytes = 0;

  const auto [to_served, to_file] = paired_medians([&] { served.make_map(search()); },
                                                   [&] {
                                                     const std::string page =
                                                         maps::self_contained(written.search_map_page(search()).html);
                                                     std::ofstream(file, std::ios::binary) << page;
                                                     file_bytes = page.size();
                                                   });
  std::printf("%zu rows; page served %.1f MB, self-contained page %.1f MB\n", rows.row_count(),
              browser.bytes_read / 1e6, file_bytes / 1e6);
  figure("search to page served, 10,000 rows", to_served, "ms", "<= 100 ms on 2 cores",
         "search to self-contained page file", to_file);
  std::printf(
      "figure: page bytes a row = %.1f bytes; goal <= 300 bytes; baseline self-contained page bytes a row = "
      "%.1f bytes; ratio %.2f\n",
      double(browser.bytes_read) / rows.row_count(), double(file_bytes) / rows.row_count(),
      double(browser.bytes_read) / file_bytes);

  std::vector<size_t> every_row(rows.row_count());
  std::iota(every_row.begin(), every_row.end(), size_t{0});
  size_t workbook_bytes = 0;
  const auto [workbook, tsv] =
      paired_medians([&] { workbook_bytes = workbook::listing_workbook(rows, every_row, settings.links).size(); },
                     [&] { (void)table::write_tsv(rows); });
  std::printf("workbook %.1f MB\n", workbook_bytes / 1e6);
  figure("workbook of 10,000 rows", workbook, "ms", "<= 300 ms on 2 cores", "TSV of the same rows", tsv);
  return 0;
}

}  // namespace
}  // namespace parvela::listings

int main() { return parvela::listings::run(); }
