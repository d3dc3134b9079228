// The service over real HTTPS, seen from libcurl: statuses, the headers on
// the wire, the bytes, and each knob that makes it misbehave.
#include "dev_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "auth/installer_signature.h"
#include "password_hash.h"
#include "support/test_pki.h"

namespace parvela::devserver {
namespace {

using namespace std::chrono_literals;

// The knobs tests ask for this path, and with ".sig" added for the signature. No test sets it in
// the config, so it has to match the path the server uses by default, and its last part is the
// file name expected in Content-Disposition.
constexpr const char* installer_path = "/static/downloads/Parvela_v1.0.0_setup.exe";

// What one transfer gave. `code` tells whether the transfer itself worked and `status` what the
// server answered, so a timeout before any answer leaves `status` at 0. When redirects are
// followed, `header_lines` holds the headers of each response in a row, while `status` belongs to
// the last one.
struct Reply {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::vector<std::string> header_lines;  // as received, without the line end
  std::string body;

  // Values of every header of that name (case-insensitive), in order.
  std::vector<std::string> headers(std::string name) const {
    std::vector<std::string> values;
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    for (const std::string& line : header_lines) {
      const std::size_t colon = line.find(':');
      // The status line, such as "HTTP/1.1 200 OK", and the empty line that ends the headers have
      // no colon and are no headers.
      if (colon == std::string::npos) continue;
      std::string key = line.substr(0, colon);
      std::transform(key.begin(), key.end(), key.begin(), ::tolower);
      if (key == name) values.push_back(line.substr(line.find_first_not_of(' ', colon + 1)));
    }
    return values;
  }
};

// What `fetch` needs for one transfer. A `post_body` that is set, even to an empty string, makes
// it a POST; without one it is a GET.
struct Request {
  std::string address;
  std::filesystem::path ca_file;
  std::optional<std::string> post_body;
  // Covers the whole transfer from connecting to the last byte, not each wait on its own.
  std::chrono::milliseconds timeout = 10s;
  bool follow_redirects = false;
  bool ipv4_only = false;
};

// libcurl hands over the body in as many pieces as it likes, so the bytes are appended. Returning
// anything but the number of bytes given would make libcurl abort the transfer with a write error.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// libcurl calls this once for each complete header line, line end included. The status line and
// the closing empty line come through here too and are stored like the rest; `Reply::headers`
// skips them.
std::size_t collect_header(char* data, std::size_t size, std::size_t count, void* target) {
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  static_cast<std::vector<std::string>*>(target)->push_back(line);
  return size * count;
}

// Runs one blocking transfer on a handle of its own, so no connection, cookie or option carries
// over from one call to the next and calls from two threads do not share anything here.
Reply fetch(const Request& request) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
  CURL* curl = handle.get();
  Reply reply;
  const std::string ca = request.ca_file.string();
  curl_easy_setopt(curl, CURLOPT_URL, request.address.c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
  // curl_easy_setopt takes variable arguments, so numbers have to be passed as long; the compiler
  // would not convert another type.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
  if (request.ipv4_only) curl_easy_setopt(curl, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.header_lines);
  // libcurl keeps only a pointer to the header list, so the list has to live until the transfer is
  // over. That is why it is declared out here and not inside the block that fills it.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  if (request.post_body) {
    // Replaces the form content type that libcurl would otherwise send with posted fields.
    headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    // This also switches the request to POST. libcurl does not copy the bytes, which is fine while
    // `request` outlives the transfer, and it measures them up to the first zero byte, so a body
    // with a zero inside would be cut there.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.post_body->c_str());
  }
  reply.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

// The client's own check: what the service signs is what the program accepts.
bool signature_verifies(const std::string& public_key_hex, const std::string& message, const std::string& signature) {
  // The check reports a refusal by throwing. Only its own error type means "does not verify"; any
  // other exception goes on and fails the test.
  try {
    verify_ed25519_signature(message, signature, public_key_hex);
    return true;
  } catch (const InstallerSignatureError&) {
    return false;
  }
}

// The folder, certificates, keys and installer bytes are made once and shared by the tests, which
// treat them as read-only. Each test starts its own server from a fresh `config()` and changes
// only the knobs it is about, so no server state passes between tests.
class DevServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The random number in the name keeps two runs on the same machine out of each other's folder.
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("parvela-devserver-test-" + std::to_string(std::random_device()())));
    // This has to come before the files below are written: an ofstream does not create missing
    // folders, so the folder must exist by then.
    pki_ = new testing::TestPki(testing::make_test_pki(*folder_ / "pki"));

    // One hashing round keeps each sign-in quick, and a limit of 100 is far above the number of
    // sign-ins in any test here, so the daily limit does not get in the way.
    nlohmann::json users = nlohmann::json::array({{{"ID", "demo"},
                                                   {"password_hash", hash_password("demo1234", 1)},
                                                   {"COMPANY", "데모부동산"},
                                                   {"ACCESS_KEY", "S3RVER"},
                                                   {"SECRET_KEY", "S3RVER"},
                                                   {"daily_limit", 100}}});
    std::ofstream(*folder_ / "users.json") << users.dump();

    // Several pieces long, with every byte value, so streaming and binary
    // handling both show.
    installer_ = new std::string();
    // 7919 is odd, so it shares no factor with 256 and every run of 256 bytes holds each value
    // once: the first are 0, 239 and 222. Zero bytes and line ends are therefore among them.
    for (std::size_t i = 0; i < 300000; ++i) *installer_ += static_cast<char>(i * 7919 % 256);
    // Without binary mode Windows would write each line feed as two bytes, and the file would no
    // longer equal the string in memory.
    std::ofstream(*folder_ / "setup.exe", std::ios::binary) << *installer_;
  }

  static void TearDownTestSuite() {
    // The files go first, because `folder_` is still needed to name them.
    std::filesystem::remove_all(*folder_);
    delete installer_;
    delete pki_;
    delete folder_;
  }

  // The port stays at its default. Some tests keep several of these servers alive at once, so that
  // default has to give each server a port of its own.
  static DevServerConfig config() {
    DevServerConfig config;
    config.cert_file = pki_->server_cert;
    config.key_file = pki_->server_key;
    config.users_file = *folder_ / "users.json";
    config.installer_file = *folder_ / "setup.exe";
    config.signing_key_file = pki_->signing_key;
    return config;
  }

  // The path has to begin with a slash, since the base address ends with the port. The CA set here
  // is the one that the server certificate verifies against; a test that wants a refusal replaces
  // it.
  static Request get(const DevServer& server, const std::string& path) {
    Request request;
    request.address = server.base_address() + path;
    request.ca_file = pki_->ca_cert;
    return request;
  }

  static Request sign_in(const DevServer& server, const std::string& body) {
    Request request = get(server, "/stage1/Vantrel_lambda");
    request.post_body = body;
    return request;
  }

  static inline std::filesystem::path* folder_ = nullptr;
  static inline testing::TestPki* pki_ = nullptr;
  static inline std::string* installer_ = nullptr;
};

const std::string good_sign_in = R"({"ID":"demo","password":"demo1234","version":"1.8"})";

// Requests are counted whatever their outcome: 200, 403, 404 and 400 make four. The last body is
// kept as received, so even the lone brace that is not valid JSON comes back unchanged.
TEST_F(DevServerTest, SignsInOverHttpsAndRecordsTheRequest) {
  DevServer server(config());
  EXPECT_NE(server.port(), 0);
  EXPECT_EQ(server.base_address(), "https://127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(server.signin_requests(), 0u);

  const Reply ok = fetch(sign_in(server, good_sign_in));
  ASSERT_EQ(ok.code, CURLE_OK) << curl_easy_strerror(ok.code);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.headers("Content-Type"), std::vector<std::string>{"application/json; charset=utf-8"});
  const nlohmann::json record = nlohmann::json::parse(ok.body);
  EXPECT_EQ(record["COMPANY"], "데모부동산");
  // The rest of the user's entry is sent to the client, but the hash must stay on the server.
  EXPECT_FALSE(record.contains("password_hash"));

  const std::string outdated = R"({"ID":"demo","password":"demo1234","version":"1.7"})";
  const Reply rejected = fetch(sign_in(server, outdated));
  EXPECT_EQ(rejected.status, 403);
  EXPECT_NE(rejected.body.find("Unsupported version"), std::string::npos);
  EXPECT_EQ(fetch(sign_in(server, R"({"ID":"x","password":"y","version":"1.8"})")).status, 404);
  EXPECT_EQ(fetch(sign_in(server, "{")).status, 400);

  EXPECT_EQ(server.signin_requests(), 4u);
  EXPECT_EQ(server.last_signin_body(), "{");

  // 102,400 bytes are over the size limit. Such a request is turned away before it reaches the
  // sign-in, so the count below stays at four.
  EXPECT_EQ(fetch(sign_in(server, std::string(100 * 1024, ' '))).status, 413) << "oversized bodies are not read";
  EXPECT_EQ(server.signin_requests(), 4u);
}

// The two overrides work independently of each other. An unset body keeps the usual record, even
// under another status, whereas an empty string is a real override and sends nothing at all.
TEST_F(DevServerTest, SignInOverridesReplaceStatusAndBody) {
  struct Case {
    std::optional<int> status;
    std::optional<std::string> body;
    long expected_status;
    std::string expected_body;
  };
  const Case cases[] = {
      {std::nullopt, "<html>busy</html>", 200, "<html>busy</html>"},
      {std::nullopt, "", 200, ""},
      {201, std::nullopt, 201, ""},
      {500, "oops", 500, "oops"},
      {403, "Access denied: Unsupported version of client", 403, "Access denied: Unsupported version of client"},
  };
  for (const Case& c : cases) {
    DevServerConfig knobs = config();
    knobs.signin_status = c.status;
    knobs.signin_body = c.body;
    DevServer server(knobs);
    const Reply reply = fetch(sign_in(server, good_sign_in));
    ASSERT_EQ(reply.code, CURLE_OK);
    EXPECT_EQ(reply.status, c.expected_status);
    // Without a body override `expected_body` has no meaning, so the reply is checked for the
    // user's record instead.
    if (c.body) {
      EXPECT_EQ(reply.body, c.expected_body);
    } else {
      EXPECT_EQ(nlohmann::json::parse(reply.body)["ID"], "demo") << "the usual record stays";
    }
  }
}

TEST_F(DevServerTest, ServesTheKoreanSignUpPage) {
  DevServer server(config());
  const Reply page = fetch(get(server, "/user/register/"));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.headers("Content-Type"), std::vector<std::string>{"text/html; charset=utf-8"});
  EXPECT_NE(page.body.find("<title>Parvela 회원가입</title>"), std::string::npos);
}

TEST_F(DevServerTest, ServesTheInstallerAndItsSignature) {
  DevServer server(config());
  const Reply installer = fetch(get(server, installer_path));
  ASSERT_EQ(installer.code, CURLE_OK);
  EXPECT_EQ(installer.status, 200);
  // Compared inside EXPECT_TRUE, a mismatch does not print 300,000 binary bytes twice.
  EXPECT_TRUE(installer.body == *installer_);
  EXPECT_EQ(installer.headers("Content-Disposition"),
            std::vector<std::string>{"attachment; filename=\"Parvela_v1.0.0_setup.exe\""});
  EXPECT_EQ(installer.headers("content-length"), std::vector<std::string>{std::to_string(installer_->size())});

  const Reply signature = fetch(get(server, std::string(installer_path) + ".sig"));
  EXPECT_EQ(signature.status, 200);
  // The signature travels as the 64 raw bytes of Ed25519, not as hex text, which would be 128
  // characters.
  EXPECT_EQ(signature.body.size(), 64u);
  EXPECT_TRUE(signature_verifies(pki_->signing_public_key_hex, *installer_, signature.body));
  // One byte more in the message has to break the signature; otherwise the check above would prove
  // nothing.
  EXPECT_FALSE(signature_verifies(pki_->signing_public_key_hex, *installer_ + "x", signature.body));
  EXPECT_TRUE(std::all_of(pki_->signing_public_key_hex.begin(), pki_->signing_public_key_hex.end(),
                          [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
}

// The wrong signature has the right length and status, so only the cryptographic check can tell it
// from a good one. The missing one already shows in the status.
TEST_F(DevServerTest, SignatureKnobs) {
  DevServerConfig wrong = config();
  wrong.installer_signature = InstallerSignature::wrong;
  DevServer wrong_server(wrong);
  const Reply bad = fetch(get(wrong_server, std::string(installer_path) + ".sig"));
  EXPECT_EQ(bad.status, 200);
  EXPECT_EQ(bad.body.size(), 64u);
  EXPECT_FALSE(signature_verifies(pki_->signing_public_key_hex, *installer_, bad.body));

  DevServerConfig missing = config();
  missing.installer_signature = InstallerSignature::missing;
  DevServer missing_server(missing);
  EXPECT_EQ(fetch(get(missing_server, std::string(installer_path) + ".sig")).status, 404);
}

TEST_F(DevServerTest, InstallerHeaderKnobsShowOnTheWire) {
  DevServerConfig chunked = config();
  chunked.installer_chunked = true;
  DevServer chunked_server(chunked);
  const Reply streamed = fetch(get(chunked_server, installer_path));
  EXPECT_TRUE(streamed.body == *installer_);
  // HTTP does not allow a length beside chunked encoding. libcurl joins the chunks again, so the
  // body above still equals the installer.
  EXPECT_TRUE(streamed.headers("Content-Length").empty());
  EXPECT_EQ(streamed.headers("Transfer-Encoding"), std::vector<std::string>{"chunked"});

  DevServerConfig literal = config();
  literal.installer_content_length = "12abc";
  DevServer literal_server(literal);
  // Only the status and headers are checked. With a length that is not a plain number, the client
  // has no dependable end for the body.
  const Reply odd = fetch(get(literal_server, installer_path));
  EXPECT_EQ(odd.status, 200);
  EXPECT_EQ(odd.headers("Content-Length"), std::vector<std::string>{"12abc"});
  EXPECT_TRUE(odd.headers("Transfer-Encoding").empty());

  DevServerConfig other_name = config();
  // The header has to go out exactly as configured, folder parts in the file name included, so
  // that a client's handling of such names can be tried.
  other_name.installer_content_disposition = "attachment; filename=\"../bin/evil.exe\"";
  DevServer other_name_server(other_name);
  EXPECT_EQ(fetch(get(other_name_server, installer_path)).headers("Content-Disposition"),
            std::vector<std::string>{"attachment; filename=\"../bin/evil.exe\""});

  DevServerConfig no_name = config();
  // An empty setting leaves the header out altogether; it does not send one with an empty value.
  no_name.installer_content_disposition.clear();
  DevServer no_name_server(no_name);
  const Reply unnamed = fetch(get(no_name_server, installer_path));
  EXPECT_TRUE(unnamed.headers("Content-Disposition").empty());
  EXPECT_TRUE(unnamed.body == *installer_);

  DevServerConfig gone = config();
  gone.installer_status = 404;
  DevServer gone_server(gone);
  EXPECT_EQ(fetch(get(gone_server, installer_path)).status, 404);
}

TEST_F(DevServerTest, InstallerRateSpreadsTheWholeInstallerOverTime) {
  DevServerConfig paced = config();
  // The client is done when the last byte announced by Content-Length arrives, so the pause after
  // the third piece may fall outside the measured time. Two pauses of 100 ms remain, hence the
  // bound of 200 ms and not 300.
  paced.installer_rate = 1'000'000;
  DevServer server(paced);
  const auto start = std::chrono::steady_clock::now();
  const Reply reply = fetch(get(server, installer_path));
  // 300,000 bytes in pieces of 100,000, each followed by a pause of 100 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_TRUE(reply.body == *installer_);
  EXPECT_EQ(reply.headers("Content-Length"), std::vector<std::string>{std::to_string(installer_->size())});
}

TEST_F(DevServerTest, InstallerRedirects) {
  DevServerConfig same = config();
  same.installer_redirect = InstallerRedirect::same_server;
  DevServer same_server(same);
  const Reply hop = fetch(get(same_server, installer_path));
  EXPECT_EQ(hop.status, 302);
  // Fatal on failure, because the next line reads the first element.
  ASSERT_EQ(hop.headers("Location").size(), 1u);
  // rfind from position 0 is a starts-with test. The added slash ends the port: without it, an
  // address on port 44331 would also pass for port 4433.
  EXPECT_EQ(hop.headers("Location")[0].rfind(same_server.base_address() + "/", 0), 0u);
  Request follow = get(same_server, installer_path);
  follow.follow_redirects = true;
  const Reply followed = fetch(follow);
  EXPECT_EQ(followed.status, 200);
  EXPECT_TRUE(followed.body == *installer_);

  DevServerConfig plain = config();
  // The target is not followed: the port is the server's HTTPS port, and only the change to http
  // in the Location matters.
  plain.installer_redirect = InstallerRedirect::plain_http;
  DevServer plain_server(plain);
  const Reply downgrade = fetch(get(plain_server, installer_path));
  EXPECT_EQ(downgrade.status, 302);
  EXPECT_EQ(downgrade.headers("Location"),
            std::vector<std::string>{"http://127.0.0.1:" + std::to_string(plain_server.port()) + installer_path});
}

TEST_F(DevServerTest, ReplyDelayHoldsTheAnswerBack) {
  DevServerConfig slow = config();
  slow.reply_delay = 400ms;
  DevServer server(slow);
  Request impatient = get(server, "/user/register/");
  // Shorter than the 400 ms delay, so the client gives up before any answer. The second request
  // keeps the default of 10 s and sees the delay end.
  impatient.timeout = 100ms;
  EXPECT_EQ(fetch(impatient).code, CURLE_OPERATION_TIMEDOUT);

  const auto start = std::chrono::steady_clock::now();
  const Reply patient = fetch(get(server, "/user/register/"));
  EXPECT_EQ(patient.status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
}

// The request is read in full and recorded although no answer follows, so a test can tell a silent
// server from one that was never reached.
TEST_F(DevServerTest, NeverReplyReadsTheRequestAndStopStillReturns) {
  DevServerConfig silent = config();
  silent.never_reply = true;
  DevServer server(silent);
  Request impatient = sign_in(server, good_sign_in);
  impatient.timeout = 200ms;
  EXPECT_EQ(fetch(impatient).code, CURLE_OPERATION_TIMEDOUT);
  EXPECT_EQ(server.signin_requests(), 1u);
  EXPECT_EQ(server.last_signin_body(), good_sign_in);

  // A client still waiting when the server stops must not keep it from
  // stopping, and must not get what looks like a real answer.
  std::atomic<bool> answered{false};
  // Written by the other thread and read here only after the join. `answered` is atomic because it
  // is read while that thread still runs.
  Reply late;
  std::thread waiting([&] {
    late = fetch(sign_in(server, good_sign_in));
    answered = true;
  });
  while (server.signin_requests() < 2) std::this_thread::sleep_for(5ms);
  // The count reached two, the impatient request and this one, so the server holds the request and
  // has not answered it.
  EXPECT_FALSE(answered);
  // Stopping has to come before the join; the other way round, the join would sit out the client's
  // timeout of 10 s. The client that was waiting is released with a 503.
  server.stop();
  waiting.join();
  EXPECT_EQ(late.status, 503);
  // A second stop has to return as well and do no harm.
  server.stop();
}

TEST_F(DevServerTest, CertificateFitsLocalhostAndOnlyItsOwnCa) {
  DevServer server(config());
  Request by_name = get(server, "/user/register/");
  by_name.address = "https://localhost:" + std::to_string(server.port()) + "/user/register/";
  by_name.ipv4_only = true;
  EXPECT_EQ(fetch(by_name).status, 200);

  Request untrusted = get(server, "/user/register/");
  // The server and address are the same as before; only the CA differs, so the failure comes from
  // the certificate chain and not from the host name.
  untrusted.ca_file = pki_->other_ca_cert;
  EXPECT_EQ(fetch(untrusted).code, CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(DevServerTest, RefusesAPortInUseAndUnreadableFiles) {
  // Has to stay alive through the next check, as it is what occupies the port.
  DevServer first(config());
  DevServerConfig same_port = config();
  same_port.port = first.port();
  EXPECT_THROW(DevServer{same_port}, std::runtime_error);

  DevServerConfig no_users = config();
  no_users.users_file = *folder_ / "missing.json";
  EXPECT_THROW(DevServer{no_users}, std::runtime_error);

  // Valid JSON, but the entry lacks its password hash and daily limit. The sign-in service alone
  // reports that as std::invalid_argument, which is not a std::runtime_error, so the server has to
  // report it under another type.
  std::ofstream(*folder_ / "broken_users.json") << R"([{"ID":"x"}])";
  DevServerConfig broken_users = config();
  broken_users.users_file = *folder_ / "broken_users.json";
  EXPECT_THROW(DevServer{broken_users}, std::runtime_error);

  DevServerConfig bad_key = config();
  // A readable PEM file that holds a certificate where the private key is expected.
  bad_key.key_file = pki_->ca_cert;
  EXPECT_THROW(DevServer{bad_key}, std::runtime_error);

  DevServerConfig tls_key_as_signing_key = config();
  // A real private key, but the one for TLS. Refusing it at the start keeps a mix-up of the two
  // key files from surfacing later as signatures that do not verify.
  tls_key_as_signing_key.signing_key_file = pki_->server_key;
  EXPECT_THROW(DevServer{tls_key_as_signing_key}, std::runtime_error);
}

}  // namespace
}  // namespace parvela::devserver
