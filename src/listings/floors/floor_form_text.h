// The form of a floor-combination search in one line, as its map page shows
// it above the list of sets and at the head of its printed sheet.
#pragma once

#include <string>

#include "listings/floors/floor_search_parameters.h"

namespace parvela::listings {

// The entries as typed, for example "2~3개 층 · 목표 100평 ± 10평 · 최대 1500만원
// · 필수 층 3 · 연속된 층"; empty entries are left out.
std::string floor_form_text(const FloorForm& form);

}  // namespace parvela::listings
