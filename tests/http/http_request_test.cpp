// General requests on the transport: methods, headers, bodies from memory or
// a file, replies to a file, and plain http only to loopback.
#include <gtest/gtest.h>

#include <fstream>

#include "http/http_client.h"
#include "support/capture_server.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::http {
namespace {

using testing::CaptureServer;
using testing::read_file;

// Leaves headers, body and reply file at their defaults, so a test sets just the parts it is
// about.
Request request(Method method, const std::string& address) {
  Request made;
  made.method = method;
  made.address = address;
  return made;
}

TEST(RequestTest, SendsEachMethodWithItsHeadersAndBody) {
  CaptureServer server([](const httplib::Request& request, httplib::Response& response) {
    response.set_content("reply to " + request.method, "text/plain");
  });
  testing::TempFolder folder;
  std::ofstream(folder.path() / "body.bin", std::ios::binary) << "0123456789";
  // The dot segments and the %20 must arrive as written: requests[0].target below is the same
  // text, neither shortened to /a/c%20d nor decoded.
  Request put = request(Method::put, server.endpoint() + "/a/./b/../c%20d");
  put.headers = {"X-Test: 1"};
  // The two numbers are an offset and a length, not an end: five bytes from offset 2 of
  // "0123456789" are "23456".
  put.body = FileBody{folder.path() / "body.bin", 2, 5};
  EXPECT_EQ(send(put, {}).body, "reply to PUT");
  Request post = request(Method::post, server.endpoint() + "/p?x=1");
  post.body = std::string("posted");
  EXPECT_EQ(send(post, {}).body, "reply to POST");
  EXPECT_EQ(send(request(Method::delete_, server.endpoint() + "/d"), {}).body, "reply to DELETE");
  // The handler sets a body here too, but a reply to HEAD carries none, so send must finish
  // without waiting for one.
  EXPECT_EQ(send(request(Method::head, server.endpoint() + "/h"), {}).body, "");

  const auto requests = server.requests();
  // Stops the test before the indexing below could run past the end; the entries are in the order
  // sent.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].target, "/a/./b/../c%20d");
  EXPECT_EQ(requests[0].header("X-Test"), "1");
  EXPECT_EQ(requests[0].body, "23456");
  EXPECT_EQ(requests[1].body, "posted");
  EXPECT_EQ(requests[1].target, "/p?x=1");
  EXPECT_EQ(requests[2].method, "DELETE");
  EXPECT_EQ(requests[3].method, "HEAD");
}

TEST(RequestTest, ASuccessfulReplyGoesToTheFileAndAnErrorReplyStaysInMemory) {
  CaptureServer server([](const httplib::Request& request, httplib::Response& response) {
    if (request.path == "/missing") response.status = 404;
    response.set_content(request.path == "/empty" ? "" : "body of " + request.path, "text/plain");
  });
  testing::TempFolder folder;
  Request get = request(Method::get, server.endpoint() + "/found");
  get.reply_file = folder.path() / "found";
  EXPECT_EQ(send(get, {}).body, "");
  EXPECT_EQ(read_file(folder.path() / "found"), "body of /found");

  // The same request is used again with a new address and file. A reply of no bytes must still
  // create its file, which a file opened on the first byte would miss.
  get.address = server.endpoint() + "/empty";
  get.reply_file = folder.path() / "empty";
  send(get, {});
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "empty"));

  get.address = server.endpoint() + "/missing";
  get.reply_file = folder.path() / "missing";
  // The 404 comes with a body, so the choice between file and memory has to depend on the status,
  // not on whether bytes arrive.
  const Reply missing = send(get, {});
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "body of /missing");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

TEST(RequestTest, PlainHttpGoesOnlyToALoopbackHost) {
  // Port 1 is closed: an address that is let through fails to connect.
  // libcurl reads 0x7f.0.0.1 as 127.0.0.1, and that is what it would reach.
  for (const char* address : {"http://127.0.0.1:1/", "http://127.255.0.9:1/", "http://localhost:1/", "http://[::1]:1/",
                              "http://0x7f.0.0.1:1/"}) {
    // The error kind tells how far the address got: connect means it passed the check and the
    // closed port turned it away.
    try {
      send(request(Method::get, address), {});
      ADD_FAILURE() << address << " answered";
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), HttpErrorKind::connect) << address << ": " << error.what();
    }
  }
  for (const char* address : {"http://example.com/", "http://127.0.0.1.example.com:1/", "http://128.0.0.1:1/",
                              "http://10.0.0.1:1/", "http://[::2]:1/", "ftp://127.0.0.1:1/"}) {
    try {
      send(request(Method::get, address), {});
      ADD_FAILURE() << address << " answered";
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), HttpErrorKind::other) << address << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(address), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace parvela::http
