// The login window: a user ID, a password, "Login" and "회원가입".
// A successful sign-in destroys the window and then hands the user record to
// `on_login_success`, which may run the whole main program before it returns.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QPointer>

#include "auth/authenticate.h"
#include "ui/ui_services.h"

class QLineEdit;
class QWidget;

namespace parvela {

class LoginWindow {
 public:
  // Signs in with the trimmed ID and password; throws AuthenticationError
  // with the text to show for an expected failure.
  using Authenticator = std::function<UserRecord(const std::string& user_id, const std::string& password)>;
  using LoginCallback = std::function<void(const UserRecord& user_info)>;

  // Builds no window yet.
  LoginWindow(UiServices& ui, Authenticator authenticate, std::string signup_page, LoginCallback on_login_success = {});
  ~LoginWindow();
  LoginWindow(const LoginWindow&) = delete;
  LoginWindow& operator=(const LoginWindow&) = delete;

  // Builds the window and runs the event loop until the window is gone,
  // after a sign-in (and whatever its callback ran) or a close by the user.
  void show();
  void create_window();
  // The sign-in handler of "Login" and of Enter anywhere in the window.
  void login();
  void open_register_link();
  const std::optional<UserRecord>& get_user_info() const { return user_info; }

  QPointer<QWidget> window;
  QPointer<QLineEdit> entry_id;
  QPointer<QLineEdit> entry_password;
  LoginCallback on_login_success;
  std::optional<UserRecord> user_info;

 private:
  // Runs login() from the event loop rather than from inside the handler of
  // the button or shortcut: login() destroys the window those belong to.
  // Ignored while a sign-in is queued or running.
  void request_login();
  void sign_in(const std::string& user_id, const std::string& password);

  UiServices& ui_;
  Authenticator authenticate_;
  std::string signup_page_;
  bool signing_in_ = false;  // from the request until login() has ended
};

}  // namespace parvela
