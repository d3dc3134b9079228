// What the saved-condition tests share: the in-memory object store, a home
// folder of the test's own with its update folder, and listings built row
// by row.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "listings/conditions/condition_folders.h"
#include "support/memory_store.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "table/table.h"
#include "table/tsv_writer.h"

namespace parvela::listings::testing {

using parvela::testing::MemoryStore;

// One listing of data_base; the defaults lie inside the save defaults.
struct Listing {
  std::string location = "서울특별시 강남구 역삼동";
  std::string lot = "123-4";
  double floor = 3;
  double rent = 100, fee = 10, deposit = 1000;
  double area = 66;  // m2, 20 평
  double footprint = 85.5;
  std::string approval = "2001-05-01";
  std::optional<std::string> building_code;
  std::string link = "https://land.example/1";
  double latitude = 37.5, longitude = 127.03;
};

// A listing in a dong of 강남구 (no dong: a 소재지 of two words).
Listing at(const std::string& dong, std::string lot, double floor, double rent = 100);

table::Table data_base(const std::vector<Listing>& listings);

inline const std::string kLineEnd(table::kPlatformLineEnd);
// The text of a snapshot file: each row, then the platform's line end.
std::string lines(const std::vector<std::string>& rows);

using parvela::testing::read_existing_file;
// The names of the entries of a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

// Each test gets an empty home folder with an update folder in it.
class ConditionTest : public ::testing::Test {
 protected:
  ConditionTest();

  parvela::testing::TempFolder home_folder;
  const std::filesystem::path& home = home_folder.path();
  ConditionFolders folders;
  MemoryStore store;
};

}  // namespace parvela::listings::testing
