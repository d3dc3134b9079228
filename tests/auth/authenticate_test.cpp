/*
 * Drives authenticate_user against a local HTTPS service and checks the request it sends, the
 * record it returns and the Korean text each failure ends in. A test builds a server from a
 * DevServerConfig, points settings_for at that server's address and passes an update flow, which
 * is either a RecordingFlow or, in OutdatedClientTest, a real VersionUpdate behind a scripted UI.
 * failure_text turns the outcome into one string, so success and failure fit in the same tables.
 * The server has to exist before its settings are made, since they carry its address.
 */
#include "auth/authenticate.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "auth/version_update.h"
#include "support/local_service.h"
#include "support/scripted_ui.h"

namespace parvela {
namespace {

using devserver::DevServer;
using devserver::DevServerConfig;
using testing::installer_path;
using testing::local_pki;
using testing::local_service_config;
using testing::test_password;
using testing::test_user_id;

// The services in these tests answer sign-ins under this path, and settings_for appends it to the
// base address, so client and handler agree through this one constant.
constexpr char signin_path[] = "/stage1/Vantrel_lambda";

// The certificate authority is the local PKI's, so the test server's certificate verifies. The
// reply wait is only 300 ms to keep the silent-server case quick; a test that needs other limits
// changes the returned copy.
AuthSettings settings_for(const std::string& base) {
  AuthSettings settings;
  settings.endpoint = base + signin_path;
  settings.app_version = "1.8";
  settings.installer_address = base + installer_path;
  settings.ca_bundle = local_pki().ca_cert.string();
  settings.connect_timeout = std::chrono::seconds(5);
  settings.reply_timeout = std::chrono::milliseconds(300);
  return settings;
}

// An update flow that records what it was given and answers as told.
struct RecordingFlow {
  // Read when the flow runs, not when flow() is called, so a test can change it between two
  // sign-ins.
  bool downloaded = false;
  std::vector<std::string> addresses;
  // The returned function holds a pointer to this object, so the RecordingFlow has to outlive the
  // sign-in that uses it.
  UpdateFlow flow() {
    return [this](const std::string& address) {
      addresses.push_back(address);
      return downloaded;
    };
  }
};

// The text of the AuthenticationError a sign-in ends with, or "signed in".
std::string failure_text(const std::function<UserRecord()>& sign_in) {
  // Only AuthenticationError becomes text. Another exception type passes through and fails the
  // test, or reaches the test's own handler as ProgramEnded does.
  try {
    sign_in();
    return "signed in";
  } catch (const AuthenticationError& error) {
    return error.what();
  }
}

TEST(AuthenticateTest, SendsIdPasswordAndVersionInOrderAndReturnsTheMembersOfTheRecord) {
  DevServer server(local_service_config());
  RecordingFlow update;
  const UserRecord record =
      authenticate_user(test_user_id, test_password, settings_for(server.base_address()), update.flow());
  // The body is compared as text, not as parsed JSON, so a change in member order or spacing fails
  // here too.
  EXPECT_EQ(server.last_signin_body(), R"({"ID":"kim","password":"s3cret pw","version":"1.8"})");
  // The service's record also holds "daily_limit", which the program does not read.
  EXPECT_EQ(record, (UserRecord{"kim", "한빛부동산", "AKIDTEST", "secret-key-value"}));
  EXPECT_TRUE(update.addresses.empty());
}

TEST(AuthenticateTest, AnEmptyIdOrPasswordSendsNothing) {
  DevServer server(local_service_config());
  RecordingFlow update;
  // The three rows leave out the ID, the password and both. They all deduce a pair of const char*,
  // as the braced list needs a single type.
  for (const auto& [id, password] : {std::pair{"", "pw"}, std::pair{"kim", ""}, std::pair{"", ""}}) {
    EXPECT_EQ(failure_text(
                  [&] { return authenticate_user(id, password, settings_for(server.base_address()), update.flow()); }),
              "사용자 ID와 비밀번호를 입력해주세요.");
  }
  // The count covers all three attempts: the check comes before any request, so the service has
  // seen none.
  EXPECT_EQ(server.signin_requests(), 0u);
}

TEST(AuthenticateTest, TheServicesOwnDecisionsBecomeTheirTexts) {
  DevServer server(local_service_config());
  AuthSettings settings = settings_for(server.base_address());
  RecordingFlow update;
  EXPECT_EQ(failure_text([&] { return authenticate_user(test_user_id, "wrong", settings, update.flow()); }),
            "비밀번호가 틀렸거나 하루 접속횟수를 초과했습니다.");
  EXPECT_EQ(failure_text([&] { return authenticate_user("nobody", test_password, settings, update.flow()); }),
            "존재하지 않는 아이디입니다.");
  EXPECT_TRUE(update.addresses.empty());

  // The ID and password are right from here on, so it is the version alone that the service
  // refuses.
  settings.app_version = "1.7";
  EXPECT_EQ(failure_text([&] { return authenticate_user(test_user_id, test_password, settings, update.flow()); }),
            "지원하지 않는 버전입니다. 최신 버전으로 업데이트해주세요.");
  // The flow's result picks the text: false leaves the sign-in at the unsupported-version text,
  // true means the new installer has been dealt with and the program is to close.
  update.downloaded = true;
  EXPECT_EQ(failure_text([&] { return authenticate_user(test_user_id, test_password, settings, update.flow()); }),
            "새 버전 설치를 위해 프로그램을 종료합니다.");
  // Two entries, because the flow ran in both version refusals, whatever it returned. The address
  // it gets is the one from the settings.
  EXPECT_EQ(update.addresses, (std::vector<std::string>(2, server.base_address() + installer_path)));
}

struct ReplyCase {
  // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
  // digits and underscores.
  const char* name;
  int status;
  std::string body;
  const char* text;
  bool runs_update;
  // Lets GoogleTest print a row by its name; one of the bodies is over a mebibyte long.
  friend void PrintTo(const ReplyCase& test_case, std::ostream* out) { *out << test_case.name; }
};

class ReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTest, TurnsTheReplyIntoItsText) {
  const ReplyCase& reply = GetParam();
  DevServerConfig config = local_service_config();
  // A set status and body replace the service's own decision, so the correct ID and password sent
  // below do not affect the reply.
  config.signin_status = reply.status;
  config.signin_body = reply.body;
  DevServer server(config);
  RecordingFlow update;
  EXPECT_EQ(failure_text([&] {
              return authenticate_user(test_user_id, test_password, settings_for(server.base_address()), update.flow());
            }),
            reply.text);
  // Checked for each row, so a refusal that merely resembles the version one must not start an
  // update.
  EXPECT_EQ(update.addresses.size(), reply.runs_update ? 1u : 0u);
}

// Both oversized rows are just past 1,048,576 bytes: the 200 body has 19 bytes before its padding
// and 2 after, 21 too many. The long 403 does contain "Unsupported version", yet the size decides
// first and no update runs. The version text is found anywhere in a 403 body but with its exact
// capitals, and 201 fails even with a valid record, as only 200 signs in.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(
        ReplyCase{"HtmlFor200", 200, "<html><body>Service Unavailable</body></html>", "서버 응답을 처리할 수 없습니다.",
                  false},
        ReplyCase{"EmptyFor200", 200, "", "서버 응답을 처리할 수 없습니다.", false},
        ReplyCase{"ArrayFor200", 200, "[1,2,3]", "서버 응답을 처리할 수 없습니다.", false},
        ReplyCase{"NumberIdFor200", 200, R"({"ID":42})", "서버 응답을 처리할 수 없습니다.", false},
        ReplyCase{"LongerThanAMebibyteFor200", 200, R"({"ID":"kim","pad":")" + std::string(1 << 20, 'x') + R"("})",
                  "서버 응답을 처리할 수 없습니다.", false},
        ReplyCase{"LongerThanAMebibyteFor403", 403, "Unsupported version" + std::string(1 << 20, ' '),
                  "서버 응답을 처리할 수 없습니다.", false},
        ReplyCase{"VersionInsideLongerText", 403, "{\"error\":\"client rejected: Unsupported version (1.8 < 2.0)\"}",
                  "지원하지 않는 버전입니다. 최신 버전으로 업데이트해주세요.", true},
        ReplyCase{"VersionInLowerCase", 403, "{\"error\":\"unsupported version\"}",
                  "비밀번호가 틀렸거나 하루 접속횟수를 초과했습니다.", false},
        ReplyCase{"OtherRefusal", 403, "{\"error\":\"Forbidden\"}", "비밀번호가 틀렸거나 하루 접속횟수를 초과했습니다.",
                  false},
        ReplyCase{"NoSuchUser", 404, "{}", "존재하지 않는 아이디입니다.", false},
        ReplyCase{"Created", 201, "{\"ID\":\"kim\"}", "서버 오류가 발생했습니다. 잠시 후 다시 시도해주세요.", false},
        ReplyCase{"ServerError", 500, "{\"ID\":\"kim\"}", "서버 오류가 발생했습니다. 잠시 후 다시 시도해주세요.",
                  false},
        ReplyCase{"BadRequest", 400, "{}", "서버 오류가 발생했습니다. 잠시 후 다시 시도해주세요.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A service that answers without end or drips its answer never holds the
// sign-in for longer than its bounds; a record just within them signs in.
TEST(AuthenticateTest, AReplyPastItsBoundsFailsWithItsText) {
  const std::string prefix = R"({"ID":"kim","pad":")";
  // The prefix is 19 bytes and the closing quote and brace are 2, so the padding is 1,048,576 - 19
  // - 2 = 1,048,555 and the whole body is exactly 1 MiB, the largest size accepted.
  const std::string at_the_bound = prefix + std::string((1 << 20) - prefix.size() - 2, 'x') + R"("})";
  struct Case {
    const char* name;
    std::function<void(DevServerConfig&)> configure;
    std::string text;
  } cases[] = {
      {"a record of exactly 1 MiB", [&](DevServerConfig& c) { c.signin_body = at_the_bound; }, "signed in"},
      {"a body without end",
       [](DevServerConfig& c) {
         c.signin_body = R"({"ID":"kim"})";
         // The configured body is a valid record by itself, so the failure comes from the body not
         // ending.
         c.signin_endless = true;
       },
       "서버 응답을 처리할 수 없습니다."},
      {"a byte every 100 ms, each within the wait for data",
       [](DevServerConfig& c) {
         // This record is 40 bytes in UTF-8, so at one byte per 100 ms it needs about 4 seconds.
         // No single gap reaches the 300 ms reply wait; it is the one-second deadline set below
         // that ends it.
         c.signin_body = R"({"ID":"kim","COMPANY":"한빛부동산"})";
         c.signin_drip = std::chrono::milliseconds(100);
       },
       "서버 응답 시간이 초과되었습니다. 네트워크 연결을 확인해주세요."},
  };
  RecordingFlow update;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevServerConfig config = local_service_config();
    c.configure(config);
    DevServer server(config);
    AuthSettings settings = settings_for(server.base_address());
    // Bounds the sign-in as a whole, where reply_timeout bounds a wait for data. Without it the
    // dripping case would complete and sign in.
    settings.deadline = std::chrono::seconds(1);
    EXPECT_EQ(failure_text([&] { return authenticate_user(test_user_id, test_password, settings, update.flow()); }),
              c.text);
  }
}

TEST(AuthenticateTest, TransportFailuresBecomeTheirTextsWithoutThePassword) {
  DevServerConfig silent = local_service_config();
  silent.never_reply = true;
  DevServer never_answers(silent);
  DevServer closed(local_service_config());
  // Taken while the server still runs; after stop() nobody listens on that port and the connection
  // is refused.
  const std::string closed_base = closed.base_address();
  closed.stop();
  DevServer served(local_service_config());
  AuthSettings untrusted = settings_for(served.base_address());
  // A certificate authority that did not issue the server's certificate, so the TLS handshake
  // fails although the server is up. The user is told the same as for a refused connection.
  untrusted.ca_bundle = local_pki().other_ca_cert.string();
  // Bound but never served: the kernel completes the TCP handshake, then
  // nobody answers the TLS handshake. httplib releases such a socket only
  // when the test program ends.
  httplib::Server unserved;
  AuthSettings stalled_handshake =
      settings_for("https://127.0.0.1:" + std::to_string(unserved.bind_to_any_port("127.0.0.1")));
  // The limits are swapped in size compared with settings_for: a stalled handshake counts as
  // connecting, so the short connect limit ends it and the test need not wait 5 seconds.
  stalled_handshake.connect_timeout = std::chrono::milliseconds(300);
  stalled_handshake.reply_timeout = std::chrono::seconds(5);
  AuthSettings plain_http = settings_for(served.base_address());
  // The port is that of the running server and only the scheme differs, so the failure comes from
  // using http and not from an absent service.
  plain_http.endpoint = "http://127.0.0.1:" + std::to_string(served.port()) + signin_path;

  struct Case {
    AuthSettings settings;
    std::string text;
    bool followed_by_reason;  // libcurl's own description follows the text
  };
  const Case cases[] = {
      {settings_for(never_answers.base_address()), "서버 응답 시간이 초과되었습니다. 네트워크 연결을 확인해주세요.",
       false},
      {stalled_handshake, "서버 응답 시간이 초과되었습니다. 네트워크 연결을 확인해주세요.", false},
      {settings_for(closed_base), "서버에 연결할 수 없습니다. 인터넷 연결을 확인해주세요.", false},
      {untrusted, "서버에 연결할 수 없습니다. 인터넷 연결을 확인해주세요.", false},
      {plain_http, "네트워크 오류가 발생했습니다: ", true},
  };
  RecordingFlow update;
  for (const auto& [settings, text, followed_by_reason] : cases) {
    const std::string failure =
        failure_text([&] { return authenticate_user(test_user_id, test_password, settings, update.flow()); });
    if (followed_by_reason) {
      // The reason is libcurl's wording, which differs between its versions, so the test asks only
      // that something follows the fixed text.
      EXPECT_TRUE(failure.starts_with(text) && failure.size() > text.size()) << failure;
    } else {
      EXPECT_EQ(failure, text) << settings.endpoint;
    }
    // The error text may be shown or logged, so the password must not appear even where a
    // library's description is appended.
    EXPECT_EQ(failure.find(test_password), std::string::npos) << failure;
  }
}

// A sign-in service that declares Latin-1 for its JSON.
class Latin1Service {
 public:
  Latin1Service() : server_(local_pki().server_cert.string().c_str(), local_pki().server_key.string().c_str()) {
    server_.Post(signin_path, [this](const httplib::Request& request, httplib::Response& response) {
      // Written on the server's thread. The test reads it after the sign-in has returned, when the
      // reply to this request has been received.
      request_content_type_ = request.get_header_value("Content-Type");
      // The byte E9 is "é" in Latin-1 but is not valid UTF-8 in this place, so a client that
      // ignored the declared charset could not read this record.
      response.set_content("{\"COMPANY\":\"Caf\xE9\"}", "application/json; charset=ISO-8859-1");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The port is bound before the thread starts, so port_ is already known. The constructor then
    // waits until the server runs, because stop() acts on a running server and an earlier one
    // could leave the destructor waiting in join().
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Latin1Service() {
    // stop() makes listen_after_bind return; only then can join() finish, and a thread still
    // joinable when destroyed would terminate the program.
    server_.stop();
    listener_.join();
  }
  std::string base_address() const { return "https://127.0.0.1:" + std::to_string(port_); }
  const std::string& request_content_type() const { return request_content_type_; }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread listener_;
  std::string request_content_type_;
};

TEST(AuthenticateTest, DecodesTheBodyByTheDeclaredCharset) {
  Latin1Service service;
  RecordingFlow update;
  const UserRecord record =
      authenticate_user(test_user_id, test_password, settings_for(service.base_address()), update.flow());
  // The single byte E9 has become the UTF-8 pair C3 A9. Members missing from the reply stay empty,
  // and a record without an ID still signs in.
  EXPECT_EQ(record, (UserRecord{std::nullopt, "Caf\xC3\xA9", std::nullopt, std::nullopt}));
  EXPECT_EQ(service.request_content_type(), "application/json");
}

// The whole road of an outdated client through the real update flow.
class OutdatedClientTest : public ::testing::Test {
 protected:
  // With this folder present the installer is saved there, which is the path the test below
  // expects.
  void SetUp() override { std::filesystem::create_directories(folder_.path() / "Downloads"); }

  // The values are positional. The same temporary folder serves as home and as working folder, and
  // the last pair is the low-speed limit: 1,024 bytes a second over 60 seconds.
  VersionUpdateSettings update_settings() const {
    return VersionUpdateSettings{local_pki().signing_public_key_hex,
                                 local_pki().ca_cert.string(),
                                 std::chrono::seconds(5),
                                 folder_.path(),
                                 folder_.path(),
                                 {1024, std::chrono::seconds(60)}};
  }

  // The test must fill settings_ from its running server first. The update object is captured by
  // reference and lives until authenticate_user has returned.
  UserRecord sign_in() {
    VersionUpdate update(ui_, update_settings());
    return authenticate_user(test_user_id, test_password, settings_, [&update](const std::string& address) {
      return update.show_version_update_dialog(address);
    });
  }

  testing::TempFolder folder_;
  testing::ScriptedUi ui_;
  DevServerConfig config_ = local_service_config();
  // Left at its defaults here, as the address is known only once the test has started its server.
  AuthSettings settings_;
};

TEST_F(OutdatedClientTest, StartingTheInstallerEndsTheProgramRightThroughTheSignIn) {
  DevServer server(config_);
  settings_ = settings_for(server.base_address());
  settings_.app_version = "1.0";
  // Yes to downloading, then yes to installing now.
  ui_.answers = {true, true};
  try {
    sign_in();
    FAIL() << "the sign-in returned";
  } catch (const testing::ProgramEnded& ended) {
    // ProgramEnded stands for the end of the process. It has to cross both the update flow and the
    // sign-in; if either turned it into its own error, this handler would not be reached.
    EXPECT_EQ(ended.status, 0);
  }
  ASSERT_EQ(ui_.started_programs.size(), 1u);
  EXPECT_EQ(ui_.started_programs[0], folder_.path() / "Downloads" / "Parvela_v1.0.0_setup.exe");
  EXPECT_EQ(ui_.events.back(), "end 0");
}

TEST_F(OutdatedClientTest, AFailedDownloadIsShownAndTheSignInFails) {
  config_.installer_status = 404;
  DevServer server(config_);
  settings_ = settings_for(server.base_address());
  settings_.app_version = "1.0";
  // One answer is enough: the failed download leads to an error box, not to the question about
  // installing.
  ui_.answers = {true};
  // The failed flow reports false, so the sign-in ends with the same text as when the user
  // declines.
  EXPECT_EQ(failure_text([&] { return sign_in(); }), "지원하지 않는 버전입니다. 최신 버전으로 업데이트해주세요.");
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[1].title, "다운로드 오류");
}

}  // namespace
}  // namespace parvela
