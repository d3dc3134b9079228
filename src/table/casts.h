// Casts of whole columns. A failing cast names the offending cell and gives
// no result. Number texts may have white space around them ("3 ").
#pragma once

#include <optional>
#include <string_view>

#include "table/column.h"

namespace parvela::table {

// Integers stay; reals truncate toward zero (-0.5 gives 0); a text holding an
// optionally signed whole number converts. A missing or infinite cell, a real
// beyond 64 bits, or any other text or kind fails.
Column to_integer(const Column& column);

// Integers convert exactly; reals stay; a text holding a decimal number
// converts; missing stays missing; any other text or kind fails.
Column to_real(const Column& column);

// Integers and reals stay; a text that reads as a number becomes it (a whole
// number as an integer); every other cell becomes missing. Never fails.
Column to_number(const Column& column);

// Date-times stay; a text holding a date in year-month-day order ("-", "/",
// "." or no separator), optionally followed after a space or "T" by HH:MM or
// HH:MM:SS with an optional fraction, becomes a date-time; missing stays
// missing. The layout of the first non-missing text fixes the layout of the
// column; a text in another layout, or any other cell, fails.
Column parse_dates(const Column& column);
// One text read as parse_dates reads it, with no column layout to follow;
// nothing when it holds no such date.
std::optional<DateTime> read_date_time(std::string_view text);

// x10, rounded to the nearest integer with ties to even, /10. Integer columns
// stay as they are; a text fails.
Column round_one_decimal(const Column& column);

// The double nearest to the exact value of v rounded to one decimal, ties to
// even (0.15 is a little below 0.15, so it gives 0.1).
double round_one_decimal(double v);

}  // namespace parvela::table
