// HTTP requests over libcurl: a JSON POST read whole, a GET read as a stream
// of pieces, and a request of any method with its body in memory or in a
// file. https is spoken, with the server's certificate always verified;
// plain http only to a loopback host. Every failure of the transfer is an
// HttpError (a body past the options' bound is BodyTooLarge); an HTTP error
// status is not a failure here.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "http/headers.h"
#include "http/http_error.h"

namespace parvela::http {

class Transfer;

// A transfer that moves fewer than `bytes_per_second` for `time` on end fails
// with a time-out.
struct LowSpeedLimit {
  long bytes_per_second = 0;
  std::chrono::seconds time{0};
};

struct HttpOptions {
  std::string ca_bundle;  // PEM file of trusted CAs; empty: the platform's store
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
  // How long the transfer may wait for the next data once connected.
  std::chrono::milliseconds data_timeout{std::chrono::seconds(30)};
  // The longest reply body taken; a longer one is BodyTooLarge. None: no bound.
  std::optional<std::size_t> body_limit;
  // The whole exchange, connecting included, fails with a time-out after this long.
  std::optional<std::chrono::milliseconds> deadline;
  std::optional<LowSpeedLimit> low_speed;
};

struct Reply {
  long status = 0;
  Headers headers;
  std::string body;
};

// Sends `json` with "Content-Type: application/json" and reads the whole
// reply. Redirects are not followed: their status is the reply.
Reply post_json(const std::string& address, const std::string& json, const HttpOptions& options);

enum class Method { get, head, put, post, delete_ };

// Signing by libcurl's own AWS Signature Version 4 signer. The payload hash
// is the value of the request's "x-amz-content-sha256" header.
struct AwsSignature {
  std::string provider;  // "aws:amz:{region}:{service}"
  std::string access_key;
  std::string secret_key;
};

// A stretch of a local file, sent as the request body without loading it.
struct FileBody {
  std::filesystem::path file;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

struct Request {
  Method method = Method::get;
  // Sent exactly as written: nothing is re-encoded and no "./" or "../"
  // segment is removed.
  std::string address;
  std::vector<std::string> headers;  // "Name: value"
  std::variant<std::string, FileBody> body;
  std::optional<AwsSignature> signature;
  // When set, the body of a successful (2xx) reply is written to this file
  // instead of Reply::body; the body of any other reply stays in memory, so
  // that its error text can be read.
  std::filesystem::path reply_file;
};

// Sends the request and reads the whole reply; redirects are not followed.
// An http address whose host is not loopback (127.0.0.0/8, ::1, localhost)
// is refused before anything is sent.
Reply send(const Request& request, const HttpOptions& options);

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
