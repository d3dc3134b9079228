// What the reader tests expect of a reader that refuses its input.
#pragma once

#include <string>
#include <string_view>

#include "table/table_error.h"

namespace parvela::table::testing {

// The description of the error that `read` raises for `bytes`, or "no error".
template <typename Reader>
std::string reader_error(const Reader& read, std::string_view bytes) {
  try {
    read(bytes);
  } catch (const TableError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace parvela::table::testing
