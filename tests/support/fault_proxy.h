// A loopback HTTP proxy in front of the local S3 server that injects the
// faults of a real store and a real network: an armed fault meets the next
// request that matches it, as many times as it was armed, and every other
// request is passed on to the server and its reply passed back unchanged.
// Every request is recorded, faulted or not, with its body as it arrived.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace parvela::testing {

enum class FaultKind {
  // Answers with `status` and, when `code` is set, an S3 <Error> body with
  // that Code; with a "Retry-After" field when `retry_after` is set.
  reply,
  // Sends the headers of a reply and half of its body (of at least one byte),
  // then closes the connection. A GET is passed on and its reply is halved;
  // any other request is not passed on and meets a 200 of its own.
  broken_body,
  // Reads the request and sends nothing until the proxy goes.
  stall,
  // As broken_body, but after the half nothing more comes.
  stall_mid_body,
  // Stops listening at once, so that connections are refused until
  // listen_again(). Armed, it matches no request.
  refused,
};

struct Fault {
  FaultKind kind = FaultKind::reply;
  int status = 500;
  std::string code;
  std::string retry_after;
};

struct SeenRequest {
  std::string method;
  std::string target;  // path and query exactly as sent
  std::string body;
  bool faulted = false;
};

class FaultProxy {
 public:
  // `upstream_port`: the local S3 server's port on 127.0.0.1.
  explicit FaultProxy(int upstream_port);
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The next `times` requests with this method whose target contains
  // `target_part` meet the fault.
  void arm(const std::string& method, const std::string& target_part, Fault fault, int times = 1);
  // Listens again on the same port after a `refused` fault; does nothing
  // while the proxy listens.
  void listen_again();

  std::vector<SeenRequest> requests() const;

 private:
  struct Armed {
    std::string method;
    std::string target_part;
    Fault fault;
    int times;
  };
  class Handler;

  void listen();
  void stop_listening();

  int upstream_port_;
  int port_ = 0;
  std::unique_ptr<httplib::Server> server_;
  std::thread serving_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool ending_ = false;
  std::vector<Armed> armed_;
  std::vector<SeenRequest> requests_;
};

}  // namespace parvela::testing
