/*
 * Gathers the floor columns of a result table by name; both row functions then take that list with
 * a row number and join the row's cell texts.
 */
#include "listings/floors/floor_slots.h"

#include <algorithm>

#include "listings/tables/columns.h"
#include "table/text_form.h"

namespace parvela::listings {

std::string slot_name(size_t k, std::string_view field) { return "층_" + std::to_string(k) + "_" + std::string(field); }

FloorSlots floor_number_slots(const table::Table& result) {
  FloorSlots slots;
  // Names start at slot 1, and a table with slots 1, 2 and 4 yields two columns.
  while (const table::Column* slot = result.find(table::ColumnName(slot_name(slots.size() + 1, col::floor_count))))
    slots.push_back(slot);
  return slots;
}

std::string get_floor_combination(const FloorSlots& slots, size_t row) {
  std::vector<std::string> floors;
  for (const table::Column* slot : slots) floors.push_back(table::cell_text(slot->cell(row)));
  // Sorting the texts makes the key independent of slot order; as texts, 10 comes before 9, giving
  // 10_9.
  std::sort(floors.begin(), floors.end());
  std::string key;
  for (const std::string& floor : floors) key += (key.empty() ? "" : "_") + floor;
  return key;
}

std::string combine_floors(const FloorSlots& slots, size_t row) {
  std::string floors;
  for (const table::Column* slot : slots) {
    if (slot->is_missing(row)) continue;
    floors += (floors.empty() ? "" : ", ") + table::cell_text(slot->cell(row));
  }
  return floors;
}

}  // namespace parvela::listings
