// The object store of one S3 bucket, on the program's libcurl transport.
// Requests are signed with Signature Version 4 by libcurl itself, for the
// settings' region and the service "s3"; keys are encoded as the signing
// rules require and sent exactly so. Creating a client sends nothing. Every
// request (each step of a multipart upload on its own) is asked again by the
// retry policy after a failure that may pass: an overloaded or failing store,
// a connection refused or broken off, a stall; an upload then sends its body
// again from the start. The store's error replies become StorageError with
// their Code and Message; failures to reach the store are StorageError not
// reported by the store. No error text ever holds the secret key.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "http/http_client.h"
#include "storage/object_store.h"
#include "storage/retry_policy.h"
#include "storage/s3_encoding.h"
#include "storage/s3_replies.h"

namespace parvela::storage {

struct S3Settings {
  // Empty: https://{bucket}.s3.{region}.amazonaws.com, the bucket in the host
  // name. Set: that address with the bucket as the first path segment, as
  // local servers need. Plain http only for a loopback host.
  std::string endpoint;
  std::string bucket;
  std::string region = "ap-northeast-2";
  std::string access_key;
  std::string secret_key;
  std::string ca_bundle;  // PEM file of trusted CAs; empty: the platform's store
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
  // Each wait for data: a stall this long ends the attempt.
  std::chrono::milliseconds data_timeout{std::chrono::seconds(60)};
  RetryPolicy retry;
  // Files larger than this go up as a multipart upload in parts of this size.
  std::uint64_t part_size = std::uint64_t{64} << 20;
};

// The build settings' endpoint, bucket and CA bundle, without keys.
S3Settings configured_s3_settings();

// The keys of AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY, each empty when
// unset: how the developer tools reach a store without a sign-in.
void take_environment_keys(S3Settings& settings);

class S3Client : public ObjectStore {
 public:
  explicit S3Client(S3Settings settings);

  std::string get_object(const std::string& key) override;
  // ListObjectsV2, page after page.
  std::vector<std::string> list_keys(const std::string& prefix) override;
  void upload_file(const std::filesystem::path& file, const std::string& key) override;
  void put_object(const std::string& key, std::string_view bytes) override;
  void download_file(const std::string& key, const std::filesystem::path& file,
                     const std::filesystem::path& staging_folder) override;
  void delete_object(const std::string& key) override;

 private:
  http::Request request(http::Method method, const std::string& key, const QueryParameters& query = {}) const;
  // Sends the request with its payload hash, asking again as the retry
  // policy says; throws for an error reply, judged by `rules`.
  http::Reply exchange(http::Request request, const ReplyRules& rules = any_reply) const;
  void upload_in_parts(const std::filesystem::path& file, std::uint64_t size, const std::string& key);

  S3Settings settings_;
  std::string base_address_;  // scheme and host, and the bucket's path segment in path style
};

}  // namespace parvela::storage
