/*
 * Turns each button press or list choice of the four tabs into a call of the listings functions,
 * and the rows that come back into a map page. The handlers read the tabs' present entries, work
 * on the tables, folders and store in the context, and run inside act(), which ends an exception
 * as a status-bar line. build_page(), nested in it, gives failures of the page their own text.
 * build() has to run before these handlers, since the tabs and the status bar exist only from then
 * on; the close request takes its own way through the event filter.
 */
#include "gui/main_window.h"

#include <exception>

#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/busy_cursor.h"
#include "gui/conditions_tab.h"
#include "gui/daily_tab.h"
#include "gui/floors_tab.h"
#include "gui/search_tab.h"
#include "gui/status_bar.h"
#include "listings/conditions/closing_synchronisation.h"
#include "listings/conditions/condition_name.h"
#include "listings/conditions/new_listing_check.h"
#include "listings/conditions/saved_conditions.h"
#include "listings/daily/daily_rows.h"
#include "listings/daily/day_list.h"
#include "listings/floors/floor_form_text.h"
#include "listings/floors/floor_search.h"
#include "listings/search/listing_search.h"
#include "listings/search/search_bounds_text.h"
#include "storage/bucket_file.h"
#include "storage/object_store.h"
#include "ui/action_error.h"

namespace parvela {
namespace {

// Routes the window's close request to the main window's question.
class CloseRequest : public QObject {
 public:
  // `parent` deletes the filter along with the window. The filter holds a plain reference, so the
  // main window object must still exist whenever that window can receive a close event.
  CloseRequest(MainWindow& main, QObject* parent) : QObject(parent), main_(main) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
    if (main_.on_closing()) return false;
    // A close event starts out accepted, so swallowing it without ignore() would still let the
    // window close.
    event->ignore();
    return true;
  }

 private:
  MainWindow& main_;
};

// The notebook asks for 1400 x 690; the window keeps its fixed size and
// shows the notebook within it.
class Notebook : public QTabWidget {
 public:
  using QTabWidget::QTabWidget;
  QSize sizeHint() const override { return {1400, 690}; }
};

}  // namespace

// The parameter is moved from here, so the later members read context_, not `context`. That works
// because members are initialised in the order of their declaration, where context_ stands before
// the page server and the maps.
MainWindow::MainWindow(UiServices& ui, std::ostream& console, MainContext context)
    : ui_(ui),
      console_(console),
      context_(std::move(context)),
      page_server_(context_.maps.sources.links),
      maps_(ui, page_server_, context_.maps, console) {}

// Defaulted here rather than in the header, where the tab classes are only declared: unique_ptr
// needs the complete types to delete them.
MainWindow::~MainWindow() = default;

void MainWindow::build(QWidget* window) {
  window->setWindowTitle(QStringLiteral("매물 검색"));
  window->setFixedSize(270, 340);

  notebook_ = new Notebook(window);
  // The window must already carry a QVBoxLayout, as the cast does not check it. The notebook and
  // the status bar are added to that layout, below whatever it already holds.
  auto* layout = static_cast<QVBoxLayout*>(window->layout());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(notebook_);
  // The order of the titles fixes the indexes that tab(0) to tab(3) use below, so a new tab in the
  // middle would shift the ones after it.
  for (const char* title : {"검색", "조건저장", "신규매물", "연층조합"}) {
    notebook_->addTab(new QWidget(notebook_), QString::fromUtf8(title));
  }
  status_bar_ = std::make_unique<StatusBar>(window);
  layout->addWidget(status_bar_->widget());
  status_bar_->show_load_notices(context_.tables.load_notices);
  search_tab_ = std::make_unique<SearchTab>(ui_, tab(0), SearchTabHandlers{[this] { mapping(); }, [this] { save(); }});
  conditions_tab_ = std::make_unique<ConditionsTab>(
      tab(1), listings::saved_condition_entries(folders().update_folder),
      ConditionsTabHandlers{[this] { update(); }, [this] { dele(); }, [this] { load(); }});
  // publication_days() asks the store for its keys right here, so the window is not complete until
  // that listing has returned or failed.
  daily_tab_ = std::make_unique<DailyTab>(tab(2), publication_days(), [this] { creat_newmap(); });
  floors_tab_ = std::make_unique<FloorsTab>(tab(3), [this] { search_floors(); });
  window->installEventFilter(new CloseRequest(*this, window));
}

QWidget* MainWindow::tab(int index) const { return notebook_->widget(index); }

listings::ConditionFolders MainWindow::folders() const {
  return {context_.home_folder / "update", context_.home_folder, context_.company};
}

// The old failure line goes first, so that it cannot stand beside the result of a later action.
// `busy` lives until the function returns, the catch block included. The handlers are called from
// Qt's event loop, which exceptions must not pass through; whatever derives from std::exception
// therefore ends here.
template <typename Action>
void MainWindow::act(const std::string& otherwise, Action&& action) {
  status_bar_->clear_failure();
  const BusyCursor busy;
  try {
    action();
  } catch (const std::exception& error) {
    console_ << error.what() << std::endl;
    status_bar_->show_failure(window_text_of(error, otherwise));
  }
}

// The new exception keeps the original what() for the console and adds a text for the window.
// Without it, act() would report a failed page with the caller's `otherwise`, for example as a
// search error.
template <typename Build>
void MainWindow::build_page(Build&& build) {
  try {
    build();
  } catch (const std::exception& error) {
    throw ActionError(error.what(), "지도 페이지를 만들지 못했습니다");
  }
}

void MainWindow::mapping() {
  act("검색 중 오류가 발생했습니다", [&] {
    const listings::SearchForm form{search_tab_->range_entries(), search_tab_->street_selection(),
                                    search_tab_->floor_type_selection()};
    // The description dialog is passed as a function, so it is the search that decides whether and
    // when to ask. Only the page is built inside build_page(); a failure of the search itself
    // keeps the search text.
    const table::Table rows = listings::search_map_rows(
        context_.tables, form, [this] { return ui_.ask_description("상세설명 검색창"); }, console_);
    const std::string bounds =
        listings::search_bounds_text(listings::search_ranges(form.ranges), form.street, form.floor_types);
    build_page([&] { maps_.make_map(rows, {"검색결과", bounds, {}, false}); });
  });
}

void MainWindow::save() {
  act("조건을 저장하지 못했습니다", [&] {
    const listings::SaveOutcome saved =
        listings::save_condition(context_.tables.data_base, search_tab_->range_entries(), search_tab_->name(),
                                 context_.maps.today, folders(), context_.s3, console_);
    // The entry and the failure are looked at separately: an outcome that carries both adds the
    // entry to the list and still shows the text.
    if (saved.entry) conditions_tab_->append_entry(*saved.entry);
    status_bar_->show_failure(saved.failure);
  });
}

void MainWindow::dele() {
  act("조건을 삭제하지 못했습니다", [&] {
    const std::optional<std::string> entry = conditions_tab_->selected_entry();
    // The box names the condition it deletes on its second line.
    if (!ui_.ask_ok_cancel("DEL", "목록을 삭제합니다." + (entry ? "\n" + *entry : std::string()))) return;
    // With nothing selected the question has no second line, and OK ends the action here.
    if (!entry) return;
    const listings::DeleteOutcome deleted = listings::delete_condition(*entry, folders(), *context_.s3, console_);
    // The removal goes by the list's selection at this moment, not by `entry`, so the selection
    // must not move between reading it above and this line.
    if (deleted.remove_entry) conditions_tab_->remove_selected_entry();
    status_bar_->show_failure(deleted.failure);
  });
}

void MainWindow::load() {
  act("검색 중 오류가 발생했습니다", [&] {
    const std::optional<std::string> entry = conditions_tab_->selected_entry();
    if (!entry) return;
    // The ranges come out of the selected entry's text, whereas street and floor type are those
    // selected on the search tab right now. The same saved condition can therefore give different
    // rows from one call to the next.
    const listings::SavedCondition condition = listings::parse_condition_name(*entry);
    const listings::SearchRanges ranges = listings::ranges_of(condition);
    const listings::StreetSelection street = search_tab_->street_selection();
    const listings::FloorTypeSelection floor_types = search_tab_->floor_type_selection();
    const table::Table rows = listings::rows_for_condition_search(context_.tables, ranges, street, floor_types);
    const std::string bounds = listings::search_bounds_text(ranges, street, floor_types);
    build_page([&] { maps_.make_map(rows, {"조건 " + condition.et_name, bounds, {}, false}); });
  });
}

void MainWindow::update() {
  act("신규매물을 확인하지 못했습니다", [&] {
    // A failure is told in a box and ends inside this try, so act() sees an action that succeeded
    // and leaves the status line cleared. The outer call still provides the busy cursor.
    try {
      const listings::UpdateOutcome outcome = listings::update_condition(
          conditions_tab_->selected_entry(), context_.tables.data_base, folders(),
          [this](const table::Table& rows, const std::string& et_name) {
            build_page([&] { maps_.make_update_map(rows, et_name, {et_name + " 신규매물", {}, {}, false}); });
          },
          console_);
      if (outcome == listings::UpdateOutcome::nothing_new) {
        ui_.show_message(MessageKind::information, "업데이트", "새로운 매물이 없습니다.");
      }
    } catch (const std::exception& error) {
      console_ << error.what() << std::endl;
      ui_.show_message(MessageKind::error, "오류",
                       "신규매물 확인 중 오류가 발생했습니다: " + window_text_of(error, "예기치 않은 오류입니다"));
    }
  });
}

// Runs from build(), outside act(), so it handles its own failure: the console gets a line and the
// list stays empty, and the window opens all the same.
std::vector<std::string> MainWindow::publication_days() {
  try {
    return listings::day_list_entries(context_.s3->list_keys(listings::kNewListingsFolder));
  } catch (const std::exception& error) {
    console_ << "Error listing new listings: " << error.what() << std::endl;
    return {};
  }
}

void MainWindow::creat_newmap() {
  // Read before act(), because the failure text names the entry; without a selection "신규매물" takes
  // its place there and the action does nothing.
  const std::optional<std::string> entry = daily_tab_->selected_entry();
  act(entry.value_or("신규매물") + "을 보여 주지 못했습니다", [&] {
    if (!entry) return;
    const std::optional<table::Table> rows =
        listings::daily_rows(*entry, storage::bucket_reader(*context_.s3), context_.tables.data_base, console_);
    if (rows) build_page([&] { maps_.make_new_listings_map(*rows, {*entry, {}, {}, false}); });
  });
}

void MainWindow::search_floors() {
  act("연층조합을 검색하지 못했습니다", [&] {
    const listings::FloorForm form = floors_tab_->form();
    listings::search_floors(
        form, context_.tables, ui_,
        [&](const table::Table&, const table::Table& map_rows) {
          // The first table is not needed here; the page is made from the second. This is the one
          // page in these handlers whose last setting is true.
          build_page([&] { maps_.make_map(map_rows, {"연층조합", listings::floor_form_text(form), {}, true}); });
        },
        console_);
  });
}

bool MainWindow::on_closing() {
  if (!ui_.ask_ok_cancel("종료", "정말로 종료하시겠습니까?")) return false;
  // Runs inside the close event, so the window stays until the synchronisation has returned, and
  // the borrowed store client is still there for it.
  listings::closing_synchronisation(folders().update_folder, context_.company, *context_.s3, console_);
  return true;
}

}  // namespace parvela
