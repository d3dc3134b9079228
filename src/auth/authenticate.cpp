/*
 * Signs a user in with one JSON POST and turns the outcome into a user record or an
 * AuthenticationError with a Korean message. Transport failures are translated where the request
 * is sent; after that the body is decoded by its Content-Type and the status decides. The update
 * dialog is a callback from the caller, run only when a 403 reply names an unsupported version.
 */
#include "auth/authenticate.h"

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "http/charset.h"
#include "http/http_client.h"

namespace parvela {
namespace {

// A user record is a few hundred bytes; a reply this long is no sign-in reply.
constexpr std::size_t reply_limit = std::size_t{1} << 20;
const char* const unreadable_reply = "서버 응답을 처리할 수 없습니다.";

http::HttpOptions options_of(const AuthSettings& settings) {
  http::HttpOptions options;
  options.ca_bundle = settings.ca_bundle;
  options.connect_timeout = settings.connect_timeout;
  options.data_timeout = settings.reply_timeout;
  options.body_limit = reply_limit;
  options.deadline = settings.deadline;
  return options;
}

// The texts must be UTF-8, since dump() throws on invalid bytes.
std::string request_body(const std::string& user_id, const std::string& password, const std::string& version) {
  const nlohmann::ordered_json body = {{"ID", user_id}, {"password", password}, {"version", version}};
  return body.dump();
}

// Only libcurl's own description goes into a text: it never holds the body
// that was sent, so the password cannot leak into a message.
http::Reply send_sign_in(const std::string& user_id, const std::string& password, const AuthSettings& settings) {
  try {
    return http::post_json(settings.endpoint, request_body(user_id, password, settings.app_version),
                           options_of(settings));
  } catch (const http::BodyTooLarge&) {
    // A body over the limit of 1,048,576 bytes gets the same message as one that does not parse.
    throw AuthenticationError(unreadable_reply);
  } catch (const http::HttpError& error) {
    switch (error.kind()) {
      case http::HttpErrorKind::timeout:
        throw AuthenticationError("서버 응답 시간이 초과되었습니다. 네트워크 연결을 확인해주세요.");
      case http::HttpErrorKind::connect:
        throw AuthenticationError("서버에 연결할 수 없습니다. 인터넷 연결을 확인해주세요.");
      case http::HttpErrorKind::other: break;
    }
    throw AuthenticationError(std::string("네트워크 오류가 발생했습니다: ") + error.what());
  }
}

UserRecord user_record_of(const std::string& text) {
  std::optional<UserRecord> record = parse_user_record(text);
  if (!record) throw AuthenticationError(unreadable_reply);
  // The move takes the strings out of the local optional; returning *record would copy them.
  return std::move(*record);
}

// Both answers of the dialog end in a throw: true announces that the program closes for the
// installation, false asks for an update.
[[noreturn]] void reject_version(const AuthSettings& settings, const UpdateFlow& show_version_update_dialog) {
  if (show_version_update_dialog(settings.installer_address)) {
    throw AuthenticationError("새 버전 설치를 위해 프로그램을 종료합니다.");
  }
  throw AuthenticationError("지원하지 않는 버전입니다. 최신 버전으로 업데이트해주세요.");
}

}  // namespace

UserRecord authenticate_user(const std::string& user_id, const std::string& password, const AuthSettings& settings,
                             const UpdateFlow& show_version_update_dialog) {
  // Checked before any request goes out; a single space counts as filled in.
  if (user_id.empty() || password.empty()) throw AuthenticationError("사용자 ID와 비밀번호를 입력해주세요.");
  const http::Reply reply = send_sign_in(user_id, password, settings);
  // Decoded before the switch because both 200 and 403 read the text; a missing header is passed
  // on as "".
  const std::string text = http::decode_text(reply.body, reply.headers.find("Content-Type").value_or(""));
  switch (reply.status) {
    case 200: return user_record_of(text);
    case 403:
      // The match is case-sensitive and may sit anywhere in the body. Any other 403 is reported as
      // a wrong password or a used-up daily limit.
      if (text.find("Unsupported version") != std::string::npos) reject_version(settings, show_version_update_dialog);
      throw AuthenticationError("비밀번호가 틀렸거나 하루 접속횟수를 초과했습니다.");
    case 404: throw AuthenticationError("존재하지 않는 아이디입니다.");
    default: throw AuthenticationError("서버 오류가 발생했습니다. 잠시 후 다시 시도해주세요.");
  }
}

// The timeouts and the deadline are not set here, so they keep the defaults of AuthSettings.
AuthSettings configured_auth_settings() {
  AuthSettings settings;
  settings.endpoint = build_settings::signin_endpoint;
  settings.app_version = build_settings::app_version;
  settings.installer_address = build_settings::installer_address;
  settings.ca_bundle = build_settings::ca_bundle;
  return settings;
}

}  // namespace parvela
