// The map libraries every map page carries inline: Leaflet and
// Leaflet.markercluster, as pinned in package.json. The build embeds the files
// from node_modules, so a page needs the network only for its tiles.
#pragma once

#include <string_view>

namespace parvela::listings::maps {

std::string_view leaflet_js();
std::string_view leaflet_css();
std::string_view markercluster_js();
std::string_view markercluster_css();
std::string_view markercluster_default_css();

}  // namespace parvela::listings::maps
