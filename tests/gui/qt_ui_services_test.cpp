/*
 * Exercises the Qt implementation of the UI services with real widgets: message boxes, the
 * progress window, ending the program and starting another one. A message box blocks its caller,
 * so answer_next_box() queues a timer that runs inside the box's own event loop, records the box
 * and clicks a button. Active window, override cursor and working folder are shared by the whole
 * process, so tests set them up explicitly and scopes or TearDown put the latter two back.
 */
#include "gui/qt_ui_services.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gui/busy_cursor.h"
#include "platform/platform.h"

namespace parvela {
namespace {

// Holds copies of what the box showed, because the box itself may be gone once it has been
// answered.
struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title, text;
  QMessageBox::StandardButtons buttons;
  QWidget* parent = nullptr;
  QRect geometry;
};

// Reads the box that the call opens and answers it with `answer`.
SeenBox answer_next_box(QMessageBox::StandardButton answer, const std::function<void()>& call) {
  SeenBox seen;
  // Has to be queued before call(), which does not return until the box is answered.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      ADD_FAILURE() << "no message box open";
      return;
    }
    // Everything is read before the click, since the click closes the box.
    seen = {box->icon(),         box->windowTitle(),  box->text(), box->standardButtons(),
            box->parentWidget(), box->frameGeometry()};
    box->button(answer)->click();
  });
  call();
  return seen;
}

TEST(QtUiServicesTest, MessageBoxesHaveTheirKindButtonsAndAnswer) {
  QtUiServices ui;
  QWidget owner;
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

  // One expected box per row. Calls that only show a message return true, so that they fit the
  // same table as the questions.
  struct Case {
    std::function<bool()> call;
    QMessageBox::StandardButton answer;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    bool result;
  };
  const std::vector<Case> cases = {
      {[&] {
         ui.show_message(MessageKind::information, "제목", "본문");
         return true;
       },
       QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, true},
      {[&] {
         ui.show_message(MessageKind::warning, "제목", "본문");
         return true;
       },
       QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok, true},
      {[&] {
         ui.show_message(MessageKind::error, "제목", "본문");
         return true;
       },
       QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, true},
      {[&] { return ui.ask_yes_no(MessageKind::warning, "제목", "본문"); }, QMessageBox::Yes, QMessageBox::Warning,
       QMessageBox::Yes | QMessageBox::No, true},
      {[&] { return ui.ask_yes_no(MessageKind::information, "제목", "본문"); }, QMessageBox::No,
       QMessageBox::Information, QMessageBox::Yes | QMessageBox::No, false},
      {[&] { return ui.ask_ok_cancel("제목", "본문"); }, QMessageBox::Ok, QMessageBox::Question,
       QMessageBox::Ok | QMessageBox::Cancel, true},
      {[&] { return ui.ask_ok_cancel("제목", "본문"); }, QMessageBox::Cancel, QMessageBox::Question,
       QMessageBox::Ok | QMessageBox::Cancel, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The previous box took the activation, and a box is expected to belong to the active window,
    // so the owner is made active again for each case.
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    // Starts as the opposite of the expected answer, so a call that never stores its result fails
    // the check.
    bool result = !cases[i].result;
    const SeenBox seen = answer_next_box(cases[i].answer, [&] { result = cases[i].call(); });
    EXPECT_EQ(seen.icon, cases[i].icon) << "case " << i;
    EXPECT_EQ(seen.buttons, cases[i].buttons) << "case " << i;
    EXPECT_EQ(seen.title, "제목") << "case " << i;
    EXPECT_EQ(seen.text, "본문") << "case " << i;
    EXPECT_EQ(seen.parent, &owner) << "case " << i;
    EXPECT_EQ(result, cases[i].result) << "case " << i;
  }
}

// A map page in the browser leaves no window of the program active; the
// question of the close request must still open over the program's window.
TEST(QtUiServicesTest, BoxesOpenOverTheProgramsWindowWhileAnotherProgramIsActive) {
  QtUiServices ui;
  QWidget main_window;
  main_window.setFixedSize(270, 340);
  main_window.move(600, 300);
  main_window.show();
  {
    // Leaving this scope destroys the active window, and no other window of the program takes its
    // place, which the assertion below confirms before the box is opened.
    QWidget browser;  // stands for the other program's window, then goes
    browser.show();
    browser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
  }
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  const SeenBox seen =
      answer_next_box(QMessageBox::Cancel, [&] { ui.ask_ok_cancel("종료", "정말로 종료하시겠습니까?"); });
  EXPECT_EQ(seen.parent, &main_window);
  EXPECT_EQ(seen.title, "종료");
  // Tests the centre of the box rather than its whole frame, because the box may be larger than
  // the 270 by 340 window.
  EXPECT_TRUE(main_window.frameGeometry().contains(seen.geometry.center()))
      << seen.geometry.x() << "," << seen.geometry.y() << " " << seen.geometry.width() << "x" << seen.geometry.height();
}

// A box in the middle of busy work shows the arrow while it waits, and the
// busy cursor comes back once it is answered.
TEST(QtUiServicesTest, ABoxOverBusyWorkShowsTheArrowUntilItIsAnswered) {
  QtUiServices ui;
  QWidget owner;
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  // Stays empty if no override cursor is found while the box is open, and the later comparison
  // then fails.
  std::optional<Qt::CursorShape> while_open;
  {
    // Its scope is the busy work: the wait cursor must return after the box and vanish at the
    // closing brace.
    const BusyCursor busy;
    answer_next_box(QMessageBox::Ok, [&] {
      // Queued before show_message() blocks, so it also runs in the box's event loop and sees the
      // cursor before the call returns.
      QTimer::singleShot(0, [&] {
        if (const QCursor* cursor = QApplication::overrideCursor()) while_open = cursor->shape();
      });
      ui.show_message(MessageKind::information, "검색 완료", "총 1개의 조합을 찾았습니다.");
    });
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(while_open, Qt::ArrowCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Without busy work a box leaves the cursor alone.
  answer_next_box(QMessageBox::Ok, [&] { ui.show_message(MessageKind::information, "제목", "본문"); });
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Finds the dialog by its title among the visible top-level widgets, since the progress object
// does not hand it out; returns null when none is open.
QDialog* open_progress_window() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog && dialog->isVisible() && dialog->windowTitle() == "다운로드 중...") return dialog;
  }
  return nullptr;
}

TEST(QtUiServicesTest, ProgressWindowShowsAndUpdatesThePercentage) {
  QtUiServices ui;
  const std::unique_ptr<ProgressWindow> progress = ui.show_download_progress();
  QPointer<QDialog> window = open_progress_window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->size(), QSize(300, 100));
  EXPECT_EQ(window->minimumSize(), QSize(300, 100));
  EXPECT_EQ(window->maximumSize(), QSize(300, 100));
  EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(QApplication::activeModalWidget(), window);

  // Children are listed in the order they were added: the message first, then the percentage.
  const QList<QLabel*> labels = window->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  QLabel* message = labels[0];
  QLabel* percentage = labels[1];
  EXPECT_EQ(message->text(), "최신 버전을 다운로드하고 있습니다...");
  EXPECT_EQ(percentage->text(), "0%");
  EXPECT_EQ(percentage->font().family(), "Arial");
  EXPECT_EQ(percentage->font().pointSize(), 12);
  EXPECT_EQ(message->geometry().top(), 10);
  // bottom() is the last row inside the label, so adding 1 gives the first row below it; 15 more
  // pixels separate the two labels. A message 20 pixels high at top 10 has its bottom at 29, which
  // puts the percentage at 45.
  EXPECT_EQ(percentage->geometry().top(), message->geometry().bottom() + 1 + 10 + 5);

  progress->update_progress(42);
  EXPECT_EQ(percentage->text(), "42%");
  progress->close_progress();
  // No events are processed in between, so close_progress() has to delete the dialog at once. The
  // calls after it must do nothing, as their widgets no longer exist.
  EXPECT_FALSE(window);
  progress->update_progress(43);
  progress->close_progress();
}

TEST(QtUiServicesTest, ProgressCallsAfterTheWindowManagerClosedItAreIgnored) {
  QtUiServices ui;
  const std::unique_ptr<ProgressWindow> progress = ui.show_download_progress();
  QPointer<QDialog> window = open_progress_window();
  ASSERT_TRUE(window);
  // value(1) gives null when there are fewer than two labels, which the next assertion catches.
  QPointer<QLabel> percentage = window->findChildren<QLabel*>().value(1);
  ASSERT_TRUE(percentage);

  // Closed windows are deleted later: the label is still there to be written to.
  window->close();
  progress->update_progress(10);
  ASSERT_TRUE(percentage);
  // The label could still take the text, so an unchanged "0%" proves that the update is dropped as
  // soon as the window is closed, not merely once it is deleted.
  EXPECT_EQ(percentage->text(), "0%");
  // Now the deletion takes place, and the calls below cover the second state, in which the widgets
  // are gone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  progress->update_progress(20);
  progress->close_progress();
}

// Ends the process while the application and a window are alive, as a start of
// the installer does from inside the sign-in.
TEST(QtUiServicesDeathTest, EndProgramExitsWithTheGivenStatus) {
  QtUiServices ui;
  QWidget window;
  window.show();
  for (const int status : {0, 3}) {
    // The statement runs in a child process, so ending the program does not end the test run. Two
    // statuses show that the argument is really passed on.
    EXPECT_EXIT(ui.end_program(status), ::testing::ExitedWithCode(status), "") << status;
  }
}

// Supplies a temporary folder with an awkward path, and restores the working folder that a test
// may change.
class StartProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    // Skipping in SetUp keeps the test body from running at all.
    GTEST_SKIP() << "uses a POSIX shell script as the program";
#endif
    ASSERT_TRUE(folder.isValid());
  }

  void TearDown() override {
    std::error_code ignored;
    // Runs before the temporary folder is removed, so the process does not stay in a deleted
    // folder. The error code keeps a failure here from throwing.
    std::filesystem::current_path(working_folder, ignored);
  }

  std::filesystem::path root() const { return platform::utf8_path(folder.path().toStdString()); }

  // A folder whose name a shell would split and run in parts: the second part
  // makes the file "injected" in the shell's working folder.
  std::filesystem::path path(const char* name) {
    const std::filesystem::path odd = root() / "설치 파일; touch injected; :";
    std::filesystem::create_directories(odd);
    return odd / name;
  }

  QTemporaryDir folder;
  QtUiServices ui;
  // Taken when the fixture is constructed, before a test can change it.
  const std::filesystem::path working_folder = std::filesystem::current_path();
};

TEST_F(StartProgramTest, StartsADownloadedFileWithoutAShell) {
  const std::filesystem::path marker = path("started");
  const std::filesystem::path program = path("setup.sh");
  // The script finds its own folder through $0, so the marker lands beside it whatever the working
  // folder is.
  std::ofstream(program) << "#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n";
  // Without the execute permission the file is like a fresh download, and start_program() has to
  // cope with that.
  std::filesystem::permissions(program, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Where a shell that split the path would run "touch injected".
  std::filesystem::current_path(root());

  ui.start_program(program);

  // The script runs in a process of its own, so its marker is polled for every 20 ms, for at most
  // 10 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(std::filesystem::exists(root() / "injected"));
}

TEST_F(StartProgramTest, FailsClearlyWhenTheProgramCannotStart) {
  const std::filesystem::path missing = path("missing.exe");
  try {
    ui.start_program(missing);
    ADD_FAILURE() << "a missing file started";
  } catch (const std::runtime_error& error) {
    // The message must name the file, so that the user can tell which program did not start.
    EXPECT_NE(std::string(error.what()).find(platform::path_utf8(missing)), std::string::npos) << error.what();
  }

  // Here the file exists but is not something the system can run, a different failure from the
  // missing file above; it must be reported by an exception too.
  const std::filesystem::path not_a_program = path("data.bin");
  std::ofstream(not_a_program) << std::string("\x7f\x01\x02garbage", 10);
  EXPECT_THROW(ui.start_program(not_a_program), std::runtime_error);
}

}  // namespace
}  // namespace parvela
