/*
 * Serves sign-in, the registration page, the installer and its signature over HTTPS, with delays
 * and faults chosen by the configuration. Construction loads the users, certificate and installer,
 * adds the routes, binds the port and only then starts the listener thread, so nothing is served
 * half set up. Route handlers run on httplib's threads and pass through hold_back before giving
 * their real answer. They share one mutex, which guards the stop flag and the sign-in record, and
 * one condition variable, on which delayed replies sleep. stop() sets the flag, wakes the sleepers
 * and joins the listener.
 */
#include "dev_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "file_bytes.h"
#include "installer_signature.h"
#include "listen_socket.h"
#include "platform/platform.h"
#include "register_page.h"
#include "sign_in_service.h"

namespace parvela::devserver {
namespace {

constexpr const char* installer_path = "/static/downloads/Parvela_v1.0.0_setup.exe";
constexpr const char* redirected_installer_path = "/static/downloads/current/Parvela_v1.0.0_setup.exe";
constexpr std::size_t piece_size = 64 * 1024;
constexpr const char* signin_content_type = "application/json; charset=utf-8";

// httplib routes by regular expression; the dots of a file name must match only dots.
std::string route(std::string_view path) {
  // "v1.0.0" becomes "v1\.0\.0". Only dots are escaped, so a path holding another regex character
  // such as "+" would need more here.
  std::string pattern;
  for (char c : path) {
    if (c == '.') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// The local calendar day as yyyymmdd; std::localtime shares one buffer, hence the lock.
int local_day() {
  static std::mutex mutex;
  const std::time_t now = std::time(nullptr);
  std::lock_guard lock(mutex);
  const std::tm* local = std::localtime(&now);
  // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 (124, 2, 5) gives 20240000 + 300 +
  // 5 = 20240305. The sum is finished before the lock is released.
  return (local->tm_year + 1900) * 10000 + (local->tm_mon + 1) * 100 + local->tm_mday;
}

SignInService load_users(const DevServerConfig& config) {
  // The final false turns parse exceptions off: bad JSON comes back as a discarded value, which is
  // then reported with the file's name.
  const nlohmann::json users = nlohmann::json::parse(read_file_bytes(config.users_file), nullptr, false);
  if (users.is_discarded())
    throw std::runtime_error("the users file is not JSON: " + platform::path_utf8(config.users_file));
  try {
    if (config.sign_in_counts_file.empty()) return SignInService(users, config.minimum_version);
    return SignInService(users, config.minimum_version, config.sign_in_counts_file, std::cerr);
  } catch (const std::invalid_argument& error) {
    throw std::runtime_error(platform::path_utf8(config.users_file) + ": " + error.what());
  }
}

}  // namespace

// Everything the handlers read without the lock is set before the listener thread starts and stays
// unchanged afterwards.
class DevServer::Impl {
 public:
  explicit Impl(DevServerConfig config)
      : config_(std::move(config)),
        sign_in_(load_users(config_)),
        server_(platform::path_utf8(config_.cert_file).c_str(), platform::path_utf8(config_.key_file).c_str()) {
    if (!server_.is_valid()) throw std::runtime_error("cannot load the TLS certificate or key");
    load_installer();
    add_routes();
    // One request per connection: stop() then never waits for an idle keep-alive connection.
    server_.set_keep_alive_max_count(1);
    // Must come before bind(), because httplib applies these options when it creates the listening
    // socket.
    server_.set_socket_options(exclusive_listen_options);
    // A sign-in body is a few dozen bytes; nothing larger is worth reading.
    server_.set_payload_max_length(64 * 1024);
    // Binding on the constructing thread settles port_ and reports a taken port as an exception
    // while there is no thread to clean up.
    bind();
    // listening_ended_ covers a listener that returns at once: without it the loop below could
    // wait for ever for a server that will never run.
    listener_ = std::thread([this] {
      server_.listen_after_bind();
      listening_ended_ = true;
    });
    // stop() is a no-op until the server runs, so do not hand out a server that might miss it.
    while (!server_.is_running() && !listening_ended_) std::this_thread::yield();
    if (!server_.is_running()) {
      // ~Impl does not run when the constructor throws, and destroying a joinable std::thread ends
      // the program, so the thread is joined here.
      listener_.join();
      throw std::runtime_error("cannot serve on " + base_address());
    }
  }

  // Handlers use the members below, so the threads must be finished before those are destroyed.
  ~Impl() { stop(); }

  std::uint16_t port() const { return port_; }
  std::string base_address() const { return "https://" + config_.host + ":" + std::to_string(port_); }

  std::size_t signin_requests() const {
    std::lock_guard lock(mutex_);
    return signin_requests_;
  }
  // Returns a copy, since a handler may replace the string as soon as the lock is released.
  std::string last_signin_body() const {
    std::lock_guard lock(mutex_);
    return last_signin_body_;
  }

  // The flag is set under the mutex so that a handler between testing it and falling asleep cannot
  // miss the notification. Waking comes before the join because listen_after_bind waits for
  // httplib's workers, and one asleep under never_reply would hold it up for ever. A later call
  // finds the listener no longer joinable.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    if (listener_.joinable()) listener_.join();
  }

 private:
  // Signs once at start rather than per request. Without an installer or a key the signatures stay
  // empty, which serve_signature answers with 404.
  void load_installer() {
    if (config_.installer_file.empty()) return;
    installer_ = read_file_bytes(config_.installer_file);
    if (config_.signing_key_file.empty()) return;
    const std::string key = read_file_bytes(config_.signing_key_file);
    signature_ = sign_installer(key, installer_);
    // A well-formed signature from the same key, but over longer content, so it fails against the
    // installer actually served.
    wrong_signature_ = sign_installer(key, installer_ + "tampered");
  }

  void bind() {
    if (config_.port == 0) {
      // Returns the port the system picked, or a negative number on failure.
      const int port = server_.bind_to_any_port(config_.host);
      if (port <= 0) throw std::runtime_error("cannot listen on " + config_.host);
      port_ = static_cast<std::uint16_t>(port);
    } else {
      if (!server_.bind_to_port(config_.host, config_.port)) {
        throw std::runtime_error("cannot listen on " + config_.host + ":" + std::to_string(config_.port));
      }
      port_ = config_.port;
    }
  }

  void add_routes() {
    server_.Post("/stage1/Vantrel_lambda", [this](const httplib::Request& request, httplib::Response& response) {
      // Recorded before the wait, so signin_requests() also counts requests that are still held
      // back or end in 503.
      record_sign_in(request);
      if (!hold_back(response)) sign_in(request, response);
    });
    server_.Get("/user/register/", [this](const httplib::Request&, httplib::Response& response) {
      if (hold_back(response)) return;
      response.set_content(register_page_html.data(), register_page_html.size(), "text/html; charset=utf-8");
    });
    server_.Get(route(installer_path), [this](const httplib::Request&, httplib::Response& response) {
      if (!hold_back(response)) redirect_or_serve_installer(response);
    });
    server_.Get(route(redirected_installer_path), [this](const httplib::Request&, httplib::Response& response) {
      if (hold_back(response)) return;
      // The redirect target exists only in same_server mode; otherwise it is 404 even with an
      // installer configured.
      if (config_.installer_redirect != InstallerRedirect::same_server) return not_found(response);
      serve_installer(response);
    });
    server_.Get(route(std::string(installer_path) + ".sig"),
                [this](const httplib::Request&, httplib::Response& response) {
                  if (!hold_back(response)) serve_signature(response);
                });
  }

  // Holds a request back for the configured delay, or for good, but never
  // past stop(). True when the server is stopping: the request has then been
  // answered 503, so a client still waiting learns nothing it could mistake
  // for a real answer.
  bool hold_back(httplib::Response& response) {
    std::unique_lock lock(mutex_);
    if (config_.never_reply) {
      wake_.wait(lock, [this] { return stopping_; });
    } else {
      // The wait releases the mutex while asleep and returns early once stopping_ is set. With a
      // zero delay it does not sleep, yet a request arriving after stop() still gets 503.
      wake_.wait_for(lock, config_.reply_delay, [this] { return stopping_; });
    }
    if (!stopping_) return false;
    response.status = 503;
    response.set_content("stopping", "text/plain; charset=utf-8");
    return true;
  }

  void record_sign_in(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    last_signin_body_ = request.body;
    ++signin_requests_;
  }

  void sign_in(const httplib::Request& request, httplib::Response& response) {
    // The service is asked even when both status and body are replaced below.
    const SignInReply reply = sign_in_.sign_in(request.body, local_day());
    response.status = config_.signin_status.value_or(reply.status);
    std::string body = config_.signin_body.value_or(reply.body.dump());
    if (config_.signin_drip.count() == 0 && !config_.signin_endless) {
      return response.set_content(body, signin_content_type);
    }
    // httplib calls the provider after this function has returned, so the lambda must own the body
    // rather than refer to the local.
    response.set_chunked_content_provider(signin_content_type,
                                          [this, body = std::move(body)](std::size_t offset, httplib::DataSink& sink) {
                                            return send_hostile_piece(body, offset, sink);
                                          });
  }

  // One byte of the body after the drip's wait, or the body and then blanks
  // without end; stop() ends either.
  bool send_hostile_piece(const std::string& body, std::size_t offset, httplib::DataSink& sink) {
    // httplib calls this repeatedly, with offset being the bytes sent so far, until done() is
    // called or false is returned. With a drip, a 3-byte body takes three calls at offsets 0, 1
    // and 2, each after its own wait; offset 3 then ends the reply or starts the blanks.
    if (config_.signin_drip.count() > 0 && offset < body.size()) {
      std::unique_lock lock(mutex_);
      if (wake_.wait_for(lock, config_.signin_drip, [this] { return stopping_; })) return false;
      // The write can block on a slow client; holding the mutex through it would stall stop() and
      // the other handlers.
      lock.unlock();
      return sink.write(body.data() + offset, 1);
    }
    if (!config_.signin_endless) {
      sink.done();
      return true;
    }
    if (offset < body.size()) return sink.write(body.data() + offset, body.size() - offset);
    if (stopping()) return false;
    const std::string blanks(piece_size, ' ');
    return sink.write(blanks.data(), blanks.size());
  }

  // Takes the mutex itself, so it must not be called by code that already holds it.
  bool stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  void redirect_or_serve_installer(httplib::Response& response) {
    switch (config_.installer_redirect) {
      case InstallerRedirect::none: return serve_installer(response);
      case InstallerRedirect::same_server: return response.set_redirect(base_address() + redirected_installer_path);
      case InstallerRedirect::plain_http:
        // The port is this server's own, which speaks TLS, so a client that follows the downgrade
        // gets no installer from it.
        return response.set_redirect("http://" + config_.host + ":" + std::to_string(port_) + installer_path);
    }
  }

  // The settings have an order of precedence: a missing file, then a status other than 200, then
  // the literal content length, then the rate, then chunking. A rate therefore wins over
  // installer_chunked, and it also paces the body sent under a literal length.
  void serve_installer(httplib::Response& response) {
    if (config_.installer_file.empty()) return not_found(response);
    if (config_.installer_status != 200) {
      response.status = config_.installer_status;
      response.set_content("installer unavailable", "text/plain; charset=utf-8");
      return;
    }
    if (!config_.installer_content_disposition.empty()) {
      response.set_header("Content-Disposition", config_.installer_content_disposition);
    }
    if (config_.installer_content_length) {
      // A provider without a length sends no length of its own: ours is the
      // only one on the wire, the body follows and the connection closes.
      response.set_header("Content-Length", *config_.installer_content_length);
      response.set_content_provider("application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
        return config_.installer_rate > 0 ? send_paced_piece(offset, sink) : send_piece(offset, sink);
      });
    } else if (config_.installer_rate > 0) {
      // Given the size, httplib sends the content length itself and stops asking once that many
      // bytes are out.
      response.set_content_provider(
          installer_.size(), "application/octet-stream",
          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) { return send_paced_piece(offset, sink); });
    } else if (config_.installer_chunked) {
      response.set_chunked_content_provider(
          "application/octet-stream",
          [this](std::size_t offset, httplib::DataSink& sink) { return send_piece(offset, sink); });
    } else {
      response.set_content(installer_, "application/octet-stream");
    }
  }

  bool send_piece(std::size_t offset, httplib::DataSink& sink) {
    if (offset >= installer_.size()) {
      sink.done();
      return true;
    }
    // An installer of 100000 bytes goes out as 65536 and then 34464; the next call finds offset
    // equal to the size and finishes.
    return sink.write(installer_.data() + offset, std::min(piece_size, installer_.size() - offset));
  }

  // A tenth of the rate every 100 ms; stop() ends the wait.
  bool send_paced_piece(std::size_t offset, httplib::DataSink& sink) {
    if (offset >= installer_.size()) {
      sink.done();
      return true;
    }
    // A rate of 50000 gives pieces of 5000 bytes. A rate below 10 divides to 0 and is raised to 1,
    // as an empty piece would never advance the offset.
    const std::size_t piece = std::max<std::size_t>(1, config_.installer_rate / 10);
    if (!sink.write(installer_.data() + offset, std::min(piece, installer_.size() - offset))) return false;
    std::unique_lock lock(mutex_);
    // wait_for returns true when stopping, so the negation aborts the transfer then and lets it
    // continue after a plain timeout.
    return !wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; });
  }

  void serve_signature(httplib::Response& response) {
    if (signature_.empty() || config_.installer_signature == InstallerSignature::missing) return not_found(response);
    const std::string& signature =
        config_.installer_signature == InstallerSignature::good ? signature_ : wrong_signature_;
    response.set_content(signature, "application/octet-stream");
  }

  static void not_found(httplib::Response& response) {
    response.status = 404;
    response.set_content("not found", "text/plain; charset=utf-8");
  }

  // Declared first because members are initialised in this order and both sign_in_ and server_ are
  // built from it.
  const DevServerConfig config_;
  SignInService sign_in_;
  std::string installer_;
  std::string signature_;
  std::string wrong_signature_;
  httplib::SSLServer server_;
  std::uint16_t port_ = 0;
  std::thread listener_;
  std::atomic<bool> listening_ended_{false};

  // Guards stopping_, signin_requests_ and last_signin_body_; mutable so that the const getters
  // can lock it.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::size_t signin_requests_ = 0;
  std::string last_signin_body_;
};

DevServer::DevServer(DevServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
DevServer::~DevServer() = default;
std::uint16_t DevServer::port() const { return impl_->port(); }
std::string DevServer::base_address() const { return impl_->base_address(); }
std::size_t DevServer::signin_requests() const { return impl_->signin_requests(); }
std::string DevServer::last_signin_body() const { return impl_->last_signin_body(); }
void DevServer::stop() { impl_->stop(); }

}  // namespace parvela::devserver
