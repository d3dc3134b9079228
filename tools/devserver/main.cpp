// parvela-devserver: the local sign-in service for the demo.
//
//   parvela-devserver --cert F --key F --users F [--port N] [--installer F]
//                     [--signing-key F] [--minimum-version V] [--installer-rate BYTES_PER_SECOND]
//                     [--sign-in-counts F]
//   parvela-devserver --hash-password      (reads a password from standard input)

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "dev_server.h"
#include "password_hash.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace {

using parvela::devserver::DevServerConfig;

std::atomic<bool> stop_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Very little is allowed inside a signal handler, so it only sets the flag, which serve() polls.
extern "C" void request_stop(int) { stop_requested = true; }

constexpr const char* usage =
    "usage: parvela-devserver --cert F --key F --users F [--port N] [--installer F]\n"
    "                         [--signing-key F] [--minimum-version V] [--installer-rate BYTES_PER_SECOND]\n"
    "                         [--sign-in-counts F]   (the day's sign-ins kept in F between runs)\n"
    "       parvela-devserver --hash-password   (password on standard input)\n";

// Accepts digits only and the whole text: "12x" stops before its end, "-5" and "+5" do not parse,
// and a value too large for size_t reports an error. Zero is refused as well.
std::optional<std::size_t> positive_number(const std::string& text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number == 0) return std::nullopt;
  return number;
}

// Options as "--name value" pairs; nothing when one is unknown or lacks its value.
std::optional<DevServerConfig> parse_options(int argc, char** argv) {
  DevServerConfig config;
  // Replaces the configuration's default of 0, which would pick a different free port on each run.
  config.port = 8443;
  // Each step takes a name at i and its value at i + 1. A repeated option overwrites the earlier
  // value.
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[i + 1];
    if (name == "--port") {
      const std::optional<std::size_t> port = positive_number(value);
      // Checked before the cast, which would turn 65536 into 0 and so ask for a free port.
      if (!port || *port > 65535) return std::nullopt;
      config.port = static_cast<std::uint16_t>(*port);
    } else if (name == "--installer-rate") {
      const std::optional<std::size_t> rate = positive_number(value);
      if (!rate) return std::nullopt;
      config.installer_rate = *rate;
    } else if (name == "--cert") {
      config.cert_file = parvela::platform::utf8_path(value);
    } else if (name == "--key") {
      config.key_file = parvela::platform::utf8_path(value);
    } else if (name == "--users") {
      config.users_file = parvela::platform::utf8_path(value);
    } else if (name == "--installer") {
      config.installer_file = parvela::platform::utf8_path(value);
    } else if (name == "--signing-key") {
      config.signing_key_file = parvela::platform::utf8_path(value);
    } else if (name == "--minimum-version") {
      config.minimum_version = value;
    } else if (name == "--sign-in-counts") {
      config.sign_in_counts_file = parvela::platform::utf8_path(value);
    } else {
      return std::nullopt;
    }
  }
  // These three are required; passing an empty value counts as leaving the option out.
  if (config.cert_file.empty() || config.key_file.empty() || config.users_file.empty()) return std::nullopt;
  return config;
}

int hash_password_from_input() {
  std::string password;
  bool read = false;
  {
    // The block ends this object's life as soon as the line is read, before any result is printed.
    // Prompts go to standard error, so standard output carries nothing but the hash.
    const parvela::platform::HiddenTyping hidden;
    if (hidden.active()) std::cerr << "Password: " << std::flush;
    read = static_cast<bool>(std::getline(std::cin, password));
    if (hidden.active()) std::cerr << '\n';  // the typed Enter was not echoed either
  }
  // Reading fails only when the input ends before any character. An empty line passes as an empty
  // password, and a last line without a newline is accepted.
  if (!read) {
    std::cerr << "parvela-devserver: no password on standard input\n";
    return 1;
  }
  // getline drops only the "\n", so input with Windows line endings would otherwise add a "\r" to
  // the password and change the hash.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  std::cout << parvela::devserver::hash_password(password) << '\n';
  return 0;
}

int serve(const DevServerConfig& config) {
  // Throws if setup fails, which main reports. Until the handlers below are installed, a signal
  // has its default effect.
  parvela::devserver::DevServer server(config);
  std::signal(SIGINT, request_stop);
  std::signal(SIGTERM, request_stop);
  // The server already accepts connections here, and endl flushes, so a program reading this
  // through a pipe sees the address at once.
  std::cout << "parvela-devserver listening on " << server.base_address() << std::endl;
  while (!stop_requested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.stop();
  return 0;
}

}  // namespace

// Exit codes: 0 after a normal stop or a printed hash, 1 for a failure at run time, 2 for wrong
// usage. --hash-password is recognised only as the sole argument.
int main(int argc, char** argv) {
  try {
    if (argc == 2 && std::string(argv[1]) == "--hash-password") return hash_password_from_input();
    const std::optional<DevServerConfig> config = parse_options(argc, argv);
    if (!config) {
      std::cerr << usage;
      return 2;
    }
    return serve(*config);
  } catch (const std::exception& error) {
    std::cerr << "parvela-devserver: " << error.what() << '\n';
    return 1;
  }
}
