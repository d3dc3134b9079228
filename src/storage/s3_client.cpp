/*
 * Builds signed HTTP requests for a bucket and passes them through one retry loop that sends,
 * judges the reply and turns failures into StorageError. An operation composes a request from
 * method, key and query, adds a body or reply file where it has one, and hands it to exchange,
 * which returns only replies that passed the rules' check. Listings and multipart uploads chain
 * several exchanges, each with its own count of attempts, carrying a token or an upload ID from
 * one reply into the next request.
 */
#include "storage/s3_client.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>
#include <variant>

#include "build_settings.h"
#include "http/retry_after.h"
#include "platform/platform.h"
#include "storage/staged_file.h"

namespace parvela::storage {
namespace {

// A body streamed from a file is not read twice to hash it first; over https
// the transport already protects it.
constexpr char unsigned_payload[] = "UNSIGNED-PAYLOAD";

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw StorageError("Could not hash the request body", false);
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, two digits a byte: 0xAF becomes "af".
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 0x0F];
  }
  return text;
}

std::string payload_hash(const std::variant<std::string, http::FileBody>& body) {
  const auto* bytes = std::get_if<std::string>(&body);
  return bytes ? sha256_hex(*bytes) : unsigned_payload;
}

std::string without_trailing_slash(std::string address) {
  while (address.ends_with('/')) address.pop_back();
  return address;
}

// An ETag's position gives its part number, so the list must be in upload order: etags[0] becomes
// PartNumber 1.
std::string completion_body(const std::vector<std::string>& etags) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("CompleteMultipartUpload");
  root.append_attribute("xmlns") = "http://s3.amazonaws.com/doc/2006-03-01/";
  for (std::size_t i = 0; i < etags.size(); ++i) {
    pugi::xml_node part = root.append_child("Part");
    part.append_child("PartNumber").text() = static_cast<unsigned long long>(i + 1);
    part.append_child("ETag").text() = etags[i].c_str();
  }
  std::ostringstream text;
  document.save(text, "", pugi::format_raw);
  return text.str();
}

}  // namespace

S3Settings configured_s3_settings() {
  S3Settings settings;
  settings.endpoint = build_settings::s3_endpoint;
  settings.bucket = build_settings::bucket;
  settings.region = build_settings::s3_region;
  settings.ca_bundle = build_settings::ca_bundle;
  return settings;
}

// Overwrites both keys even when a variable is unset, so keys already in the settings do not
// survive.
void take_environment_keys(S3Settings& settings) {
  auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  settings.access_key = variable("AWS_ACCESS_KEY_ID");
  settings.secret_key = variable("AWS_SECRET_ACCESS_KEY");
}

S3Client::S3Client(S3Settings settings) : settings_(std::move(settings)) {
  // Reads settings_, since the parameter has been moved from. A set endpoint loses its trailing
  // slash because one is added before the bucket: "HOST/" with bucket "data" gives "HOST/data".
  base_address_ = settings_.endpoint.empty()
                      ? "https://" + settings_.bucket + ".s3." + settings_.region + ".amazonaws.com"
                      : without_trailing_slash(settings_.endpoint) + "/" + encode_key_path(settings_.bucket);
}

http::Request S3Client::request(http::Method method, const std::string& key, const QueryParameters& query) const {
  http::Request request;
  request.method = method;
  request.address = base_address_ + "/" + encode_key_path(key);
  if (!query.empty()) request.address += "?" + canonical_query(query);
  request.signature =
      http::AwsSignature{"aws:amz:" + settings_.region + ":s3", settings_.access_key, settings_.secret_key};
  return request;
}

// Each attempt is a new transfer, which opens a file body again at its start
// and writes a reply file from its beginning.
http::Reply S3Client::exchange(http::Request request, const ReplyRules& rules) const {
  // Added once, outside the loop: inside it, each retry would add another copy of the header.
  request.headers.push_back("x-amz-content-sha256: " + payload_hash(request.body));
  http::HttpOptions options;
  options.ca_bundle = settings_.ca_bundle;
  options.connect_timeout = settings_.connect_timeout;
  options.data_timeout = settings_.data_timeout;
  // With attempts = 3, the first two passing failures pause and go round; the third is final,
  // whether it ends in the reply check or in the catch. The limit is tested only once an attempt
  // is under way, so even attempts = 0 sends one request.
  for (int attempt = 1;; ++attempt) {
    const bool last = attempt >= settings_.retry.attempts;
    std::optional<std::chrono::milliseconds> asked;
    try {
      http::Reply reply = http::send(request, options);
      if (last || !rules.worth_retrying(reply.status, reply.body)) {
        // A StorageError thrown here is not an HttpError, so it passes the catch below and ends
        // the loop at once.
        rules.check(reply.status, reply.body);
        return reply;
      }
      if (const auto value = reply.headers.find("Retry-After")) {
        asked = http::retry_after_wait(*value, std::chrono::system_clock::now());
      }
    } catch (const http::HttpError& error) {
      if (last || !error.transient()) throw StorageError(error.what(), false);
    }
    pause_before_retry(settings_.retry, attempt, asked);
  }
}

std::string S3Client::get_object(const std::string& key) { return exchange(request(http::Method::get, key)).body; }

std::vector<std::string> S3Client::list_keys(const std::string& prefix) {
  std::vector<std::string> keys;
  std::string token;
  do {
    QueryParameters query = {{"list-type", "2"}, {"prefix", prefix}};
    // An empty token stands for both the first request and the end of the listing.
    // parse_listing_page throws when a truncated page has no token, so an empty one cannot cut the
    // list short.
    if (!token.empty()) query.emplace_back("continuation-token", token);
    ListingPage page = parse_listing_page(exchange(request(http::Method::get, "", query)).body);
    keys.insert(keys.end(), page.keys.begin(), page.keys.end());
    token = std::move(page.next_continuation_token);
  } while (!token.empty());
  // S3 lists in byte order; a local server that walks its folders may not quite.
  std::sort(keys.begin(), keys.end());
  return keys;
}

void S3Client::put_object(const std::string& key, std::string_view bytes) {
  http::Request put = request(http::Method::put, key);
  put.body = std::string(bytes);
  exchange(std::move(put));
}

void S3Client::upload_file(const std::filesystem::path& file, const std::string& key) {
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(file, error);
  if (error) throw StorageError("Could not read " + platform::path_utf8(file) + ": " + error.message(), false);
  // A file of exactly part_size still goes up in one request; one byte more makes two parts, the
  // second a single byte.
  if (size > settings_.part_size) return upload_in_parts(file, size, key);
  http::Request put = request(http::Method::put, key);
  put.body = http::FileBody{file, 0, size};
  exchange(std::move(put));
}

void S3Client::upload_in_parts(const std::filesystem::path& file, std::uint64_t size, const std::string& key) {
  // Outside the try: if this fails there is no upload ID to abort with.
  const std::string upload_id = parse_upload_id(exchange(request(http::Method::post, key, {{"uploads", ""}})).body);
  try {
    std::vector<std::string> etags;
    // With 64 MiB parts, a 150 MiB file gives offsets 0, 64 and 128 MiB and lengths 64, 64 and 22.
    // part_size must be above zero for the offset to advance.
    for (std::uint64_t offset = 0; offset < size; offset += settings_.part_size) {
      const std::string number = std::to_string(etags.size() + 1);
      http::Request part = request(http::Method::put, key, {{"partNumber", number}, {"uploadId", upload_id}});
      part.body = http::FileBody{file, offset, std::min(settings_.part_size, size - offset)};
      const std::optional<std::string> etag = exchange(std::move(part)).headers.find("ETag");
      if (!etag) throw StorageError("The store accepted a part without an ETag", true);
      etags.push_back(*etag);
    }
    http::Request complete = request(http::Method::post, key, {{"uploadId", upload_id}});
    complete.body = completion_body(etags);
    // S3 can report a failed completion under status 200, hence rules of its own in place of the
    // default ones.
    exchange(std::move(complete), completion_reply);
  } catch (...) {
    // The parts uploaded so far would otherwise be kept (and billed) by the store.
    try {
      // A failed abort is swallowed so that the throw below still carries the first error, which
      // tells why the upload failed.
      exchange(request(http::Method::delete_, key, {{"uploadId", upload_id}}));
    } catch (const std::exception&) {
    }
    throw;
  }
}

void S3Client::download_file(const std::string& key, const std::filesystem::path& file,
                             const std::filesystem::path& staging_folder) {
  StagedFile staged(staging_folder);
  http::Request get = request(http::Method::get, key);
  get.reply_file = staged.path();
  exchange(std::move(get));
  // Reached only after exchange has accepted the reply, so an error reply is not moved to the
  // target.
  staged.commit(file);
}

void S3Client::delete_object(const std::string& key) { exchange(request(http::Method::delete_, key)); }

}  // namespace parvela::storage
