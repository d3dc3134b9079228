// The 검색 button of the 연층조합 tab, as the window and the command line run
// it: the form is read, the sets are searched, and the result is told in the
// tab's boxes: "검색 완료" / "총 {n}개의 조합을 찾았습니다." and then the map
// rows, "검색 결과" / "조건에 맞는 조합을 찾지 못했습니다." when nothing is
// found, "입력 오류" / {text} for a form that cannot be read, and "오류" /
// "검색 중 오류가 발생했습니다: {reason}" for any other failure, that of the
// map included: the reason is Korean (the error's window text, the station
// pattern named, or "예기치 않은 오류입니다"), and the error's own text
// goes to the console.
#pragma once

#include <functional>
#include <ostream>

#include "listings/floors/floor_search_parameters.h"
#include "listings/tables/listing_tables.h"
#include "table/table.h"
#include "ui/ui_services.h"

namespace parvela::listings {

enum class FloorSearchOutcome { found, none_found, input_error, failed };

// Shows the search map of the map rows (labelled 0..n-1); `result` is the
// table of find_floor_combinations they were made from.
using ShowFloorMap = std::function<void(const table::Table& result, const table::Table& map_rows)>;

FloorSearchOutcome search_floors(const FloorForm& form, const ListingTables& tables, UiServices& ui,
                                 const ShowFloorMap& show_map, std::ostream& console);

}  // namespace parvela::listings
