#include "gui/main_window.h"

#include <sstream>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "gui/search_tab.h"
#include "support/scripted_ui.h"

namespace parvela {
namespace {

using testing::ScriptedUi;

class MainWindowTest : public ::testing::Test {
 protected:
  ScriptedUi ui;
  std::ostringstream console;
  int synchronised = 0;
  QWidget* window = new QWidget;
  MainWindow main{ui, console, MainContext{}, [this] { ++synchronised; }};

  void SetUp() override {
    window->setAttribute(Qt::WA_DeleteOnClose);
    new QVBoxLayout(window);
    main.build(window);
    window->show();
  }
  void TearDown() override { delete window; }

  SearchTab& tab() { return main.search_tab(); }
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
  EXPECT_EQ(tab().e_noc_min->text(), QStringLiteral("3"));
  EXPECT_EQ(tab().e_noc_max->text(), QStringLiteral("200"));
  EXPECT_EQ(tab().e_floor_min->objectName(), QStringLiteral("e_floor_min"));
  EXPECT_EQ(tab().e_name->text().toStdString(), kNamePlaceholder);
}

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

  type(tab().e_m2_min, "-3");
  EXPECT_EQ(tab().e_m2_min->text(), QStringLiteral("-3"));
  EXPECT_EQ(ui.boxes.size(), 2u);
}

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
  EXPECT_EQ(tab().e_name->text().toStdString(), kNamePlaceholder);
}

TEST_F(MainWindowTest, CloseRequestAsksAndSynchronisesOnlyAfterOk) {
  QPointer<QWidget> watched = window;
  ui.answers = {false};
  window->close();
  QApplication::processEvents();
  EXPECT_TRUE(watched);
  EXPECT_EQ(synchronised, 0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].type, "ok_cancel");
  EXPECT_EQ(ui.boxes[0].title, "종료");
  EXPECT_EQ(ui.boxes[0].text, "정말로 종료하시겠습니까?");

  ui.answers = {true};
  window->close();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(synchronised, 1);
  EXPECT_FALSE(watched);
  window = nullptr;
}

}  // namespace
}  // namespace parvela
