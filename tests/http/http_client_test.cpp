/*
 * Runs the HTTP client against servers that the tests start themselves: a DevServer configured to
 * redirect, break off, drip or stay silent, and httplib servers where the behaviour of the
 * connection itself matters. get() drains a Stream piece by piece, while post_json() returns a
 * whole Reply. An HTTP error status comes back as an ordinary reply; a failed transfer throws an
 * HttpError, whose kind() and transient() the tests check. Options start from trusting_options(),
 * and each test changes only the bound or certificate it is about.
 */
#include "http/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "support/local_service.h"

namespace parvela::http {
namespace {

using devserver::DevServer;
using devserver::DevServerConfig;
using devserver::InstallerRedirect;
using testing::installer_bytes;
using testing::installer_path;
using testing::local_pki;
using testing::local_service_config;

// The failure cases take this as a function rather than a string, so the test certificates are
// asked for only when a case runs.
std::string trusted_ca() { return local_pki().ca_cert.string(); }

// Options that accept the test servers' certificate. The limits on body size, total time and speed
// keep their defaults, so a test that needs one sets it.
HttpOptions trusting_options() {
  HttpOptions options;
  options.ca_bundle = local_pki().ca_cert.string();
  options.connect_timeout = std::chrono::seconds(5);
  // Short, so that a server which falls silent ends a test quickly; servers that send slowly on
  // purpose must stay under it between pieces.
  options.data_timeout = std::chrono::milliseconds(300);
  return options;
}

struct Received {
  long status;
  Headers headers;
  std::string body;
  // Kept so that a test can check the bound on a piece, which the joined body no longer shows.
  std::size_t largest_piece = 0;
};

// Reads a reply to its end, which next_piece() marks with an empty piece. Exceptions from opening
// the stream or from reading it pass to the caller, so a body that breaks off never comes back as
// a Received.
Received get(const std::string& address, const HttpOptions& options = trusting_options()) {
  Stream stream(address, options);
  Received received{stream.status(), stream.headers(), {}};
  for (auto piece = stream.next_piece(); !piece.empty(); piece = stream.next_piece()) {
    received.largest_piece = std::max(received.largest_piece, piece.size());
    // The piece is copied before the next one is requested, so nothing here depends on how long a
    // piece stays valid.
    received.body.append(piece);
  }
  return received;
}

TEST(StreamTest, HandsOutTheWholeBodyInBoundedPiecesWithHeadersFoundInAnyCase) {
  DevServer server(local_service_config());
  const Received received = get(server.base_address() + installer_path);
  EXPECT_EQ(received.status, 200);
  EXPECT_EQ(received.body, installer_bytes());
  EXPECT_LE(received.largest_piece, Stream::max_piece);
  EXPECT_EQ(received.headers.find("content-disposition"), "attachment; filename=\"Parvela_v1.0.0_setup.exe\"");
  EXPECT_EQ(received.headers.find("CONTENT-LENGTH"), std::to_string(installer_bytes().size()));
  // A header that was not sent gives nullopt, which keeps it apart from one sent with an empty
  // value.
  EXPECT_EQ(received.headers.find("X-Not-Sent"), std::nullopt);
}

TEST(StreamTest, FollowsAnHttpsRedirectAndKeepsOnlyTheFinalReplysHeaders) {
  DevServerConfig config = local_service_config();
  config.installer_redirect = InstallerRedirect::same_server;
  DevServer server(config);
  const Received received = get(server.base_address() + installer_path);
  EXPECT_EQ(received.status, 200);
  EXPECT_EQ(received.body, installer_bytes());
  // The redirecting reply carried a Location header; finding none shows that its headers were
  // dropped when the final reply began.
  EXPECT_EQ(received.headers.find("Location"), std::nullopt);
}

TEST(StreamTest, RefusesARedirectToPlainHttp) {
  DevServerConfig config = local_service_config();
  config.installer_redirect = InstallerRedirect::plain_http;
  DevServer server(config);
  try {
    get(server.base_address() + installer_path);
    FAIL() << "the redirect to http was followed";
  } catch (const HttpError& error) {
    // The refusal counts neither as a failure to connect nor as a time-out.
    EXPECT_EQ(error.kind(), HttpErrorKind::other) << error.what();
  }
}

TEST(StreamTest, ABodyThatBreaksOffBeforeItsLengthMayPassOnANewAttempt) {
  DevServerConfig config = local_service_config();
  // Announces twice the real length, so the body ends halfway: an installer of 1000 bytes would be
  // announced as 2000.
  config.installer_content_length = std::to_string(2 * installer_bytes().size());
  DevServer server(config);
  try {
    get(server.base_address() + installer_path);
    FAIL() << "the short body was taken as whole";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.kind(), HttpErrorKind::other) << error.what();
    // The kind is the same as for the refused redirect, so kind() alone does not tell whether a
    // new attempt is worth making; transient() does.
    EXPECT_TRUE(error.transient()) << error.what();
  }
}

TEST(StreamTest, ReportsAnErrorStatusAsAReplyNotAFailure) {
  DevServerConfig config = local_service_config();
  config.installer_status = 503;
  DevServer server(config);
  const Received received = get(server.base_address() + installer_path);
  // No exception is expected: status and body arrive as they would with a 200, and judging the
  // status is left to the caller.
  EXPECT_EQ(received.status, 503);
  EXPECT_EQ(received.body, "installer unavailable");
}

// A server that keeps its connections open: only the length ends a body.
TEST(StreamTest, EndsTheBodyAtItsLengthOnAConnectionThatStaysOpen) {
  httplib::SSLServer server(local_pki().server_cert.string().c_str(), local_pki().server_key.string().c_str());
  // Far longer than the data time-out of the client, so the server's closing of the connection
  // cannot be what ends a body.
  server.set_keep_alive_timeout(30);
  server.Get("/file", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(20000, 'x'), "application/octet-stream");
  });
  // A reply without content must end at once too, although no byte of a body ever arrives.
  server.Get("/empty", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
  // Bound here rather than in the thread, so the port is known before the address is put together.
  const int port = server.bind_to_any_port("127.0.0.1");
  // listen_after_bind() blocks until the server is stopped, hence the thread; requests wait until
  // is_running() reports true.
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  const std::string base = "https://127.0.0.1:" + std::to_string(port);

  // The data time-out is 300 ms: a reader waiting for the server to close would fail.
  {
    // Only the length is looked at, and the stream is destroyed with its body unread before the
    // next request starts.
    const Stream stream(base + "/file", trusting_options());
    EXPECT_EQ(stream.content_length(), 20000);
  }
  const Received file = get(base + "/file");
  EXPECT_EQ(file.headers.find("Content-Length"), "20000");
  EXPECT_EQ(file.body, std::string(20000, 'x'));
  const Received empty = get(base + "/empty");
  EXPECT_EQ(empty.status, 404);
  EXPECT_EQ(empty.body, "");
  // Stopping makes listen_after_bind() return, so the join can finish. A thread still joinable
  // when destroyed would end the program.
  server.stop();
  serving.join();
}

TEST(PostJsonTest, SendsTheBodyAsGivenAndReadsTheWholeReply) {
  DevServer server(local_service_config());
  const std::string body = R"({"ID":"nobody","password":"x","version":"1.8"})";
  const Reply reply = post_json(server.base_address() + "/stage1/Vantrel_lambda", body, trusting_options());
  // The server recorded what it received; comparing it with the string shows that the JSON was not
  // reformatted on the way.
  EXPECT_EQ(server.last_signin_body(), body);
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.body, R"({"message":"User not found"})");
  EXPECT_EQ(reply.headers.find("content-type"), "application/json; charset=utf-8");
}

// The bounds a request may set, each against the service that would pass it
// by: a body one byte too long, a body without end, a drip that never lets
// the wait for data run out, and a download slower than the least it takes.
TEST(BoundedTransferTest, EachBoundEndsTheTransferThatPassesIt) {
  const std::string address_path = "/stage1/Vantrel_lambda";
  // 19 bytes before the padding, 1000 of padding and 2 after it make 1021. A limit of 1021 lets
  // the body through, one of 1020 must end the transfer.
  const std::string object = R"({"ID":"kim","pad":")" + std::string(1000, 'x') + R"("})";
  struct Case {
    const char* name;
    // One function shapes the server and the other sets the bound on the client, so each case
    // states both sides of what it tests.
    std::function<void(DevServerConfig&)> configure;
    std::function<void(HttpOptions&)> bound;
    bool fails;
    // Tells which exception must arrive: BodyTooLarge when true, an HttpError of kind timeout when
    // false. It has no meaning where fails is false.
    bool too_large;  // else a time-out
  };
  const Case cases[] = {
      {"a body as long as the bound", [&](DevServerConfig& c) { c.signin_body = object; },
       [&](HttpOptions& o) { o.body_limit = object.size(); }, false, false},
      {"a body one byte longer", [&](DevServerConfig& c) { c.signin_body = object; },
       [&](HttpOptions& o) { o.body_limit = object.size() - 1; }, true, true},
      {"a body without end",
       [&](DevServerConfig& c) {
         c.signin_body = object;
         c.signin_endless = true;
       },
       [](HttpOptions& o) {
         // The limit of 1 MiB should be reached long before the 20 s are over. If it did not hold,
         // the deadline would still end the case, as a time-out, and the test would fail instead
         // of hanging.
         o.body_limit = 1 << 20;
         o.deadline = std::chrono::seconds(20);
       },
       true, true},
      {"a drip under the data time-out, past the deadline",
       [](DevServerConfig& c) {
         c.signin_body = std::string(40, ' ') + "{}";
         // A wait of 100 ms stays below the data time-out of 300 ms, so that one cannot fire and
         // the deadline of 600 ms has to end the transfer.
         c.signin_drip = std::chrono::milliseconds(100);
       },
       [](HttpOptions& o) { o.deadline = std::chrono::milliseconds(600); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevServerConfig config = local_service_config();
    c.configure(config);
    DevServer server(config);
    HttpOptions options = trusting_options();
    c.bound(options);
    try {
      const Reply reply = post_json(server.base_address() + address_path, "{}", options);
      // Reached only when post_json() returned, which is right just for the case whose body is
      // exactly as long as its limit.
      EXPECT_FALSE(c.fails) << "the transfer was not ended";
      EXPECT_EQ(reply.body, object);
    } catch (const BodyTooLarge& error) {
      EXPECT_TRUE(c.fails && c.too_large) << error.what();
      // Repeating the request would run into the same limit, so this error must not invite a new
      // attempt.
      EXPECT_FALSE(error.transient());
    } catch (const HttpError& error) {
      EXPECT_TRUE(c.fails && !c.too_large) << error.what();
      EXPECT_EQ(error.kind(), HttpErrorKind::timeout) << error.what();
    }
  }
}

TEST(BoundedTransferTest, ADownloadBelowTheLowSpeedLimitEndsWithATimeOut) {
  DevServerConfig config = local_service_config();
  config.installer_rate = 200;  // bytes a second, in pieces every 100 ms: never a long wait for data
  DevServer server(config);
  HttpOptions options = trusting_options();
  // The server sends 200 bytes a second, a tenth of the 2000 demanded here over one second. Data
  // keeps arriving within the 300 ms data time-out, so only this limit explains the time-out.
  options.low_speed = LowSpeedLimit{2000, std::chrono::seconds(1)};
  try {
    get(server.base_address() + installer_path, options);
    FAIL() << "the slow download went on to its end";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.kind(), HttpErrorKind::timeout) << error.what();
  }
}

// libcurl takes a proxy from the environment, as a user's machine may set one.
class ProxyFromEnvironment {
 public:
  explicit ProxyFromEnvironment(const std::string& proxy) { set(proxy.c_str()); }
  ~ProxyFromEnvironment() { set(nullptr); }
  // A copy would remove the variable in its own destructor while the first object still relied on
  // it.
  ProxyFromEnvironment(const ProxyFromEnvironment&) = delete;
  ProxyFromEnvironment& operator=(const ProxyFromEnvironment&) = delete;

 private:
  static void set(const char* proxy) {
#ifdef _WIN32
    _putenv_s("https_proxy", proxy ? proxy : "");
#else
    // The 1 replaces a value already in the environment; with 0 that one would stay and the
    // request would go to a different proxy.
    proxy ? setenv("https_proxy", proxy, 1) : unsetenv("https_proxy");
#endif
  }
};

TEST(ProxyTest, AProxyThatBreaksOffItsHandshakeIsAFailureToConnect) {
  // An HTTP server does not speak SOCKS: it waits briefly for a request line
  // and then drops the proxy's greeting.
  httplib::Server not_a_proxy;
  // Keeps the wait for a request line short, so that the greeting is dropped soon and well within
  // the client's connect time-out of 5 s.
  not_a_proxy.set_read_timeout(std::chrono::milliseconds(50));
  const int port = not_a_proxy.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { not_a_proxy.listen_after_bind(); });
  while (!not_a_proxy.is_running()) std::this_thread::yield();
  {
    // The inner scope removes the proxy setting before the server behind it is stopped.
    const ProxyFromEnvironment proxy("socks5://127.0.0.1:" + std::to_string(port));
    // 127.0.0.2 is loopback, but not one of the hosts that never go through a proxy.
    try {
      post_json("https://127.0.0.2:1/stage1/Vantrel_lambda", "{}", trusting_options());
      ADD_FAILURE() << "the request went through";
    } catch (const HttpError& error) {
      // The TCP connection to the proxy does succeed; what fails is the handshake on it, and that
      // still counts as not having connected.
      EXPECT_EQ(error.kind(), HttpErrorKind::connect) << error.what();
    }
  }
  not_a_proxy.stop();
  serving.join();
}

// Each way a transfer fails, for both kinds of request.
struct FailureCase {
  const char* name;
  std::function<void(DevServerConfig&)> configure;
  // Stops the server after its address has been read, so the requests go to a port where nothing
  // listens any more.
  bool stop_server_first;
  std::function<std::string()> ca_bundle;
  HttpErrorKind kind;
  bool transient;  // a new attempt may not meet it
  // GoogleTest finds this through the argument's type and prints the name of the case instead of
  // the bytes of the struct.
  friend void PrintTo(const FailureCase& test_case, std::ostream* out) { *out << test_case.name; }
};

class TransferFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Sends a POST and a streamed GET into the same failure and expects the same kind and the same
// transient() from both, so the two paths through the client cannot drift apart.
TEST_P(TransferFailureTest, IsSortedIntoItsKind) {
  const FailureCase& failure = GetParam();
  DevServerConfig config = local_service_config();
  // Some cases pass nullptr here, and calling an empty std::function would throw.
  if (failure.configure) failure.configure(config);
  DevServer server(config);
  // Read while the server still runs, since the next line may stop it.
  const std::string base = server.base_address();
  if (failure.stop_server_first) server.stop();
  HttpOptions options = trusting_options();
  options.ca_bundle = failure.ca_bundle();

  // The lambdas hold references to base and options, so they are run within this test, while both
  // still exist.
  const std::vector<std::pair<const char*, std::function<void()>>> requests = {
      {"post", [&] { post_json(base + "/stage1/Vantrel_lambda", "{}", options); }},
      {"get", [&] { get(base + installer_path, options); }},
  };
  for (const auto& [request, send] : requests) {
    try {
      send();
      // ADD_FAILURE() records the failure and goes on, so the second request is tried even when
      // the first wrongly succeeds.
      ADD_FAILURE() << request << " succeeded";
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), failure.kind) << request << ": " << error.what();
      EXPECT_EQ(error.transient(), failure.transient) << request << ": " << error.what();
      EXPECT_STRNE(error.what(), "") << request;
    }
  }
}

// A closed port and a rejected certificate are both of kind connect but differ in transient(): a
// server may come back, whereas its certificate would be rejected again.
INSTANTIATE_TEST_SUITE_P(
    Failures, TransferFailureTest,
    ::testing::Values(FailureCase{"ClosedPort", nullptr, true, trusted_ca, HttpErrorKind::connect, true},
                      FailureCase{"UntrustedCertificate", nullptr, false,
                                  [] { return local_pki().other_ca_cert.string(); }, HttpErrorKind::connect, false},
                      FailureCase{"PlatformStoreDoesNotKnowTheTestCa", nullptr, false, [] { return std::string(); },
                                  HttpErrorKind::connect, false},
                      FailureCase{"NeverAnswers", [](DevServerConfig& config) { config.never_reply = true; }, false,
                                  trusted_ca, HttpErrorKind::timeout, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvela::http
