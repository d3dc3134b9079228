// The one error of the map pages: a value a page cannot be built from, or a
// page that cannot be published. Its text goes to the console.
#pragma once

#include <stdexcept>

namespace parvela::listings::maps {

class MapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace parvela::listings::maps
