// The map pages of this run, served to the browser from memory by an HTTP
// server on 127.0.0.1 at a free port. Every address lies under a random token
// made at each start (128 bits), so other users of the computer and web sites
// cannot read a broker's results. Served: each published page under its file
// name (until the server stops; a new page of a name replaces the old), the
// map libraries under "assets/", and each page's workbook under the page's
// stem with ".xlsx" (the query `rows` selects its markers, row_selection.h).
// Only GET and HEAD with this server's own Host are answered: 403 for another
// Host (DNS rebinding), 405 for another method, 404 for anything else.
// The server's threads touch nothing but the published pages.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "listings/maps/map_pages.h"

struct MHD_Daemon;

namespace parvela::page_server {

struct ServedSite;  // what the server answers from, shared with its threads

class PageServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PageServer final : public listings::maps::PagePublisher {
 public:
  // Starts serving; `links` are the popups' services, which the workbooks
  // link to. Throws PageServerError when the server cannot start.
  explicit PageServer(listings::maps::MapLinks links);
  // Stops the server.
  ~PageServer() override;
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  std::string publish(const std::string& file_name, listings::maps::MapPage page) override;
  // The address of a page of that name, published or not.
  std::string address_of(std::string_view file_name) const;
  uint16_t port() const { return port_; }
  // Stops answering and waits for the server's threads to end; requests
  // that are being answered end first. Does nothing the second time.
  void stop();

 private:
  std::unique_ptr<ServedSite> site_;
  MHD_Daemon* daemon_ = nullptr;
  uint16_t port_ = 0;
};

}  // namespace parvela::page_server
