#include "table/csv_reader.h"

#include <memory>
#include <optional>
#include <string>

#include "table/csv_reader_tokens.h"
#include "table/gzip.h"
#include "table/reader_header.h"

namespace parvela::table {
namespace {

Column build_column(const CsvTokens& tokens, CsvColumnFields& column, const std::vector<TextChunk>& chunks) {
  if (!column.fields.empty() && !column.has_text) {
    if (column.has_empty || column.has_real) return Column::reals(std::move(column.reals));
    return Column::integers(std::move(column.wholes));
  }
  std::vector<Cell> cells;
  cells.reserve(column.fields.size());
  for (const CsvField field : column.fields) {
    const std::string_view text = tokens.view(field);
    cells.push_back(text.empty() ? Cell() : Cell::of_text(text));
  }
  // The tokenizer has checked the whole text for valid UTF-8.
  return Column::mixed(std::move(cells), chunks, Utf8::valid);
}

// Reads `text` in place: text cells point into it, so it is handed to the
// columns rather than copied.
Table read_owned_csv(std::string&& text, char separator) {
  auto owner = std::make_shared<const std::string>(std::move(text));
  CsvTokens tokens = tokenize_csv(*owner, separator);
  std::vector<TextChunk> chunks{TextChunk(owner, owner->data())};
  if (!tokens.unescaped->empty()) chunks.emplace_back(tokens.unescaped, tokens.unescaped->data());

  std::vector<std::optional<ColumnName>> header;
  for (const std::string& name : tokens.header)
    header.push_back(name.empty() ? std::nullopt : std::optional<ColumnName>(name));
  std::vector<ColumnName> names = header_names(header);
  std::vector<NamedColumn> columns;
  columns.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    columns.push_back({std::move(names[i]), build_column(tokens, tokens.columns[i], chunks)});
    tokens.columns[i] = {};
  }
  return Table(std::move(columns));
}

}  // namespace

Table read_csv(std::string_view bytes, char separator) {
  return read_owned_csv(std::string(bytes), separator);
}

Table read_gzip_csv(std::string_view bytes) { return read_owned_csv(gunzip(bytes), ','); }

}  // namespace parvela::table
