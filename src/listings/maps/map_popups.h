// The popup and tooltip of a marker, as HTML. The markup around the values
// is fixed; every value is HTML-escaped and every value in a link address
// percent-encoded, so no listing text becomes markup. A value that cannot
// be shown raises MapError (see ListingRow).
#pragma once

#include <string>

#include "listings/maps/listing_row.h"

namespace parvela::listings::maps {

// Base addresses (scheme and host) of the services the popups link to.
struct MapLinks {
  std::string listings_portal;
  std::string map_service;
  std::string building_register;
};

// Search map: the listing with its parking counts; the tooltip adds the year
// of completion and the first upload date.
std::string search_popup(const ListingRow& row, const MapLinks& links, const std::string& noc_text);
std::string search_tooltip(const ListingRow& row);

// New-listings and condition-update maps: the listing alone.
std::string listing_popup(const ListingRow& row, const MapLinks& links, const std::string& noc_text);
std::string listing_tooltip(const ListingRow& row);

// The addresses the popups link to, each value percent-encoded: the listing
// (매물링크), the map search of 소재지 and 지번, the building register
// (건물관리코드).
std::string listing_address(const ListingRow& row, const MapLinks& links);
std::string map_search_address(const ListingRow& row, const MapLinks& links);
std::string register_address(const ListingRow& row, const MapLinks& links);

}  // namespace parvela::listings::maps
