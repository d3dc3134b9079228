/*
 * Drives a real main window through its tabs and handlers and checks what reaches the user. A
 * scripted UI supplies the dialog answers and records the boxes and opened addresses, so no test
 * waits for a person. Handlers such as mapping() read the form or the selected list entry, so
 * tests fill or select first and call afterwards. Most tests use a store folder of their own; the
 * day list and floor tests use the shared sample store. Pages are read back over loopback HTTP.
 */
#include "gui/main_window.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/conditions_tab.h"
#include "gui/daily_tab.h"
#include "gui/floors_tab.h"
#include "gui/search_tab.h"
#include "http/percent_encoding.h"
#include "main_window_fixture.h"
#include "platform/platform.h"
#include "storage/folder_store.h"
#include "support/loopback_http.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace parvela {
namespace {

using testing::sample_context;
using testing::ScriptedUi;

namespace fs = std::filesystem;

// Gives each test a shown window over an empty store folder, while the tables still come from the
// sample bucket. Home and store both lie under the same temporary folder, so a test can inspect
// local and stored files side by side.
class MainWindowTest : public ::testing::Test {
 protected:
  ScriptedUi ui;
  std::ostringstream console;
  testing::TempFolder temp;
  storage::FolderStore store{temp.path() / "bucket"};
  QWidget* window = new QWidget;
  // Declared last because it is handed the UI, console and store by reference: they must exist
  // before it and are destroyed after it.
  MainWindow main{ui, console, sample_context(store, temp.path())};

  void SetUp() override {
    // Makes an accepted close delete the widget, which the close test observes; a refused close
    // leaves it alive.
    window->setAttribute(Qt::WA_DeleteOnClose);
    new QVBoxLayout(window);
    main.build(window);
    window->show();
  }
  // Deleting null does nothing, so a test whose window is already gone sets the pointer to null
  // first.
  void TearDown() override { delete window; }

  SearchTab& tab() { return main.search_tab(); }
  // Inserts each value in one step, without the key events that type() sends.
  void fill_search_form() {
    tab().e_m2_min->insert(QStringLiteral("10"));
    tab().e_m2_max->insert(QStringLiteral("200"));
    tab().e_fee_max->insert(QStringLiteral("5000"));
  }
  // Sends one key event per character, so the entry's key check judges each character in turn.
  // Events are processed afterwards so that queued work is done before the test looks at the text
  // and boxes.
  void type(QLineEdit* entry, const char* text) {
    entry->setFocus();
    QTest::keyClicks(entry, QString::fromUtf8(text));
    QApplication::processEvents();
  }
};

TEST_F(MainWindowTest, NotebookHasTheFourTabsInOrder) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("매물 검색"));
  EXPECT_EQ(window->size(), QSize(270, 340));
  ASSERT_EQ(main.notebook()->count(), 4);
  const QStringList titles{"검색", "조건저장", "신규매물", "연층조합"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(main.notebook()->tabText(i), titles[i]);
  // The NOC range starts filled with 3 to 200; clear() must bring the same pair back, and a saved
  // condition's name carries it.
  EXPECT_EQ(tab().e_noc_min->text(), QStringLiteral("3"));
  EXPECT_EQ(tab().e_noc_max->text(), QStringLiteral("200"));
  EXPECT_EQ(tab().e_floor_min->objectName(), QStringLiteral("e_floor_min"));
  EXPECT_EQ(tab().e_name->text().toStdString(), listings::kNamePlaceholder);
}

// A refused key leaves the earlier text standing: of "12a" the entry keeps "12", and one box
// appears. The floor entry has its own wording, because it also accepts a minus sign.
TEST_F(MainWindowTest, KeyCheckRefusesLettersWithTheEntrysWarning) {
  type(tab().e_fee_min, "12a");
  EXPECT_EQ(tab().e_fee_min->text(), QStringLiteral("12"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].type, "warning");
  EXPECT_EQ(ui.boxes[0].title, "입력 오류");
  EXPECT_EQ(ui.boxes[0].text, "숫자만 입력할 수 있습니다.");

  type(tab().e_floor_min, "x");
  EXPECT_EQ(tab().e_floor_min->text(), QString());
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, "숫자와 음수 기호(-)만 입력할 수 있습니다.");

  // The lone "-" is not yet a number but must pass, or "-3" could not be typed; the box count
  // therefore stays at 2.
  type(tab().e_m2_min, "-3");
  EXPECT_EQ(tab().e_m2_min->text(), QStringLiteral("-3"));
  EXPECT_EQ(ui.boxes.size(), 2u);
}

// Removing a character must work even when the rest is no number, otherwise the user would be
// stuck with the text. The last check proves that neither the deletions nor the keys typed between
// them raised a warning.
TEST_F(MainWindowTest, DeletingIsAlwaysAllowed) {
  tab().e_m2_max->insert(QStringLiteral("1e5"));  // one insertion (a paste)
  tab().e_m2_max->setFocus();
  tab().e_m2_max->end(false);
  QTest::keyClick(tab().e_m2_max, Qt::Key_Backspace);  // leaves "1e", not a number
  EXPECT_EQ(tab().e_m2_max->text(), QStringLiteral("1e"));
  QTest::keyClicks(tab().e_m2_max, QStringLiteral("7"));  // "1e7" is a number again
  EXPECT_EQ(tab().e_m2_max->text(), QStringLiteral("1e7"));
  type(tab().e_m2_min, "-");
  QTest::keyClick(tab().e_m2_min, Qt::Key_Backspace);
  EXPECT_EQ(tab().e_m2_min->text(), QString());
  QApplication::processEvents();
  EXPECT_TRUE(ui.boxes.empty());
}

// Focus decides when the placeholder goes and comes back, so events are processed after each focus
// change. Entering the field empties it only while it shows the placeholder; a typed name survives
// a second visit.
TEST_F(MainWindowTest, PlaceholderAndReset) {
  tab().e_name->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(tab().e_name->text(), QString());
  tab().e_name->insert(QStringLiteral("강남역"));
  tab().e_m2_min->setFocus();
  QApplication::processEvents();
  tab().e_name->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(tab().e_name->text(), QStringLiteral("강남역"));  // a typed name stays
  tab().e_m2_min->setFocus();
  QApplication::processEvents();

  type(tab().e_fee_min, "100");
  tab().entry_street->item(0)->setSelected(true);
  tab().entry_FL->item(2)->setSelected(true);
  // Runs while the name entry has no focus, so the placeholder can return only after the entry has
  // been entered and left again.
  tab().clear();
  EXPECT_EQ(tab().e_fee_min->text(), QString());
  EXPECT_EQ(tab().e_noc_min->text(), QStringLiteral("3"));
  EXPECT_EQ(tab().e_noc_max->text(), QStringLiteral("200"));
  EXPECT_TRUE(tab().entry_street->selectedItems().isEmpty());
  EXPECT_TRUE(tab().entry_FL->selectedItems().isEmpty());
  EXPECT_EQ(tab().e_name->text(), QString());  // no placeholder until it loses the focus empty
  tab().e_name->setFocus();
  QApplication::processEvents();
  tab().e_m2_min->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(tab().e_name->text().toStdString(), listings::kNamePlaceholder);
}

// The search map is served by the window's page server from memory: the
// browser gets its address on loopback, and no page file is written.
TEST_F(MainWindowTest, SearchOpensTheServedSearchMap) {
  ui.descriptions = {std::nullopt};  // Cancel in the description dialog
  fill_search_form();
  main.mapping();
  ASSERT_EQ(ui.opened_addresses.size(), 1u);
  const std::string& address = ui.opened_addresses[0];
  EXPECT_TRUE(address.starts_with("http://127.0.0.1:")) << address;
  // The page name is Korean, so the address carries it percent-encoded.
  EXPECT_TRUE(address.ends_with("/" + http::percent_encode("검색결과.html"))) << address;
  const testing::HttpReply page = testing::http_get(address);
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<script id=\"page-data\" type=\"application/json\">"), std::string::npos);
  // Walks the home folder and the store folder together, since the bucket lies below the same
  // temporary path.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(temp.path())) {
    EXPECT_NE(entry.path().extension(), ".html") << entry.path();
  }
  EXPECT_NE(console.str().find("검색어가 없습니다."), std::string::npos);
}

// A browser as the desktop starts one: it reads the page later, on a thread
// of its own, once the window's thread has gone back to its events.
class BrowserUi : public ScriptedUi {
 public:
  explicit BrowserUi(QEventLoop& loop) : loop_(loop) {}
  bool window_went_on = false;  // an event ran after the page was opened, before it was read
  testing::HttpReply page;

  void open_address(const std::string& address) override {
    ScriptedUi::open_address(address);
    // A zero timer cannot fire inside this call; it waits until the handler has returned to the
    // loop. A handler that waited for the page to be read would therefore never let the flag be
    // set.
    QTimer::singleShot(0, &loop_, [this, address] {
      window_went_on = true;
      // Reads on a second thread, so the window's thread stays free for its events during the
      // request.
      reader_ = std::thread([this, address] {
        testing::HttpReply read = testing::http_get(address);
        // Called from the reader thread with the loop as its context, this is queued to the loop's
        // own thread. The page is thus written and later checked on one thread, without a lock.
        QMetaObject::invokeMethod(&loop_, [this, read = std::move(read)] {
          page = read;
          loop_.quit();
        });
      });
    });
  }
  ~BrowserUi() override {
    // Destroying a thread that is still joinable ends the program, so the reader is joined first,
    // also when the test gave up early.
    if (reader_.joinable()) reader_.join();
  }

 private:
  QEventLoop& loop_;
  std::thread reader_;
};

// The handler returns as soon as the page is published: the window handles
// its events while the browser reads the page, which is still there.
TEST(MainWindowEvents, TheWindowHandlesEventsWhileTheBrowserReadsThePage) {
  // Declared before the UI, which keeps a reference to it and whose reader thread posts to it
  // until it is joined.
  QEventLoop loop;
  BrowserUi ui(loop);
  ui.descriptions = {std::nullopt};
  std::ostringstream console;
  testing::TempFolder temp;
  storage::FolderStore store{temp.path() / "bucket"};
  QWidget window;
  new QVBoxLayout(&window);
  MainWindow main{ui, console, sample_context(store, temp.path())};
  main.build(&window);
  main.search_tab().e_fee_max->insert(QStringLiteral("5000"));

  // Starts the search from inside the running loop, as a button click would, so that returning
  // from mapping() really means returning to the events.
  QTimer::singleShot(0, &loop, [&] { main.mapping(); });
  QTimer::singleShot(60000, &loop, [&] { loop.quit(); });  // fails below instead of hanging
  loop.exec();
  ASSERT_EQ(ui.opened_addresses.size(), 1u);
  EXPECT_TRUE(ui.window_went_on);
  EXPECT_EQ(ui.page.status, 200);
  EXPECT_NE(ui.page.body.find("<script id=\"page-data\" type=\"application/json\">"), std::string::npos);
}

// The page server lives as long as the window: it answers while the window
// stands, and nothing answers on its port once the window object is gone.
TEST(MainWindowEvents, ThePageServerStopsWithTheWindow) {
  ScriptedUi ui;
  ui.descriptions = {std::nullopt};
  std::ostringstream console;
  testing::TempFolder temp;
  storage::FolderStore store{temp.path() / "bucket"};
  // Both objects are held by pointer so that the MainWindow can be destroyed alone, while its
  // widget still stands.
  auto window = std::make_unique<QWidget>();
  new QVBoxLayout(window.get());
  auto main = std::make_unique<MainWindow>(ui, console, sample_context(store, temp.path()));
  main->build(window.get());
  main->search_tab().e_fee_max->insert(QStringLiteral("5000"));
  main->mapping();
  ASSERT_EQ(ui.opened_addresses.size(), 1u);
  EXPECT_EQ(testing::http_get(ui.opened_addresses[0]).status, 200);
  // The widget outlives this call, so the silent port checked next shows that the server belongs
  // to the MainWindow object and not to the widget.
  main.reset();
  EXPECT_FALSE(testing::http_get(ui.opened_addresses[0]).answered);
}

// "12.5" is a number but not a whole one. The search has to stop before it opens an address, and
// it leaves its message on the console instead.
TEST_F(MainWindowTest, AFormThatIsNotWholeNumbersAsksNothingAndShowsNoMap) {
  tab().e_fee_min->insert(QStringLiteral("12.5"));
  main.mapping();
  EXPECT_TRUE(ui.opened_addresses.empty());
  EXPECT_FALSE(console.str().empty());
}

// Follows one condition through save, rerun, new-listing check and deletion. The entry selected
// after saving stays the subject of load(), update() and dele(), so the steps depend on their
// order.
TEST_F(MainWindowTest, SavedConditionIsListedRerunAndDeleted) {
  tab().e_name->setText(QStringLiteral("강남역"));
  tab().e_fee_min->insert(QStringLiteral("100"));
  tab().e_fee_max->insert(QStringLiteral("900"));
  main.save();
  // The name is put together from the form: Today 12.21, the building name, fee 100 to 900, then
  // NOC 3 to 200 around the backtick. Fields left empty appear as their widest range, here 1~99999
  // for the area and -99~99 for the floor.
  const std::string entry = "12.21[강남역]100~900만원1~99999평-99~99층3`200briefing.txt";
  ASSERT_EQ(main.conditions_tab().SSL_Box->count(), 1);
  EXPECT_EQ(main.conditions_tab().SSL_Box->item(0)->text().toStdString(), entry);
  // Saving writes the condition twice: under the home folder's "update" and in the store under
  // "update" and the company name.
  EXPECT_TRUE(fs::exists(temp.path() / "update" / platform::utf8_path(entry)));
  EXPECT_TRUE(
      fs::exists(temp.path() / "bucket" / "update" / platform::utf8_path("데모부동산") / platform::utf8_path(entry)));

  main.conditions_tab().SSL_Box->item(0)->setSelected(true);
  main.load();
  ASSERT_EQ(ui.opened_addresses.size(), 1u);
  EXPECT_TRUE(ui.opened_addresses[0].ends_with("/" + http::percent_encode("검색결과.html")));

  main.update();  // nothing came in since the snapshot
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.back().title, "업데이트");
  EXPECT_EQ(ui.boxes.back().text, "새로운 매물이 없습니다.");

  // The scripted yes confirms the deletion; the list entry and the local file must both be gone
  // afterwards.
  ui.answers = {true};
  main.dele();
  EXPECT_EQ(main.conditions_tab().SSL_Box->count(), 0);
  EXPECT_FALSE(fs::exists(temp.path() / "update" / platform::utf8_path(entry)));
}

// Having no selection is reported like having nothing new, as plain information. A selected entry
// whose snapshot cannot be read must give an error box instead, so that a failure is not mistaken
// for an empty result.
TEST_F(MainWindowTest, NewListingCheckTellsNothingNewApartFromAFailure) {
  main.update();  // no entry selected
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].type, "information");
  EXPECT_EQ(ui.boxes[0].title, "업데이트");
  EXPECT_EQ(ui.boxes[0].text, "새로운 매물이 없습니다.");

  main.conditions_tab().append_entry("12.21[없는 조건]1~2만원1~2평1~2층0`99briefing.txt");  // no snapshot file
  main.conditions_tab().SSL_Box->item(0)->setSelected(true);
  main.update();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].type, "error");
  EXPECT_EQ(ui.boxes[1].title, "오류");
  // Only the fixed beginning is compared, since the cause follows it.
  EXPECT_TRUE(ui.boxes[1].text.starts_with("신규매물 확인 중 오류가 발생했습니다: ")) << ui.boxes[1].text;
  EXPECT_TRUE(ui.opened_addresses.empty());
}

TEST_F(MainWindowTest, CloseRequestAsksAndSynchronisesOnlyAfterOk) {
  fs::create_directories(temp.path() / "update");
  std::ofstream(temp.path() / "update" / "a.txt") << "x";
  // Becomes null by itself when the widget is deleted, so it can tell a refused close from an
  // accepted one.
  QPointer<QWidget> watched = window;
  ui.answers = {false};
  window->close();
  QApplication::processEvents();
  EXPECT_TRUE(watched);
  EXPECT_TRUE(fs::exists(temp.path() / "update" / "a.txt"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].type, "ok_cancel");
  EXPECT_EQ(ui.boxes[0].title, "종료");
  EXPECT_EQ(ui.boxes[0].text, "정말로 종료하시겠습니까?");

  ui.answers = {true};
  window->close();
  QApplication::processEvents();
  // processEvents() does not carry out deferred deletions here, so the one requested by the close
  // is delivered explicitly.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(watched);
  // An accepted close moves the file: it leaves the home folder and turns up in the store under
  // the company name.
  EXPECT_FALSE(fs::exists(temp.path() / "update" / "a.txt"));
  EXPECT_TRUE(fs::exists(temp.path() / "bucket" / "update" / platform::utf8_path("데모부동산") / "a.txt"));
  EXPECT_NE(console.str().find("All files have been processed"), std::string::npos);
  // The widget is already deleted; without this, TearDown would delete it a second time.
  window = nullptr;
}

// The day list and the floor form read the sample bucket itself.
class SampleMainWindowTest : public ::testing::Test {
 protected:
  ScriptedUi ui;
  std::ostringstream console;
  testing::TempFolder temp;
  QWidget* window = new QWidget;
  // The store is the one shared by the whole process, while the home folder is new for each test.
  MainWindow main{ui, console, sample_context(testing::sample_store(), temp.path())};

  void SetUp() override {
    new QVBoxLayout(window);
    main.build(window);
  }
  void TearDown() override { delete window; }
};

TEST_F(SampleMainWindowTest, DayListShowsTheNewestGangnamDaysAndMapsOne) {
  QListWidget* days = main.daily_tab().list;
  ASSERT_EQ(days->count(), 15);
  EXPECT_EQ(days->item(0)->text(), QStringLiteral("2025.12.01 신규매물"));
  // The texts begin with year, month and day at fixed width, so comparing them as strings compares
  // the dates: the newest day comes first.
  EXPECT_GT(days->item(0)->text(), days->item(1)->text());
  main.creat_newmap();  // nothing selected
  EXPECT_TRUE(ui.opened_addresses.empty());
  days->item(0)->setSelected(true);
  main.creat_newmap();
  ASSERT_EQ(ui.opened_addresses.size(), 1u);
  EXPECT_TRUE(ui.opened_addresses[0].ends_with("/" + http::percent_encode("신규매물.html")));
  EXPECT_EQ(testing::http_get(ui.opened_addresses[0]).status, 200);
}

TEST_F(SampleMainWindowTest, FloorSearchTellsItsCountAndMapsTheSets) {
  main.floors_tab().target_area->setText(QStringLiteral("60"));
  main.floors_tab().area_margin->setText(QStringLiteral("40"));
  main.floors_tab().max_price->setText(QStringLiteral("99999"));
  main.search_floors();
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].title, "검색 완료");
  EXPECT_TRUE(ui.boxes[0].text.starts_with("총 ")) << ui.boxes[0].text;
  ASSERT_EQ(ui.opened_addresses.size(), 1u);
  EXPECT_TRUE(ui.opened_addresses[0].ends_with("/" + http::percent_encode("검색결과.html")));

  // An empty target area must end in an input box alone; the address count stays at 1 because no
  // second map opens.
  main.floors_tab().target_area->clear();
  main.search_floors();
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].title, "입력 오류");
  EXPECT_EQ(ui.opened_addresses.size(), 1u);
}

}  // namespace
}  // namespace parvela
