#include "listings/maps/map_page.h"

#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "listings/maps/html_text.h"
#include "listings/maps/map_assets.h"

namespace parvela::listings::maps {
namespace {

// The key of each piece in the page's columns, as the page script reads them.
constexpr std::array<std::string_view, piece_count> piece_keys = {"location",
                                                                  "lot",
                                                                  "floor",
                                                                  "deposit",
                                                                  "rent",
                                                                  "fee",
                                                                  "area",
                                                                  "noc",
                                                                  "article",
                                                                  "building_code",
                                                                  "number",
                                                                  "text_colour",
                                                                  "background",
                                                                  "area_shown",
                                                                  "self_parking",
                                                                  "mechanical_parking",
                                                                  "completion_year",
                                                                  "upload_day"};

size_t pieces_of(PopupKind popups) {
  return popups == PopupKind::search ? piece_count : static_cast<size_t>(Piece::area_shown);
}

// The page's data, written straight into the page: at 10,000 markers a
// document tree of them would cost more than the rest of the page.
class PageData {
 public:
  explicit PageData(std::string& out) : out_(out) {}

  PageData& key(std::string_view name) {
    out_ += separator_;
    append_script_string(out_, name);
    out_ += ':';
    separator_ = "";
    return *this;
  }
  PageData& text(std::string_view value) {
    return raw_value([&] { append_script_string(out_, value); });
  }
  PageData& number(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return raw_value([&] { out_.append(digits, end); });
  }
  PageData& index(uint32_t value) {
    char digits[16];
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
  std::string_view separator_;
};

// Every text of the markers once, and for each piece the index of each
// marker's text: a page repeats its dong names, colours and amounts often.
struct TextColumns {
  std::vector<std::string_view> texts;
  std::vector<std::vector<uint32_t>> columns;
};

TextColumns text_columns(const std::vector<MapMarker>& markers, size_t pieces) {
  TextColumns result;
  result.columns.assign(pieces, {});
  std::unordered_map<std::string_view, uint32_t> known;
  known.reserve(markers.size() * 4);
  for (size_t p = 0; p < pieces; ++p) {
    std::vector<uint32_t>& column = result.columns[p];
    column.reserve(markers.size());
    for (const MapMarker& marker : markers) {
      const std::string_view text = marker.pieces[p];
      const auto [at, added] = known.try_emplace(text, static_cast<uint32_t>(result.texts.size()));
      if (added) result.texts.push_back(text);
      column.push_back(at->second);
    }
  }
  return result;
}

void write_page_data(std::string& out, const PageLayout& layout, const PageHead& head, const MapSources& sources,
                     const std::vector<MapMarker>& markers) {
  PageData data(out);
  data.open('{').key("popups").text(layout.popups == PopupKind::search ? "search" : "listing");
  data.key("map").open('{').key("centre").open('[').number(37.51053721).number(127.0430607).close(']');
  data.key("zoom").number(15).key("min_zoom");
  if (layout.min_zoom) {
    data.number(*layout.min_zoom);
  } else {
    data.literal("null");
  }
  data.key("clustered").literal(layout.clustered ? "true" : "false");
  data.key("tiles").text(sources.tiles).key("attribution").text(sources.attribution).close('}');
  data.key("links").open('{').key("listings_portal").text(sources.links.listings_portal);
  data.key("map_service").text(sources.links.map_service);
  data.key("building_register").text(sources.links.building_register).close('}');
  data.key("badge").open('{').key("size").number(layout.badge_size).key("style").text(layout.badge_style).close('}');
  data.key("head").open('{').key("title").text(head.title).key("bounds").text(head.bounds);
  data.key("date").text(head.date).key("floor_sets").literal(head.floor_sets ? "true" : "false").close('}');

  const size_t pieces = pieces_of(layout.popups);
  const TextColumns texts = text_columns(markers, pieces);
  data.key("texts").open('[');
  for (std::string_view text : texts.texts) data.text(text);
  data.close(']');
  data.key("columns").open('{').key("lat").open('[');
  for (const MapMarker& marker : markers) data.number(marker.latitude);
  data.close(']').key("lng").open('[');
  for (const MapMarker& marker : markers) data.number(marker.longitude);
  data.close(']');
  for (size_t p = 0; p < pieces; ++p) {
    data.key(piece_keys[p]).open('[');
    for (uint32_t index : texts.columns[p]) data.index(index);
    data.close(']');
  }
  data.close('}').close('}');
}

bool is_style(const MapAsset& asset) { return asset.content_type == "text/css"; }

// How a page links an asset; self_contained puts the asset in its place.
std::string asset_link(const MapAsset& asset) {
  const std::string address = "assets/" + std::string(asset.name);
  return is_style(asset) ? "<link rel=\"stylesheet\" href=\"" + address + "\">\n"
                         : "<script src=\"" + address + "\"></script>\n";
}

}  // namespace

std::string map_page_html(const PageLayout& layout, const PageHead& head, const MapSources& sources,
                          const std::vector<MapMarker>& markers) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n<title>";
  page += html_escape(head.title);
  page += "</title>\n";
  for (const MapAsset& asset : map_assets()) {
    if (is_style(asset)) page += asset_link(asset);
  }
  page +=
      "</head>\n<body>\n<div id=\"layout\"><div id=\"map\"></div><aside id=\"panel\"></aside></div>\n"
      "<script id=\"page-data\" type=\"application/json\">";
  page.reserve(page.size() + markers.size() * 200);
  write_page_data(page, layout, head, sources, markers);
  page += "</script>\n";
  // The scripts come after the elements they fill.
  for (const MapAsset& asset : map_assets()) {
    if (!is_style(asset)) page += asset_link(asset);
  }
  page += "</body>\n</html>\n";
  return page;
}

std::string self_contained(std::string_view page) {
  std::string whole(page);
  for (const MapAsset& asset : map_assets()) {
    const std::string link = asset_link(asset);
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
