#include "listings/floors/floor_search.h"

#include <exception>
#include <string>

#include "listings/floors/floor_combinations.h"
#include "listings/floors/floor_map_rows.h"

namespace parvela::listings {

FloorSearchOutcome search_floors(const FloorForm& form, const ListingTables& tables, UiServices& ui,
                                 const ShowFloorMap& show_map, std::ostream& console) {
  try {
    const FloorSearchParameters parameters = read_floor_form(form);
    const table::Table result = find_floor_combinations(tables.data_base, parameters, console);
    if (result.row_count() == 0) {
      ui.show_message(MessageKind::information, "검색 결과", "조건에 맞는 조합을 찾지 못했습니다.");
      return FloorSearchOutcome::none_found;
    }
    ui.show_message(MessageKind::information, "검색 완료",
                    "총 " + std::to_string(result.row_count()) + "개의 조합을 찾았습니다.");
    show_map(result, convert_result_to_map_format(result, tables));
    return FloorSearchOutcome::found;
  } catch (const FloorInputError& error) {
    ui.show_message(MessageKind::error, "입력 오류", error.what());
    return FloorSearchOutcome::input_error;
  } catch (const std::exception& error) {
    ui.show_message(MessageKind::error, "오류", std::string("검색 중 오류가 발생했습니다: ") + error.what());
    return FloorSearchOutcome::failed;
  }
}

}  // namespace parvela::listings
