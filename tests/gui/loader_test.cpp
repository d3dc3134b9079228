/*
 * Drives the start-up loader with scripted steps and checks its status window, its timing and its
 * failure paths. start() shows the window and returns while the storage and table steps run off
 * the GUI thread; their results reach the window through the event loop, so a test has to process
 * events before it can see them. Once the data task and the library task are both done and a short
 * wait has passed, the loader hands the loaded data to the step that builds the main program.
 */
#include "gui/loader.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>

#include "gui/qt_ui_services.h"
#include "support/scripted_ui.h"

namespace parvela {
namespace {

using testing::ScriptedUi;

// Handles events until `done` holds or `ms` have passed.
template <typename Predicate>
bool process_events_until(Predicate done, int ms) {
  // A time limit keeps a condition that does not come true from hanging the test; `done` is
  // evaluated once more at the end, so the result tells success from timeout.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// The condition never holds, so the full time is spent, which gives an unwanted second call the
// chance to show up.
void process_events_for(int ms) {
  process_events_until([] { return false; }, ms);
}

struct LoaderRun {
  ScriptedUi ui;
  std::atomic<int> built{0};
  std::function<listings::ListingTables()> tables = [] { return listings::ListingTables{}; };
  std::unique_ptr<StartupLoader> loader;

  LoaderRun() {
    LoaderSteps steps;
    steps.connect_storage = [](const UserRecord&) { return std::shared_ptr<storage::S3Manager>(); };
    // `tables` is looked up when the step runs, not when the loader is made, so a test can replace
    // it between construction and start(). The captured `this` means a LoaderRun must stay where
    // it was built.
    steps.load_tables = [this](const std::shared_ptr<storage::S3Manager>&) { return tables(); };
    steps.execute_main_program = [this](LoadedData& data, QWidget*) {
      EXPECT_TRUE(data.data.has_value());
      ++built;
    };
    loader = std::make_unique<StartupLoader>(ui, std::move(steps));
  }
};

TEST(LoaderTest, StatusWindowComesFirstAndTheInterfaceIsBuiltOnceAfterBothTasks) {
  for (int run = 0; run < 8; ++run) {  // both tasks finish within the same instant
    LoaderRun r;
    r.loader->start(UserRecord{"kim", std::nullopt, std::nullopt, std::nullopt});
    QWidget* window = r.loader->window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("매물 검색"));
    EXPECT_EQ(window->size(), QSize(270, 340));
    EXPECT_EQ(r.loader->status_label()->text(), QStringLiteral("시스템 초기화 중..."));
    EXPECT_EQ(r.loader->progress()->maximum(), 0);  // indeterminate
    ASSERT_TRUE(process_events_until([&] { return r.built > 0; }, 2000));
    // Goes on past the 100 ms finalisation wait, so a second build, started by the other task,
    // would be counted.
    process_events_for(150);
    EXPECT_EQ(r.built, 1);
    EXPECT_EQ(r.loader->progress(), nullptr);
    EXPECT_EQ(r.loader->status_label(), nullptr);
    EXPECT_EQ(r.loader->loaded_data().user_info.id, "kim");
  }
}

TEST(LoaderTest, FinalisationWaitsOneHundredMillisecondsAfterTheLastTask) {
  LoaderRun r;
  std::atomic<bool> release{false};
  // Holds the load back until the test lets it go; this blocks the loading thread while the test
  // keeps handling events.
  r.tables = [&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return listings::ListingTables{};
  };
  r.loader->start(UserRecord());
  process_events_for(100);
  EXPECT_EQ(r.built, 0);
  release = true;
  ASSERT_TRUE(process_events_until([&] { return r.loader->loaded_data().s3_data_ready.load(); }, 2000));
  QElapsedTimer since_ready;
  since_ready.start();
  ASSERT_TRUE(process_events_until([&] { return r.built > 0; }, 2000));
  // 80 and not 100, because the clock starts a little after the ready flag was set, once the
  // waiting loop has noticed it.
  EXPECT_GE(since_ready.elapsed(), 80);
}

TEST(LoaderTest, TheStatusWindowNamesTheTablesTheLoadCouldNotRead) {
  LoaderRun r;
  r.tables = [] {
    listings::ListingTables tables;
    tables.load_notices = {"강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다.",
                           "강동 매물 파일을 읽지 못했습니다. 검색 결과에 강동 매물이 빠집니다."};
    return tables;
  };
  r.loader->start(UserRecord());
  EXPECT_FALSE(r.loader->load_notices()->isVisible());  // nothing to say before the load is over
  ASSERT_TRUE(process_events_until([&] { return r.loader->load_notices()->isVisible(); }, 2000));
  EXPECT_EQ(r.loader->load_notices()->text(),
            QStringLiteral("강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다.\n"
                           "강동 매물 파일을 읽지 못했습니다. 검색 결과에 강동 매물이 빠집니다."));
  EXPECT_TRUE(r.loader->window()->rect().contains(r.loader->load_notices()->geometry()));
  ASSERT_TRUE(process_events_until([&] { return r.built > 0; }, 2000));
  EXPECT_EQ(r.loader->load_notices(), nullptr);  // the main window's status bar takes over
  EXPECT_EQ(r.loader->loaded_data().data->tables.load_notices.size(), 2u);
}

TEST(LoaderTest, AFailedDataTaskShowsItsErrorAndStalls) {
  LoaderRun r;
  r.tables = []() -> listings::ListingTables { throw std::runtime_error("cannot cast \"x\" to real"); };
  r.loader->start(UserRecord());
  ASSERT_TRUE(process_events_until([&] { return !r.ui.boxes.empty(); }, 2000));
  process_events_for(200);
  ASSERT_EQ(r.ui.boxes.size(), 1u);
  EXPECT_EQ(r.ui.boxes[0].type, "error");
  EXPECT_EQ(r.ui.boxes[0].title, "오류");
  EXPECT_EQ(r.ui.boxes[0].text, "데이터 로딩 실패: cannot cast \"x\" to real");
  EXPECT_EQ(r.built, 0);
  ASSERT_NE(r.loader->progress(), nullptr);  // still moving
  EXPECT_EQ(r.loader->progress()->maximum(), 0);
  // The last text posted stays; the two tasks' texts may interleave.
  const QString last = r.loader->status_label()->text();
  EXPECT_TRUE(last == QStringLiteral("데이터베이스 로딩 중...") || last == QStringLiteral("라이브러리 로딩 완료"))
      << last.toStdString();
}

TEST(LoaderTest, AFailingMainWindowBuilderShowsItsErrorInsteadOfEndingTheProgram) {
  ScriptedUi ui;
  LoaderSteps steps;
  steps.connect_storage = [](const UserRecord&) { return std::shared_ptr<storage::S3Manager>(); };
  steps.load_tables = [](const std::shared_ptr<storage::S3Manager>&) { return listings::ListingTables{}; };
  // Throws while the loader is handling events, where an exception left to itself would pass
  // through Qt's event loop and end the program.
  steps.execute_main_program = [](LoadedData&, QWidget*) { throw std::runtime_error("no tabs today"); };
  StartupLoader loader(ui, std::move(steps));
  loader.start(UserRecord());
  ASSERT_TRUE(process_events_until([&] { return !ui.boxes.empty(); }, 2000));
  EXPECT_EQ(ui.boxes[0].title, "오류");
  EXPECT_EQ(ui.boxes[0].text, "예상치 못한 오류가 발생했습니다: no tabs today");
}

// The program's own UI services end the process; a death test runs it in a
// child process of its own.
TEST(LoaderDeathTest, ClosingTheStatusWindowWhileTheTasksRunEndsTheProgramWithZero) {
  // The threadsafe style starts the test binary afresh for the child process instead of just
  // forking one that may already have threads, whose locked mutexes the child would inherit.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Three exit codes tell the outcomes apart: 0 for a program ended by the close, 3 if the main
  // program was built, 4 if close() came back. The data task blocks for good, so the close surely
  // falls while it runs.
  EXPECT_EXIT(
      {
        QtUiServices ui;
        LoaderSteps steps;
        steps.connect_storage = [](const UserRecord&) -> std::shared_ptr<storage::S3Manager> {
          for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));  // a data task that never ends
        };
        steps.load_tables = [](const std::shared_ptr<storage::S3Manager>&) { return listings::ListingTables{}; };
        steps.execute_main_program = [](LoadedData&, QWidget*) { std::_Exit(3); };
        StartupLoader loader(ui, std::move(steps));
        loader.start(UserRecord());
        process_events_for(50);
        loader.window()->close();
        std::_Exit(4);  // not reached: closing ends the program
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace parvela
