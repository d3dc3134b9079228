// HTTPS requests over libcurl: a JSON POST read whole, and a GET read as a
// stream of pieces. Only https is spoken, also after a redirect, and the
// server's certificate is always verified. Every failure of the transfer is
// an HttpError; an HTTP error status is not a failure here.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "http/headers.h"
#include "http/http_error.h"

namespace parvela::http {

class Transfer;

struct HttpOptions {
  std::string ca_bundle;  // PEM file of trusted CAs; empty: the platform's store
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
  // How long the transfer may wait for the next data once connected.
  std::chrono::milliseconds data_timeout{std::chrono::seconds(30)};
};

struct Reply {
  long status = 0;
  Headers headers;
  std::string body;
};

// Sends `json` with "Content-Type: application/json" and reads the whole
// reply. Redirects are not followed: their status is the reply.
Reply post_json(const std::string& address, const std::string& json, const HttpOptions& options);

// A GET that follows redirects and hands the body out piece by piece, so
// that a large file never has to be held in memory. Its "Content-Length" is
// judged here, not by libcurl, so that every value that is not a whole number
// is an InvalidContentLength; the body ends after that many bytes, and a body
// that breaks off before is an HttpError.
class Stream {
 public:
  static constexpr std::size_t max_piece = 8192;

  // Sends the request and returns once the status and the headers of the
  // final reply have arrived. Throws HttpError.
  Stream(const std::string& address, const HttpOptions& options);
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  long status() const;
  const Headers& headers() const;
  // The reply's "Content-Length"; nothing when it sent none.
  std::optional<long long> content_length() const;

  // The next piece of the body, at most max_piece bytes; empty at the end.
  // Valid until the next call. Throws HttpError when the transfer breaks off.
  std::string_view next_piece();

 private:
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace parvela::http
