#include "cli/map_output.h"

#include <iostream>

#include "build_settings.h"
#include "cli/form_options.h"
#include "platform/platform.h"

namespace parvela::cli {

listings::maps::MapPages map_pages(UiServices& ui) {
  listings::maps::MapSettings settings;
  settings.links = {std::string(build_settings::listings_portal), std::string(build_settings::map_service),
                    std::string(build_settings::building_register)};
  settings.tiles = build_settings::map_tiles;
  settings.home_folder = platform::home_folder();
  settings.today = today_text();
  return listings::maps::MapPages(ui, std::move(settings), std::cerr);
}

}  // namespace parvela::cli
