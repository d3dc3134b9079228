// The local sign-in service: the sign-in endpoint, the sign-up page and the
// installer download with its detached signature, over HTTPS on loopback.
// The demo runs it as a program; tests start it in-process on an ephemeral
// port. The knobs below make it answer the way a real, misbehaving service
// does, so the client can be tested against faults seen on the wire.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace parvela::devserver {

// Where a request for the installer is sent instead of being answered.
enum class InstallerRedirect {
  none,
  // 302 to "/static/downloads/current/Parvela_v1.0.0_setup.exe" on this server,
  // which serves the installer.
  same_server,
  // 302 to the installer path on "http://{host}:{port}", a downgrade that
  // a careful client refuses.
  plain_http,
};

// What "/static/downloads/Parvela_v1.0.0_setup.exe.sig" answers.
enum class InstallerSignature {
  good,     // the Ed25519 signature of the installer (64 bytes)
  wrong,    // 64 bytes that do not verify: the signature of other bytes
  missing,  // 404
};

struct DevServerConfig {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: a free port, see DevServer::port()
  std::filesystem::path cert_file;
  std::filesystem::path key_file;
  std::filesystem::path users_file;  // JSON array of user entries, see sign_in_service.h
  // Where the day's sign-in counts are kept between runs; empty: in memory.
  std::filesystem::path sign_in_counts_file;
  std::string minimum_version = "1.8";
  // Either may stay empty: the installer, or its signature, then answers 404.
  std::filesystem::path installer_file;
  std::filesystem::path signing_key_file;  // Ed25519 private key, PEM

  // Every endpoint waits this long before it answers.
  std::chrono::milliseconds reply_delay{0};
  // Every endpoint reads the request and then never answers. A request held
  // back by either knob when stop() comes is answered 503.
  bool never_reply = false;

  // The sign-in reply is worked out as usual, then these replace its status
  // and its body (the content type stays JSON with UTF-8).
  std::optional<int> signin_status;
  std::optional<std::string> signin_body;
  // A hostile service: the sign-in body goes out one byte at a time, this
  // long apart (0: at once) ...
  std::chrono::milliseconds signin_drip{0};
  // ... or, after its text, goes on with blanks for ever, until the client
  // hangs up or stop() comes. Both send it chunked.
  bool signin_endless = false;

  // Installer reply.
  int installer_status = 200;      // anything but 200 answers with a short text body
  bool installer_chunked = false;  // chunked transfer, no content-length
  // At most this many bytes per second, with the content-length; 0: as fast
  // as the connection goes. Lets a person watch the download's progress.
  std::size_t installer_rate = 0;
  // A literal content-length value sent as is, e.g. "12abc"; the body follows
  // and the connection closes.
  std::optional<std::string> installer_content_length;
  // Sent as "Content-Disposition"; empty: the header is left out.
  std::string installer_content_disposition = "attachment; filename=\"Parvela_v1.0.0_setup.exe\"";
  InstallerRedirect installer_redirect = InstallerRedirect::none;
  InstallerSignature installer_signature = InstallerSignature::good;
};

// Listens as soon as it is constructed and serves on its own threads until
// stop() or destruction. Throws std::runtime_error when a file cannot be read
// or the address cannot be bound.
class DevServer {
 public:
  explicit DevServer(DevServerConfig config);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  std::uint16_t port() const;
  // "https://{host}:{port}", e.g. "https://127.0.0.1:8443"
  std::string base_address() const;

  // How many sign-in requests arrived, and the body of the last one as it
  // came over the wire; lets a client test see what was (or was not) sent.
  std::size_t signin_requests() const;
  std::string last_signin_body() const;

  // Stops listening, wakes every request that is held back and joins the
  // threads. Safe to call more than once.
  void stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace parvela::devserver
