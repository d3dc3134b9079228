#include "support/fault_proxy.h"

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "http/ascii.h"

namespace parvela::testing {
namespace {

// Fields that belong to one hop, or that httplib writes itself (it also puts
// the peer's addresses among a request's fields).
bool is_hop_field(const std::string& name) {
  for (const char* hop : {"Host", "Content-Length", "Connection", "Keep-Alive", "Expect", "Transfer-Encoding",
                          "REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"}) {
    if (http::equal_ignoring_case(name, hop)) return true;
  }
  return false;
}

std::string error_body(const std::string& code) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>" + code + "</Code><Message>Injected " + code +
         "</Message></Error>";
}

}  // namespace

class FaultProxy::Handler {
 public:
  explicit Handler(FaultProxy& proxy) : proxy_(proxy) {}

  void operator()(const httplib::Request& request, httplib::Response& response) const {
    const std::optional<Fault> fault = take_fault(request);
    if (!fault) return pass_on(request, response);
    switch (fault->kind) {
      case FaultKind::reply: return answer(*fault, response);
      case FaultKind::stall: return wait_for_the_end();
      case FaultKind::broken_body:
      case FaultKind::stall_mid_body: return send_half(request, fault->kind, response);
      case FaultKind::refused: break;  // met by the listener, never by a request
    }
    pass_on(request, response);
  }

 private:
  std::optional<Fault> take_fault(const httplib::Request& request) const {
    const std::lock_guard lock(proxy_.mutex_);
    std::optional<Fault> fault;
    for (Armed& armed : proxy_.armed_) {
      if (armed.times > 0 && armed.fault.kind != FaultKind::refused && armed.method == request.method &&
          request.target.find(armed.target_part) != std::string::npos) {
        --armed.times;
        fault = armed.fault;
        break;
      }
    }
    proxy_.requests_.push_back({request.method, request.target, request.body, fault.has_value()});
    return fault;
  }

  // The reply of the local S3 server, whole.
  httplib::Response upstream(const httplib::Request& request) const {
    httplib::Client client("127.0.0.1", proxy_.upstream_port_);
    client.set_url_encode(false);
    client.set_read_timeout(std::chrono::seconds(10));
    httplib::Request forward;
    forward.method = request.method;
    forward.path = request.target;
    forward.body = request.body;
    for (const auto& [name, value] : request.headers) {
      if (!is_hop_field(name)) forward.headers.emplace(name, value);
    }
    httplib::Response reply;
    httplib::Error error = httplib::Error::Success;
    if (!client.send(forward, reply, error)) {
      throw std::runtime_error("the local S3 server did not answer: " + httplib::to_string(error));
    }
    return reply;
  }

  static void copy_head(const httplib::Response& reply, httplib::Response& response) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
      if (!is_hop_field(name) && !http::equal_ignoring_case(name, "Content-Type")) {
        response.set_header(name, value);
      }
    }
  }

  static std::string content_type(const httplib::Response& reply) {
    return reply.has_header("Content-Type") ? reply.get_header_value("Content-Type") : "application/octet-stream";
  }

  void pass_on(const httplib::Request& request, httplib::Response& response) const {
    const httplib::Response reply = upstream(request);
    copy_head(reply, response);
    response.set_content(reply.body, content_type(reply));
  }

  static void answer(const Fault& fault, httplib::Response& response) {
    response.status = fault.status;
    if (!fault.retry_after.empty()) response.set_header("Retry-After", fault.retry_after);
    response.set_content(fault.code.empty() ? std::string() : error_body(fault.code), "application/xml");
  }

  // A GET is passed on, so that the half is of the real object. Anything else
  // is not, since the server could not take it twice: a multipart upload
  // completed once is gone, where S3 answers its completion again.
  void send_half(const httplib::Request& request, FaultKind kind, httplib::Response& response) const {
    httplib::Response reply;
    if (request.method == "GET") {
      reply = upstream(request);
    } else {
      reply.status = 200;
      reply.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Reply>never whole</Reply>";
    }
    copy_head(reply, response);
    const std::string half = reply.body.substr(0, reply.body.size() / 2);
    const bool stall = kind == FaultKind::stall_mid_body;
    response.set_content_provider(std::max<std::size_t>(reply.body.size(), 1), content_type(reply),
                                  [this, half, stall](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset == 0 && !half.empty()) return sink.write(half.data(), half.size());
                                    if (stall) wait_for_the_end();
                                    return false;
                                  });
  }

  void wait_for_the_end() const {
    std::unique_lock lock(proxy_.mutex_);
    proxy_.wake_.wait(lock, [this] { return proxy_.ending_; });
  }

  FaultProxy& proxy_;
};

FaultProxy::FaultProxy(int upstream_port) : upstream_port_(upstream_port) { listen(); }

FaultProxy::~FaultProxy() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  stop_listening();
}

void FaultProxy::listen() {
  server_ = std::make_unique<httplib::Server>();
  const Handler handler(*this);
  server_->Get(".*", handler);
  server_->Put(".*", handler);
  server_->Post(".*", handler);
  server_->Delete(".*", handler);
  if (port_ == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the fault proxy cannot listen");
  } else if (!server_->bind_to_port("127.0.0.1", port_)) {
    throw std::runtime_error("the fault proxy cannot listen on its port again");
  }
  serving_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

void FaultProxy::stop_listening() {
  if (!server_) return;
  server_->stop();
  serving_.join();
  server_.reset();
}

void FaultProxy::arm(const std::string& method, const std::string& target_part, Fault fault, int times) {
  if (fault.kind == FaultKind::refused) return stop_listening();
  const std::lock_guard lock(mutex_);
  armed_.push_back({method, target_part, std::move(fault), times});
}

void FaultProxy::listen_again() {
  if (!server_) listen();
}

std::vector<SeenRequest> FaultProxy::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace parvela::testing
