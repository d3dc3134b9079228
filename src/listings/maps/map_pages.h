// The three map builders: the search map, the new-listings map and the
// condition-update map. Each draws one badge marker per input row, publishes
// the page under its file name and opens its address with the default
// browser; nothing waits, and the page stays available as long as its
// publisher keeps it. A row that cannot be drawn is skipped with its console
// lines; any other failure (MapError, TableError, a page that cannot be
// published) ends the builder and goes to the caller.
#pragma once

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
  std::string today;  // "%m.%d" of the day the main window was built
};

// The links and tiles of the build settings, with today.
MapSettings built_in_map_settings(std::string today);

// A built page and what it was built from.
struct MapPage {
  std::string html;   // links its assets as "assets/{name}" (map_assets.h)
  table::Table rows;  // the rows as the builder was given them, before any preparation
  // For each marker, in the order of the page, the position of its row in `rows`
  // (rows that could not be drawn have none).
  std::vector<size_t> listed_rows;
};

// Where a finished page goes: the page server of the window, files of the
// command line, a record in tests.
class PagePublisher {
 public:
  virtual ~PagePublisher() = default;
  // Makes `page` available under `file_name`, replacing a page of that
  // name, and gives the address to open. Throws when it cannot (a file
  // that cannot be written); the builder leaves the failure to its caller.
  virtual std::string publish(const std::string& file_name, MapPage page) = 0;
};

class MapPages {
 public:
  MapPages(UiServices& ui, PagePublisher& publisher, MapSettings settings, std::ostream& console);

  // The search map ("검색결과.html"). The rows are prepared in place of the
  // copy taken here.
  void make_map(table::Table rows);
  // One day's new listings ("신규매물.html").
  void make_new_listings_map(const table::Table& rows);
  // Listings new since a saved condition's snapshot (et_name + today +
  // "UPDATE.html"); `et_name` is the condition's own name.
  void make_update_map(const table::Table& rows, const std::string& et_name);

  // The page alone, as the builders publish it.
  MapPage search_map_page(table::Table rows);
  MapPage new_listings_map_page(const table::Table& rows);
  MapPage update_map_page(const table::Table& rows);

  // Publishes the page under `file_name` and opens its address; returns at once.
  void show_map_page(MapPage page, const std::string& file_name);

 private:
  UiServices& ui_;
  PagePublisher& publisher_;
  MapSettings settings_;
  std::ostream& console_;
};

}  // namespace parvela::listings::maps
