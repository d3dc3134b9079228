#include "gui/main_program.h"

#include <iostream>
#include <memory>

#include <QWidget>

#include "gui/loader.h"
#include "gui/main_window.h"
#include "listings/maps/map_pages.h"
#include "platform/platform.h"
#include "storage/bucket_file.h"
#include "storage/s3_manager.h"

namespace parvela {
namespace {

MainContext main_context(const LoadedData& loaded_data) {
  const DataRecord& data = *loaded_data.data;
  storage::S3Manager& manager = *data.s3_manager;
  MainContext context;
  context.user_info = loaded_data.user_info;
  context.tables = data.tables;
  context.s3 = &manager.s3();
  context.read_bucket = [&manager](const std::string& key, std::ostream& console) {
    return storage::read_bucket_file(manager.s3(), key, console);
  };
  context.home_folder = manager.home_dir();
  context.company = loaded_data.user_info.value("COMPANY", std::string());
  context.today = platform::local_time_text("%m.%d");
  const listings::maps::MapSettings maps = listings::maps::built_in_map_settings(context.home_folder, context.today);
  context.links = maps.links;
  context.tiles = maps.tiles;
  return context;
}

}  // namespace

void launch_main_program(const UserRecord& user_info, UiServices& ui) {
  std::unique_ptr<MainWindow> main_window;
  LoaderSteps steps;
  steps.connect_storage = [](const UserRecord& user) {
    auto manager = std::make_shared<storage::S3Manager>(user, storage::configured_s3_settings(), std::cout);
    manager->sync_files();
    return manager;
  };
  steps.load_tables = [](const std::shared_ptr<storage::S3Manager>& manager) {
    storage::ObjectStore& store = manager->s3();
    return listings::load_listing_tables(
        [&store](const std::string& key, std::ostream& console) { return storage::read_bucket_file(store, key, console); },
        std::cout);
  };
  // _execute_main_program_with_data
  steps.execute_main_program = [&](LoadedData& loaded_data, QWidget* window) {
    if (loaded_data.user_info.is_null()) {
      ui.show_message(MessageKind::error, "오류", "사용자 정보가 없습니다.");
      return;
    }
    main_window = std::make_unique<MainWindow>(ui, std::cout, main_context(loaded_data));
    main_window->build(window);
  };
  StartupLoader loader(ui, std::move(steps));
  loader.launch_main_program(user_info);
}

}  // namespace parvela
