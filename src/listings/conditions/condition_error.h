// The one error of the saved conditions: a condition name that cannot be
// read back or may not be saved, a snapshot file that cannot be read or
// written. Its text is what the console shows.
#pragma once

#include <stdexcept>

namespace parvela::listings {

class ConditionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace parvela::listings
