// An independent Signature Version 4 signer for the tests, written from the
// published algorithm with OpenSSL's HMAC: the canonical request, the string
// to sign, the derived key and the signature. Nothing of the program is used.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parvela::testing {

struct CanonicalRequest {
  std::string method;
  std::string uri;                                           // already encoded
  std::string query;                                         // already canonical
  std::vector<std::pair<std::string, std::string>> headers;  // the signed ones: lower-case name, trimmed value
  std::string payload_hash;
};

// Percent-encoding by the published rules: A-Z a-z 0-9 - . _ ~ stay, and "/" when `keep_slash`.
std::string uri_encode(std::string_view text, bool keep_slash);

std::string sha256_hex(std::string_view bytes);

// The hex signature for `amz_date` ("20130524T000000Z") in the scope {date}/{region}/s3/aws4_request.
std::string reference_signature(const CanonicalRequest& request, const std::string& amz_date, const std::string& region,
                                const std::string& secret_key);

}  // namespace parvela::testing
