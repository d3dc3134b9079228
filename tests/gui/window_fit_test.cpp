// The main window keeps its fixed 270 x 340 and shows everything in it
// whole: every widget lies inside its parent, no label, button, entry or
// list item is cut, no two controls overlap, the tabs fit the tab bar, and
// long saved conditions and status lines are cut with "…" and shown whole in
// their tooltips. Each tab is checked at the default font and at a Korean
// font, with and without the status lines; ctest runs these tests once more
// at 150 % scaling (QT_SCALE_FACTOR=1.5).
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/conditions_tab.h"
#include "gui/main_window.h"
#include "gui/status_bar.h"
#include "main_window_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace parvela {
namespace {

// Names a widget in a failure message: its class, its object name if it has one, and the text of a
// label, button or line edit. An unnamed push button reading Go becomes QPushButton "Go".
std::string describe(const QWidget* widget) {
  std::string text = widget->metaObject()->className();
  if (!widget->objectName().isEmpty()) text += " " + widget->objectName().toStdString();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) text += " \"" + label->text().toStdString() + "\"";
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    text += " \"" + button->text().toStdString() + "\"";
  if (const auto* entry = qobject_cast<const QLineEdit*>(widget)) text += " \"" + entry->text().toStdString() + "\"";
  return text;
}

// Position first, then size, so QRect(5, 7, 80, 20) reads "5,7 80x20".
std::string rect_text(const QRect& r) {
  std::ostringstream out;
  out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
  return out.str();
}

// Picks the kinds of widget whose text and overlap are checked. Plain containers, among them the
// QTabWidget itself, are left out because they cover their own children and would count as
// overlapping them.
bool is_control(const QWidget* widget) {
  return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
         qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
         qobject_cast<const QTabBar*>(widget);
}

// A control that is part of another control (a list's scroll bar, a tab
// bar's buttons) is that control's business.
bool inside_a_control(const QWidget* widget, const QWidget* window) {
  // The walk begins at the parent, so a control does not count as lying inside itself, and it
  // stops at the window, which is not examined.
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
    if (is_control(up)) return true;
  return false;
}

// Moves a widget's rectangle into the window's coordinates, so that widgets with different parents
// can be compared. The window must be an ancestor of the widget, as mapTo() requires.
QRect in_window(const QWidget* widget, const QWidget* window) {
  return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Why the text of a control does not show whole; empty when it does.
std::string cut_text(const QWidget* widget) {
  const QStyle* style = widget->style();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    // For a label the size hint covers the text together with its margins, so comparing it with
    // the actual size is enough.
    const QSize needed = label->sizeHint();
    if (needed.width() > label->width() || needed.height() > label->height())
      return "needs " + std::to_string(needed.width()) + "x" + std::to_string(needed.height());
  }
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    // The style works out the contents rectangle from this option. initFrom() fills in the
    // button's rectangle, state and font, without which the result would not belong to this
    // button.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // With no flags set, a line break in the text counts as one, so a button of two lines needs
    // the height of both.
    const QSize needed = button->fontMetrics().size(0, button->text());
    if (needed.width() > contents.width() || needed.height() > contents.height())
      return "text of " + std::to_string(needed.width()) + "x" + std::to_string(needed.height()) + " in " +
             rect_text(contents);
  }
  if (const auto* entry = qobject_cast<const QLineEdit*>(widget)) {
    QStyleOptionFrame option;
    option.initFrom(entry);
    // initFrom() does not set the frame width, yet the style takes it off the contents. Left
    // unset, the room would come out too wide and a slightly cut text would pass.
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry);
    // QLineEdit keeps 2 px a side inside its contents, and room for the cursor.
    const int room = style->subElementRect(QStyle::SE_LineEditContents, &option, entry).width() - 4;
    // Contents 60 px wide leave a room of 56. A text of 56 px with a cursor of 1 px needs 57 and
    // is reported, while one of 55 px just fits.
    const int needed = entry->fontMetrics().horizontalAdvance(entry->text()) +
                       style->pixelMetric(QStyle::PM_TextCursorWidth, &option, entry);
    if (needed > room) return "text of " + std::to_string(needed) + " px in " + std::to_string(room);
  }
  if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
    for (int i = 0; i < bar->count(); ++i) {
      // A tab needs its text plus the horizontal padding the style puts around it; in a narrower
      // tab the text would be shortened.
      const int needed = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) +
                         style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
      // Both conditions count: a tab may be wide enough and still stick out of the bar, or lie
      // within the bar and be squeezed.
      if (!bar->rect().contains(bar->tabRect(i)) || bar->tabRect(i).width() < needed)
        return "tab " + bar->tabText(i).toStdString() + " at " + rect_text(bar->tabRect(i));
    }
    // QTabBar keeps its scroll buttons as child tool buttons and shows them when the tabs do not
    // fit, so a visible one is a fault in itself.
    for (const QToolButton* scroll : bar->findChildren<QToolButton*>())
      if (scroll->isVisible()) return "scroll buttons shown";
  }
  return {};
}

// A list shows each entry whole, without scrolling sideways; a list of a
// fixed number of lines shows all its entries.
std::string cut_entries(const QListWidget* list) {
  if (list->horizontalScrollBar()->isVisible()) return "scrolls sideways";
  // The hint for column 0 is the width of the widest entry. The viewport is what remains after the
  // frame and a visible vertical scroll bar, so that is the width to compare with.
  if (list->sizeHintForColumn(0) > list->viewport()->width())
    return "entries of " + std::to_string(list->sizeHintForColumn(0)) + " px in " +
           std::to_string(list->viewport()->width());
  // A vertical scroll bar that is switched off marks a list of fixed lines: an entry below the
  // edge would have no scroll bar to bring it into view.
  if (list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
    for (int i = 0; i < list->count(); ++i) {
      // The rectangle is in viewport coordinates and bottom() is its last pixel row. In a viewport
      // 60 px high with rows of 20, the third row ends at 59 and fits, and a fourth would end at
      // 79 and be reported.
      const QRect item = list->visualItemRect(list->item(i));
      if (item.top() < 0 || item.bottom() >= list->viewport()->height())
        return "entry " + list->item(i)->text().toStdString() + " out of sight";
    }
  }
  return {};
}

// Everything wrong with what the window shows now, one line each.
std::vector<std::string> faults_of(QWidget* window, const std::vector<const QWidget*>& elided) {
  std::vector<std::string> faults;
  std::vector<QWidget*> controls;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    // The pages of the tabs not chosen are hidden, so one call judges only the current page and
    // what stands around the tabs.
    if (!widget->isVisible()) continue;
    const QWidget* parent = widget->parentWidget();
    // geometry() is given in the parent's coordinates, which is why it is held against the
    // parent's own rect().
    if (!parent->rect().contains(widget->geometry()))
      faults.push_back(describe(widget) + " at " + rect_text(widget->geometry()) + " lies outside its " +
                       describe(parent) + " of " + rect_text(parent->rect()));
    if (!is_control(widget) || inside_a_control(widget, window)) continue;
    // Collected before the elided ones are skipped, so that those still take part in the overlap
    // check.
    controls.push_back(widget);
    if (std::find(elided.begin(), elided.end(), widget) != elided.end()) continue;
    if (const std::string cut = cut_text(widget); !cut.empty()) faults.push_back(describe(widget) + " is cut: " + cut);
    if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
      if (const std::string cut = cut_entries(list); !cut.empty()) faults.push_back(describe(widget) + ": " + cut);
    }
  }
  // Each pair is compared once. Controls that merely touch pass: "0,0 50x20" and "50,0 50x20"
  // share no pixel, so their intersection is empty.
  for (size_t a = 0; a < controls.size(); ++a) {
    for (size_t b = a + 1; b < controls.size(); ++b) {
      const QRect overlap = in_window(controls[a], window).intersected(in_window(controls[b], window));
      if (!overlap.isEmpty())
        faults.push_back(describe(controls[a]) + " and " + describe(controls[b]) + " overlap at " + rect_text(overlap));
    }
  }
  return faults;
}

// No faults give an empty string, so comparing with "" prints the whole list of faults in a single
// failure.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

struct FitCase {
  const char* font;  // nothing: the application's own
  // When set, two load notices and a failed search are put into the status bar; otherwise both
  // lines must stay hidden.
  bool status_lines;
};

// Builds a complete main window for each test from sample data, with the font and status lines of
// the case, and fills the list of saved conditions beyond what it can show.
class WindowFitTest : public ::testing::TestWithParam<FitCase> {
 protected:
  void SetUp() override {
    // Set before any widget exists, so the whole window is built and laid out with this font.
    if (GetParam().font) QApplication::setFont(QFont(QString::fromUtf8(GetParam().font), 9));
    listings::ListingTables tables;
    MainContext context = testing::sample_context(testing::sample_store(), temp.path());
    // The notices have to be in the context before it is moved into the MainWindow below.
    if (GetParam().status_lines) {
      context.tables.load_notices = {"강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다.",
                                     "강동 매물 설명 파일을 읽지 못했습니다. 상세설명 검색에 강동 매물이 빠집니다."};
    }
    main = std::make_unique<MainWindow>(ui, console, std::move(context));
    window = new QWidget;
    // The layout installs itself on the window, which then owns it, so build() receives a window
    // that already has one.
    new QVBoxLayout(window);
    main->build(window);
    // The running number keeps the entries distinct. 25 of them are more than the list has lines,
    // which the second test relies on for its scroll bar.
    for (int i = 0; i < 25; ++i)
      main->conditions_tab().append_entry("12.21[강남역 대로변 " + std::to_string(i) +
                                          "]100~900만원30~50평-99~99층3`200briefing.txt");
    if (GetParam().status_lines) main->status_bar().show_failure("검색어 \"(역세권|코너\"를 해석할 수 없습니다");
    // Until the window is shown and its events are handled, isVisible() is false for its children
    // and their geometry is not final, so nothing could be measured.
    window->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // Takes the child widgets with it. The MainWindow is a member of the fixture and is destroyed
    // only later, after TearDown.
    delete window;
    // The font belongs to the whole application; left in place it would carry over into the cases
    // that test the default font.
    QApplication::setFont(font_before);
  }

  // Read when the fixture is constructed, which is before SetUp() changes the font.
  const QFont font_before = QApplication::font();
  // Members are destroyed in reverse order, so ui, console and temp, declared before main, outlive
  // the MainWindow that was built with them.
  testing::ScriptedUi ui;
  std::ostringstream console;
  testing::TempFolder temp;
  std::unique_ptr<MainWindow> main;
  QWidget* window = nullptr;
};

TEST_P(WindowFitTest, EveryTabShowsEverythingWholeInsideTheWindow) {
  // A scaled run is scaled indeed.
  const double scale =
      qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
  EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), scale);
  // Widget sizes are in device-independent pixels, so the same numbers hold in a scaled run.
  EXPECT_EQ(window->size(), QSize(270, 340));
  // These three shorten their text on purpose and are excused from the cut check only; the next
  // test looks at how they shorten it.
  const std::vector<const QWidget*> elided = {main->conditions_tab().SSL_Box, main->status_bar().load_notice,
                                              main->status_bar().failure};
  for (int tab = 0; tab < main->notebook()->count(); ++tab) {
    main->notebook()->setCurrentIndex(tab);
    // Lets the layout of the newly shown page settle before it is measured.
    QApplication::processEvents();
    EXPECT_EQ(joined(faults_of(window, elided)), "") << "tab " << main->notebook()->tabText(tab).toStdString();
  }
}

TEST_P(WindowFitTest, LongEntriesAndStatusLinesAreCutWithTheirWholeTextAsTooltip) {
  // The saved conditions are on this page; on a hidden page the scroll bar checked below could not
  // be visible.
  main->notebook()->setCurrentIndex(1);
  QApplication::processEvents();
  QListWidget* list = main->conditions_tab().SSL_Box;
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(list->textElideMode(), Qt::ElideRight);
  ASSERT_EQ(list->count(), 25);
  for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->toolTip(), list->item(i)->text());
  // More entries than lines: the scroll bar shows, inside the window.
  QScrollBar* scroll = list->verticalScrollBar();
  // The test stops here if the bar is hidden, since the place of a hidden bar says nothing.
  ASSERT_TRUE(scroll->isVisible());
  EXPECT_TRUE(window->rect().contains(in_window(scroll, window))) << rect_text(in_window(scroll, window));
  EXPECT_GT(list->sizeHintForColumn(0), list->viewport()->width());  // the entries are longer than the list

  QLabel* notice = main->status_bar().load_notice;
  QLabel* failure = main->status_bar().failure;
  EXPECT_EQ(notice->isVisible(), GetParam().status_lines);
  EXPECT_EQ(failure->isVisible(), GetParam().status_lines);
  if (!GetParam().status_lines) return;
  // The tooltip holds both notices, one to a line, although the label has room for only part of
  // them.
  EXPECT_EQ(notice->toolTip(),
            QStringLiteral("강북 매물 파일을 읽지 못했습니다. 검색 결과에 강북 매물이 빠집니다.\n"
                           "강동 매물 설명 파일을 읽지 못했습니다. 상세설명 검색에 강동 매물이 빠집니다."));
  // The shown text starts with the first notice, ends in the ellipsis character U+2026 and,
  // measured in the label's font, fits its contents.
  EXPECT_TRUE(notice->text().startsWith(QStringLiteral("강북 매물 파일을"))) << notice->text().toStdString();
  EXPECT_TRUE(notice->text().endsWith(QChar(0x2026))) << notice->text().toStdString();
  EXPECT_LE(notice->fontMetrics().horizontalAdvance(notice->text()), notice->contentsRect().width());
  EXPECT_EQ(failure->toolTip(), QStringLiteral("검색어 \"(역세권|코너\"를 해석할 수 없습니다"));
  // Only the width is checked here, so the test holds whether or not a font makes this line long
  // enough to be cut.
  EXPECT_LE(failure->fontMetrics().horizontalAdvance(failure->text()), failure->contentsRect().width());
  // Compared in window coordinates: the last pixel row of the notice must lie above the first of
  // the failure.
  EXPECT_LT(in_window(notice, window).bottom(), in_window(failure, window).top());  // two lines
}

INSTANTIATE_TEST_SUITE_P(Fonts, WindowFitTest,
                         ::testing::Values(FitCase{nullptr, false}, FitCase{nullptr, true},
                                           FitCase{"NanumGothic", false}, FitCase{"NanumGothic", true}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           // Builds names such as NanumGothicWithStatusLines. GoogleTest wants
                           // them unique and made of letters, digits or underscores, so the font
                           // name has no space.
                           return std::string(info.param.font ? "NanumGothic" : "DefaultFont") +
                                  (info.param.status_lines ? "WithStatusLines" : "WithoutStatusLines");
                         });

}  // namespace
}  // namespace parvela
