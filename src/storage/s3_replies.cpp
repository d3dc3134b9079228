/*
 * Reads the store's XML replies and decides, from status and body together, whether a request
 * succeeded, should be sent again or has failed. The retry tests only return a verdict and leave
 * throwing to the matching check. Completing a multipart upload has its own pair, because S3 may
 * put an error in a reply with status 200.
 */
#include "storage/s3_replies.h"

#include <pugixml.hpp>

#include "storage/object_store.h"

namespace parvela::storage {
namespace {

pugi::xml_document parse(std::string_view body) {
  pugi::xml_document document;
  // No DOCTYPE handling is asked for, so an entity can never expand.
  if (!document.load_buffer(body.data(), body.size(), pugi::parse_default)) {
    throw StorageError("The store's reply is not valid XML", true);
  }
  return document;
}

// The node is a handle into the document, which must outlive it. An empty document has an empty
// root name and so fails the comparison.
pugi::xml_node root_named(const pugi::xml_document& document, const char* name) {
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != name) {
    throw StorageError(std::string("The store's reply is not a ") + name + " document", true);
  }
  return root;
}

bool is_success(long status) { return status >= 200 && status < 300; }

// The <Error> element of an error body; empty when the body is no such document.
pugi::xml_node error_element(pugi::xml_document& document, std::string_view body) {
  // An unreadable body, such as a proxy's HTML page, does not throw here; callers then go by the
  // status.
  if (!document.load_buffer(body.data(), body.size())) return {};
  const pugi::xml_node root = document.document_element();
  return std::string_view(root.name()) == "Error" ? root : pugi::xml_node();
}

// The store's codes for a moment of overload or a fault of its own.
bool names_a_passing_error(std::string_view body) {
  pugi::xml_document document;
  const std::string_view code = error_element(document, body).child_value("Code");
  return code == "SlowDown" || code == "RequestTimeout" || code == "InternalError";
}

[[noreturn]] void throw_store_error(const pugi::xml_node& error) {
  const std::string code = error.child_value("Code");
  const std::string text = code + ": " + error.child_value("Message");
  if (code == "NoSuchKey") throw NoSuchKey(text);
  throw StorageError(text, true);
}

}  // namespace

ListingPage parse_listing_page(std::string_view body) {
  const pugi::xml_document document = parse(body);
  const pugi::xml_node result = root_named(document, "ListBucketResult");
  ListingPage page;
  for (const pugi::xml_node contents : result.children("Contents")) page.keys.emplace_back(contents.child_value("Key"));
  if (std::string_view(result.child_value("IsTruncated")) == "true") {
    page.next_continuation_token = result.child_value("NextContinuationToken");
    // Without this check, a truncated page lacking a token would look like the last one to
    // list_keys, which would return a partial list as complete.
    if (page.next_continuation_token.empty()) {
      throw StorageError("The store cut the listing short without a continuation token", true);
    }
  }
  return page;
}

std::string parse_upload_id(std::string_view body) {
  const pugi::xml_document document = parse(body);
  std::string id = root_named(document, "InitiateMultipartUploadResult").child_value("UploadId");
  if (id.empty()) throw StorageError("The store started a multipart upload without an upload ID", true);
  return id;
}

void check_reply(long status, std::string_view body) {
  if (is_success(status)) return;
  pugi::xml_document document;
  const pugi::xml_node error = error_element(document, body);
  // A 404 without an Error element ends here as a plain StorageError; NoSuchKey needs the store's
  // code.
  if (!error) throw StorageError("The store answered with HTTP status " + std::to_string(status), true);
  throw_store_error(error);
}

void check_completion(long status, std::string_view body) {
  check_reply(status, body);
  const pugi::xml_document document = parse(body);
  // Must precede the root check, which would report only a wrong document and lose the store's
  // code and message.
  if (std::string_view(document.document_element().name()) == "Error") throw_store_error(document.document_element());
  root_named(document, "CompleteMultipartUploadResult");
}

bool worth_retrying(long status, std::string_view body) {
  if (is_success(status)) return false;
  // These statuses are enough without a readable body; otherwise the code decides, so a 400 with
  // RequestTimeout is retried and a 404 with NoSuchKey is not.
  return status == 500 || status == 502 || status == 503 || status == 504 || names_a_passing_error(body);
}

bool completion_worth_retrying(long status, std::string_view body) {
  // A 200 carrying InternalError is retried; a 200 with an unreadable body is left to
  // check_completion, which throws.
  return is_success(status) ? names_a_passing_error(body) : worth_retrying(status, body);
}

}  // namespace parvela::storage
