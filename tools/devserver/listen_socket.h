// Options for the listening socket. A second service started on a port that
// is already taken must fail, not quietly share the port with the first
// (httplib asks for SO_REUSEPORT on POSIX); a restart must still be able to
// bind while old connections linger in TIME_WAIT.
#pragma once

#include <httplib.h>

namespace parvela::devserver {

void exclusive_listen_options(socket_t socket);

}  // namespace parvela::devserver
