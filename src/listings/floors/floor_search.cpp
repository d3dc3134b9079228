/*
 * Runs one search from form to map inside a single try block, so a failure at any step ends in a
 * message box and an outcome, not in an exception to the caller. Input errors and other failures
 * part ways in the handlers.
 */
#include "listings/floors/floor_search.h"

#include <exception>
#include <string>

#include "listings/floors/floor_combinations.h"
#include "listings/floors/floor_map_rows.h"
#include "table/regex.h"
#include "ui/action_error.h"

namespace parvela::listings {
namespace {

std::string failure_text(const std::exception& error) {
  if (const auto* pattern = dynamic_cast<const table::PatternError*>(&error)) {
    const std::string station = "전철역 \"" + pattern->pattern() + "\"";
    return pattern->kind() == table::PatternError::Kind::invalid
               ? station + "를 해석할 수 없습니다"
               : station + "로 끝까지 검색하지 못했습니다: 패턴이 너무 복잡합니다";
  }
  return window_text_of(error, "예기치 않은 오류입니다");
}

}  // namespace

FloorSearchOutcome search_floors(const FloorForm& form, const ListingTables& tables, UiServices& ui,
                                 const ShowFloorMap& show_map, std::ostream& console) {
  try {
    const FloorSearchParameters parameters = read_floor_form(form);
    const table::Table result = find_floor_combinations(tables.data_base, parameters, console);
    // An empty result has no columns, so the conversion to map rows would fail on it; it must be
    // turned away first.
    if (result.row_count() == 0) {
      ui.show_message(MessageKind::information, "검색 결과", "조건에 맞는 조합을 찾지 못했습니다.");
      return FloorSearchOutcome::none_found;
    }
    ui.show_message(MessageKind::information, "검색 완료",
                    "총 " + std::to_string(result.row_count()) + "개의 조합을 찾았습니다.");
    // This follows the box with the count, so a failure here shows the error box as a second one.
    show_map(result, convert_result_to_map_format(result, tables));
    return FloorSearchOutcome::found;
  } catch (const FloorInputError& error) {
    // Caught ahead of std::exception, its base, which would otherwise take it.
    ui.show_message(MessageKind::error, "입력 오류", error.what());
    return FloorSearchOutcome::input_error;
  } catch (const std::exception& error) {
    // The box tells the broker in Korean; the console keeps the detail.
    console << error.what() << std::endl;
    ui.show_message(MessageKind::error, "오류", "검색 중 오류가 발생했습니다: " + failure_text(error));
    return FloorSearchOutcome::failed;
  }
}

}  // namespace parvela::listings
