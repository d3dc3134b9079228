// The map libraries the map pages use: Leaflet and Leaflet.markercluster, as
// pinned in package.json. The build embeds the files from node_modules, so a
// page needs the network only for its tiles. A page links each asset as
// "assets/{name}"; the program serves them beside its pages, and a page kept
// as one file carries them inline (self_contained in map_page.h).
#pragma once

#include <string_view>
#include <vector>

namespace parvela::listings::maps {

struct MapAsset {
  std::string_view name;  // the file name after "assets/"
  std::string_view content_type;
  std::string_view bytes;
};

// Every asset a map page may link, in the order a page loads them.
const std::vector<MapAsset>& map_assets();

}  // namespace parvela::listings::maps
