/*
 * Builds three kinds of listing map, publishes the page and opens its address. Each page function
 * passes draw_markers a function that turns one row and its NOC into a marker; draw_markers
 * collects the results and reports rows that fail. page_of then joins the HTML, the table and the
 * row numbers of the drawn markers into a MapPage, which show_map_page hands to the publisher. The
 * make functions add the file name.
 */
#include "listings/maps/map_pages.h"

#include <algorithm>
#include <vector>

#include "build_settings.h"
#include "listings/maps/listing_row.h"
#include "listings/maps/map_error.h"
#include "listings/maps/map_page.h"
#include "listings/maps/map_rules.h"
#include "listings/maps/search_map_rows.h"
#include "listings/tables/columns.h"
#include "platform/platform.h"
#include "table/text_form.h"

namespace parvela::listings::maps {
namespace {

using DiagnosticColumns = std::vector<std::string_view>;

// Printed for a skipped row. The lookup of an absent column throws, and from inside the catch
// block that ends the build, so a list may name only columns its table has.
const DiagnosticColumns search_diagnostics = {col::exclusive_area,    col::maintenance_fee, col::self_park_spaces,
                                              col::mechanical_spaces, col::latitude,        col::longitude,
                                              col::approval_date,     col::building_code,   col::first_upload};
const DiagnosticColumns listing_diagnostics = {col::exclusive_area, col::maintenance_fee, col::latitude, col::longitude,
                                               col::building_code};

// The top margin moves the number toward the middle: 6px in the 30-pixel badge, 8px in the
// 35-pixel one.
constexpr std::string_view small_number_style = "margin-top:6px;font-size:11px";
constexpr std::string_view large_number_style = "margin-top:8px;font-size:11px";

std::string_view type_name(table::CellKind kind) {
  switch (kind) {
    case table::CellKind::missing: return "missing";
    case table::CellKind::integer: return "integer";
    case table::CellKind::real: return "real";
    case table::CellKind::text: return "text";
    case table::CellKind::date_time: return "date-time";
    case table::CellKind::boolean: return "Boolean";
  }
  return "unknown";
}

void report_skipped_row(std::ostream& console, const ListingRow& row, const std::exception& error,
                        const DiagnosticColumns& diagnostics) {
  console << "에러 메시지: " << error.what() << '\n' << error.what() << '\n';
  console << table::cell_text(row.cell(col::location)) << ' ' << table::cell_text(row.cell(col::lot_number)) << ' '
          << table::cell_text(row.cell(col::floor)) << '\n';
  for (std::string_view column : diagnostics) {
    const table::Cell cell = row.cell(column);
    console << column << ": " << table::cell_text(cell) << " (타입: " << type_name(cell.kind()) << ")\n";
  }
}

// A missing value enters as NaN and does not fail in number(); a text that is no number does.
double row_noc(const ListingRow& row) {
  return noc(row.number(col::rent), row.number(col::maintenance_fee), row.number(col::exclusive_area));
}

MapMarker marker_at(const ListingRow& row, std::string popup, std::string tooltip) {
  MapMarker marker;
  marker.popup = std::move(popup);
  marker.tooltip = std::move(tooltip);
  // real() throws on a missing or non-finite coordinate, so such a row is skipped rather than
  // placed wrongly.
  marker.latitude = row.real(col::latitude);
  marker.longitude = row.real(col::longitude);
  return marker;
}

struct DrawnMarkers {
  std::vector<MapMarker> markers;
  // Runs parallel to markers: if row 1 of rows 0 to 2 is skipped, it holds 0 and 2.
  std::vector<size_t> rows;  // the row of each marker
};

// One marker per row in row order. The NOC is computed before the guard, so
// a number text that reads as no number ends the build; anything `draw`
// raises skips only its row.
template <class Draw>
DrawnMarkers draw_markers(const table::Table& rows, const DiagnosticColumns& diagnostics, std::ostream& console,
                          Draw draw) {
  const ListingColumns columns(rows);
  DrawnMarkers drawn;
  for (size_t r = 0; r < rows.row_count(); ++r) {
    const ListingRow row(columns, r);
    const double row_value = row_noc(row);
    try {
      drawn.markers.push_back(draw(row, row_value));
      drawn.rows.push_back(r);
    } catch (const std::exception& error) {
      report_skipped_row(console, row, error, diagnostics);
    }
  }
  return drawn;
}

MapPage page_of(const PageLayout& layout, DrawnMarkers drawn, table::Table rows, std::string_view tiles) {
  return {map_page_html(layout, drawn.markers, tiles), std::move(rows), std::move(drawn.rows)};
}

table::DateTime local_date_time(std::chrono::system_clock::time_point moment) {
  const std::tm calendar = platform::local_time(moment);
  const auto since_epoch = std::chrono::duration_cast<std::chrono::microseconds>(moment.time_since_epoch());
  // The remainder can be negative before 1970; adding a million brings it into range, so -1
  // becomes 999999.
  const auto micro = static_cast<int>((since_epoch.count() % 1000000 + 1000000) % 1000000);
  // A leap second (60) is the last second of its minute.
  return table::make_date_time({calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour,
                                calendar.tm_min, std::min(calendar.tm_sec, 59), micro});
}

}  // namespace

MapSettings built_in_map_settings(std::string today) {
  return {{std::string(build_settings::listings_portal), std::string(build_settings::map_service),
           std::string(build_settings::building_register)},
          std::string(build_settings::map_tiles),
          std::move(today)};
}

MapPages::MapPages(UiServices& ui, PagePublisher& publisher, MapSettings settings, std::ostream& console)
    : ui_(ui), publisher_(publisher), settings_(std::move(settings)), console_(console) {}

MapPage MapPages::search_map_page(table::Table rows) {
  // One moment serves both the preparation and the badge colours, so rows are judged against the
  // same time.
  const table::DateTime now = local_date_time(ui_.now());
  // The preparation works on this copy; the page carries the rows as they were passed in.
  table::Table prepared = rows;
  prepare_search_rows(prepared, now, process_random());
  auto drawn = draw_markers(prepared, search_diagnostics, console_, [&](const ListingRow& row, double noc) {
    MapMarker marker = marker_at(row, search_popup(row, settings_.links, noc_text(noc)), search_tooltip(row));
    // An estimated contract turns the badge red whatever its NOC.
    const bool estimated = !row.cell(col::estimated_contract).is_missing();
    // The text colour depends on the first upload, the background on the contract and the NOC; a
    // first upload that is no date-time skips the row.
    marker.badge = {noc_text(noc), std::string(recent_listing_colour(row.date_time(col::first_upload), now)),
                    std::string(estimated ? "red" : noc_colour(noc)), 30, std::string(small_number_style)};
    return marker;
  });
  return page_of({.clustered = true, .min_zoom = 14}, std::move(drawn), std::move(rows), settings_.tiles);
}

MapPage MapPages::new_listings_map_page(const table::Table& rows) {
  auto drawn = draw_markers(rows, listing_diagnostics, console_, [&](const ListingRow& row, double noc) {
    MapMarker marker = marker_at(row, listing_popup(row, settings_.links, noc_text(noc)), listing_tooltip(row));
    // A missing rent passes number() as NaN, but truncated() refuses it, so the row is skipped.
    const int64_t rent = row.truncated(col::rent);
    const table::Cell brokerage = row.cell(col::brokerage);
    // A brokerage that is no text counts as an empty name instead of skipping the row.
    const std::string_view brokerage_name = brokerage.kind() == table::CellKind::text ? brokerage.text() : "";
    // The area loses its fraction: 84.97 is shown as 84.
    marker.badge = {std::to_string(row.truncated(col::exclusive_area)), "white",
                    std::string(rent_colour(rent, brokerage_name)), 35, std::string(large_number_style)};
    return marker;
  });
  // The default layout leaves markers unclustered and sets no lowest zoom; the table is copied
  // into the page.
  return page_of({}, std::move(drawn), rows, settings_.tiles);
}

MapPage MapPages::update_map_page(const table::Table& rows) {
  auto drawn = draw_markers(rows, listing_diagnostics, console_, [&](const ListingRow& row, double noc) {
    MapMarker marker = marker_at(row, listing_popup(row, settings_.links, noc_text(noc)), listing_tooltip(row));
    marker.badge = {noc_text(noc), "white", std::string(noc_colour(noc)), 30, std::string(small_number_style)};
    return marker;
  });
  return page_of({}, std::move(drawn), rows, settings_.tiles);
}

void MapPages::make_map(table::Table rows) { show_map_page(search_map_page(std::move(rows)), "검색결과.html"); }

void MapPages::make_new_listings_map(const table::Table& rows) {
  show_map_page(new_listings_map_page(rows), "신규매물.html");
}

void MapPages::make_update_map(const table::Table& rows, const std::string& et_name) {
  // The parts are joined without separators, so et_name A and today B give ABUPDATE.html.
  show_map_page(update_map_page(rows), et_name + settings_.today + "UPDATE.html");
}

void MapPages::show_map_page(MapPage page, const std::string& file_name) {
  // Publishing comes first because it yields the address to open; if it throws, nothing is opened.
  ui_.open_address(publisher_.publish(file_name, std::move(page)));
}

}  // namespace parvela::listings::maps
