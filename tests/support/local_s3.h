// The local S3 server of the tests: s3rver from the pinned npm packages, run
// by node on a free loopback port with its own data folder and one bucket.
// It accepts the access key "S3RVER" with the secret "S3RVER" and checks no
// Signature Version 4 signature. The server is stopped and its folder
// removed when the object goes, also when the test fails; a test program
// that dies takes the server with it.
#pragma once

#include <string>

#include "storage/s3_client.h"
#include "support/temp_folder.h"

namespace parvela::testing {

class LocalS3Server {
 public:
  static constexpr char access_key[] = "S3RVER";
  static constexpr char secret_key[] = "S3RVER";

  // Returns once the server answers. Throws std::runtime_error when it does not start.
  explicit LocalS3Server(std::string bucket = "parvela-test");
  ~LocalS3Server();
  LocalS3Server(const LocalS3Server&) = delete;
  LocalS3Server& operator=(const LocalS3Server&) = delete;

  // "http://127.0.0.1:{port}", for path-style requests.
  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  const std::string& bucket() const { return bucket_; }
  // What a client needs to reach the bucket: the endpoint, the bucket, the
  // server's keys, timeouts of 5 s and no pause between attempts, so that a
  // test never waits long.
  storage::S3Settings client_settings() const;
  // Ends the server; requests fail to connect afterwards.
  void stop();

 private:
  std::string bucket_;
  TempFolder data_;
  int process_ = -1;
  int output_ = -1;
  int port_ = 0;
};

}  // namespace parvela::testing
