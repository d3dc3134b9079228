// A loopback HTTP server that records every request it gets (method, raw
// target, headers, body) and answers each with what the test says.
#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace parvela::testing {

struct CapturedRequest {
  std::string method;
  std::string target;  // path and query exactly as sent
  httplib::Headers headers;
  std::string body;

  std::string header(const std::string& name) const;
  std::string path() const { return target.substr(0, target.find('?')); }
  std::string query() const;
};

class CaptureServer {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit CaptureServer(Answer answer);
  ~CaptureServer();
  CaptureServer(const CaptureServer&) = delete;
  CaptureServer& operator=(const CaptureServer&) = delete;

  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  std::vector<CapturedRequest> requests() const;

 private:
  httplib::Server server_;
  Answer answer_;
  mutable std::mutex mutex_;
  std::vector<CapturedRequest> requests_;
  int port_ = 0;
  std::thread serving_;
};

}  // namespace parvela::testing
