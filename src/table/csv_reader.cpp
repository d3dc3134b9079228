#include "table/csv_reader.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "table/csv_reader_tokens.h"
#include "table/gzip.h"
#include "table/reader_header.h"
#include "table/reader_numbers.h"

namespace parvela::table {
namespace {

enum class CsvKind { integer, real, mixed };

CsvKind kind_of(const CsvTokens& tokens, const std::vector<CsvField>& fields) {
  if (fields.empty()) return CsvKind::mixed;
  bool any_missing = false, any_real = false;
  for (CsvField field : fields) {
    const std::string_view text = tokens.view(field);
    if (text.empty()) {
      any_missing = true;
      continue;
    }
    const NumberForm form = number_form(text);
    if (form == NumberForm::none) return CsvKind::mixed;
    any_real |= form == NumberForm::real;
  }
  return any_missing || any_real ? CsvKind::real : CsvKind::integer;
}

Column build_column(const CsvTokens& tokens, const std::vector<CsvField>& fields,
                    const std::vector<TextChunk>& chunks) {
  switch (kind_of(tokens, fields)) {
    case CsvKind::integer: {
      std::vector<int64_t> values;
      values.reserve(fields.size());
      for (CsvField field : fields) values.push_back(whole_value(tokens.view(field)));
      return Column::integers(std::move(values));
    }
    case CsvKind::real: {
      std::vector<double> values;
      values.reserve(fields.size());
      for (CsvField field : fields) {
        const std::string_view text = tokens.view(field);
        values.push_back(text.empty() ? NAN : real_value(text));
      }
      return Column::reals(std::move(values));
    }
    case CsvKind::mixed: break;
  }
  std::vector<Cell> cells;
  cells.reserve(fields.size());
  for (CsvField field : fields) {
    const std::string_view text = tokens.view(field);
    cells.push_back(text.empty() ? Cell() : Cell::of_text(text));
  }
  return Column::mixed(std::move(cells), chunks);
}

// Reads `text` in place: text cells point into it, so it is handed to the
// columns rather than copied.
Table read_owned_csv(std::string&& text, char separator) {
  auto owner = std::make_shared<const std::string>(std::move(text));
  const CsvTokens tokens = tokenize_csv(*owner, separator);
  std::vector<TextChunk> chunks{TextChunk(owner, owner->data())};
  if (!tokens.unescaped->empty()) chunks.emplace_back(tokens.unescaped, tokens.unescaped->data());

  std::vector<std::optional<ColumnName>> header;
  for (const std::string& name : tokens.header)
    header.push_back(name.empty() ? std::nullopt : std::optional<ColumnName>(name));
  std::vector<ColumnName> names = header_names(header);
  std::vector<NamedColumn> columns;
  columns.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    columns.push_back({std::move(names[i]), build_column(tokens, tokens.columns[i], chunks)});
  return Table(std::move(columns));
}

}  // namespace

Table read_csv(std::string_view bytes, char separator) {
  return read_owned_csv(std::string(bytes), separator);
}

Table read_gzip_csv(std::string_view bytes) { return read_owned_csv(gunzip(bytes), ','); }

}  // namespace parvela::table
