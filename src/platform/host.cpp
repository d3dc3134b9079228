/*
 * Wraps the system's socket calls for this host's name, a host's IPv4 address and a loopback
 * address to bind to. The two lookups start Windows sockets themselves and throw
 * std::runtime_error on failure; loopback_any_port only fills in an address.
 */
#include "platform/host.h"

#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace parvela::platform {
namespace {

#ifdef _WIN32
// Windows sockets must be started before the first name call.
void start_sockets() {
  // Runs once, even with several threads; a failure is remembered, so later calls throw too.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw std::runtime_error("Windows sockets could not be started");
}
#else
void start_sockets() {}
#endif

}  // namespace

std::string host_name() {
  start_sockets();
  char name[256] = {};
  // The last byte is held back and stays zero, so a cut-off name is still terminated.
  if (gethostname(name, sizeof name - 1) != 0) throw std::runtime_error("The host name could not be read");
  return name;
}

std::string ipv4_address_of(const std::string& host) {
  start_sockets();
  addrinfo hints = {};
  // Only IPv4 results are asked for, which makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (status != 0 || found == nullptr) {
    throw std::runtime_error("Could not resolve " + host + " to an IPv4 address: " + gai_strerror(status));
  }
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  // The outcome is kept so that the list is freed before a failure throws.
  const bool written = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
  freeaddrinfo(found);
  if (!written) throw std::runtime_error("Could not write the IPv4 address of " + host);
  return text;
}

const sockaddr* loopback_any_port() {
  // Static, so the returned pointer stays valid. Port 0 lets the system choose a free one.
  static const sockaddr_in loopback = [] {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }();
  return reinterpret_cast<const sockaddr*>(&loopback);
}

}  // namespace parvela::platform
