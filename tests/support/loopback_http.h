// Requests to a server on loopback, sent as a browser sends them, for the
// tests of the program's own servers; the reply's header values are kept as
// the server wrote them. A request that gets no answer (the server is gone,
// the connection is refused) gives `answered == false`. libcurl sends request
// lines of up to a megabyte.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace parvela::testing {

struct HttpReply {
  bool answered = false;
  int status = 0;
  std::multimap<std::string, std::string> headers;  // names as the server wrote them
  std::string body;

  // The value of a header, empty when there is none (names in any case).
  std::string header(const std::string& name) const;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// `address` is "http://HOST:PORT/PATH?QUERY"; `headers` may set Host.
HttpReply http_request(const std::string& method, const std::string& address, const HttpHeaders& headers = {});
inline HttpReply http_get(const std::string& address) { return http_request("GET", address); }

}  // namespace parvela::testing
