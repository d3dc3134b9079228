// The XML bodies S3 answers with: a page of a ListObjectsV2 listing, the
// upload ID of a new multipart upload, and the error reply (Code, Message).
// The store's error becomes a StorageError carrying its text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace parvela::storage {

struct ListingPage {
  std::vector<std::string> keys;
  std::string next_continuation_token;  // empty on the last page
};

// Throw StorageError when the body is not the expected XML.
ListingPage parse_listing_page(std::string_view body);
std::string parse_upload_id(std::string_view body);

// Throws for a reply with an unsuccessful status: the text of its <Error>
// body, "{Code}: {Message}", and NoSuchKey for the store's NoSuchKey.
void check_reply(long status, std::string_view body);

// Throws the same for the <Error> body with which S3 may answer a multipart
// completion even with status 200.
void check_completion(std::string_view body);

}  // namespace parvela::storage
