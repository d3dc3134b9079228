// The three map builders: the search map, the new-listings map and the
// condition-update map. Each draws one badge marker per input row, writes the
// page into the home folder, opens it with the default browser, waits and
// deletes the file. A row that cannot be drawn is skipped with its console
// lines; any other failure (MapError, TableError, a file that cannot be
// written or deleted) ends the builder and goes to the caller.
#pragma once

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "listings/maps/map_popups.h"
#include "table/table.h"
#include "ui/ui_services.h"

namespace parvela::listings::maps {

struct MapSettings {
  MapLinks links;
  std::string tiles;  // tile address template of the base map
  std::filesystem::path home_folder;
  std::string today;  // "%m.%d" of the day the main window was built
};

// The links and tiles of the build settings, with the home folder and today.
MapSettings built_in_map_settings(std::filesystem::path home_folder, std::string today);

// A built page and what it was built from.
struct MapPage {
  std::string html;   // links its assets as "assets/{name}" (map_assets.h)
  table::Table rows;  // the rows as the builder was given them, before any preparation
  // For each marker, in the order of the page, the position of its row in `rows`
  // (rows that could not be drawn have none).
  std::vector<size_t> listed_rows;
};

class MapPages {
 public:
  MapPages(UiServices& ui, MapSettings settings, std::ostream& console);

  // The search map ("검색결과.html", 6 s). The rows are prepared in place of
  // the copy taken here.
  void make_map(table::Table rows);
  // One day's new listings ("신규매물.html", 3.5 s).
  void make_new_listings_map(const table::Table& rows);
  // Listings new since a saved condition's snapshot (et_name + today +
  // "UPDATE.html", 3.5 s); `et_name` is the condition's own name.
  void make_update_map(const table::Table& rows, const std::string& et_name);

  // The page alone, as the builders show it (the command line's --html).
  MapPage search_map_page(table::Table rows);
  MapPage new_listings_map_page(const table::Table& rows);
  MapPage update_map_page(const table::Table& rows);

  // Writes the page, self-contained, into the home folder under `file_name`
  // (replacing any such file), opens it, blocks for `wait` and deletes it.
  void show_map_page(const MapPage& page, const std::string& file_name, std::chrono::milliseconds wait);

 private:
  UiServices& ui_;
  MapSettings settings_;
  std::ostream& console_;
};

}  // namespace parvela::listings::maps
