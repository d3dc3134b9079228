#include "gui/main_program.h"

#include <iostream>
#include <memory>

#include <QWidget>

#include "gui/loader.h"
#include "gui/main_window.h"
#include "listings/conditions/condition_name.h"
#include "listings/maps/map_pages.h"
#include "platform/platform.h"
#include "storage/bucket_file.h"
#include "storage/s3_manager.h"

namespace parvela {
namespace {

// The window takes the tables over from the data record, which is not read
// again (the tables are never changed and need not be held twice), and
// shares the storage manager, whose client it borrows.
MainContext main_context(LoadedData& loaded_data) {
  DataRecord& data = *loaded_data.data;
  MainContext context;
  context.tables = std::move(data.tables);
  context.s3_manager = data.s3_manager;
  context.s3 = &data.s3_manager->s3();
  context.company = loaded_data.user_info.company.value_or("");
  context.home_folder = data.s3_manager->home_dir();
  context.maps = listings::maps::built_in_map_settings(platform::local_time_text(listings::kTodayFormat));
  return context;
}

}  // namespace

void launch_main_program(const UserRecord& user_info, UiServices& ui) {
  std::unique_ptr<MainWindow> main_window;
  LoaderSteps steps;
  steps.connect_storage = [](const UserRecord& user) {
    auto manager = std::make_shared<storage::S3Manager>(
        storage::StoreUser{user.id, user.company, user.access_key, user.secret_key}, storage::configured_s3_settings(),
        std::cout);
    manager->sync_files();
    return manager;
  };
  steps.load_tables = [](const std::shared_ptr<storage::S3Manager>& manager) {
    return listings::load_listing_tables(storage::bucket_reader(manager->s3()),
                                         storage::packed_bucket_reader(manager->s3()), std::cout);
  };
  // _execute_main_program_with_data
  // The user record is always there: a sign-in reply that is no record is
  // refused before the main program starts.
  steps.execute_main_program = [&](LoadedData& loaded_data, QWidget* window) {
    main_window = std::make_unique<MainWindow>(ui, std::cout, main_context(loaded_data));
    main_window->build(window);
  };
  StartupLoader loader(ui, std::move(steps));
  loader.launch_main_program(user_info);
}

}  // namespace parvela
