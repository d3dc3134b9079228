// The main window: the notebook with the tabs 검색, 조건저장, 신규매물 and
// 연층조합 built into the status window, the handlers of every tab, and the
// close request, which asks first and then runs the closing synchronisation.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <QPointer>

#include "auth/authenticate.h"
#include "listings/tables/listing_tables.h"
#include "ui/ui_services.h"

class QTabWidget;
class QWidget;

namespace parvela::storage {
class ObjectStore;
}

namespace parvela {

class SearchTab;

// What every handler works on, taken from the loader's data record.
struct MainContext {
  UserRecord user_info;
  listings::ListingTables tables;
  storage::ObjectStore* s3 = nullptr;  // the storage manager's client, borrowed for the run
  listings::BucketReader read_bucket;
  std::filesystem::path home_folder;  // `folder` is its text followed by "/"
  std::string company;
  std::string today;  // "%m.%d" of the day the window was built
};

// Runs the closing synchronisation of the update folder.
using ClosingSynchronisation = std::function<void()>;

class MainWindow {
 public:
  MainWindow(UiServices& ui, std::ostream& console, MainContext context, ClosingSynchronisation synchronise);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Builds the interface into `window` (the loader's status window).
  void build(QWidget* window);

  // The close request: "종료" / "정말로 종료하시겠습니까?"; true when the
  // window may close (after the synchronisation ran).
  bool on_closing();

  const MainContext& context() const { return context_; }
  SearchTab& search_tab() { return *search_tab_; }
  QTabWidget* notebook() const { return notebook_; }
  QWidget* tab(int index) const;

 private:
  UiServices& ui_;
  std::ostream& console_;
  MainContext context_;
  ClosingSynchronisation synchronise_;
  QPointer<QWidget> window_;
  QPointer<QTabWidget> notebook_;
  std::unique_ptr<SearchTab> search_tab_;
};

}  // namespace parvela
