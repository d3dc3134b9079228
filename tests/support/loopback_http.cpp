/*
 * Sends one request through libcurl and gathers the answer in an HttpReply. While
 * curl_easy_perform runs, two callbacks fill the body and the headers of the reply whose address
 * they were given; the status is read once the transfer has succeeded.
 */
#include "support/loopback_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

namespace parvela::testing {
namespace {

// May run several times for one reply, so it appends. Returning a count other than the one
// received would make libcurl abort the transfer.
size_t keep_body(char* bytes, size_t size, size_t count, void* reply) {
  static_cast<HttpReply*>(reply)->body.append(bytes, size * count);
  return size * count;
}

// Header lines as they arrive, value bytes untouched.
size_t keep_header(char* bytes, size_t size, size_t count, void* reply) {
  const std::string line(bytes, size * count);
  const size_t colon = line.find(':');
  if (colon != std::string::npos) {
    size_t from = colon + 1;
    while (from < line.size() && line[from] == ' ') ++from;
    size_t to = line.size();
    while (to > from && (line[to - 1] == '\r' || line[to - 1] == '\n')) --to;
    static_cast<HttpReply*>(reply)->headers.emplace(line.substr(0, colon), line.substr(from, to - from));
  }
  return size * count;
}

}  // namespace

std::string HttpReply::header(const std::string& name) const {
  const auto same = [](const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
  };
  for (const auto& [key, value] : headers) {
    if (same(key, name)) return value;
  }
  return {};
}

HttpReply http_request(const std::string& method, const std::string& address, const HttpHeaders& headers) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("no curl handle");
  HttpReply reply;
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, keep_body);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, keep_header);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &reply);
  if (method == "HEAD") {
    // Tells libcurl to expect no body; a HEAD set merely as a custom method would leave it waiting
    // for one.
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  } else if (method != "GET") {
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  // Setting a body selects POST, but the custom method above still names the request, so a PUT
  // stays a PUT.
  if (method == "POST" || method == "PUT") curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, "x=1");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lines(nullptr, curl_slist_free_all);
  // The list is released before it is extended, or reset would free the nodes that the new list
  // still uses.
  for (const auto& [name, value] : headers)
    lines.reset(curl_slist_append(lines.release(), (name + ": " + value).c_str()));
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, lines.get());
  // A transfer that breaks off midway also gives an empty reply, without the part already
  // received.
  if (curl_easy_perform(curl.get()) != CURLE_OK) return {};
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  reply.answered = true;
  reply.status = static_cast<int>(status);
  return reply;
}

}  // namespace parvela::testing
