// The one error every table operation raises. An operation that raises leaves
// its inputs unchanged and hands back no partial result.
#pragma once

#include <stdexcept>

namespace parvela::table {

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace parvela::table
