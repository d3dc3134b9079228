// Every user action that fails tells the broker at the foot of the main
// window, in Korean and naming what failed, until the next action begins;
// the console keeps its own line. The window works under the busy cursor,
// the boxes it asks in the middle of that work show the arrow, and Enter in
// a field of 검색 searches.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include "gui/conditions_tab.h"
#include "gui/floors_tab.h"
#include "gui/main_window.h"
#include "gui/search_tab.h"
#include "gui/status_bar.h"
#include "listings/conditions/condition_name.h"
#include "main_window_fixture.h"
#include "platform/platform.h"
#include "support/listing_tables_fixture.h"
#include "support/memory_store.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace parvela {
namespace {

namespace fs = std::filesystem;

// Records the cursor the program shows while a page opens and while the
// description dialog waits for the broker.
class CursorWatchingUi : public testing::ScriptedUi {
 public:
  // One entry per call, in call order; an entry is empty when no override cursor was set at that
  // moment.
  std::vector<std::optional<Qt::CursorShape>> cursor_at_page, cursor_at_dialog;

  void open_address(const std::string& address) override {
    cursor_at_page.push_back(cursor());
    ScriptedUi::open_address(address);
  }
  std::optional<std::string> ask_description(const std::string& title) override {
    cursor_at_dialog.push_back(cursor());
    return ScriptedUi::ask_description(title);
  }

 private:
  // overrideCursor() gives the top of Qt's stack of override cursors, or null when the stack is
  // empty. Null becomes nullopt, so a test can tell no override from an arrow set on purpose.
  static std::optional<Qt::CursorShape> cursor() {
    if (const QCursor* shown = QApplication::overrideCursor()) return shown->shape();
    return std::nullopt;
  }
};

// One main window on the sample tables (or on the given ones), saving into a
// store in memory.
struct WindowRun {
  WindowRun() : WindowRun(testing::sample_tables()) {}
  // The tables are swapped into the context before it is moved into the main window, since the
  // context is spent afterwards. The layout goes onto the window before build() is called, and the
  // window is shown because isVisible() is false for a child of a hidden parent, which would spoil
  // the visibility checks.
  explicit WindowRun(listings::ListingTables tables) {
    MainContext context = testing::sample_context(store, temp.path());
    context.tables = std::move(tables);
    main = std::make_unique<MainWindow>(ui, console, std::move(context));
    new QVBoxLayout(window);
    main->build(window);
    window->show();
  }
  // Runs before the members are destroyed, so the window and its child widgets go first and `main`
  // after them. Widget pointers taken from `main` must not be used from then on.
  ~WindowRun() { delete window; }

  SearchTab& tab() { return main->search_tab(); }
  std::string failure_line() const { return main->status_bar().failure->toolTip().toStdString(); }
  // setText() replaces the whole name, so a test can save several conditions in a row without
  // clearing the field.
  void name(const std::string& text) { tab().e_name->setText(QString::fromStdString(text)); }
  void select_entry(int row) { main->conditions_tab().SSL_Box->item(row)->setSelected(true); }

  // Members are destroyed in reverse order, so `main` goes before the store, folder, console and
  // UI it was given. Keep it declared last.
  CursorWatchingUi ui;
  std::ostringstream console;
  testing::TempFolder temp;
  testing::MemoryStore store;
  QWidget* window = new QWidget;
  std::unique_ptr<MainWindow> main;
};

// Each 가 takes three bytes in UTF-8, so 240 of them make 720 bytes: fewer than 255 characters, yet
// far above a limit of 255 bytes.
std::string hangul(int syllables) {
  std::string text;
  for (int i = 0; i < syllables; ++i) text += "가";
  return text;
}

// The snapshot of "역삼" saved from the freshly opened tab.
constexpr const char* kSnapshot = "12.21[역삼]1~99999만원1~99999평-99~99층3`200.txt";

// `act` does everything up to and including the failing action. `line` is compared whole, while
// `console` is searched for, so the console may say more around it.
struct FailureCase {
  const char* what;
  std::function<void(WindowRun&)> act;
  std::string line;     // the status bar's
  std::string console;  // a piece of the console's line
};

TEST(ActionFailuresTest, EachFailureIsToldAtTheFootOfTheWindowAndOnTheConsole) {
  const std::string not_saved = ". 조건을 저장하지 않았습니다";
  const FailureCase cases[] = {
      {"a bound with a fraction",
       [](WindowRun& r) {
         // insert() enters the text at the cursor and through the field's validator if it has one,
         // as typing does, while setText() bypasses validation.
         r.tab().e_fee_min->insert(QStringLiteral("12.5"));
         r.main->mapping();
       },
       "임대료 최솟값: 정수가 아닙니다 (\"12.5\")", "invalid literal for a whole number: '12.5'"},
      {"a bound in exponent form",
       [](WindowRun& r) {
         r.tab().e_m2_max->insert(QStringLiteral("1e12"));
         r.main->mapping();
       },
       "필요면적 최댓값: 정수가 아닙니다 (\"1e12\")", "'1e12'"},
      {"a bound above 2^63",
       [](WindowRun& r) {
         // This is 2^63, one more than 9223372036854775807, the largest signed 64-bit number. The
         // text is all digits, so it is refused for its size and not for its form.
         r.tab().e_noc_max->setText(QStringLiteral("9223372036854775808"));
         r.main->mapping();
       },
       "NOC 최댓값: 너무 큽니다 (\"9223372036854775808\")", "'9223372036854775808'"},
      {"a description word that is no pattern",
       [](WindowRun& r) {
         // The two words are tried as separate patterns: the message names just the "(", an
         // unclosed group, and not the word before it.
         r.ui.descriptions = {"역세권 ("};
         r.main->mapping();
       },
       "검색어 \"(\"를 해석할 수 없습니다", "invalid pattern \"(\""},
      {"a name with a path separator",
       [](WindowRun& r) {
         r.name("a/b");
         r.main->save();
       },
       "저장명에 / 나 \\ 문자를 쓸 수 없습니다" + not_saved, "Cannot save the condition 'a/b'"},
      {"a name with a tilde",
       [](WindowRun& r) {
         // The tilde has a meaning of its own in a stored name, as the last case shows: reading a
         // name back fails when it has none.
         r.name("x~y");
         r.main->save();
       },
       "저장명에 ~ ] ` 문자나 briefing이라는 말을 쓸 수 없습니다" + not_saved, "Cannot save the condition 'x~y'"},
      {"a name with a question mark",
       [](WindowRun& r) {
         r.name("q?");
         r.main->save();
       },
       "저장명에 ? 문자를 쓸 수 없습니다" + not_saved, "Cannot save the condition 'q?'"},
      {"a name of 240 characters",
       [](WindowRun& r) {
         r.name(hangul(240));
         r.main->save();
       },
       "저장명이 너무 깁니다: 파일 이름은 255바이트까지입니다" + not_saved, "a file name may have"},
      {"a save the store refuses",
       [](WindowRun& r) {
         // Set after the window is built, so start-up meets a working store and the refusal falls
         // on the save.
         r.store.failure = testing::MemoryStore::Failure::unreachable;
         r.name("역삼");
         r.main->save();
       },
       "조건을 회사 폴더에 올리지 못했습니다. 프로그램을 닫을 때 다시 올립니다", "An unexpected error occurred: "},
      {"a delete the store refuses",
       [](WindowRun& r) {
         // The save runs while the store still works, so there is an entry to delete; the failure
         // is switched on after it. The scripted yes answers the question dele() asks.
         r.name("역삼");
         r.main->save();
         r.select_entry(0);
         r.store.failure = testing::MemoryStore::Failure::reported_by_store;
         r.ui.answers = {true};
         r.main->dele();
       },
       "회사 폴더의 조건은 지우지 못했습니다. 다음에 시작하면 다시 나타납니다", "ClientError: "},
      {"a delete of a file that cannot go",
       [](WindowRun& r) {
         r.name("역삼");
         r.main->save();
         // A folder that is not empty stands where the snapshot was.
         const fs::path snapshot = r.temp.path() / "update" / platform::utf8_path(kSnapshot);
         // std::filesystem::remove() refuses a folder that is not empty whatever the user's
         // rights, so the delete fails even where permissions would let a file go.
         fs::remove(snapshot);
         fs::create_directories(snapshot / "inside");
         r.select_entry(0);
         r.ui.answers = {true};
         r.main->dele();
       },
       "파일을 지울 수 없어 조건을 삭제하지 못했습니다: " + std::string(kSnapshot), "cannot remove"},
      {"a saved condition whose name cannot be read back",
       [](WindowRun& r) {
         // The entry is put straight into the list without a save, because save() would refuse
         // this name for its "briefing". It has no "~", which the reading back needs.
         r.main->conditions_tab().append_entry("12.21[메모]briefing.txt");
         r.select_entry(0);
         r.main->load();
       },
       "저장된 조건 이름을 읽을 수 없습니다 (\"12.21[메모]briefing.txt\")", "no \"~\" in the condition name"},
  };
  for (const FailureCase& c : cases) {
    // A fresh window for each case keeps a failure line, console text or store failure from
    // leaking into the next.
    WindowRun run;
    c.act(run);
    EXPECT_EQ(run.failure_line(), c.line) << c.what;
    EXPECT_TRUE(run.main->status_bar().failure->isVisible()) << c.what;
    EXPECT_NE(run.console.str().find(c.console), std::string::npos) << c.what << ": " << run.console.str();
    EXPECT_FALSE(run.console.str().empty()) << c.what;
  }
}

// Lot numbers read as numbers (as the load once gave them) let the search
// through but not the page, which joins each 소재지 and 지번 into a text.
TEST(ActionFailuresTest, APageThatCannotBeBuiltIsTheFailureOfThePage) {
  listings::testing::PreparedListing listing;
  listing.lot = 12;
  listing.link = "https://land.example/12";
  listings::ListingTables tables = listings::fixtures::tables_of({});
  tables.data_base = listings::testing::prepared_table({listing});
  // take_rows({}) keeps the columns and drops the rows, so the search still finds the tables it
  // expects, and the listing above is the data at work.
  tables.CEL = tables.CEL.take_rows({});
  tables.park_database = tables.park_database.take_rows({});
  WindowRun run(std::move(tables));
  for (auto [entry, text] : {std::pair{run.tab().e_m2_min, "50"},
                             {run.tab().e_m2_max, "60"},
                             {run.tab().e_fee_min, "100"},
                             {run.tab().e_fee_max, "1000"}})
    entry->insert(QString::fromUtf8(text));
  // nullopt is the answer of a cancelled dialog. The search goes on regardless, and here gets as
  // far as building the page.
  run.ui.descriptions = {std::nullopt};
  run.main->mapping();
  EXPECT_EQ(run.failure_line(), "지도 페이지를 만들지 못했습니다");
  EXPECT_NE(run.console.str().find("cannot join a number as text"), std::string::npos) << run.console.str();
  EXPECT_TRUE(run.ui.opened_addresses.empty());
}

TEST(ActionFailuresTest, TheFailureLineStaysUntilTheNextActionAndTheLoadNoticeForGood) {
  WindowRun run;
  // The status bar has two separate labels, one for failures and one for load notices; beginning
  // an action clears the first and must leave the second alone.
  run.main->status_bar().show_load_notices({"강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다."});
  run.tab().e_fee_min->insert(QStringLiteral("12.5"));
  run.main->mapping();
  EXPECT_EQ(run.failure_line(), "임대료 최솟값: 정수가 아닙니다 (\"12.5\")");
  // Typing is no action: the line stays.
  run.tab().e_fee_min->setFocus();
  QTest::keyClick(run.tab().e_fee_min, Qt::Key_Backspace);
  QApplication::processEvents();
  EXPECT_EQ(run.failure_line(), "임대료 최솟값: 정수가 아닙니다 (\"12.5\")");
  // The next action takes it away, whether it fails or not.
  run.tab().e_fee_min->clear();
  run.ui.descriptions = {std::nullopt};
  run.main->mapping();
  EXPECT_EQ(run.failure_line(), "");
  EXPECT_FALSE(run.main->status_bar().failure->isVisible());
  EXPECT_EQ(run.main->status_bar().load_notice->toolTip(),
            QStringLiteral("강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다."));
  EXPECT_TRUE(run.main->status_bar().load_notice->isVisible());
}

TEST(ActionFailuresTest, TheLoadNoticesOfTheTablesShowFromTheStart) {
  testing::ScriptedUi ui;
  std::ostringstream console;
  testing::TempFolder temp;
  testing::MemoryStore store;
  MainContext context = testing::sample_context(store, temp.path());
  // The notices must be in the context before it is moved into the window. Two of them come out as
  // one text joined by a line break.
  context.tables.load_notices = {"강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다.",
                                 "주차 파일을 읽지 못했습니다."};
  MainWindow main(ui, console, std::move(context));
  QWidget window;
  new QVBoxLayout(&window);
  main.build(&window);
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(main.status_bar().load_notice->isVisible());
  EXPECT_EQ(main.status_bar().load_notice->toolTip(),
            QStringLiteral(
                "강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다.\n주차 파일을 읽지 못했습니다."));
  EXPECT_FALSE(main.status_bar().failure->isVisible());
}

TEST(ActionFailuresTest, NoEnglishReachesTheBoxesOfTheNewListingCheckAndTheFloorSearch) {
  WindowRun run;
  run.name("역삼");
  run.main->save();
  // The list shows the entry's text, not its file name; snapshot_file_name() turns the one into
  // the other, for the path and for the expected message.
  const std::string entry = run.main->conditions_tab().SSL_Box->item(0)->text().toStdString();
  // A snapshot without its header line cannot be read.
  std::ofstream(run.temp.path() / "update" / platform::utf8_path(listings::snapshot_file_name(entry)), std::ios::trunc);
  run.select_entry(0);
  run.main->update();
  ASSERT_EQ(run.ui.boxes.size(), 1u);
  EXPECT_EQ(run.ui.boxes[0].title, "오류");
  EXPECT_EQ(run.ui.boxes[0].text, "신규매물 확인 중 오류가 발생했습니다: 조건의 스냅숏 파일을 읽을 수 없습니다 (" +
                                      listings::snapshot_file_name(entry) + ")");
  EXPECT_NE(run.console.str().find("no header line in the snapshot file"), std::string::npos) << run.console.str();

  // Sets of no floor, accepted at a target of 0 within a margin of 0.
  run.main->floors_tab().min_floors->setText(QStringLiteral("0"));
  run.main->floors_tab().target_area->setText(QStringLiteral("0"));
  run.main->floors_tab().area_margin->setText(QStringLiteral("0"));
  run.main->search_floors();
  ASSERT_EQ(run.ui.boxes.size(), 2u);
  EXPECT_EQ(run.ui.boxes[1].title, "오류");
  EXPECT_EQ(run.ui.boxes[1].text,
            "검색 중 오류가 발생했습니다: 층이 하나도 없는 조합에는 첫 매물이 없어 지도에 표시할 수 없습니다 (최소 "
            "층수 0)");
  // A box is told, so the status bar adds nothing.
  EXPECT_EQ(run.failure_line(), "");
}

TEST(ActionFailuresTest, EnterInAFieldOfTheSearchTabSearches) {
  for (const char* field : {"e_m2_min", "e_noc_max", "e_name"}) {
    WindowRun run;
    run.ui.descriptions = {std::nullopt};
    // Looks the field up by its object name, so these names are part of what the tab must keep.
    auto* entry = run.window->findChild<QLineEdit*>(QString::fromUtf8(field));
    ASSERT_NE(entry, nullptr) << field;
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(run.ui.events.front(), "dialog 상세설명 검색창") << field;
    ASSERT_EQ(run.ui.opened_addresses.size(), 1u) << field;
    EXPECT_NE(run.ui.opened_addresses[0].find("html"), std::string::npos) << run.ui.opened_addresses[0];
  }
}

TEST(ActionFailuresTest, TheBusyCursorShowsWhileThePageIsBuiltAndNotOverTheDialog) {
  WindowRun run;
  run.ui.descriptions = {std::nullopt};
  run.main->mapping();
  ASSERT_EQ(run.ui.cursor_at_page.size(), 1u);
  EXPECT_EQ(run.ui.cursor_at_page[0], Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // gone once the action ends

  run.name("역삼");
  run.main->save();
  run.select_entry(0);
  run.main->load();  // a saved condition's search: no dialog, the same page
  ASSERT_EQ(run.ui.cursor_at_page.size(), 2u);
  EXPECT_EQ(run.ui.cursor_at_page[1], Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ActionFailuresTest, TheDeleteBoxNamesTheConditionAndLeavesNothingSelectedAfterwards) {
  WindowRun run;
  for (const char* name : {"역삼", "논현"}) {
    run.name(name);
    run.main->save();
  }
  QListWidget* list = run.main->conditions_tab().SSL_Box;
  ASSERT_EQ(list->count(), 2);
  const std::string first = list->item(0)->text().toStdString();
  const std::string second = list->item(1)->text().toStdString();
  // setCurrentRow() sets both the current row and the selection. That matters because Qt makes a
  // neighbouring row current when the current one is removed, which could leave the next condition
  // selected and one press away from deletion.
  list->setCurrentRow(0);  // as a click selects it
  // Both presses are answered with yes, so the second deletes nothing for want of a selection and
  // not because the broker declined.
  run.ui.answers = {true, true};
  run.main->dele();
  ASSERT_EQ(run.ui.boxes.size(), 1u);
  EXPECT_EQ(run.ui.boxes[0].title, "DEL");
  EXPECT_EQ(run.ui.boxes[0].text, "목록을 삭제합니다.\n" + first);
  ASSERT_EQ(list->count(), 1);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_EQ(run.main->conditions_tab().selected_entry(), std::nullopt);
  // A second press asks again, and deletes nothing.
  run.main->dele();
  ASSERT_EQ(run.ui.boxes.size(), 2u);
  EXPECT_EQ(run.ui.boxes[1].text, "목록을 삭제합니다.");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), second);
}

}  // namespace
}  // namespace parvela
