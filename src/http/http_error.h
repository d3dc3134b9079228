// The failure of an HTTP request, sorted into the kinds callers react to
// differently: the server took too long, no connection could be made, or
// anything else. The text is libcurl's description of what went wrong, or
// ours where we judge the reply ourselves.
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

// A reply whose "Content-Length" is not a whole number. Not a fault of the
// network but of the reply's form: callers that tell the two apart catch it first.
class InvalidContentLength : public HttpError {
 public:
  explicit InvalidContentLength(const std::string& value)
      : HttpError(HttpErrorKind::other, "content-length is not a whole number: '" + value + "'") {}
};

}  // namespace parvela::http
