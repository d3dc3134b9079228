// Operations on text columns. Each fails on a column that is not mixed (an
// integer, real, date-time or Boolean column holds no texts); in a mixed
// column a cell that is not a text gives a missing cell. Characters are
// Unicode code points of the UTF-8 text, never bytes. Results share the
// source's text bytes wherever they are a piece of them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "table/column.h"

namespace parvela::table {

// Word k (from 0) of the text cut at every single space; two spaces in a row
// leave an empty word between them. Missing when there are fewer words.
Column word_at_single_spaces(const Column& column, size_t k);

// Word k of the text split at runs of white space, leading and trailing
// white space ignored. Missing when there are fewer words.
Column word_at_white_space(const Column& column, size_t k);

// The text without its first / last character; an empty text stays empty.
Column drop_first_character(const Column& column);
Column drop_last_character(const Column& column);
// The first n characters, the whole text when it is shorter.
Column first_characters(const Column& column, size_t n);

// Every occurrence of the plain text `from` replaced by `to`; fails on an
// empty `from`.
Column replace_text(const Column& column, std::string_view from, std::string_view to);

// The texts of the columns, row by row, with `separator` between them;
// missing when any part is missing; fails when a part is a number.
Column join_texts(const std::vector<const Column*>& parts, std::string_view separator);

}  // namespace parvela::table
