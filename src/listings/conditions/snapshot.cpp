#include "listings/conditions/snapshot.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "listings/conditions/condition_error.h"
#include "listings/tables/columns.h"
#include "platform/platform.h"
#include "storage/staged_file.h"
#include "table/casts.h"
#include "table/csv_reader_tokens.h"
#include "table/reader_header.h"
#include "table/reshape.h"
#include "table/select.h"
#include "table/sorting.h"
#include "table/text_ops.h"
#include "table/tsv_writer.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Table;

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) throw ConditionError("cannot read the snapshot file " + platform::path_utf8(file));
  return std::move(bytes).str();
}

// Every column mixed, holding the field texts as written, so that a lot
// number of digits stays the text it was and no field turns into a number.
Table read_tsv_texts(std::string&& text) {
  auto owner = std::make_shared<const std::string>(std::move(text));
  table::CsvTokens tokens = table::tokenize_csv(*owner, '\t');
  std::vector<table::TextChunk> chunks{table::TextChunk(owner, owner->data())};
  if (!tokens.unescaped->empty()) chunks.emplace_back(tokens.unescaped, tokens.unescaped->data());

  std::vector<std::optional<ColumnName>> header;
  for (const std::string& name : tokens.header)
    header.push_back(name.empty() ? std::nullopt : std::optional<ColumnName>(name));
  std::vector<ColumnName> names = table::header_names(header);
  std::vector<table::NamedColumn> columns;
  for (size_t i = 0; i < names.size(); ++i) {
    std::vector<table::Cell> cells;
    for (const table::CsvField field : tokens.columns[i].fields) {
      const std::string_view field_text = tokens.view(field);
      cells.push_back(field_text.empty() ? table::Cell() : table::Cell::of_text(field_text));
    }
    columns.push_back({names[i], table::Column::mixed(std::move(cells), chunks, table::Utf8::valid)});
  }
  return Table(std::move(columns));
}

}  // namespace

const std::vector<ColumnName>& snapshot_columns() {
  static const std::vector<ColumnName> names{col::location, col::lot_number, col::floor};
  return names;
}

Table matching_rows(const Table& data_base, const SearchRanges& ranges) {
  Table rows = table::filter(data_base, range_condition(data_base, ranges));
  const ColumnName location(col::location);
  rows.set_column(location, table::word_at_single_spaces(rows.column(location), 2));
  return rows;
}

Table snapshot_rows(const Table& matching) {
  Table rows =
      table::drop_duplicates(matching, {col::rent, col::floor, col::approval_date, col::footprint}, table::Keep::last);
  const ColumnName floor(col::floor);
  rows.set_column(floor, table::to_integer(rows.column(floor)));
  return table::sort_by(table::select_columns(rows, snapshot_columns()), col::location, col::lot_number);
}

Table read_snapshot_file(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw ConditionError("no snapshot file " + platform::path_utf8(file));
  return table::reframe(read_tsv_texts(file_bytes(file)), snapshot_columns());
}

void write_snapshot_file(const Table& rows, const std::filesystem::path& file,
                         const std::filesystem::path& temporary_folder) {
  try {
    storage::StagedFile staged(temporary_folder);
    table::write_tsv_file(rows, staged.path());
    staged.commit(file);
  } catch (const std::exception& e) {
    throw ConditionError("cannot write the snapshot file " + platform::path_utf8(file) + ": " + e.what());
  }
}

}  // namespace parvela::listings
