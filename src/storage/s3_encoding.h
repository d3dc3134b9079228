// The percent-encoding of keys and query parameters that S3 requests are
// signed over (http::percent_encode): every byte but A-Z a-z 0-9 - . _ ~ is
// written %XX (upper-case hex), and a key keeps its "/" as they are. The query is written in the
// canonical order (by encoded name, then value), because libcurl signs the
// query exactly as it is sent.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parvela::storage {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

// A key as a path after its bucket: "/" stays, every other reserved byte is encoded.
std::string encode_key_path(std::string_view key);

// A query name or value: "/" is encoded too.
std::string encode_query_part(std::string_view text);

// "name=value&..." in canonical order; a parameter without a value is "name=".
std::string canonical_query(const QueryParameters& parameters);

}  // namespace parvela::storage
