// The floor slots of a result row of the floor-combination search: slot k
// (from 1) holds the k-th lowest floor of the set in the columns
// "층_{k}_층수", "층_{k}_전용면적", … . A smaller set leaves the higher slots
// missing, so those columns hold real numbers and read like 3.0.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/table.h"

namespace parvela::listings {

// "층_{k}_{field}".
std::string slot_name(size_t k, std::string_view field);

// The floor-number columns 층_1_층수, 층_2_층수, … of a result table, as far
// as they run without a gap.
using FloorSlots = std::vector<const table::Column*>;
FloorSlots floor_number_slots(const table::Table& result);

// The key under which result rows of one building count as the same set:
// the texts of the row's floor numbers, "nan" for a missing slot, in
// ascending text order, joined with "_".
std::string get_floor_combination(const FloorSlots& slots, size_t row);

// The texts of the row's floor numbers in slot order, missing slots left
// out, joined with ", ".
std::string combine_floors(const FloorSlots& slots, size_t row);

}  // namespace parvela::listings
