// Error kinds of sign-in and of the installer download. Each carries one
// Korean text that is shown to the user unchanged.
#pragma once

#include <stdexcept>

namespace parvela {

class AuthenticationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VersionUpdateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace parvela
