// The texts of a marker's popup, tooltip and list line, read from its row
// as the page shows them (the page joins them into the popup and tooltip of
// its map). They are read in the order the popup and then the tooltip show
// them, so the first value that cannot be shown is the one a skipped row
// reports; such a value raises MapError (see ListingRow).
#pragma once

#include <string>

#include "listings/maps/listing_row.h"
#include "listings/maps/map_page.h"

namespace parvela::listings::maps {

// Search map: the listing with its parking counts; the tooltip adds the area
// as given, the year of completion and the first upload date.
MapMarker search_marker_texts(const ListingRow& row, const std::string& noc_text);

// New-listings and condition-update maps: the listing alone, its
// maintenance fee as given.
MapMarker listing_marker_texts(const ListingRow& row, const std::string& noc_text);

// The addresses the popups link to, each value percent-encoded, for the
// workbook's links: the listing (매물링크), the map search of 소재지 and 지번,
// the building register (건물관리코드). The page builds the same addresses
// for its popups from the marker texts.
std::string listing_address(const ListingRow& row, const MapLinks& links);
std::string map_search_address(const ListingRow& row, const MapLinks& links);
std::string register_address(const ListingRow& row, const MapLinks& links);

// The addresses the popups link to, each value percent-encoded: the listing
// (매물링크), the map search of 소재지 and 지번, the building register
// (건물관리코드).
std::string listing_address(const ListingRow& row, const MapLinks& links);
std::string map_search_address(const ListingRow& row, const MapLinks& links);
std::string register_address(const ListingRow& row, const MapLinks& links);

}  // namespace parvela::listings::maps
