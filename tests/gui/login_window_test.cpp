/*
 * Tests the sign-in window by driving it as a user would and recording what reaches the sign-in
 * call, the message boxes and the success callback. login() trims the two entries, refuses empty
 * ones, sets the busy cursor and makes the call; a success shows its box, destroys the window and
 * then calls back, while a failure shows its box and keeps the window. create_window() or show()
 * must run before a test touches a widget. Buttons and Enter queue the sign-in, so tests process
 * events before they count calls.
 */
#include "gui/login_window.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "support/scripted_ui.h"

namespace parvela {
namespace {

using testing::ProgramEnded;
using testing::ScriptedUi;

constexpr char signup_page[] = "https://signin.test/user/register/";

// Counts the paints of one widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A real message box runs its own event loop, which delivers queued calls,
// such as a second click's sign-in request, while the box is open.
class EventLoopUi : public ScriptedUi {
 public:
  // The box is recorded first. The zero timer then ends the inner loop almost at once, after
  // queued calls have had their chance to be delivered while the box counts as open.
  void show_message(MessageKind kind, const std::string& title, const std::string& text) override {
    ScriptedUi::show_message(kind, title, text);
    QEventLoop box_loop;
    QTimer::singleShot(0, &box_loop, &QEventLoop::quit);
    box_loop.exec();
  }
};

class LoginWindowTest : public ::testing::Test {
 protected:
  // What the sign-in call saw when it was made: the cursor and paint count have to be taken there,
  // as they may change again before login() returns.
  struct Call {
    std::string user_id, password;
    Qt::CursorShape cursor;
    bool cursor_set;
    int paints;
  };

  EventLoopUi ui;
  std::vector<Call> calls;
  // Called anew for each sign-in, so a test may replace it at any time; a reply that throws plays
  // a failed sign-in.
  std::function<UserRecord()> reply = [] { return UserRecord{"kim", std::nullopt, std::nullopt, std::nullopt}; };
  PaintCounter painted;
  std::vector<UserRecord> callback_saw;
  // Declared last, since it is given `ui` and its sign-in function uses the members above. That
  // function names `login` itself, which works because it runs after construction.
  LoginWindow login{ui,
                    [this](const std::string& user_id, const std::string& password) {
                      // Recorded before the reply is asked for, so a call whose reply throws is
                      // counted too.
                      calls.push_back({user_id, password, login.window->cursor().shape(),
                                       login.window->testAttribute(Qt::WA_SetCursor), painted.paints});
                      return reply();
                    },
                    signup_page};

  QPushButton* button(const QString& text) {
    for (auto* candidate : login.window->findChildren<QPushButton*>()) {
      if (candidate->text() == text) return candidate;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
  }

  // create_window() must come first, as it makes the window, and the filter goes on before show()
  // so that the first paints are counted. Focus and key tests need the window active, hence the
  // wait.
  void show_active() {
    login.create_window();
    login.window->installEventFilter(&painted);
    login.window->show();
    login.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(login.window));
  }

  void type(const char* user_id, const char* password) {
    login.entry_id->setText(QString::fromUtf8(user_id));
    login.entry_password->setText(QString::fromUtf8(password));
  }
};

TEST_F(LoginWindowTest, WindowIsFixedCentredAndLaidOutOnTheGrid) {
  show_active();
  QWidget& window = *login.window;
  EXPECT_EQ(window.windowTitle(), "Login");
  EXPECT_EQ(window.size(), QSize(220, 80));
  EXPECT_EQ(window.minimumSize(), QSize(220, 80));
  EXPECT_EQ(window.maximumSize(), QSize(220, 80));
  // Centred up to the window manager's frame, whose size is unknown until shown.
  const QPoint offset = window.geometry().center() - window.screen()->geometry().center();
  // The frame's extra width plus one is the tolerance: a frame of one pixel on either side gives
  // 222 - 220 + 1 = 3, and no frame at all still allows one pixel of rounding.
  const int frame = window.frameGeometry().width() - window.width() + 1;
  EXPECT_LE(std::abs(offset.x()), frame);
  EXPECT_LE(std::abs(offset.y()), frame);

  auto* grid = qobject_cast<QGridLayout*>(window.layout());
  ASSERT_NE(grid, nullptr);
  struct Placement {
    QWidget* widget;
    int row, column, column_span;
    Qt::Alignment alignment;
  };
  QPushButton* login_button = button("Login");
  QPushButton* register_button = button("회원가입");
  const std::vector<Placement> placements = {
      {login.entry_id, 0, 1, 1, {}},
      {login.entry_password, 1, 1, 1, {}},
      {login_button, 2, 0, 2, Qt::AlignHCenter},
      {register_button, 2, 0, 2, Qt::AlignRight},
  };
  for (const Placement& expected : placements) {
    const int index = grid->indexOf(expected.widget);
    ASSERT_GE(index, 0);
    int row, column, row_span, column_span;
    grid->getItemPosition(index, &row, &column, &row_span, &column_span);
    EXPECT_EQ(std::vector<int>({row, column, row_span, column_span}),
              std::vector<int>({expected.row, expected.column, 1, expected.column_span}))
        << expected.widget->metaObject()->className();
    EXPECT_EQ(grid->itemAt(index)->alignment(), expected.alignment);
  }
  EXPECT_EQ(qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget())->text(), "User ID:");
  EXPECT_EQ(qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget())->text(), "Password:");

  // Both buttons lie in the same two cells of row 2 and are set apart by alignment alone, so their
  // positions are measured against the joined rectangle, and an overlap has to be ruled out
  // separately.
  const QRect span = grid->cellRect(2, 0).united(grid->cellRect(2, 1));
  EXPECT_LE(std::abs(login_button->geometry().center().x() - span.center().x()), 1);
  EXPECT_EQ(register_button->geometry().right(), span.right());
  EXPECT_LT(login_button->geometry().right(), register_button->geometry().left());
  for (QWidget* widget : {static_cast<QWidget*>(login.entry_id), static_cast<QWidget*>(login.entry_password),
                          static_cast<QWidget*>(login_button)}) {
    EXPECT_GE(widget->height(), widget->sizeHint().height()) << "squeezed: " << widget->metaObject()->className();
  }
}

TEST_F(LoginWindowTest, PasswordIsMaskedAndFocusFollowsCreationOrder) {
  show_active();
  EXPECT_EQ(QApplication::focusWidget(), login.entry_id);
  QTest::keyClicks(login.entry_password, "pa ss");
  EXPECT_EQ(login.entry_password->text(), "pa ss");
  EXPECT_EQ(login.entry_password->displayText(), "*****");

  std::vector<QWidget*> order;
  QWidget* widget = login.entry_id;
  // The focus chain is a ring that also holds widgets Tab skips, such as the labels; those are
  // left out, and the walk ends when it is back at the ID entry.
  do {
    if (widget->focusPolicy() & Qt::TabFocus) order.push_back(widget);
    widget = widget->nextInFocusChain();
  } while (widget != login.entry_id);
  EXPECT_EQ(order, (std::vector<QWidget*>{login.entry_id, login.entry_password, button("Login"), button("회원가입")}));
}

TEST_F(LoginWindowTest, EmptyOrBlankEntriesAreRefusedWithoutACall) {
  const std::vector<std::pair<const char*, const char*>> entries = {
      {"", "secret"}, {"kim", ""}, {"   ", "secret"}, {"kim", " \t "}, {"", ""}};
  // Should a blank entry slip through to the call, this reply would give another box text and an
  // entry in `calls`.
  reply = []() -> UserRecord { throw AuthenticationError("존재하지 않는 아이디입니다."); };
  login.create_window();
  for (const auto& [user_id, password] : entries) {
    ui.boxes.clear();
    type(user_id, password);
    login.login();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].type, "error");
    EXPECT_EQ(ui.boxes[0].title, "오류");
    EXPECT_EQ(ui.boxes[0].text, "아이디와 비밀번호를 입력해주세요.");
    EXPECT_FALSE(login.window->testAttribute(Qt::WA_SetCursor));
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(LoginWindowTest, SignsInWithTrimmedEntriesUnderABusyCursorThatIsDrawnFirst) {
  show_active();
  const int paints_before = painted.paints;
  type("  kim \t", "  pass word  ");
  login.login();
  ASSERT_EQ(calls.size(), 1u);
  // Blanks and tabs go from the ends alone; the space inside the password stays.
  EXPECT_EQ(calls[0].user_id, "kim");
  EXPECT_EQ(calls[0].password, "pass word");
  EXPECT_TRUE(calls[0].cursor_set);
  EXPECT_EQ(calls[0].cursor, Qt::WaitCursor);
  // A higher count means the window was repainted before the call began. The call holds up the
  // event loop, so a cursor set without that repaint might show too late.
  EXPECT_GT(calls[0].paints, paints_before);
}

TEST_F(LoginWindowTest, SuccessShowsTheBoxThenDestroysTheWindowThenCallsBack) {
  reply = [] { return UserRecord{"kim", "부동산", std::nullopt, std::nullopt}; };
  login.on_login_success = [this](const UserRecord& record) {
    // Boxes and callback write to the same list, so its order proves the sequence; `login.window`
    // tests false once the window is destroyed.
    ui.events.push_back(login.window ? "callback, window open" : "callback, window gone");
    callback_saw.push_back(record);
  };
  login.create_window();
  type("kim", "secret");
  login.login();
  EXPECT_EQ(ui.events, (std::vector<std::string>{"box information 로그인 성공", "callback, window gone"}));
  EXPECT_EQ(ui.boxes.at(0).text, "로그인에 성공했습니다.");
  EXPECT_EQ(callback_saw, std::vector<UserRecord>{reply()});
  ASSERT_TRUE(login.get_user_info().has_value());
  EXPECT_EQ(*login.get_user_info(), reply());
}

TEST_F(LoginWindowTest, FailuresShowTheirBoxAndKeepTheWindowAsTyped) {
  struct Failure {
    std::function<UserRecord()> reply;
    const char* title;
    const char* text;
  };
  const std::vector<Failure> failures = {
      {[]() -> UserRecord { throw AuthenticationError("존재하지 않는 아이디입니다."); }, "로그인 실패",
       "존재하지 않는 아이디입니다."},
      {[]() -> UserRecord { throw std::runtime_error("boom"); }, "오류", "예상치 못한 오류가 발생했습니다: boom"},
  };
  login.create_window();
  for (const Failure& failure : failures) {
    ui.boxes.clear();
    reply = failure.reply;
    // The stray blanks show that the entries keep what was typed and not the trimmed text sent to
    // the call.
    type(" kim", "secret ");
    login.login();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].type, "error");
    EXPECT_EQ(ui.boxes[0].title, failure.title);
    EXPECT_EQ(ui.boxes[0].text, failure.text);
    ASSERT_TRUE(login.window);
    EXPECT_EQ(login.entry_id->text(), " kim");
    EXPECT_EQ(login.entry_password->text(), "secret ");
    EXPECT_EQ(login.window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(login.get_user_info().has_value());
  }
  EXPECT_EQ(calls.size(), failures.size());
}

TEST_F(LoginWindowTest, AnErrorFromTheCallbackIsShownAfterTheWindowIsGone) {
  login.on_login_success = [](const UserRecord&) { throw std::runtime_error("main program failed"); };
  login.create_window();
  type("kim", "secret");
  login.login();
  EXPECT_FALSE(login.window);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].title, "오류");
  EXPECT_EQ(ui.boxes[1].text, "예상치 못한 오류가 발생했습니다: main program failed");
}

TEST_F(LoginWindowTest, TheEndOfTheProgramPassesThroughWithoutABox) {
  // Ending the program is an exception in these tests. It must get past the handler that turns
  // other errors into a box, while the cursor is still put back on the way.
  reply = [this]() -> UserRecord { ui.end_program(0); };
  login.create_window();
  type("kim", "secret");
  EXPECT_THROW(login.login(), ProgramEnded);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(login.window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LoginWindowTest, EnterAnywhereSignsInAndNeverOpensTheSignUpPage) {
  // A refused sign-in keeps the window open, so one window serves the four presses.
  reply = []() -> UserRecord { throw AuthenticationError("존재하지 않는 아이디입니다."); };
  show_active();
  type("kim", "secret");
  struct Press {
    QWidget* focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  // Key_Return is the main Enter key and Key_Enter the one on the keypad. Two presses are made
  // with the focus on the sign-up button, where Enter could press that button instead.
  const std::vector<Press> presses = {
      {button("회원가입"), Qt::Key_Return, Qt::NoModifier},
      {button("회원가입"), Qt::Key_Enter, Qt::KeypadModifier},
      {login.entry_password, Qt::Key_Enter, Qt::KeypadModifier},
      {login.entry_id, Qt::Key_Return, Qt::NoModifier},
  };
  for (std::size_t i = 0; i < presses.size(); ++i) {
    presses[i].focus->setFocus();
    QTest::keyClick(presses[i].focus, presses[i].key, presses[i].modifiers);
    QApplication::processEvents();
    EXPECT_EQ(calls.size(), i + 1) << "press " << i;
  }
  EXPECT_TRUE(ui.opened_addresses.empty());
}

TEST_F(LoginWindowTest, ButtonsSignInAndOpenTheSignUpPage) {
  reply = []() -> UserRecord { throw AuthenticationError("존재하지 않는 아이디입니다."); };
  show_active();
  type("kim", "secret");
  QTest::mouseClick(button("회원가입"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(ui.opened_addresses, std::vector<std::string>{signup_page});
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(login.window->isVisible());

  QTest::mouseClick(button("Login"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(LoginWindowTest, ASecondClickOrEnterDuringASignInIsIgnored) {
  reply = []() -> UserRecord { throw AuthenticationError("존재하지 않는 아이디입니다."); };
  show_active();
  type("kim", "secret");
  const std::vector<std::pair<const char*, std::function<void()>>> second_presses = {
      {"click", [this] { QTest::mouseClick(button("Login"), Qt::LeftButton); }},
      {"Enter", [this] { QTest::keyClick(login.entry_password, Qt::Key_Return); }},
  };
  for (std::size_t i = 0; i < second_presses.size(); ++i) {
    // The first click just queues its sign-in, so the second press arrives before the call is
    // made. Were it queued too, the box's event loop or processEvents() would deliver it and the
    // count would pass i + 1.
    QTest::mouseClick(button("Login"), Qt::LeftButton);
    second_presses[i].second();
    QApplication::processEvents();
    EXPECT_EQ(calls.size(), i + 1) << "click + " << second_presses[i].first;
    EXPECT_EQ(ui.boxes.size(), i + 1) << "click + " << second_presses[i].first;
  }
}

TEST_F(LoginWindowTest, TwoClicksStartTheMainProgramOnce) {
  int main_programs = 0;
  login.on_login_success = [&](const UserRecord&) { ++main_programs; };
  show_active();
  type("kim", "secret");
  // Both clicks are handled before the first queued sign-in runs.
  button("Login")->click();
  button("Login")->click();
  QApplication::processEvents();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(main_programs, 1);
  EXPECT_FALSE(login.window);
}

TEST_F(LoginWindowTest, ClosingTheWindowEndsShowWithoutASignIn) {
  // Queued before show(), which blocks in its event loop; the timer fires inside that loop, when
  // the window exists.
  QTimer::singleShot(0, [this] { login.window->close(); });
  login.show();
  EXPECT_FALSE(login.window);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(ui.boxes.empty());
}

// The callback stands in for the main program: its own windows and event loop,
// nested in the sign-in handler. Its first window closes before the next is
// built; that must not end its loop, and show() returns only after it.
TEST_F(LoginWindowTest, ShowReturnsAfterTheNestedMainProgramHasEnded) {
  bool main_program_finished = false;
  bool main_loop_ended_by_itself = false;
  login.on_login_success = [&](const UserRecord&) {
    auto* status_window = new QWidget;
    status_window->setAttribute(Qt::WA_DeleteOnClose);
    status_window->show();
    // Two timers steer this loop: at 20 ms the first window closes, leaving none open, and at 80
    // ms the loop is told to quit.
    QEventLoop loop;
    QTimer::singleShot(20, status_window, &QWidget::close);
    QTimer::singleShot(80, &loop, [&] {
      main_program_finished = true;
      loop.quit();
    });
    loop.exec();
    // Copies the flag as the loop returns: had the closing window ended it at 20 ms, the flag
    // would still be false.
    main_loop_ended_by_itself = main_program_finished;
  };
  QTimer::singleShot(0, [this] {
    type("kim", "secret");
    button("Login")->click();
  });
  login.show();
  EXPECT_TRUE(main_loop_ended_by_itself);
  EXPECT_FALSE(login.window);
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace parvela
