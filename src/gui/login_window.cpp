#include "gui/login_window.h"

#include <exception>

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace parvela {
namespace {

std::string trimmed_text(const QLineEdit* entry) { return entry->text().trimmed().toStdString(); }

// The two buttons share one cell of a 220 px wide window: sized to their text,
// not to the style's 80 px minimum, so that they do not overlap.
QPushButton* text_sized_button(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(text) + 20);
  return button;
}

// Puts the normal cursor back on every way out of a sign-in, the end of the
// program included, unless the window is gone by then.
class BusyCursor {
 public:
  explicit BusyCursor(const QPointer<QWidget>& window) : window_(window) {
    window_->setCursor(Qt::WaitCursor);
    // The sign-in blocks the UI thread; the cursor must be visible before it does.
    window_->repaint();
  }
  ~BusyCursor() {
    if (window_) window_->unsetCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  const QPointer<QWidget>& window_;
};

// Marks a sign-in as running for as long as it is in scope, on every way out.
class SigningIn {
 public:
  explicit SigningIn(bool& flag) : flag_(flag) { flag_ = true; }
  ~SigningIn() { flag_ = false; }
  SigningIn(const SigningIn&) = delete;
  SigningIn& operator=(const SigningIn&) = delete;

 private:
  bool& flag_;
};

}  // namespace

LoginWindow::LoginWindow(UiServices& ui, Authenticator authenticate, std::string signup_page,
                         LoginCallback on_login_success)
    : on_login_success(std::move(on_login_success)),
      ui_(ui),
      authenticate_(std::move(authenticate)),
      signup_page_(std::move(signup_page)) {}

LoginWindow::~LoginWindow() { delete window; }

void LoginWindow::show() {
  // The main program runs nested inside login(), after this window is gone;
  // the application must not quit when its windows close, only this loop ends.
  QApplication::setQuitOnLastWindowClosed(false);
  create_window();
  QEventLoop loop;
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  loop.exec();
}

void LoginWindow::create_window() {
  window = new QWidget;
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Login"));
  window->setFixedSize(220, 80);
  QRect frame(QPoint(), window->size());
  frame.moveCenter(window->screen()->geometry().center());
  window->move(frame.topLeft());

  auto* grid = new QGridLayout(window);
  // The style's default margins and spacing leave the three rows no room in 80 px.
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(3);
  grid->addWidget(new QLabel(QStringLiteral("User ID:"), window), 0, 0);
  entry_id = new QLineEdit(window);
  grid->addWidget(entry_id, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Password:"), window), 1, 0);
  entry_password = new QLineEdit(window);
  entry_password->setEchoMode(QLineEdit::Password);
  entry_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  grid->addWidget(entry_password, 1, 1);
  auto* login_button = text_sized_button(QStringLiteral("Login"), window);
  grid->addWidget(login_button, 2, 0, 1, 2, Qt::AlignHCenter);
  auto* register_button = text_sized_button(QStringLiteral("회원가입"), window);
  grid->addWidget(register_button, 2, 0, 1, 2, Qt::AlignRight);

  QObject::connect(login_button, &QPushButton::clicked, window, [this] { request_login(); });
  QObject::connect(register_button, &QPushButton::clicked, window, [this] { open_register_link(); });
  auto* enter = new QShortcut(window);
  enter->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  QObject::connect(enter, &QShortcut::activated, window, [this] { request_login(); });

  entry_id->setFocus();
}

void LoginWindow::request_login() {
  if (signing_in_) return;
  signing_in_ = true;
  QMetaObject::invokeMethod(
      qApp,
      [this] {
        signing_in_ = false;
        login();
      },
      Qt::QueuedConnection);
}

void LoginWindow::login() {
  // A message box of the running sign-in delivers queued calls: a second click
  // or Enter must not start a second sign-in inside the first.
  if (!window || signing_in_) return;
  const SigningIn running(signing_in_);
  const std::string user_id = trimmed_text(entry_id);
  const std::string password = trimmed_text(entry_password);
  if (user_id.empty() || password.empty()) {
    ui_.show_message(MessageKind::error, "오류", "아이디와 비밀번호를 입력해주세요.");
    return;
  }
  const BusyCursor busy(window);
  try {
    sign_in(user_id, password);
  } catch (const AuthenticationError& error) {
    ui_.show_message(MessageKind::error, "로그인 실패", error.what());
  } catch (const std::exception& error) {
    ui_.show_message(MessageKind::error, "오류", std::string("예상치 못한 오류가 발생했습니다: ") + error.what());
  }
}

void LoginWindow::sign_in(const std::string& user_id, const std::string& password) {
  user_info = authenticate_(user_id, password);
  ui_.show_message(MessageKind::information, "로그인 성공", "로그인에 성공했습니다.");
  delete window;
  if (on_login_success) on_login_success(*user_info);
}

void LoginWindow::open_register_link() { ui_.open_address(signup_page_); }

}  // namespace parvela
