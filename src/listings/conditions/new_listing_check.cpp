#include "listings/conditions/new_listing_check.h"

#include <array>
#include <set>
#include <vector>

#include "listings/conditions/condition_name.h"
#include "listings/conditions/snapshot.h"
#include "listings/tables/columns.h"
#include "listings/tables/units.h"
#include "platform/platform.h"
#include "table/arithmetic.h"
#include "table/assignment.h"
#include "table/casts.h"
#include "table/concatenate.h"
#include "table/join.h"
#include "table/select.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

using table::Column;
using table::ColumnName;
using table::Table;

// 소재지, 지번 and 해당층 in their text forms; none when a part is missing.
using SnapshotKey = std::array<std::string, 3>;

std::optional<SnapshotKey> snapshot_key(const std::vector<const Column*>& parts, size_t row) {
  SnapshotKey key;
  for (size_t k = 0; k < key.size(); ++k) {
    if (parts[k]->is_missing(row)) return std::nullopt;
    key[k] = table::cell_text(parts[k]->cell(row));
  }
  return key;
}

// The first current row of every key that the stored rows lack, in current
// order. The key stays three values rather than one text cut at spaces
// again, so a lot number such as "산 12-3" keeps its place.
Table rows_at_new_keys(const Table& stored, const Table& current) {
  std::set<SnapshotKey> known;
  const std::vector<const Column*> stored_parts = stored.columns_named(snapshot_columns());
  for (size_t r = 0; r < stored.row_count(); ++r)
    if (auto key = snapshot_key(stored_parts, r)) known.insert(*key);

  std::vector<size_t> rows;
  const std::vector<const Column*> current_parts = current.columns_named(snapshot_columns());
  for (size_t r = 0; r < current.row_count(); ++r)
    if (auto key = snapshot_key(current_parts, r); key && known.insert(*key).second) rows.push_back(r);
  return current.take_rows(rows);
}

void set_texts(Table& rows, std::string_view name) {
  const ColumnName column(name);
  rows.set_column(column, table::to_text(rows.column(column)));
}

// Every matching listing at a new key, prepared for the condition-update map.
Table map_rows(const Table& new_keys, const Table& matching) {
  Table rows = table::left_join(new_keys, matching);
  const ColumnName area(col::exclusive_area);
  rows.set_column(area, table::round_one_decimal(table::arithmetic(rows.column(area), table::Arithmetic::divide,
                                                                   table::Value(kSquareMetresPerPyeong))));
  const ColumnName code(col::building_code);
  rows.set_column(code, table::fill_missing(rows.column(code), table::Value(kNoBuildingCode)));
  for (std::string_view name :
       {col::deposit, col::rent, col::maintenance_fee, col::exclusive_area, col::floor, col::lot_number})
    set_texts(rows, name);
  return rows;
}

// The text form of every cell, a missing one staying missing (an empty
// field in the file, where its text form would be "nan").
Column texts_keeping_missing(const Column& column) {
  const auto missing = table::Condition::where(column.size(), [&](size_t r) { return column.is_missing(r); });
  return table::choose(missing, table::Value(), table::to_text(column));
}

// The stored rows in their order, then the current rows they lack.
Table grown_snapshot(const Table& stored, Table current) {
  for (const ColumnName& name : snapshot_columns())
    current.set_column(name, texts_keeping_missing(current.column(name)));
  return table::drop_duplicates(table::concatenate({stored, current}, table::Labels::renumber), snapshot_columns(),
                                table::Keep::first);
}

}  // namespace

UpdateOutcome update_condition(const std::optional<std::string>& selected_entry, const Table& data_base,
                               const ConditionFolders& folders, const ShowUpdateMap& show_update_map,
                               std::ostream& console) {
  if (!selected_entry) {
    console << "No saved condition is selected\n";
    return UpdateOutcome::nothing_new;
  }
  const SavedCondition condition = parse_condition_name(*selected_entry);
  const Table matching = matching_rows(data_base, ranges_of(condition));
  const Table current = snapshot_rows(matching);
  const std::filesystem::path file = folders.update_folder / platform::utf8_path(snapshot_file_name(*selected_entry));
  const Table stored = read_snapshot_file(file);
  const Table new_keys = rows_at_new_keys(stored, current);
  if (new_keys.row_count() == 0) {
    console << "No new listings for " << *selected_entry << '\n';
    return UpdateOutcome::nothing_new;
  }
  show_update_map(map_rows(new_keys, matching), condition.et_name);
  write_snapshot_file(grown_snapshot(stored, current), file, folders.home_folder);
  return UpdateOutcome::shown;
}

}  // namespace parvela::listings
