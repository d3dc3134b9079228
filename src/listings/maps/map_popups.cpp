#include "listings/maps/map_popups.h"

#include <cstdio>

#include "http/percent_encoding.h"
#include "listings/tables/columns.h"
#include "table/text_form.h"
#include "table/text_utf8.h"

namespace parvela::listings::maps {
namespace {

std::string whole(const ListingRow& row, std::string_view column) { return std::to_string(row.truncated(column)); }

std::string article(const ListingRow& row) {
  const std::string link_text = row.text(col::listing_link);
  return link_text.substr(table::prefix_bytes(link_text, 1));
}

std::string upload_day(table::DateTime upload) {
  const table::CivilTime civil = table::civil_time(upload);
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", civil.year % 100, civil.month, civil.day);
  return text;
}

std::string completion_year(const ListingRow& row) {
  const std::string approval = table::cell_text(row.cell(col::approval_date));
  return approval.substr(0, table::prefix_bytes(approval, 4));
}

// The popup's first line (the listing link with the place and floor), its
// area line and its costs but the fee, in the order the popup shows them.
MapMarker popup_head(const ListingRow& row) {
  MapMarker marker;
  marker[Piece::article] = article(row);
  marker[Piece::location] = row.text(col::location);
  marker[Piece::lot] = row.text(col::lot_number);
  marker[Piece::floor] = row.text(col::floor);
  marker[Piece::area] = whole(row, col::exclusive_area);
  marker[Piece::deposit] = row.text(col::deposit);
  marker[Piece::rent] = row.text(col::rent);
  return marker;
}

}  // namespace

std::string listing_address(const ListingRow& row, const MapLinks& links) {
  return links.listings_portal +
         "/offices?ms=100,100,19&a=SG:SMS:GM&b=B2&e=RETAIL&articleNo=" + http::percent_encode(article(row));
}

std::string map_search_address(const ListingRow& row, const MapLinks& links) {
  const std::string place = row.text(col::location) + " " + row.text(col::lot_number);
  return links.map_service + "/v5/search/" + http::percent_encode(place);
}

std::string register_address(const ListingRow& row, const MapLinks& links) {
  return links.building_register +
         "/lim/bldSumInfo/BldSumInfoView.do?bldrgstPk=" + http::percent_encode(row.text(col::building_code)) +
         "&searchPnu=1168010600008890033&searchType=B";
}

MapMarker search_marker_texts(const ListingRow& row, const std::string& noc_text) {
  MapMarker marker = popup_head(row);
  marker[Piece::fee] = whole(row, col::maintenance_fee);
  marker[Piece::noc] = noc_text;
  marker[Piece::self_parking] = whole(row, col::self_park_spaces);
  marker[Piece::mechanical_parking] = whole(row, col::mechanical_spaces);
  marker[Piece::building_code] = row.text(col::building_code);
  marker[Piece::area_shown] = row.text(col::exclusive_area);
  marker[Piece::completion_year] = completion_year(row);
  marker[Piece::upload_day] = upload_day(row.date_time(col::first_upload));
  return marker;
}

MapMarker listing_marker_texts(const ListingRow& row, const std::string& noc_text) {
  MapMarker marker = popup_head(row);
  marker[Piece::fee] = row.text(col::maintenance_fee);
  marker[Piece::noc] = noc_text;
  marker[Piece::building_code] = row.text(col::building_code);
  return marker;
}

}  // namespace parvela::listings::maps
