/*
 * Assembles the page as one string: asset links and style in the head, then a script that sets the
 * constant page to the data and runs page_script, which reads it to build the map. write_page_data
 * streams the data through PageData, whose calls must come in JSON order, a key before its value
 * inside an object. self_contained works on the finished text, exchanging the asset links it finds
 * for the assets' bytes.
 */
#include "listings/maps/map_page.h"

#include <charconv>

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

// The map element has no content of its own, so without the heights it would collapse and show
// nothing. With border-box the border counts within the icon size: a 30-pixel badge stays 30
// pixels wide.
constexpr std::string_view page_style = R"css(
html, body, #map { height: 100%; margin: 0; }
.badge { box-sizing: border-box; width: 100%; height: 100%; border: 1px solid #333333;
         border-radius: 50%; text-align: center; font-weight: bold; font-family: sans-serif; }
)css";

// The page's data, written straight into the page: at 10,000 markers a
// document tree of them would cost more than the rest of the page.
class PageData {
 public:
  explicit PageData(std::string& out) : out_(out) {}

  PageData& key(std::string_view name) {
    out_ += separator_;
    append_script_string(out_, name);
    out_ += ':';
    // The value must follow the colon directly, without a comma.
    separator_ = "";
    return *this;
  }
  PageData& text(std::string_view value) {
    return raw_value([&] { append_script_string(out_, value); });
  }
  PageData& number(double value) {
    char digits[32];
    // Gives the shortest digits that read back as the same double, with a point in any locale, so
    // 15.0 is written as 15. NaN or infinity would come out as words that are no JSON; marker
    // coordinates come from ListingRow::real, which refuses them.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return raw_value([&] { out_.append(digits, end); });
  }
  PageData& literal(std::string_view value) {
    return raw_value([&] { out_ += value; });
  }
  PageData& open(char bracket) {
    return raw_value([&] { out_ += bracket; }, "");
  }
  PageData& close(char bracket) {
    // No separator goes before a closing bracket, so an empty marker list becomes [].
    out_ += bracket;
    separator_ = ",";
    return *this;
  }

 private:
  template <class Write>
  PageData& raw_value(Write write, std::string_view next = ",") {
    out_ += separator_;
    write();
    separator_ = next;
    return *this;
  }

  std::string& out_;
  // What goes before the next key or value: a comma once a value is complete, nothing at the
  // start, after a key or after an opening bracket.
  std::string_view separator_;
};

void write_marker(PageData& data, const MapMarker& m) {
  // These names are the ones page_script reads, so both must change together.
  data.open('{').key("lat").number(m.latitude).key("lng").number(m.longitude);
  data.key("popup").text(m.popup).key("tooltip").text(m.tooltip);
  data.key("badge").open('{').key("number").text(m.badge.number).key("text_colour").text(m.badge.text_colour);
  data.key("background").text(m.badge.background).key("size").number(m.badge.size);
  data.key("inner_style").text(m.badge.inner_style).close('}').close('}');
}

void write_page_data(std::string& out, const PageLayout& layout, const std::vector<MapMarker>& markers,
                     std::string_view tiles) {
  PageData data(out);
  data.open('{').key("centre").open('[').number(37.51053721).number(127.0430607).close(']');
  data.key("zoom").number(15).key("min_zoom");
  if (layout.min_zoom) {
    data.number(*layout.min_zoom);
  } else {
    // The script tests for null and then leaves minZoom out.
    data.literal("null");
  }
  data.key("clustered").literal(layout.clustered ? "true" : "false").key("tiles").text(tiles);
  data.key("markers").open('[');
  for (const MapMarker& m : markers) write_marker(data, m);
  data.close(']').close('}');
}

bool is_style(const MapAsset& asset) { return asset.content_type == "text/css"; }

// How a page links an asset; self_contained puts the asset in its place.
std::string asset_link(const MapAsset& asset) {
  // self_contained searches the page for exactly this text, so both uses must yield the same
  // bytes.
  const std::string address = "assets/" + std::string(asset.name);
  return is_style(asset) ? "<link rel=\"stylesheet\" href=\"" + address + "\">\n"
                         : "<script src=\"" + address + "\"></script>\n";
}

}  // namespace

std::string map_page_html(const PageLayout& layout, const std::vector<MapMarker>& markers, std::string_view tiles) {
  std::string page =
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n";
  // The libraries load before the page's own script, which uses L at once.
  for (const MapAsset& asset : map_assets()) page += asset_link(asset);
  page += "<style>\n";
  page += page_style;
  page += "</style>\n</head>\n<body>\n<div id=\"map\"></div>\n<script>\nconst page = ";
  write_page_data(page, layout, markers, tiles);
  page += ";\n";
  page += page_script;
  page += "</script>\n</body>\n</html>\n";
  return page;
}

std::string self_contained(std::string_view page) {
  std::string whole(page);
  for (const MapAsset& asset : map_assets()) {
    const std::string link = asset_link(asset);
    // No marker text can be mistaken for a link, as the data hold no unescaped <.
    const size_t at = whole.find(link);
    if (at == std::string::npos) continue;
    std::string inline_asset = is_style(asset) ? "<style>\n" : "<script>\n";
    inline_asset += asset.bytes;
    inline_asset += is_style(asset) ? "\n</style>\n" : "\n</script>\n";
    whole.replace(at, link.size(), inline_asset);
  }
  return whole;
}

}  // namespace parvela::listings::maps
