// Facts about this computer on the network: its host name and the IPv4
// address a host name resolves to by forward lookup.
#pragma once

#include <string>

namespace parvela::platform {

// Throws std::runtime_error when the system cannot tell it.
std::string host_name();

// The first IPv4 address of `host`, in dotted decimal. Throws
// std::runtime_error, with the resolver's reason, when it has none.
std::string ipv4_address_of(const std::string& host);

}  // namespace parvela::platform
