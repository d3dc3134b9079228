#include "listen_socket.h"

namespace parvela::devserver {

void exclusive_listen_options(socket_t socket) {
#ifdef _WIN32
  // Windows' own choice already claims the port exclusively.
  httplib::default_socket_options(socket);
#else
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
}

}  // namespace parvela::devserver
