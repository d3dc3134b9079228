/*
 * Derives new text columns from existing ones in two ways. The cutting operations give pieces_of a
 * function from a text to a part of it; the resulting cells point into the source's bytes, so the
 * new column carries the source's chunks. replace_text and join_texts assemble new bytes in a
 * reused string and hand them to a ColumnBuilder. Offsets are in bytes throughout, and the helpers
 * of text_utf8 keep the character cuts on code point boundaries.
 */
#include "table/text_ops.h"

#include <optional>
#include <string>

#include "table/table_error.h"
#include "table/text_utf8.h"

namespace parvela::table {

namespace {

std::span<const Cell> text_cells(const Column& column) {
  if (column.kind() != ColumnKind::mixed) throw TableError("text operation on a column without texts");
  return column.mixed_cells();
}

// A column of pieces of the source texts; the pieces share the source bytes.
// Cells copied from one row (the rows of a building in a result) point at the
// same bytes, so a text where the one before it was takes that one's piece.
template <typename Piece>
Column pieces_of(const Column& column, Piece&& piece) {
  std::span<const Cell> cells = text_cells(column);
  std::vector<Cell> out;
  out.reserve(cells.size());
  std::string_view last_text;
  std::optional<std::string_view> last_piece;
  for (const Cell& c : cells) {
    if (c.kind() != CellKind::text) {
      out.emplace_back();
      continue;
    }
    const std::string_view t = c.text();
    if (out.empty() || t.data() != last_text.data() || t.size() != last_text.size()) {
      last_text = t;
      last_piece = piece(t);
    }
    // An empty optional becomes a missing cell, while a piece that is present but empty stays a
    // text.
    out.push_back(last_piece ? Cell::of_text(*last_piece) : Cell());
  }
  // Pieces cut at code point boundaries are as valid as their texts.
  return Column::mixed(std::move(out), column.text_chunks(), column.utf8());
}

// Each pass moves `start` just behind the next space. In "a  b" word 1 is the empty text between
// the spaces and word 2 is "b"; word 3 finds no further space and gives nothing.
std::optional<std::string_view> word_split_at_spaces(std::string_view text, size_t k) {
  size_t start = 0;
  for (size_t i = 0; i < k; ++i) {
    size_t space = text.find(' ', start);
    if (space == std::string_view::npos) return std::nullopt;
    start = space + 1;
  }
  size_t end = text.find(' ', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

size_t skip_white_space(std::string_view text, size_t at) {
  while (at < text.size()) {
    size_t len = white_space_at(text, at);
    if (len == 0) break;
    // A white-space character can take several bytes, so the step is its length and not 1.
    at += len;
  }
  return at;
}

// Stepping by single bytes is enough: white_space_at gives 0 on a continuation byte, so a match
// cannot begin inside a character.
size_t skip_word(std::string_view text, size_t at) {
  while (at < text.size() && white_space_at(text, at) == 0) ++at;
  return at;
}

// `at` rests on the start of a word or on the end of the text. In " a  b " it goes from 1 to 4 for
// word 1, "b"; for word 2 it reaches the end, which means there is no such word. An empty text has
// not even a word 0.
std::optional<std::string_view> word_split_at_white_space(std::string_view text, size_t k) {
  size_t at = skip_white_space(text, 0);
  for (size_t i = 0; i < k && at < text.size(); ++i) at = skip_white_space(text, skip_word(text, at));
  if (at >= text.size()) return std::nullopt;
  return text.substr(at, skip_word(text, at) - at);
}

}  // namespace

Column word_at_single_spaces(const Column& column, size_t k) {
  return pieces_of(column, [k](std::string_view t) { return word_split_at_spaces(t, k); });
}

Column word_at_white_space(const Column& column, size_t k) {
  return pieces_of(column, [k](std::string_view t) { return word_split_at_white_space(t, k); });
}

Column drop_first_character(const Column& column) {
  return pieces_of(column, [](std::string_view t) { return std::optional(t.substr(prefix_bytes(t, 1))); });
}

Column drop_last_character(const Column& column) {
  return pieces_of(column, [](std::string_view t) {
    // last_code_point_bytes needs at least one byte, so an empty text is passed through as it is.
    return std::optional(t.empty() ? t : t.substr(0, t.size() - last_code_point_bytes(t)));
  });
}

Column first_characters(const Column& column, size_t n) {
  return pieces_of(column, [n](std::string_view t) { return std::optional(t.substr(0, prefix_bytes(t, n))); });
}

Column replace_text(const Column& column, std::string_view from, std::string_view to) {
  // An empty `from` would be found at every position without moving `at` forward, and the loop
  // below would not end.
  if (from.empty()) throw TableError("nothing to replace: the text to find is empty");
  std::span<const Cell> cells = text_cells(column);
  ColumnBuilder builder(cells.size());
  builder.start_as(ColumnKind::mixed);
  // Texts without a hit are appended as they are and still point into the source's bytes, so the
  // result must hold those chunks too.
  builder.share_chunks_of(column);
  std::string replaced;
  for (const Cell& c : cells) {
    if (c.kind() != CellKind::text) {
      builder.append_missing();
      continue;
    }
    std::string_view t = c.text();
    if (t.find(from) == std::string_view::npos) {
      builder.append_shared(c);
      continue;
    }
    replaced.clear();
    // Goes on behind each hit in the source text, so hits do not overlap and inserted text is not
    // searched again: "aaa" with "aa" replaced by "b" gives "ba".
    for (size_t at = 0;;) {
      size_t hit = t.find(from, at);
      replaced.append(t.substr(at, hit == std::string_view::npos ? std::string_view::npos : hit - at));
      if (hit == std::string_view::npos) break;
      replaced.append(to);
      at = hit + from.size();
    }
    builder.append_text(replaced);
  }
  return std::move(builder).finish();
}

Column join_texts(const std::vector<const Column*>& parts, std::string_view separator) {
  if (parts.empty()) throw TableError("no texts to join");
  size_t rows = parts.front()->size();
  for (const Column* p : parts) {
    if (p->size() != rows) throw TableError("columns of different lengths");
  }
  ColumnBuilder builder(rows);
  builder.start_as(ColumnKind::mixed);
  std::string joined;
  for (size_t r = 0; r < rows; ++r) {
    joined.clear();
    bool missing = false;
    for (size_t i = 0; i < parts.size(); ++i) {
      Cell c = parts[i]->cell(r);
      // Checked before the missing flag matters, so a number fails the call even in a row that
      // already has a missing part. Other cells that are not texts only make the row missing.
      if (c.is_number()) throw TableError("cannot join a number as text");
      if (c.kind() != CellKind::text) missing = true;
      if (i > 0) joined.append(separator);
      if (!missing) joined.append(c.text());
    }
    missing ? builder.append_missing() : builder.append_text(joined);
  }
  return std::move(builder).finish();
}

}  // namespace parvela::table
