/*
 * Wraps one percent-encoder for keys and query parts, and assembles the encoded parts into the
 * sorted query string.
 */
#include "storage/s3_encoding.h"

#include <algorithm>

#include "http/percent_encoding.h"

namespace parvela::storage {

std::string encode_key_path(std::string_view key) { return http::percent_encode(key, http::Slashes::kept); }

std::string encode_query_part(std::string_view text) { return http::percent_encode(text); }

std::string canonical_query(const QueryParameters& parameters) {
  std::vector<std::pair<std::string, std::string>> encoded;
  for (const auto& [name, value] : parameters) encoded.emplace_back(encode_query_part(name), encode_query_part(value));
  // Sorts the encoded text, whose order can differ from the raw: "[" becomes %5B and moves ahead
  // of "A".
  std::sort(encoded.begin(), encoded.end());
  std::string query;
  for (const auto& [name, value] : encoded) {
    if (!query.empty()) query += '&';
    query += name + '=' + value;
  }
  return query;
}

}  // namespace parvela::storage
