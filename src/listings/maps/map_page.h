// The HTML document of a map page: a street map with one badge marker per
// entry and the list of the entries beside it. The page carries its entries
// as compact columns (every text once, then one array per column) from which
// its script builds popups, tooltips, badges and list lines when they show,
// always as text, never as markup. It links the map libraries and its own
// script and style as "assets/{name}" (map_assets.h) and reaches the network
// only for its tiles.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parvela::listings::maps {

// Base addresses (scheme and host) of the services the popups link to.
struct MapLinks {
  std::string listings_portal;
  std::string map_service;
  std::string building_register;
};

// What every page shares: its tiles (an address template with {z}, {x},
// {y}), their credit (HTML, shown in the map's corner) and the linked services.
struct MapSources {
  MapLinks links;
  std::string tiles;
  std::string attribution;
};

// The texts a marker is shown with, each in the form the page shows it.
enum class Piece : size_t {
  // Every map.
  location,
  lot,
  floor,
  deposit,
  rent,
  fee,
  area,
  noc,
  article,  // 매물링크 without its first character
  building_code,
  badge_number,
  text_colour,
  background,
  // The search map alone: the tooltip's area as given, the parking counts,
  // the year of completion and the first upload day.
  area_shown,
  self_parking,
  mechanical_parking,
  completion_year,
  upload_day,
};
inline constexpr size_t piece_count = static_cast<size_t>(Piece::upload_day) + 1;

struct MapMarker {
  double latitude = 0;
  double longitude = 0;
  std::array<std::string, piece_count> pieces;

  std::string& operator[](Piece piece) { return pieces[static_cast<size_t>(piece)]; }
  const std::string& operator[](Piece piece) const { return pieces[static_cast<size_t>(piece)]; }
};

// Which popup and tooltip the page builds: the search map's, with parking
// counts, year of completion and upload day, or the listing maps' plainer ones.
enum class PopupKind { search, listing };

struct PageLayout {
  // A cluster layer that clusters freely below zoom 16; otherwise markers
  // stand alone unless they would cover each other at the highest zoom.
  bool clustered = false;
  std::optional<int> min_zoom;
  PopupKind popups = PopupKind::listing;
  int badge_size = 30;      // width and height in pixels
  std::string badge_style;  // the inner style of the badge's number
};

// What the page says of where its rows come from, above its list and at
// the head of the printed sheet.
struct PageHead {
  std::string title;        // e.g. "검색결과"
  std::string bounds;       // the search's bounds in one line
  std::string date;         // the day the page was made, "YYYY.MM.DD"
  bool floor_sets = false;  // rows are floor combinations, not listings
};

std::string map_page_html(const PageLayout& layout, const PageHead& head, const MapSources& sources,
                          const std::vector<MapMarker>& markers);

// The same page as one file: every asset it links carried inline, so that it
// opens anywhere without the program (the command line's --html).
std::string self_contained(std::string_view page);

}  // namespace parvela::listings::maps
