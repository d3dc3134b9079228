/*
 * Answers browser requests for map pages, their libraries and their workbooks from memory, on a
 * pool of libmicrohttpd threads. A request enters at on_request; answer checks its Host and
 * method, reply_to checks the token and picks the content, and send queues the resulting Reply.
 * The threads share one ServedSite with the publishing side, where a mutex guards the page map.
 * Pages are shared pointers to const, so a reply can go on using a page that has since been
 * replaced. The threads must end before the site is destroyed.
 */
#include "page_server/page_server.h"

#include <microhttpd.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "http/percent_encoding.h"
#include "listings/maps/map_assets.h"
#include "listings/workbook/listing_workbook.h"
#include "page_server/row_selection.h"
#include "platform/host.h"

namespace parvela::page_server {

using listings::maps::MapPage;

struct ServedSite {
  listings::maps::MapLinks links;
  std::string token;
  std::string host;  // the Host a request must carry: "127.0.0.1:{port}"
  std::mutex mutex;  // guards `pages`
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, std::shared_ptr<const MapPage>, std::less<>> pages;

  // The lock covers only the lookup. The caller gets its own share of the page and reads it
  // unlocked, which works because a published page never changes.
  std::shared_ptr<const MapPage> page(std::string_view file_name) {
    const std::lock_guard lock(mutex);
    const auto found = pages.find(file_name);
    return found == pages.end() ? nullptr : found->second;
  }
};

namespace {

constexpr size_t kTokenBytes = 16;
// A request line holds a workbook's selection: every marker of a large page
// (200,000 sorted positions are about 1.3 MB; Chromium sends up to 2 MB).
constexpr size_t kConnectionMemory = size_t{4} << 20;
constexpr unsigned kConnections = 16;
// The library divides the connection limit among the pool's threads: 16 over 4 leaves four for
// each.
constexpr unsigned kThreads = 4;
constexpr unsigned kIdleSeconds = 60;

constexpr std::string_view kWorkbookType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

struct Reply {
  unsigned status = MHD_HTTP_OK;
  std::string_view body;
  std::shared_ptr<const void> owner;  // keeps `body` alive; none for static bytes
  std::vector<std::pair<std::string, std::string>> headers;
};

// Sets no owner, so `text` must be static or the caller must add an owner, as on_request does for
// an error's message.
Reply plain(unsigned status, std::string_view text) {
  return {status, text, nullptr, {{MHD_HTTP_HEADER_CONTENT_TYPE, "text/plain; charset=utf-8"}}};
}

Reply not_found() { return plain(MHD_HTTP_NOT_FOUND, "Not Found\n"); }

// Hex digits of random bytes.
std::string new_token() {
  unsigned char bytes[kTokenBytes];
  // Two digits a byte and the terminator: 16 bytes make 32 digits in 33 characters.
  char hex[2 * kTokenBytes + 1];
  // Both calls return 1 on success; anything else throws, so no server starts without a random
  // token.
  if (RAND_bytes(bytes, sizeof bytes) != 1 ||
      OPENSSL_buf2hexstr_ex(hex, sizeof hex, nullptr, bytes, sizeof bytes, '\0') != 1) {
    throw PageServerError("no random bytes for the page server's token");
  }
  return hex;
}

// The UTF-8 name for browsers that read filename*, and its ASCII letters,
// digits and a few marks for those that do not.
std::string attachment(const std::string& file_name) {
  std::string fallback;
  for (size_t i = 0; i < file_name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(file_name[i]);
    if (byte >= 0x80) {
      // Continuation bytes (10xxxxxx) add nothing, so "지도 1.xlsx" becomes "__ 1.xlsx" and not six
      // marks.
      if ((byte & 0xC0) != 0x80) fallback += '_';  // one mark for each character
    } else {
      // A quote or backslash would end or escape the quoted name, and a control character could
      // break the header line.
      fallback += (byte < 0x20 || byte == '"' || byte == '\\' || byte == 0x7F) ? '_' : static_cast<char>(byte);
    }
  }
  return "attachment; filename=\"" + fallback + "\"; filename*=UTF-8''" + http::percent_encode(file_name);
}

Reply page_reply(std::shared_ptr<const MapPage> page) {
  // The body is a view into the page, so the page goes along as its owner and survives a
  // replacement while it is being sent.
  Reply reply{MHD_HTTP_OK, page->html, page, {}};
  reply.headers = {{MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=utf-8"},
                   {MHD_HTTP_HEADER_CACHE_CONTROL, "no-store"},
                   // Tiles and outside links see the origin, never the token.
                   {"Referrer-Policy", "strict-origin-when-cross-origin"}};
  return reply;
}

Reply asset_reply(std::string_view name) {
  for (const listings::maps::MapAsset& asset : listings::maps::map_assets()) {
    // The name is only compared with the list and never becomes a file path.
    if (asset.name != name) continue;
    Reply reply{MHD_HTTP_OK, asset.bytes, nullptr, {}};
    // The token changes with every start, so an asset's address never
    // names other bytes.
    reply.headers = {{MHD_HTTP_HEADER_CONTENT_TYPE, std::string(asset.content_type) + "; charset=utf-8"},
                     {MHD_HTTP_HEADER_CACHE_CONTROL, "max-age=31536000, immutable"}};
    return reply;
  }
  return not_found();
}

Reply workbook_reply(ServedSite& site, std::string_view stem, const char* rows) {
  const std::shared_ptr<const MapPage> page = site.page(std::string(stem) + ".html");
  if (!page) return not_found();
  std::vector<size_t> selection;
  // No `rows` at all means every listed row; an empty `rows` selects none and gives a sheet with
  // only the header.
  if (rows) {
    const std::optional<std::vector<size_t>> markers = parse_row_selection(rows, page->listed_rows.size());
    if (!markers) return plain(MHD_HTTP_BAD_REQUEST, "The rows do not name markers of this page.\n");
    // Markers count along the page, while the workbook wants rows of the table. With listed_rows
    // {4, 9, 12}, "2,0" gives rows 12 and 4, in that order.
    for (size_t marker : *markers) selection.push_back(page->listed_rows[marker]);
  } else {
    selection = page->listed_rows;
  }
  // The bytes are held by a shared pointer because the Reply only views them and they must last
  // until they are sent.
  auto bytes =
      std::make_shared<const std::string>(listings::workbook::listing_workbook(page->rows, selection, site.links));
  Reply reply{MHD_HTTP_OK, *bytes, bytes, {}};
  reply.headers = {{MHD_HTTP_HEADER_CONTENT_TYPE, std::string(kWorkbookType)},
                   {MHD_HTTP_HEADER_CONTENT_DISPOSITION, attachment(std::string(stem) + ".xlsx")},
                   {MHD_HTTP_HEADER_CACHE_CONTROL, "no-store"}};
  return reply;
}

// What a GET or HEAD of `path` (percent-decoded) gets; `rows` is the query's
// selection, if any.
Reply reply_to(ServedSite& site, std::string_view path, const char* rows) {
  const size_t prefix = site.token.size() + 2;  // "/{token}/"
  // The length is tested first, so the reads after it stay inside the path. CRYPTO_memcmp takes
  // the same time wherever the bytes differ, so the delay tells nothing about the token.
  if (path.size() <= prefix || path[0] != '/' || path[prefix - 1] != '/' ||
      CRYPTO_memcmp(path.data() + 1, site.token.data(), site.token.size()) != 0) {
    return not_found();
  }
  const std::string_view name = path.substr(prefix);
  if (name.starts_with("assets/")) return asset_reply(name.substr(7));
  if (name.ends_with(".html")) {
    std::shared_ptr<const MapPage> page = site.page(name);
    return page ? page_reply(std::move(page)) : not_found();
  }
  if (name.ends_with(".xlsx")) return workbook_reply(site, name.substr(0, name.size() - 5), rows);
  return not_found();
}

Reply answer(ServedSite& site, MHD_Connection* connection, std::string_view path, std::string_view method) {
  const char* host = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST);
  // Checked before method and path, and matched exactly, port included.
  if (!host || site.host != host) return plain(MHD_HTTP_FORBIDDEN, "Forbidden\n");
  if (method != MHD_HTTP_METHOD_GET && method != MHD_HTTP_METHOD_HEAD) {
    Reply refused = plain(MHD_HTTP_METHOD_NOT_ALLOWED, "Method Not Allowed\n");
    refused.headers.emplace_back(MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
    return refused;
  }
  return reply_to(site, path, MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "rows"));
}

// The library calls this when it frees the response, giving up that response's share of the body.
void release_owner(void* owner) { delete static_cast<std::shared_ptr<const void>*>(owner); }

MHD_Result send(MHD_Connection* connection, const Reply& reply) {
  MHD_Response* response = nullptr;
  void* bytes = const_cast<char*>(reply.body.data());
  if (reply.owner) {
    // The response may still be sent after `reply` is gone, so it gets its own share on the heap.
    auto* owner = new std::shared_ptr<const void>(reply.owner);
    response = MHD_create_response_from_buffer_with_free_callback_cls(reply.body.size(), bytes, release_owner, owner);
    // Without a response the free callback never runs, so the share is deleted here.
    if (!response) delete owner;
  } else {
    // Static bytes: the library neither copies nor frees them.
    response = MHD_create_response_from_buffer(reply.body.size(), bytes, MHD_RESPMEM_PERSISTENT);
  }
  if (!response) return MHD_NO;
  for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  const MHD_Result queued = MHD_queue_response(connection, reply.status, response);
  // Gives up only this function's reference; a queued response keeps its own until it is sent.
  MHD_destroy_response(response);
  return queued;
}

// Called on the server's threads, once per request: a request's body (of a
// method that is refused anyway) is never read.
MHD_Result on_request(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                      const char*, size_t*, void**) {
  ServedSite& site = *static_cast<ServedSite*>(cls);
  // An exception must not pass into the C library that calls this, so it becomes a 500 reply.
  try {
    return send(connection, answer(site, connection, url, method));
  } catch (const std::exception& error) {
    // The message is copied because error.what() ends with the handler, while the response may be
    // sent later.
    const auto text = std::make_shared<const std::string>(std::string(error.what()) + "\n");
    Reply failed = plain(MHD_HTTP_INTERNAL_SERVER_ERROR, *text);
    failed.owner = text;
    return send(connection, failed);
  }
}

}  // namespace

PageServer::PageServer(listings::maps::MapLinks links) : site_(std::make_unique<ServedSite>()) {
  site_->links = std::move(links);
  // Made before the daemon starts, since its threads may answer at once.
  site_->token = new_token();
  daemon_ = MHD_start_daemon(MHD_USE_AUTO_INTERNAL_THREAD, 0, nullptr, nullptr, &on_request, site_.get(),
                             MHD_OPTION_SOCK_ADDR, platform::loopback_any_port(), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                             kConnectionMemory, MHD_OPTION_CONNECTION_LIMIT, kConnections, MHD_OPTION_THREAD_POOL_SIZE,
                             kThreads, MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, MHD_OPTION_END);
  if (!daemon_) throw PageServerError("the page server could not start on 127.0.0.1");
  // The server was bound to port 0, so the system chose the port and it has to be asked for.
  const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  if (!bound || bound->port == 0) {
    // A constructor that throws runs no destructor, so the daemon is stopped here, while the site
    // its threads use still exists.
    stop();
    throw PageServerError("the page server cannot tell its port");
  }
  port_ = bound->port;
  site_->host = "127.0.0.1:" + std::to_string(port_);
}

// The body runs before the members are destroyed, so the threads have ended when the site goes.
PageServer::~PageServer() { stop(); }

std::string PageServer::publish(const std::string& file_name, MapPage page) {
  auto published = std::make_shared<const MapPage>(std::move(page));
  {
    // The page is moved into place before the lock is taken, so requests wait only for the map's
    // update.
    const std::lock_guard lock(site_->mutex);
    site_->pages.insert_or_assign(file_name, std::move(published));
  }
  return address_of(file_name);
}

std::string PageServer::address_of(std::string_view file_name) const {
  return "http://" + site_->host + "/" + site_->token + "/" + http::percent_encode(file_name);
}

void PageServer::stop() {
  if (!daemon_) return;
  MHD_stop_daemon(std::exchange(daemon_, nullptr));
}

}  // namespace parvela::page_server
