#include "table/csv_reader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "table/csv_reader_tokens.h"
#include "table/gzip.h"
#include "table/reader_header.h"
#include "table/reader_numbers.h"
#include "table/reshape.h"

namespace parvela::table {
namespace {

// The bytes of the fields of the columns that hold texts.
std::size_t text_bytes(const CsvTokens& tokens) {
  std::size_t bytes = 0;
  for (const CsvColumnFields& column : tokens.columns)
    if (column.has_text)
      for (const CsvField field : column.fields) bytes += field.size & ~CsvField::kUnescaped;
  return bytes;
}

// Where the texts of the table are kept.
enum class Texts {
  shared,  // pointing into the text read, which the columns keep alive
  copied,  // copied out, each distinct text of a column of few once
};

// Whether the column's first texts repeat a few values (a dong, a station, a
// brokerage), so that keeping each distinct text once pays for looking each
// one up; in a column of lot numbers or links nearly every text is new.
bool few_distinct_texts(const CsvTokens& tokens, const CsvColumnFields& column) {
  constexpr std::size_t kLookedAt = 256;
  constexpr std::size_t kFew = 32;
  std::unordered_set<std::string_view> distinct;
  std::size_t looked_at = 0;
  for (const CsvField field : column.fields) {
    const std::string_view text = tokens.view(field);
    if (text.empty()) continue;
    distinct.insert(text);
    if (distinct.size() > kFew) return false;
    if (++looked_at == kLookedAt) break;
  }
  return true;
}

Column text_column(const CsvTokens& tokens, const CsvColumnFields& column, Texts texts,
                   const std::vector<TextChunk>& chunks) {
  std::vector<Cell> cells;
  cells.reserve(column.fields.size());
  // The tokenizer has checked the whole text for valid UTF-8.
  if (texts == Texts::shared) {
    for (const CsvField field : column.fields) {
      const std::string_view text = tokens.view(field);
      cells.push_back(text.empty() ? Cell() : Cell::of_text(text));
    }
    return Column::mixed(std::move(cells), chunks, Utf8::valid);
  }
  TextStore store;
  const bool repeats = few_distinct_texts(tokens, column);
  std::unordered_map<std::string_view, std::string_view> copies;
  for (const CsvField field : column.fields) {
    const std::string_view text = tokens.view(field);
    if (text.empty()) {
      cells.emplace_back();
    } else if (!repeats) {
      cells.push_back(Cell::of_text(store.add(text)));
    } else {
      auto [copy, added] = copies.try_emplace(text);
      if (added) copy->second = store.add(text);
      cells.push_back(Cell::of_text(copy->second));
    }
  }
  return Column::mixed(std::move(cells), store.chunks(), Utf8::valid);
}

// Whether the columns take the kinds their fields have, or are all texts.
enum class Kinds { inferred, texts };

Column build_column(const CsvTokens& tokens, CsvColumnFields& column, Kinds kinds, Texts texts,
                    const std::vector<TextChunk>& chunks) {
  if (kinds == Kinds::inferred && !column.fields.empty() && !column.has_text) {
    if (column.has_empty || column.has_real) return Column::reals(std::move(column.reals));
    return Column::integers(std::move(column.wholes));
  }
  return text_column(tokens, column, texts, chunks);
}

std::vector<ColumnName> column_names(const std::vector<std::string>& header) {
  std::vector<std::optional<ColumnName>> cells;
  for (const std::string& name : header) cells.push_back(name.empty() ? std::nullopt : std::optional<ColumnName>(name));
  return header_names(cells);
}

// The columns of the tokens but `skipped` (a column held apart), as `texts`
// says; the options' text columns read as texts whatever `kinds` says.
Table build_table(CsvTokens& tokens, Kinds kinds, Texts texts, const std::vector<TextChunk>& chunks,
                  const ReadOptions& options, std::optional<std::size_t> skipped = std::nullopt) {
  std::vector<ColumnName> names = column_names(tokens.header);
  std::vector<NamedColumn> columns;
  columns.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != skipped) {
      const Kinds kind = options.text_columns.contains(names[i]) ? Kinds::texts : kinds;
      columns.push_back({std::move(names[i]), build_column(tokens, tokens.columns[i], kind, texts, chunks)});
    }
    tokens.columns[i] = {};
  }
  if (options.row_lines) *options.row_lines = std::move(tokens.lines);
  return Table(std::move(columns));
}

// Reads `text` in place. Where texts are most of it (descriptions), text
// cells point into it and the columns keep it; otherwise (numbers and short
// texts that repeat, as in a main listing file) the texts are copied out and
// the text goes once the table is built.
Table read_owned_csv(std::string&& text, char separator, Kinds kinds, const ReadOptions& options) {
  auto owner = std::make_shared<const std::string>(std::move(text));
  CsvTokens tokens = tokenize_csv(*owner, separator);
  const Texts texts = text_bytes(tokens) * 4 > owner->size() * 3 ? Texts::shared : Texts::copied;
  std::vector<TextChunk> chunks;
  if (texts == Texts::shared) {
    chunks.emplace_back(owner, owner->data());
    if (!tokens.unescaped->empty()) chunks.emplace_back(tokens.unescaped, tokens.unescaped->data());
  }
  return build_table(tokens, kinds, texts, chunks, options);
}

}  // namespace

Table read_csv(std::string_view bytes, char separator, const ReadOptions& options) {
  return read_owned_csv(std::string(bytes), separator, Kinds::inferred, options);
}

Table read_csv_texts(std::string_view bytes, char separator) {
  return read_owned_csv(std::string(bytes), separator, Kinds::texts, {});
}

Table read_gzip_csv(std::string_view bytes, const ReadOptions& options) {
  return read_owned_csv(gunzip(bytes), ',', Kinds::inferred, options);
}

TableWithPackedColumn read_gzip_csv_packed(std::string_view bytes, const ColumnName& packed, const ReadOptions& options,
                                           std::size_t piece_bytes) {
  // The tokenizer has checked every field for valid UTF-8 by the time it is kept.
  PackedTexts::Builder builder(Utf8::valid);
  bool has_text = false;
  // The column is chosen by the names the table gives its columns.
  const auto choose = [&](const std::vector<std::string>& header) -> std::optional<std::size_t> {
    const std::vector<ColumnName> names = column_names(header);
    const auto found = std::find(names.begin(), names.end(), packed);
    if (found == names.end()) return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
  };
  CsvPieceTokenizer tokenizer(',', choose, [&](std::string_view field) {
    if (field.empty()) return builder.add(PackedTexts::Kind::missing);
    has_text = has_text || number_form(field) == NumberForm::none;
    builder.add(PackedTexts::Kind::text, field);
  });
  GunzipStream stream(bytes);
  std::string window;
  std::size_t wanted = piece_bytes;
  while (stream.read(window, wanted)) {
    const std::size_t cut = tokenizer.feed(window, false);
    window.erase(0, cut);
    // A row longer than the window: twice the window before cutting again,
    // so that a long row is not scanned over and over.
    wanted = cut == 0 ? std::max(piece_bytes, window.size()) : piece_bytes;
  }
  tokenizer.feed(window, true);
  window = {};

  CsvTokens tokens = tokenizer.finish();
  TableWithPackedColumn read;
  const std::optional<std::size_t> skipped = tokenizer.diverted();
  if (skipped) {
    read.packed = builder.finish();
    if (!has_text) read.packed->read_texts_as_numbers();
  }
  read.table = build_table(tokens, Kinds::inferred, Texts::copied, {}, options, skipped);
  return read;
}

TableWithPackedColumn pack_column(Table table, const ColumnName& packed) {
  TableWithPackedColumn read;
  const Column* column = table.find(packed);
  if (!column) {
    read.table = std::move(table);
    return read;
  }
  read.packed = PackedTexts::of(*column);
  std::vector<ColumnName> rest;
  for (const NamedColumn& c : table.columns())
    if (c.name != packed) rest.push_back(c.name);
  read.table = select_columns(std::move(table), rest);
  return read;
}

}  // namespace parvela::table
