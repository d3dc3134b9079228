#include "listings/maps/map_page.h"

#include <nlohmann/json.hpp>

#include "listings/maps/html_text.h"
#include "listings/maps/map_assets.h"

namespace parvela::listings::maps {
namespace {

// The badge is built as DOM nodes, so its number is text, never markup.
constexpr std::string_view page_script = R"js(
const map = L.map("map", page.min_zoom === null ? {} : {minZoom: page.min_zoom}).setView(page.centre, page.zoom);
L.tileLayer(page.tiles, {maxZoom: 19}).addTo(map);

function badge_icon(badge) {
  const circle = document.createElement("div");
  circle.className = "badge";
  circle.style.color = badge.text_colour;
  circle.style.backgroundColor = badge.background;
  const number = document.createElement("div");
  number.style.cssText = badge.inner_style;
  number.textContent = badge.number;
  circle.appendChild(number);
  return L.divIcon({html: circle, className: "", iconSize: [badge.size, badge.size]});
}

const markers = page.markers.map(m =>
  L.marker([m.lat, m.lng], {icon: badge_icon(m.badge)})
    .bindPopup(m.popup, {maxWidth: 300})
    .bindTooltip(m.tooltip));

if (page.clustered) {
  map.addLayer(L.markerClusterGroup({disableClusteringAtZoom: 16}).addLayers(markers));
} else {
  for (const marker of markers) marker.addTo(map);
}
)js";

constexpr std::string_view page_style = R"css(
html, body, #map { height: 100%; margin: 0; }
.badge { box-sizing: border-box; width: 100%; height: 100%; border: 1px solid #333333;
         border-radius: 50%; text-align: center; font-weight: bold; font-family: sans-serif; }
)css";

// Built field by field, with the texts moved in: a page holds thousands of
// markers, and initializer lists would copy every popup.
nlohmann::json marker_data(MapMarker& m) {
  nlohmann::json badge = nlohmann::json::object();
  badge["number"] = std::move(m.badge.number);
  badge["text_colour"] = std::move(m.badge.text_colour);
  badge["background"] = std::move(m.badge.background);
  badge["size"] = m.badge.size;
  badge["inner_style"] = std::move(m.badge.inner_style);
  nlohmann::json entry = nlohmann::json::object();
  entry["lat"] = m.latitude;
  entry["lng"] = m.longitude;
  entry["popup"] = std::move(m.popup);
  entry["tooltip"] = std::move(m.tooltip);
  entry["badge"] = std::move(badge);
  return entry;
}

nlohmann::json page_data(const PageLayout& layout, std::vector<MapMarker>& markers, std::string_view tiles) {
  nlohmann::json entries = nlohmann::json::array();
  entries.get_ref<nlohmann::json::array_t&>().reserve(markers.size());
  for (MapMarker& m : markers) entries.push_back(marker_data(m));
  return {{"centre", {37.51053721, 127.0430607}},
          {"zoom", 15},
          {"min_zoom", layout.min_zoom ? nlohmann::json(*layout.min_zoom) : nlohmann::json()},
          {"clustered", layout.clustered},
          {"tiles", tiles},
          {"markers", std::move(entries)}};
}

}  // namespace

std::string map_page_html(const PageLayout& layout, std::vector<MapMarker> markers, std::string_view tiles) {
  std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n<style>\n";
  page += leaflet_css();
  if (layout.clustered) {
    page += markercluster_css();
    page += markercluster_default_css();
  }
  page += page_style;
  page += "</style>\n<script>\n";
  page += leaflet_js();
  page += "\n</script>\n";
  if (layout.clustered) {
    page += "<script>\n";
    page += markercluster_js();
    page += "\n</script>\n";
  }
  page += "</head>\n<body>\n<div id=\"map\"></div>\n<script>\nconst page = ";
  page += script_json(page_data(layout, markers, tiles));
  page += ";\n";
  page += page_script;
  page += "</script>\n</body>\n</html>\n";
  return page;
}

}  // namespace parvela::listings::maps
