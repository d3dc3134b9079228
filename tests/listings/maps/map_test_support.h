// What the map tests look at: a home folder of their own, a scripted UI that
// also keeps the page each opened file held, and the marker data a page
// hands to its script.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "listings/maps/map_pages.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace parvela::listings::maps::testing {

using parvela::testing::TempFolder;

// Keeps the content of every file it is asked to open, read at that moment.
class PageUi : public parvela::testing::ScriptedUi {
 public:
  std::vector<std::string> opened_pages;
  void open_file(const std::filesystem::path& file) override;
};

MapSettings test_settings(const std::filesystem::path& home);

// The data a page hands to its script (the element #page-data).
nlohmann::json page_data(const std::string& page);

// The texts of one marker of that data, by column, and its position.
nlohmann::json marker_texts(const nlohmann::json& data, size_t marker);

}  // namespace parvela::listings::maps::testing
