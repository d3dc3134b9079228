// The three map builders: the search map, the new-listings map and the
// condition-update map. Each draws one badge marker per input row (its list
// line beside the map, its popup and tooltip built by the page), writes the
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

#include "listings/maps/map_page.h"
#include "table/table.h"
#include "ui/ui_services.h"

namespace parvela::listings::maps {

struct MapSettings {
  MapSources sources;  // the tiles, their credit and the linked services
  std::filesystem::path home_folder;
  std::string today;  // "%m.%d" of the day the main window was built
};

// The links, tiles and tile credit of the build settings, with the home
// folder and today.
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
  void make_map(table::Table rows, PageHead head = {});
  // One day's new listings ("신규매물.html", 3.5 s).
  void make_new_listings_map(const table::Table& rows, PageHead head = {});
  // Listings new since a saved condition's snapshot (et_name + today +
  // "UPDATE.html", 3.5 s); `et_name` is the condition's own name.
  void make_update_map(const table::Table& rows, const std::string& et_name, PageHead head = {});

  // The page alone, as the builders show it (the command line's --html).
  // `head` says where the rows come from; its date is the day of the build,
  // and an empty title becomes the page's own ("검색결과", "신규매물",
  // "조건 신규매물").
  MapPage search_map_page(table::Table rows, PageHead head = {});
  MapPage new_listings_map_page(const table::Table& rows, PageHead head = {});
  MapPage update_map_page(const table::Table& rows, PageHead head = {});

  // Writes the page, self-contained, into the home folder under `file_name`
  // (replacing any such file), opens it, blocks for `wait` and deletes it.
  void show_map_page(const MapPage& page, const std::string& file_name, std::chrono::milliseconds wait);

 private:
  PageHead dated(PageHead head, std::string_view title) const;

  UiServices& ui_;
  MapSettings settings_;
  std::ostream& console_;
};

}  // namespace parvela::listings::maps
