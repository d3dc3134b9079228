/*
 * Runs a real page server on the loopback address and asks it over HTTP for what the map pages
 * publish. The fixture lets MapPages build a page, takes the address handed to the scripted
 * browser and derives the workbook's address from it; the tests then compare status, headers and
 * bodies. They cover the token in the address, refused requests, replaced pages, row selections, a
 * very long request line and stopping. Since the second listing draws no marker, marker positions
 * and table rows differ, and a workbook's lot numbers show which of the two was used.
 */
#include "page_server/page_server.h"

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "http/percent_encoding.h"
#include "listing_records.h"
#include "listings/maps/map_assets.h"
#include "map_test_support.h"
#include "support/loopback_http.h"
#include "support/scripted_ui.h"
#include "table/text_form.h"
#include "table/xlsx_reader.h"

namespace parvela::page_server {
namespace {

using namespace listings::maps;
using namespace listings::maps::testing;
using parvela::testing::http_get;
using parvela::testing::http_request;
using parvela::testing::HttpReply;

namespace col = listings::col;

// Four listings, the second of which cannot be drawn (no 매물링크), so the
// page's three markers stand for rows 0, 2 and 3.
table::Table four_listings() {
  return rows({with(listing(), {{col::lot_number, "1"}}),
               with(listing(), {{col::lot_number, "2"}, {col::listing_link, Value()}}),
               with(listing(), {{col::lot_number, "3"}}), with(listing(), {{col::lot_number, "4"}})});
}

std::vector<std::string> lot_numbers(const std::string& workbook) {
  const table::Table read = table::read_xlsx(workbook);
  std::vector<std::string> lots;
  for (size_t r = 0; r < read.row_count(); ++r) lots.push_back(table::cell_text(read.column(col::lot_number).cell(r)));
  return lots;
}

// Each test gets a server of its own, and with it a new port and token. Members are built in the
// order they are declared, so ui, server and console must stay above pages, which is given them on
// construction.
class PageServerTest : public ::testing::Test {
 protected:
  PageServer server{test_settings().links};
  parvela::testing::ScriptedUi ui;
  std::ostringstream console;
  MapPages pages{ui, server, test_settings(), console};

  // Builds the search map of `rows` and gives the address the browser was sent to.
  std::string search_map(const table::Table& rows) {
    pages.make_map(rows);
    return ui.opened_addresses.empty() ? std::string() : ui.opened_addresses.back();
  }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(server.port()); }
  // "http://127.0.0.1:{port}/{token}/"
  std::string folder_of(const std::string& address) const { return address.substr(0, address.rfind('/') + 1); }
  std::string workbook_address(const std::string& page_address) const {
    // Drops the five characters of .html, so the argument must be a page's address without a
    // query.
    return page_address.substr(0, page_address.size() - 5) + ".xlsx";
  }
};

TEST_F(PageServerTest, ServesThePageAndItsAssetsUnderATokenOfItsOwn) {
  const std::string address = search_map(four_listings());
  // The token is 32 upper-case hexadecimal digits, and the page name appears percent-encoded
  // because it is Korean text.
  const std::regex form("http://127\\.0\\.0\\.1:" + std::to_string(server.port()) + "/[0-9A-F]{32}/" +
                        http::percent_encode("검색결과.html"));
  EXPECT_TRUE(std::regex_match(address, form)) << address;
  EXPECT_EQ(address, server.address_of("검색결과.html"));

  const HttpReply page = http_get(address);
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page.header("Cache-Control"), "no-store");
  EXPECT_EQ(page.header("Referrer-Policy"), "strict-origin-when-cross-origin");
  EXPECT_EQ(page_data(page.body)["markers"].size(), 3u);

  const HttpReply head = http_request("HEAD", address);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(head.header("Content-Length"), std::to_string(page.body.size()));

  // Without this check an empty asset list would let the loop below pass with nothing tested.
  ASSERT_FALSE(map_assets().empty());
  for (const MapAsset& asset : map_assets()) {
    SCOPED_TRACE(std::string(asset.name));
    EXPECT_NE(page.body.find("\"assets/" + std::string(asset.name) + "\""), std::string::npos);
    const HttpReply served = http_get(folder_of(address) + "assets/" + std::string(asset.name));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.header("Content-Type"), std::string(asset.content_type) + "; charset=utf-8");
    EXPECT_EQ(served.header("Cache-Control"), "max-age=31536000, immutable");
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole asset.
    EXPECT_TRUE(served.body == asset.bytes);
  }
}

TEST_F(PageServerTest, EachStartMakesANewToken) {
  PageServer other(test_settings().links);
  EXPECT_NE(other.port(), server.port());
  const std::string mine = server.address_of("x.html"), theirs = other.address_of("x.html");
  // The last 40 characters are a slash, the 32 of the token, a slash and the six of x.html.
  // Leaving out the rest keeps the differing ports from making the addresses unequal by
  // themselves.
  EXPECT_NE(mine.substr(mine.size() - 40), theirs.substr(theirs.size() - 40));
}

struct Refused {
  const char* what;
  std::string method;
  std::string path;  // after the origin; {token} stands for the token
  std::string host;  // empty: the server's own
  int status;
};

class RefusedRequests : public PageServerTest, public ::testing::WithParamInterface<Refused> {};

// Nothing but this run's pages and their assets, for GET and HEAD with the
// server's own Host; nothing that is refused shows a page.
TEST_P(RefusedRequests, GetTheirStatusAndNoPage) {
  // A page must be published first, or the 404 replies could come about merely because there was
  // nothing to serve.
  const std::string address = search_map(four_listings());
  const std::string token = address.substr(origin().size() + 1, 32);
  std::string path = GetParam().path;
  if (const size_t at = path.find("{token}"); at != std::string::npos) path.replace(at, 7, token);
  parvela::testing::HttpHeaders headers;
  if (!GetParam().host.empty()) {
    std::string host = GetParam().host;
    if (const size_t at = host.find("{port}"); at != std::string::npos)
      host.replace(at, 6, std::to_string(server.port()));
    headers.emplace_back("Host", host);
  }
  const HttpReply reply = http_request(GetParam().method, origin() + path, headers);
  EXPECT_EQ(reply.status, GetParam().status);
  EXPECT_EQ(reply.body.find("const page"), std::string::npos);
  if (GetParam().status == 405) {
    EXPECT_EQ(reply.header("Allow"), "GET, HEAD");
  }
}

// The placeholder stays in until the test runs, as the token exists only once that test's server
// does.
const std::string page_path = "/{token}/" + http::percent_encode("검색결과.html");

// The 404 rows go wrong in the token, the folder, the name or the extension. The 403 rows keep the
// path valid and change the Host. A POST with a foreign Host expects 403 and not 405, so the host
// has to be judged before the method. The first field becomes the test's name, so it must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequests,
    ::testing::Values(Refused{"other_token", "GET",
                              "/0123456789abcdef0123456789abcdef/" + http::percent_encode("검색결과.html"), "", 404},
                      Refused{"no_token", "GET", "/" + http::percent_encode("검색결과.html"), "", 404},
                      Refused{"the_root", "GET", "/", "", 404}, Refused{"token_alone", "GET", "/{token}", "", 404},
                      Refused{"folder_listing", "GET", "/{token}/", "", 404},
                      Refused{"asset_listing", "GET", "/{token}/assets/", "", 404},
                      Refused{"unknown_asset", "GET", "/{token}/assets/leaflet.min.js", "", 404},
                      Refused{"unknown_page", "GET", "/{token}/" + http::percent_encode("신규매물.html"), "", 404},
                      Refused{"not_a_page", "GET", "/{token}/" + http::percent_encode("검색결과.txt"), "", 404},
                      Refused{"longer_token", "GET", "/{token}0/" + http::percent_encode("검색결과.html"), "", 404},
                      Refused{"workbook_of_no_page", "GET", "/{token}/" + http::percent_encode("신규매물.xlsx"), "",
                              404},
                      Refused{"host_by_name", "GET", page_path, "localhost:{port}", 403},
                      Refused{"host_of_another_port", "GET", page_path, "127.0.0.1:1", 403},
                      Refused{"host_without_port", "GET", page_path, "127.0.0.1", 403},
                      Refused{"rebound_host", "GET", page_path, "attacker.example:{port}", 403},
                      Refused{"head_to_rebound_host", "HEAD", page_path, "attacker.example", 403},
                      Refused{"post", "POST", page_path, "", 405}, Refused{"put", "PUT", page_path, "", 405},
                      Refused{"delete", "DELETE", page_path, "", 405},
                      Refused{"options", "OPTIONS", page_path, "", 405},
                      Refused{"post_to_rebound_host", "POST", page_path, "attacker.example", 403}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PageServerTest, APageStaysUnderItsNameUntilANewOneOfThatNameReplacesIt) {
  const std::string first = search_map(four_listings());
  pages.make_new_listings_map(four_listings());
  const std::string daily = ui.opened_addresses.back();
  // This replaces the first search map at the same address, and its single listing leaves 1
  // marker. The daily page has another name and keeps its 3.
  const std::string second = search_map(rows({listing()}));
  EXPECT_EQ(first, second);
  EXPECT_EQ(page_data(http_get(second).body)["markers"].size(), 1u);
  EXPECT_EQ(page_data(http_get(daily).body)["markers"].size(), 3u);
}

// A condition's page is named after the condition, which may hold any
// character its name allows.
TEST_F(PageServerTest, PagesWithHardNamesAreServedWithTheirWorkbooks) {
  // Unencoded, # or ? would cut the path short and a slash would split it. A name with %2E%2E
  // travels as %252E%252E and has to be decoded exactly once to be found again.
  for (const std::string et_name : {"강남 사무실", "100%", "#1", "?", "a/b", "a+b&c=d", "..", "%2E%2E"}) {
    SCOPED_TRACE(et_name);
    pages.make_update_map(four_listings(), et_name);
    const std::string address = ui.opened_addresses.back();
    EXPECT_EQ(address, server.address_of(et_name + "12.21UPDATE.html"));
    EXPECT_EQ(page_data(http_get(address).body)["markers"].size(), 3u);
    const HttpReply workbook = http_get(workbook_address(address));
    EXPECT_EQ(workbook.status, 200);
    EXPECT_TRUE(workbook.header("Content-Disposition")
                    .ends_with("; filename*=UTF-8''" + http::percent_encode(et_name + "12.21UPDATE.xlsx")))
        << workbook.header("Content-Disposition");
  }
}

TEST_F(PageServerTest, TheWorkbookHoldsTheSelectedMarkersRows) {
  const std::string workbook = workbook_address(search_map(four_listings()));
  const HttpReply all = http_get(workbook);
  EXPECT_EQ(all.status, 200);
  EXPECT_EQ(all.header("Content-Type"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  // The plain filename has one underscore for each of the four Korean syllables; the encoded one
  // carries the real name.
  EXPECT_EQ(all.header("Content-Disposition"),
            "attachment; filename=\"____.xlsx\"; filename*=UTF-8''" + http::percent_encode("검색결과.xlsx"));
  EXPECT_EQ(all.header("Cache-Control"), "no-store");
  EXPECT_EQ(lot_numbers(all.body), (std::vector<std::string>{"1", "3", "4"}));  // the markers in page order

  struct Case {
    std::string rows;
    std::vector<std::string> lots;
  };
  // Positions count markers, not listings. Markers 0, 1 and 2 are lots 1, 3 and 4, so 2,0 gives
  // lots 4 and 1, and the backward run 2-1 gives 4 and 3. An empty rows value selects nothing,
  // whereas leaving out the query gives all markers. %2C is an encoded comma.
  for (const Case& c : {Case{"2,0", {"4", "1"}}, Case{"2-1", {"4", "3"}}, Case{"0-2", {"1", "3", "4"}}, Case{"", {}},
                        Case{"0%2C2", {"1", "4"}}}) {
    SCOPED_TRACE(c.rows);
    const HttpReply selected = http_get(workbook + "?rows=" + c.rows);
    EXPECT_EQ(selected.status, 200);
    EXPECT_EQ(lot_numbers(selected.body), c.lots);
  }
  // With three markers the last position is 2, so 3 and the run 1-3 go past the end; 0,0 names a
  // marker twice, and the others do not fit the form.
  for (const char* bad : {"3", "0,0", "1,", "x", "-1", "1-3"}) {
    EXPECT_EQ(http_get(workbook + "?rows=" + bad).status, 400) << bad;
  }
  const HttpReply head = http_request("HEAD", workbook);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
}

// A selection of every marker of a large page fills a request line of over
// a megabyte; leading zeros make one as long on a small page. (libcurl sends
// no line that long, cpp-httplib's client does.)
TEST_F(PageServerTest, ARequestLineOfTwoMegabytesIsRead) {
  const std::string workbook = workbook_address(search_map(four_listings()));
  httplib::Client client(origin());
  client.set_read_timeout(60, 0);
  // The two million zeros are a single item, read as position 0, so the selection is markers 0, 1
  // and 2.
  const std::string path = workbook.substr(origin().size()) + "?rows=" + std::string(2'000'000, '0') + ",1,2";
  const httplib::Result long_line = client.Get(path.c_str());
  ASSERT_TRUE(long_line);
  EXPECT_EQ(long_line->status, 200);
  EXPECT_EQ(lot_numbers(long_line->body), (std::vector<std::string>{"1", "3", "4"}));
}

TEST_F(PageServerTest, APageIsStillServedAfterAMinute) {
  const std::string address = search_map(four_listings());
  ASSERT_EQ(http_get(address).status, 200);
  // The request before the wait shows that the page was there; 61 seconds then catch a page or
  // server that lapses after a minute.
  std::this_thread::sleep_for(std::chrono::seconds(61));
  EXPECT_EQ(http_get(address).status, 200);
  EXPECT_EQ(http_get(workbook_address(address)).status, 200);
}

TEST_F(PageServerTest, NothingAnswersOnceTheServerHasStopped) {
  const std::string address = search_map(four_listings());
  // Shows that the address worked before the stop, so the silence afterwards is due to stop
  // itself.
  ASSERT_TRUE(http_get(address).answered);
  server.stop();
  EXPECT_FALSE(http_get(address).answered);
  server.stop();
}

// Pages replaced while the browser reads them: every read gets one whole
// page, the old or the new.
TEST_F(PageServerTest, ReadsDuringReplacementsGetWholePages) {
  const std::string address = search_map(four_listings());
  std::thread publisher([&] {
    // The thread has a ui, a console and a MapPages of its own, so that the server is what both
    // threads work on at once.
    parvela::testing::ScriptedUi quiet;
    std::ostringstream quiet_console;
    MapPages more(quiet, server, test_settings(), quiet_console);
    for (int i = 0; i < 50; ++i) more.make_map(rows({with(listing(), {{col::lot_number, std::to_string(i)}})}));
  });
  for (int i = 0; i < 50; ++i) {
    const HttpReply read = http_get(address);
    ASSERT_EQ(read.status, 200);
    ASSERT_TRUE(read.body.ends_with("</html>\n"));
    // 3 markers mean the page from before the first replacement; the pages published by the thread
    // have 1 each.
    const size_t markers = page_data(read.body)["markers"].size();
    EXPECT_TRUE(markers == 3u || markers == 1u) << markers;
  }
  // The thread uses the fixture's server, so it must finish before the fixture is torn down.
  publisher.join();
}

}  // namespace
}  // namespace parvela::page_server
