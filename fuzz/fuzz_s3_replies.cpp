// The XML replies of the object store under every status: the listing page,
// the upload ID, the error reply and the multipart completion. Only the
// store's own error may come out of them; an error status is always an error
// and a success never is; the ones worth asking again are never successes;
// and a listing page written back as XML reads as the same page.
#include <cstdint>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "storage/object_store.h"
#include "storage/s3_replies.h"

namespace {

using parvela::storage::StorageError;

template <typename Parse>
void only_store_errors(Parse parse) {
  try {
    parse();
  } catch (const StorageError&) {
  }
}

std::string written_back(const parvela::storage::ListingPage& page) {
  pugi::xml_document document;
  pugi::xml_node result = document.append_child("ListBucketResult");
  for (const std::string& key : page.keys) result.append_child("Contents").append_child("Key").text() = key.c_str();
  result.append_child("IsTruncated").text() = page.next_continuation_token.empty() ? "false" : "true";
  if (!page.next_continuation_token.empty()) {
    result.append_child("NextContinuationToken").text() = page.next_continuation_token.c_str();
  }
  std::ostringstream text;
  document.save(text, "", pugi::format_raw);
  return text.str();
}

// pugixml keeps a text up to its first NUL, and writes it back as it is
// only when it holds no character XML cannot carry.
bool writable(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n') return false;
  }
  return text.find('\r') == std::string_view::npos;
}

void check_listing_round_trip(std::string_view body) {
  parvela::storage::ListingPage page;
  try {
    page = parvela::storage::parse_listing_page(body);
  } catch (const StorageError&) {
    return;
  }
  if (!writable(page.next_continuation_token)) return;
  for (const std::string& key : page.keys) {
    if (!writable(key)) return;
  }
  const parvela::storage::ListingPage again = parvela::storage::parse_listing_page(written_back(page));
  if (again.keys != page.keys || again.next_continuation_token != page.next_continuation_token) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  only_store_errors([&] { parvela::storage::parse_upload_id(body); });
  check_listing_round_trip(body);
  for (const long status : {200L, 204L, 400L, 403L, 404L, 500L, 503L}) {
    const bool success = status < 300;
    bool threw = false;
    try {
      parvela::storage::check_reply(status, body);
    } catch (const StorageError&) {
      threw = true;
    }
    if (threw == success) std::abort();
    only_store_errors([&] { parvela::storage::check_completion(status, body); });
    if (success && parvela::storage::worth_retrying(status, body)) std::abort();
    if ((status == 500 || status == 503) && !parvela::storage::worth_retrying(status, body)) std::abort();
    parvela::storage::completion_worth_retrying(status, body);
  }
  return 0;
}
