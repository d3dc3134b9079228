#include "capture_server.h"

namespace parvela::testing {

std::string CapturedRequest::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

std::string CapturedRequest::query() const {
  const std::size_t mark = target.find('?');
  return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

CaptureServer::CaptureServer(Answer answer) : answer_(std::move(answer)) {
  const auto record = [this](const httplib::Request& request, httplib::Response& response) {
    {
      const std::lock_guard lock(mutex_);
      requests_.push_back({request.method, request.target, request.headers, request.body});
    }
    answer_(request, response);
  };
  server_.Get(".*", record);
  server_.Put(".*", record);
  server_.Post(".*", record);
  server_.Delete(".*", record);
  port_ = server_.bind_to_any_port("127.0.0.1");
  serving_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::yield();
}

CaptureServer::~CaptureServer() {
  server_.stop();
  serving_.join();
}

std::vector<CapturedRequest> CaptureServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace parvela::testing
