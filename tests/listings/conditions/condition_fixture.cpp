/*
 * Builds the listings, snapshot texts and folders that the saved-condition tests start from, with
 * fixed cell values so that a call varies just place, floor and rent.
 */
#include "condition_fixture.h"

#include <algorithm>

#include "platform/platform.h"
#include "support/test_files.h"

namespace parvela::listings::testing {

namespace fs = std::filesystem;

PreparedListing at(const std::string& dong, std::string lot, double floor, double rent) {
  return {.link = "https://land.example/1",
          .dong = dong,
          .lot = std::move(lot),
          .floor = floor,
          .area = 66.0,  // 20 평
          .rent = rent,
          .fee = 10.0,
          .road = std::nullopt,
          .floor_type = std::nullopt,
          .approval = "2001-05-01",
          .deposit = 1000.0,
          .footprint = 85.5};
}

std::string lines(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + kLineEnd;
  return text;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(platform::path_utf8(entry.path().filename()));
  // Directory order is not specified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

ConditionTest::ConditionTest() {
  // home refers to the path of home_folder, which is declared first and so is already set here.
  folders.home_folder = home;
  folders.update_folder = home / "update";
  folders.company = "회사A";
  fs::create_directories(folders.update_folder);
}

}  // namespace parvela::listings::testing
