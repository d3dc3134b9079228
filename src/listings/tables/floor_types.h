// The floor-type classification of listing rows by their floor-span index,
// 전용면적 over 건축면적 (the number of footprints a space covers). The
// search classes the main table with one set of thresholds, the daily new
// listings classify a copy again with their own; the steps are the same.
#pragma once

#include "table/table.h"

namespace parvela::listings {

struct FloorTypeThresholds {
  double single_floor;    // above ground, an index below it is "단층", from it on "연층"
  double basement;        // below ground, an index below it is "단층"
  double whole_building;  // index + this reaching 총층 is "전", whatever came before
};

// The thresholds of the prepared main table.
inline constexpr FloorTypeThresholds kMainTableThresholds{1.3, 1.5, 0.5};

// Sets 연층지수 and, in this order, the 연층여부 of the rows each rule
// selects (rows no rule selects keep what they had, a new column is
// missing there); 총층 becomes a number on the way, its other texts
// missing, so they never make a whole building. 건축면적 must be a number
// column; raises table::TableError on an absent or unsuitable column.
void classify_floor_types(table::Table& listings, const FloorTypeThresholds& thresholds);

}  // namespace parvela::listings
