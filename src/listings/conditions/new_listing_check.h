// The new-listing check of a saved condition: the listings that came into
// its ranges since its snapshot was taken are handed to the condition-update
// map, and then added to the snapshot file, so each is shown as new once.
// "Nothing new" and "no entry selected" are outcomes; every other failure
// throws (ConditionError, table::TableError, or whatever the map throws)
// and leaves the snapshot file as it was.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "listings/conditions/condition_folders.h"
#include "table/table.h"

namespace parvela::listings {

enum class UpdateOutcome { shown, nothing_new };

// The map's rows are labelled 0..n-1: one per matching listing at a new
// snapshot key, with 보증금, 월세, 관리비, 전용면적 (in 평, one decimal) and
// 해당층 as texts and a missing 건물관리코드 as "000000000000".
using ShowUpdateMap = std::function<void(const table::Table& rows, const std::string& et_name)>;

UpdateOutcome update_condition(const std::optional<std::string>& selected_entry, const table::Table& data_base,
                               const ConditionFolders& folders, const ShowUpdateMap& show_update_map,
                               std::ostream& console);

}  // namespace parvela::listings
