// The failure of an HTTP request, sorted into the kinds callers react to
// differently: the server took too long, no connection could be made, or
// anything else. The text is libcurl's description of what went wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace parvela::http {

enum class HttpErrorKind { timeout, connect, other };

class HttpError : public std::runtime_error {
 public:
  HttpError(HttpErrorKind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  HttpErrorKind kind() const { return kind_; }

 private:
  HttpErrorKind kind_;
};

}  // namespace parvela::http
