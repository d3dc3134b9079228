// The main window: the notebook with the tabs 검색, 조건저장, 신규매물 and
// 연층조합 built into the status window, the handlers of every tab, and the
// close request, which asks first and then runs the closing synchronisation.
// A handler reads its form, calls one listings function and shows the
// result under the busy cursor; a failure ends the action with its text on
// the console and, unless a box is named for it, a Korean line in the
// status bar at the window's foot, which also names the tables the load
// could not read. The window's page server starts with it and serves its
// map pages until the window object ends (PageServerError when it cannot
// start).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <QPointer>
#include <QTabWidget>

#include "listings/conditions/condition_folders.h"
#include "listings/maps/map_pages.h"
#include "listings/tables/listing_tables.h"
#include "page_server/page_server.h"
#include "ui/ui_services.h"

class QWidget;

namespace parvela::storage {
class ObjectStore;
class S3Manager;
}  // namespace parvela::storage

namespace parvela {

class ConditionsTab;
class DailyTab;
class FloorsTab;
class SearchTab;
class StatusBar;

// What every handler works on, taken from the loader's data record.
struct MainContext {
  listings::ListingTables tables;
  std::shared_ptr<storage::S3Manager> s3_manager;  // keeps `s3` alive; none in tests on a plain store
  storage::ObjectStore* s3 = nullptr;              // the storage manager's client, borrowed for the run
  std::string company;
  std::filesystem::path home_folder;  // `folder` is its text followed by "/"
  // `Today` ("%m.%d" of the day the window was built), the map pages' links and tiles.
  listings::maps::MapSettings maps;
};

class MainWindow {
 public:
  MainWindow(UiServices& ui, std::ostream& console, MainContext context);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Builds the interface into `window` (the loader's status window).
  void build(QWidget* window);

  // The handlers of the buttons and lists.
  void mapping();
  void save();
  void dele();
  void load();
  void update();
  void creat_newmap();
  void search_floors();
  // The close request: "종료" / "정말로 종료하시겠습니까?"; true when the
  // window may close, after the closing synchronisation ran.
  bool on_closing();

  QTabWidget* notebook() const { return notebook_; }
  QWidget* tab(int index) const;
  SearchTab& search_tab() { return *search_tab_; }
  ConditionsTab& conditions_tab() { return *conditions_tab_; }
  DailyTab& daily_tab() { return *daily_tab_; }
  FloorsTab& floors_tab() { return *floors_tab_; }
  StatusBar& status_bar() { return *status_bar_; }

 private:
  listings::ConditionFolders folders() const;
  std::vector<std::string> publication_days();
  // Runs one user action: the last failure line goes and the busy cursor
  // shows; a failure that ends the action prints its console line and is
  // told in the status bar, in its own words or else as `otherwise`.
  template <typename Action>
  void act(const std::string& otherwise, Action&& action);
  // Runs a builder of the map pages; any failure is the page's.
  template <typename Build>
  static void build_page(Build&& build);

  UiServices& ui_;
  std::ostream& console_;
  MainContext context_;
  // Stops, with its threads, before the tables go.
  page_server::PageServer page_server_;
  listings::maps::MapPages maps_;
  QPointer<QTabWidget> notebook_;
  std::unique_ptr<SearchTab> search_tab_;
  std::unique_ptr<ConditionsTab> conditions_tab_;
  std::unique_ptr<DailyTab> daily_tab_;
  std::unique_ptr<FloorsTab> floors_tab_;
  std::unique_ptr<StatusBar> status_bar_;
};

}  // namespace parvela
