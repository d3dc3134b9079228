// Row-by-row arithmetic on number columns. Integer with integer stays integer
// for +, - and x (wrapping on overflow as 64-bit arithmetic does); every
// division, and anything with a real, gives a real. A missing operand gives a
// missing result; x / 0 gives +inf or -inf and 0 / 0 missing. A text or other
// non-number cell fails the operation.
#pragma once

#include "table/column.h"

namespace parvela::table {

enum class Arithmetic { plus, minus, times, divide };

Column arithmetic(const Column& a, Arithmetic op, const Column& b);
Column arithmetic(const Column& a, Arithmetic op, const Value& b);
Column arithmetic(const Value& a, Arithmetic op, const Column& b);

}  // namespace parvela::table
