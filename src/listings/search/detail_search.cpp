/*
 * Splits the search text at white space, compiles each word as a pattern and keeps the database
 * rows whose description contains all of them. The hits are reduced to the columns that
 * narrow_by_description needs. Pattern errors, whether from compiling or from matching, leave as
 * SearchInputError; a TableError passes through unchanged.
 */
#include "listings/search/detail_search.h"

#include "listings/search/search_ranges.h"
#include "listings/tables/columns.h"
#include "table/regex.h"
#include "table/reshape.h"
#include "table/select.h"
#include "table/text_form.h"
#include "table/text_ops.h"
#include "table/text_utf8.h"

namespace parvela::listings {
namespace {

using table::ColumnName;
using table::Regex;
using table::Table;

// Shared by the empty and the filled result, so both have the same columns in the same order.
const std::vector<ColumnName>& hit_column_names() {
  static const std::vector<ColumnName> names{col::location, col::lot_number, col::floor, col::rent, col::listing_link};
  return names;
}

// Every word is compiled before any text is read, so an invalid one fails
// the search even where there is nothing to search.
std::vector<Regex> compile(const std::vector<std::string_view>& words) {
  std::vector<Regex> patterns;
  for (std::string_view word : words) patterns.emplace_back(word);
  return patterns;
}

Table no_hits() {
  std::vector<table::NamedColumn> columns;
  for (const ColumnName& name : hit_column_names()) columns.push_back({name, table::Column()});
  return Table(std::move(columns));
}

Table hit_columns(const Table& hits) {
  Table out = table::select_columns(hits, hit_column_names());
  // narrow_by_description compares this column as plain text, so the word kept here has to have
  // the form of the search rows' location.
  out.set_column(ColumnName(col::location), table::word_at_single_spaces(out.column(ColumnName(col::location)), 2));
  for (std::string_view name : {col::floor, col::rent})
    out.set_column(ColumnName(name), table::to_text(out.column(ColumnName(name))));
  return out;
}

// The window names the word that cannot be searched for.
SearchInputError word_error(const table::PatternError& error) {
  // The exception carries the pattern error's own text first and the message for the window
  // second.
  const std::string word = "검색어 \"" + error.pattern() + "\"";
  return SearchInputError(error.what(), error.kind() == table::PatternError::Kind::invalid
                                            ? word + "를 해석할 수 없습니다"
                                            : word + "로 끝까지 검색하지 못했습니다: 패턴이 너무 복잡합니다");
}

Table hits_of(const Table& detail_database, const std::optional<table::PackedTexts>& descriptions,
              const std::vector<std::string_view>& words) {
  const std::vector<Regex> patterns = compile(words);
  // Files that gave no rows leave columns of no particular kind behind.
  if (detail_database.row_count() == 0) return no_hits();
  // Checked after the empty case, so a database without rows needs no descriptions. Description i
  // belongs to row i, hence the size check that follows.
  if (!descriptions) throw table::TableError("no column " + ColumnName(col::description).display());
  if (descriptions->size() != detail_database.row_count())
    throw table::TableError("the descriptions do not fit the description table");
  return hit_columns(table::filter(detail_database, table::contains_all(*descriptions, patterns)));
}

}  // namespace

// The words are views into `text`, which must outlive them. Runs of blanks give no empty words: "
// ab  cd" yields "ab" and "cd".
std::vector<std::string_view> search_words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    // The result is the length of the blank in bytes, zero when there is none, so a blank of
    // several bytes is skipped whole.
    if (size_t blank = table::white_space_at(text, at)) {
      at += blank;
      continue;
    }
    const size_t start = at;
    while (at < text.size() && table::white_space_at(text, at) == 0) ++at;
    words.push_back(text.substr(start, at - start));
  }
  return words;
}

// False for no text, an empty text and one of blanks alone.
bool has_search_words(const std::optional<std::string>& search_word) {
  return search_word && !search_words(*search_word).empty();
}

Table detail_search(const Table& detail_database, const std::optional<table::PackedTexts>& descriptions,
                    const std::optional<std::string>& search_word, std::ostream& console) {
  if (!has_search_words(search_word)) {
    console << "검색어가 없습니다." << std::endl;
    // This table has no columns at all, unlike the result of a search that found nothing, so it
    // does not suit narrow_by_description.
    return Table();
  }
  try {
    return hits_of(detail_database, descriptions, search_words(*search_word));
  } catch (const table::PatternError& error) {
    throw word_error(error);
  }
}

}  // namespace parvela::listings
