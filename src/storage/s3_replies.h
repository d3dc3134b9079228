// The XML bodies S3 answers with: a page of a ListObjectsV2 listing, the
// upload ID of a new multipart upload, and the error reply (Code, Message).
// The store's error becomes a StorageError carrying its text; an error that
// a later attempt may not meet is told apart, so that it is asked again.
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

// check_reply, and the same for the <Error> body with which S3 may answer a
// multipart completion even with status 200.
void check_completion(long status, std::string_view body);

// True for a reply that a later attempt may answer otherwise: HTTP 500, 502,
// 503 and 504, and an error reply whose Code is SlowDown, RequestTimeout or
// InternalError, whatever its status. Never for other errors (a refused
// signature or access, a missing key, a bad request).
bool worth_retrying(long status, std::string_view body);
// The same for a multipart completion, whose <Error> body may come with 200.
bool completion_worth_retrying(long status, std::string_view body);

// How the reply to one kind of request is judged.
struct ReplyRules {
  bool (*worth_retrying)(long status, std::string_view body);
  void (*check)(long status, std::string_view body);
};
inline constexpr ReplyRules any_reply{worth_retrying, check_reply};
inline constexpr ReplyRules completion_reply{completion_worth_retrying, check_completion};

}  // namespace parvela::storage
