/*
 * Builds the texts of a marker as HTML strings from one ListingRow. Cell values enter as escaped
 * text or as truncated whole numbers, and the popups and tooltips join them with shared pieces for
 * the address, the costs and the links. A link's address is percent-encoded value by value first
 * and then escaped as a whole when it becomes an attribute. Nothing is kept between calls.
 */
#include "listings/maps/map_popups.h"

#include <cstdio>

#include "http/percent_encoding.h"
#include "listings/maps/html_text.h"
#include "listings/tables/columns.h"
#include "table/text_form.h"
#include "table/text_utf8.h"

namespace parvela::listings::maps {
namespace {

// With nowrap a line breaks only at a <br/>. Whoever starts with this div has to add the closing
// tag.
constexpr std::string_view opening = "<div style=\"white-space: nowrap;\">";

std::string shown(const ListingRow& row, std::string_view column) { return html_escape(row.text(column)); }

// std::to_string yields no markup characters, so the result goes in without escaping.
std::string whole(const ListingRow& row, std::string_view column) { return std::to_string(row.truncated(column)); }

// An anchor that opens its address in a new tab.
std::string link(const std::string& address, std::string_view anchor_html) {
  // The & separators of an address need escaping inside the attribute. `anchor_html` is inserted
  // as it is, so callers pass fixed text or text already escaped.
  return "<a href='" + html_escape(address) + "' target='_blank'>" + std::string(anchor_html) + "</a>";
}

std::string map_search_link(const ListingRow& row, const MapLinks& links) {
  return link(map_search_address(row, links), "네이버지도");
}

std::string register_link(const ListingRow& row, const MapLinks& links) {
  return link(register_address(row, links), "건축물대장");
}

std::string address_and_floor(const ListingRow& row) {
  return shown(row, col::location) + " " + shown(row, col::lot_number) + " " + shown(row, col::floor);
}

// The popup's first line, a link to the listing.
std::string listing_heading(const ListingRow& row, const MapLinks& links) {
  return link(listing_address(row, links), address_and_floor(row) + "층") + "<br/>";
}

// `fee` must be ready HTML: the search map passes the truncated number, the other maps the cell's
// escaped text.
std::string costs(const ListingRow& row, const std::string& fee) {
  return "보증금 " + shown(row, col::deposit) + "만원 / 월세 " + shown(row, col::rent) + "만원 / 관리비 " + fee +
         "만원<br/>";
}

std::string upload_day(table::DateTime upload) {
  const table::CivilTime civil = table::civil_time(upload);
  char text[16];
  // 5 March 2024 gives "24.03.05".
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", civil.year % 100, civil.month, civil.day);
  return text;
}

std::string completion_year(const ListingRow& row) {
  const std::string approval = table::cell_text(row.cell(col::approval_date));
  // The cut counts characters, not bytes: "20190412" gives "2019", and the "로딩실패" that
  // prepare_search_rows writes for "-" stays whole, where four bytes would end inside its second
  // syllable.
  return html_escape(approval.substr(0, table::prefix_bytes(approval, 4)));
}

}  // namespace

std::string listing_address(const ListingRow& row, const MapLinks& links) {
  const std::string link_text = row.text(col::listing_link);
  // The first character of the cell is not part of the article number: "A123" gives articleNo=123.
  const std::string article = link_text.substr(table::prefix_bytes(link_text, 1));
  return links.listings_portal +
         "/offices?ms=100,100,19&a=SG:SMS:GM&b=B2&e=RETAIL&articleNo=" + http::percent_encode(article);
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

std::string search_popup(const ListingRow& row, const MapLinks& links, const std::string& noc_text) {
  return std::string(opening) + listing_heading(row, links) + "전용 " + whole(row, col::exclusive_area) + "평<br/>" +
         costs(row, whole(row, col::maintenance_fee)) + "NOC " + html_escape(noc_text) + "<br/>" + "자주식" +
         whole(row, col::self_park_spaces) + "대 / 기계식" + whole(row, col::mechanical_spaces) + "대" + "<br/>" +
         map_search_link(row, links) + "<br/>" + register_link(row, links) + "</div>";
}

// The area keeps its decimals here, while search_popup truncates it: 33.7 against 33. A row whose
// upload date was missing shows the day of the `now` given to prepare_search_rows.
std::string search_tooltip(const ListingRow& row) {
  return std::string(opening) + address_and_floor(row) + "층<br/>" + "전용 " + shown(row, col::exclusive_area) +
         "평<br/>" + costs(row, whole(row, col::maintenance_fee)) + "준공연도 " + completion_year(row) +
         "<br/>최초 광고등록일: " + upload_day(row.date_time(col::first_upload)) + "</div>";
}

std::string listing_popup(const ListingRow& row, const MapLinks& links, const std::string& noc_text) {
  return std::string(opening) + listing_heading(row, links) + "전용 " + whole(row, col::exclusive_area) + "평<br/>" +
         costs(row, shown(row, col::maintenance_fee)) + "NOC " + html_escape(noc_text) + "<br/>" +
         map_search_link(row, links) + "<br/>" + register_link(row, links) + "</div>";
}

// Reads neither the approval date nor the upload date, so a gap in those columns cannot fail this
// tooltip.
std::string listing_tooltip(const ListingRow& row) {
  return std::string(opening) + address_and_floor(row) + "층<br/>" + "전용 " + whole(row, col::exclusive_area) +
         "평<br/>" + costs(row, shown(row, col::maintenance_fee)) + "</div>";
}

}  // namespace parvela::listings::maps
