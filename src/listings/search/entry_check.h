// The key check of the eight range entries of the search form: the whole text
// an insertion would leave must be empty, a lone "-", or a real number
// (spaces around it, an optional sign, digits with at most one point, an
// optional exponent). The floor entries warn in other words.
#pragma once

#include <string>
#include <string_view>

namespace parvela::listings {

bool number_entry_accepts(std::string_view text);

// The warning of a refused insertion into the entry of that widget name.
std::string number_entry_warning(std::string_view widget_name);

}  // namespace parvela::listings
