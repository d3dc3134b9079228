// The program entry: the login window first, and nothing else before it is on
// screen; the sign-in client starts with the first sign-in attempt.
#include <iostream>
#include <string>

#include <QApplication>
#include <QLibraryInfo>

#include "auth/authenticate.h"
#include "auth/version_update.h"
#include "build_settings.h"
#include "gui/entry.h"
#include "gui/login_window.h"
#include "gui/main_program.h"
#include "gui/qt_translations.h"
#include "gui/qt_ui_services.h"
#include "platform/memory_arena.h"
#include "platform/platform.h"
#include "platform/terminal.h"

// The locals are built in the order they depend on each other: `ui` before the updater and the
// window, the settings before the lambdas that capture them by reference. All of them outlive
// `login`, and the program ends when login.show() returns.
int main(int argc, char** argv) {
  namespace settings = parvela::build_settings;
  parvela::platform::share_one_memory_arena();
  parvela::platform::flush_console_lines(std::cout);
  // Qt needs the application object before any widget or translator exists.
  QApplication application(argc, argv);
  parvela::install_korean_qt_texts(application, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  parvela::QtUiServices ui;

  parvela::VersionUpdateSettings update_settings;
  update_settings.installer_public_key = settings::installer_public_key;
  update_settings.ca_bundle = settings::ca_bundle;
  update_settings.home_folder = parvela::platform::home_folder();
  update_settings.working_folder = parvela::platform::working_folder();
  parvela::VersionUpdate update(ui, update_settings);

  const parvela::AuthSettings auth_settings = parvela::configured_auth_settings();
  // The inner callback lets a sign-in attempt open the update dialog for the installer it is
  // given; the dialog's result goes back to authenticate_user.
  const auto authenticate = [&](const std::string& user_id, const std::string& password) {
    return parvela::authenticate_user(user_id, password, auth_settings, [&update](const std::string& installer) {
      return update.show_version_update_dialog(installer);
    });
  };

  // Not called here but handed to on_login_success together with the signed-in user's record.
  const auto launch = [&](const parvela::UserRecord& user_info) { parvela::launch_main_program(user_info, ui); };
  parvela::LoginWindow login(
      ui, authenticate, std::string(settings::signup_page),
      [&](const parvela::UserRecord& user_info) { parvela::on_login_success(user_info, std::cout, launch); });
  login.show();
  return 0;
}
