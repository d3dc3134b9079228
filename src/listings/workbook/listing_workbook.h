// The broker's Excel workbook of map rows: one sheet whose frozen first row
// holds the column names and whose further rows are the selected rows in
// selection order, with the columns fitted to their texts. Numbers, and texts
// of numbers in columns that hold nothing else, are numeric cells; date-times
// are dates; 지번, 매물링크 and 건물관리코드 stay text. 소재지, 매물링크 and
// 건물관리코드 link to the map search, the listing and the building register,
// as the popups do. Throws WorkbookError.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

#include "listings/maps/map_popups.h"
#include "table/table.h"

namespace parvela::listings::workbook {

// `selection` holds positions of rows in `rows` (0 for the first row).
std::string listing_workbook(const table::Table& rows, std::span<const size_t> selection, const maps::MapLinks& links);

// The same workbook written to `file`, replacing it only once it is whole.
void write_listing_workbook(const table::Table& rows, std::span<const size_t> selection, const maps::MapLinks& links,
                            const std::filesystem::path& file);

}  // namespace parvela::listings::workbook
