// What the map tests look at: a publisher that keeps every page it is given,
// the settings of the test pages and the marker data a page hands to its
// script.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "listings/maps/map_pages.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace parvela::listings::maps::testing {

using parvela::testing::TempFolder;

// Keeps every page in the order published; its address is under
// "http://pages.test/".
class RecordingPublisher : public PagePublisher {
 public:
  struct Published {
    std::string file_name;
    MapPage page;
  };
  std::vector<Published> published;

  std::string publish(const std::string& file_name, MapPage page) override;
};

MapSettings test_settings();

// The "page" object of the page's script.
nlohmann::json page_data(const std::string& page);

}  // namespace parvela::listings::maps::testing
