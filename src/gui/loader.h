// The start-up loader: after sign-in it shows the status window at once and
// runs the component task and the data task side by side on background
// threads. Every status text and error box is posted to the UI thread; the
// second task to finish schedules the finalisation exactly once, 100 ms
// later. The tables the load could not read are named in the status window
// as soon as the load is over. A failed task leaves the status window as it
// is (stalled). Closing the status window before the main interface exists
// ends the program.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include "auth/authenticate.h"
#include "listings/tables/listing_tables.h"
#include "ui/ui_services.h"

namespace parvela::storage {
class S3Manager;
}

namespace parvela {

struct DataRecord {
  listings::ListingTables tables;
  std::shared_ptr<storage::S3Manager> s3_manager;
};

// Shared by the UI thread and the two tasks. Each task writes only its own
// flag (and the data task `data`, before its flag); the UI thread reads the
// state only in the finalisation.
struct LoadedData {
  explicit LoadedData(UserRecord user) : user_info(std::move(user)) {}
  UserRecord user_info;
  std::atomic<bool> dependencies_ready{false};
  std::atomic<bool> s3_data_ready{false};
  std::optional<DataRecord> data;
  std::atomic<bool> finalisation_scheduled{false};
};

struct LoaderSteps {
  // Builds the storage manager and synchronises the company folder.
  std::function<std::shared_ptr<storage::S3Manager>(const UserRecord& user_info)> connect_storage;
  // Loads and prepares the four listing tables through the manager.
  std::function<listings::ListingTables(const std::shared_ptr<storage::S3Manager>& s3_manager)> load_tables;
  // Builds the main interface into the status window (called once, on the UI thread).
  std::function<void(LoadedData& loaded_data, QWidget* main_window)> execute_main_program;
};

class StartupLoader {
 public:
  StartupLoader(UiServices& ui, LoaderSteps steps);
  ~StartupLoader();
  StartupLoader(const StartupLoader&) = delete;
  StartupLoader& operator=(const StartupLoader&) = delete;

  // start(), then the event loop until the window is destroyed.
  void launch_main_program(const UserRecord& user_info);
  // Shows the status window and starts both tasks.
  void start(const UserRecord& user_info);

  QWidget* window() const { return main_window_; }
  QLabel* status_label() const { return status_label_; }
  QProgressBar* progress() const { return progress_; }
  QLabel* load_notices() const { return load_notices_; }
  const LoadedData& loaded_data() const;

 private:
  struct State;
  QWidget* _create_main_gui_skeleton();
  static void _load_dependencies(const std::shared_ptr<State>& state);
  static void _load_s3_data(const std::shared_ptr<State>& state);
  static void _check_loading_complete(const std::shared_ptr<State>& state);
  void _finalize_main_program();

  UiServices& ui_;
  std::shared_ptr<State> state_;
  QPointer<QWidget> main_window_;
  QPointer<QLabel> status_label_;
  QPointer<QProgressBar> progress_;
  QPointer<QLabel> load_notices_;
  bool interface_built_ = false;
};

}  // namespace parvela
