// The HTML document of a map page: a street map centred on the districts with
// one badge marker per entry, each with its popup and tooltip. The page links
// the map libraries as "assets/{name}" (map_assets.h) and reaches the network
// only for its tiles; its data reach the script as JSON that no text inside
// can break out of.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parvela::listings::maps {

// The numbered round icon of a marker.
struct Badge {
  std::string number;
  std::string text_colour;
  std::string background;
  int size = 30;  // width and height in pixels
  std::string inner_style;
};

struct MapMarker {
  double latitude = 0;
  double longitude = 0;
  std::string popup;    // HTML
  std::string tooltip;  // HTML
  Badge badge;
};

struct PageLayout {
  // Markers in one cluster layer that stops clustering from zoom 16 on;
  // otherwise each marker stands on the map itself.
  bool clustered = false;
  std::optional<int> min_zoom;
};

// `tiles` is the tile address template ({z}, {x}, {y}).
std::string map_page_html(const PageLayout& layout, const std::vector<MapMarker>& markers, std::string_view tiles);

// The same page as one file: every asset it links carried inline, so that it
// opens anywhere without the program (the command line's --html).
std::string self_contained(std::string_view page);

}  // namespace parvela::listings::maps
