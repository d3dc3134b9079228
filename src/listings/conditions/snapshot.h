// The snapshot of a saved condition: the 소재지 (third word), 지번 and 해당층
// of the listings its ranges matched, sorted by 소재지 then 지번, and the
// snapshot file that holds them as tab-separated text. Table failures are
// table::TableError; a file that cannot be read or written is a
// ConditionError, and a failed write leaves the earlier file as it was.
#pragma once

#include <filesystem>
#include <vector>

#include "listings/search/search_ranges.h"
#include "table/table.h"

namespace parvela::listings {

// 소재지, 지번 and 해당층: the columns of a snapshot file and the key of a
// listing in it.
const std::vector<table::ColumnName>& snapshot_columns();

// The rows of `data_base` within the ranges, in table order, with 소재지
// reduced to its third word; every other column as it was.
table::Table matching_rows(const table::Table& data_base, const SearchRanges& ranges);

// From matching rows: one row per listing (the last of equal 월세, 해당층,
// 사용승인일 and 건축면적), 해당층 truncated to a whole number, the three
// snapshot columns, sorted by 소재지 then 지번.
table::Table snapshot_rows(const table::Table& matching);

// The three snapshot columns of a snapshot file, every field as the text it
// was written with (an empty field missing, a column the file lacks missing
// in every row). A file without a header line (empty, or opening with an
// empty line) cannot be read: it would stand for a snapshot of no rows.
table::Table read_snapshot_file(const std::filesystem::path& file);

// Writes the rows as tab-separated text with the platform's line end into a
// temporary file in `temporary_folder` (on the volume of `file`, outside
// the update folder) and renames it over `file`.
void write_snapshot_file(const table::Table& rows, const std::filesystem::path& file,
                         const std::filesystem::path& temporary_folder);

}  // namespace parvela::listings
