// The failure of an HTTP request, sorted into the kinds callers react to
// differently: the server took too long, no connection could be made, or
// anything else. Each also says whether a new attempt may not meet it (the
// connection refused, reset or closed before the reply was whole, a
// time-out). The text is libcurl's description of what went wrong, or ours
// where we judge the reply ourselves.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace parvela::http {

enum class HttpErrorKind { timeout, connect, other };

class HttpError : public std::runtime_error {
 public:
  HttpError(HttpErrorKind kind, const std::string& text, bool transient = false)
      : std::runtime_error(text), kind_(kind), transient_(transient) {}
  HttpErrorKind kind() const { return kind_; }
  bool transient() const { return transient_; }

 private:
  HttpErrorKind kind_;
  bool transient_;
};

// A reply whose "Content-Length" is not a whole number. Not a fault of the
// network but of the reply's form: callers that tell the two apart catch it first.
class InvalidContentLength : public HttpError {
 public:
  explicit InvalidContentLength(const std::string& value)
      : HttpError(HttpErrorKind::other, "content-length is not a whole number: '" + value + "'") {}
};

// A reply whose body is longer than the request's options allow; the
// transfer ends as soon as the bound is passed, so the rest is never read.
class BodyTooLarge : public HttpError {
 public:
  explicit BodyTooLarge(std::size_t limit)
      : HttpError(HttpErrorKind::other, "the reply's body is longer than " + std::to_string(limit) + " bytes") {}
};

}  // namespace parvela::http
