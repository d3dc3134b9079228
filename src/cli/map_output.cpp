#include "cli/map_output.h"

#include <iostream>

#include "cli/form_options.h"
#include "platform/platform.h"

namespace parvela::cli {

listings::maps::MapPages map_pages(UiServices& ui) {
  return listings::maps::MapPages(ui, listings::maps::built_in_map_settings(platform::home_folder(), today_text()),
                                  std::cerr);
}

}  // namespace parvela::cli
