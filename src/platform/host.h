// Facts about this computer on the network: its host name, the IPv4
// address a host name resolves to by forward lookup, and the loopback
// address a server binds to so that it answers this computer only.
#pragma once

#include <string>

struct sockaddr;

namespace parvela::platform {

// Throws std::runtime_error when the system cannot tell it.
std::string host_name();

// The first IPv4 address of `host`, in dotted decimal. Throws
// std::runtime_error, with the resolver's reason, when it has none.
std::string ipv4_address_of(const std::string& host);

// 127.0.0.1 with port 0 (the system picks a free port), as the socket calls
// take it; the address lives as long as the program.
const sockaddr* loopback_any_port();

}  // namespace parvela::platform
