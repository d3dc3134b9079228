/*
 * Turns a condition's ranges into listing rows, reduces those rows to a three-column key table,
 * and moves that table to and from its file. Control runs one way: matching_rows filters and
 * shortens 소재지, and snapshot_rows takes its result and does the deduplicating and sorting. Nothing
 * is kept between calls except the constant column list, which sets the columns and their order
 * both when rows are selected and when a file is read back.
 */
#include "listings/conditions/snapshot.h"

#include <fstream>
#include <sstream>

#include "listings/conditions/condition_error.h"
#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"
#include "platform/platform.h"
#include "storage/staged_file.h"
#include "table/casts.h"
#include "table/csv_reader.h"
#include "table/reshape.h"
#include "table/select.h"
#include "table/sorting.h"
#include "table/text_ops.h"
#include "table/tsv_writer.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Table;

std::string file_name_of(const std::filesystem::path& file) { return platform::path_utf8(file.filename()); }

// The first text carries the full path, the Korean one just the file name.
ConditionError unreadable(const std::filesystem::path& file, const std::string& why) {
  return ConditionError(why + " " + platform::path_utf8(file),
                        "조건의 스냅숏 파일을 읽을 수 없습니다 (" + file_name_of(file) + ")");
}

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file sets the fail bit of `bytes`, not of `in`, so it passes here as an empty string
  // and is turned away by the header check in read_snapshot_file.
  if (!in) throw unreadable(file, "cannot read the snapshot file");
  return std::move(bytes).str();
}

}  // namespace

const std::vector<ColumnName>& snapshot_columns() {
  static const std::vector<ColumnName> names{col::location, col::lot_number, col::floor};
  return names;
}

Table matching_rows(const Table& data_base, const SearchRanges& ranges) {
  Table rows = table::filter(data_base, range_condition(data_base, ranges));
  const ColumnName location(col::location);
  // Words count from 0, so "서울특별시 강남구 역삼동" becomes "역삼동". This follows the filter, whose condition
  // is built from the unshortened table.
  rows.set_column(location, table::word_at_single_spaces(rows.column(location), 2));
  return rows;
}

Table snapshot_rows(const Table& matching) {
  // Duplicates go first because their key uses columns that the selection below drops. The floors
  // compared are still untruncated: 3.2 and 3.7 stay two rows, and both then read 3.
  Table rows = table::drop_duplicates(matching, duplicate_listing_key(), table::Keep::last);
  const ColumnName floor(col::floor);
  rows.set_column(floor, table::to_integer(rows.column(floor)));
  return table::sort_by(table::select_columns(rows, snapshot_columns()), col::location, col::lot_number);
}

Table read_snapshot_file(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) {
    throw ConditionError("no snapshot file " + platform::path_utf8(file),
                         "조건의 스냅숏 파일이 없습니다 (" + file_name_of(file) + ")");
  }
  const std::string bytes = file_bytes(file);
  // Without its header a snapshot would read as no rows, and every listing
  // would count as new.
  if (bytes.empty() || bytes.front() == '\n' || bytes.starts_with("\r\n"))
    throw unreadable(file, "no header line in the snapshot file");
  // Texts as written, so that a lot number of digits stays the text it was.
  return table::reframe(table::read_csv_texts(bytes, '\t'), snapshot_columns());
}

void write_snapshot_file(const Table& rows, const std::filesystem::path& file,
                         const std::filesystem::path& temporary_folder) {
  try {
    storage::StagedFile staged(temporary_folder);
    table::write_tsv_file(rows, staged.path());
    // Renaming comes last, so a failed write never reaches `file`.
    staged.commit(file);
  } catch (const std::exception& e) {
    throw ConditionError("cannot write the snapshot file " + platform::path_utf8(file) + ": " + e.what(),
                         "조건의 스냅숏 파일을 쓰지 못했습니다 (" + file_name_of(file) + ")");
  }
}

}  // namespace parvela::listings
