// The bounds of a search in one line, as a map page shows them above its
// list and at the head of its printed sheet: area, rent plus fee, floors,
// NOC, and the street and floor-type selections.
#pragma once

#include <string>

#include "listings/search/search_ranges.h"

namespace parvela::listings {

// For example "전용 20~42평 · 월 1~1.2만원 · 층 -99~99 · NOC 3~200 · 도로 전체 · 단층".
// The floor types read "층 유형 전체" when the search takes all three.
std::string search_bounds_text(const SearchRanges& ranges, const StreetSelection& street,
                               const FloorTypeSelection& floor_types);

}  // namespace parvela::listings
