/*
 * Shows the program's notices and questions as modal Qt boxes and passes addresses and programs on
 * to the desktop. The message functions share ask(), which chooses the window to open over and
 * sets the cursor; they differ in icon, buttons and the button that counts as consent. A box
 * blocks its caller until it is answered, so these calls belong on the GUI thread.
 */
#include "gui/qt_ui_services.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "gui/busy_cursor.h"
#include "gui/custom_dialog.h"
#include "gui/download_progress.h"
#include "platform/platform.h"

namespace parvela {
namespace {

QMessageBox::Icon icon_of(MessageKind kind) {
  switch (kind) {
    case MessageKind::information: return QMessageBox::Information;
    case MessageKind::warning: return QMessageBox::Warning;
    case MessageKind::error: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// The window a box opens over: the active one, or, while another program
// has the focus (the browser showing a map page), the program's own window.
QWidget* owner_window() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowType() == Qt::Window) return widget;
  // Without a visible window the box opens with no parent.
  return nullptr;
}

QMessageBox::StandardButton ask(QMessageBox::Icon icon, const std::string& title, const std::string& text,
                                QMessageBox::StandardButtons buttons) {
  const AnswerCursor arrow;
  QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), buttons, owner_window());
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString qt_path(const std::filesystem::path& path) { return QString::fromStdString(platform::path_utf8(path)); }

}  // namespace

void QtUiServices::show_message(MessageKind kind, const std::string& title, const std::string& text) {
  ask(icon_of(kind), title, text, QMessageBox::Ok);
}

bool QtUiServices::ask_yes_no(MessageKind icon, const std::string& title, const std::string& text) {
  // Any result but Yes counts as no, closing the box with Escape included.
  return ask(icon_of(icon), title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtUiServices::ask_ok_cancel(const std::string& title, const std::string& text) {
  return ask(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<std::string> QtUiServices::ask_description(const std::string& title) {
  const AnswerCursor arrow;
  CustomDialog dialog(owner_window(), QString::fromStdString(title));
  return dialog.ask();
}

std::unique_ptr<ProgressWindow> QtUiServices::show_download_progress() { return std::make_unique<DownloadProgress>(); }

void QtUiServices::open_address(const std::string& address) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void QtUiServices::start_program(const std::filesystem::path& program) {
  std::error_code error;
  // With the error_code overload a path that cannot be examined gives false instead of throwing,
  // and so ends in the same message as a missing file.
  if (!std::filesystem::is_regular_file(program, error)) {
    throw std::runtime_error("no such file: " + platform::path_utf8(program));
  }
#ifndef _WIN32
  // `add` keeps the other permission bits; the default, replace, would leave the execute bit
  // alone.
  std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add, error);
  if (error) throw std::runtime_error("cannot make it executable: " + error.message());
#endif
  QProcess process;
  process.setProgram(qt_path(program));
  // A detached program runs on after `process` is destroyed at the end of this function and after
  // this program has ended.
  if (!process.startDetached()) throw std::runtime_error(process.errorString().toStdString());
}

void QtUiServices::end_program(int status) {
  // Background tasks of the loader may still run: ending without running
  // static destructors keeps them from touching what those would destroy.
  std::cout.flush();
  // _Exit() need not write out buffered C streams, so it is done first; nullptr stands for every
  // open output stream.
  std::fflush(nullptr);
  std::_Exit(status);
}

std::chrono::system_clock::time_point QtUiServices::now() { return std::chrono::system_clock::now(); }

}  // namespace parvela
