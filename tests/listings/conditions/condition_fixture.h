// What the saved-condition tests share: the in-memory object store, a home
// folder of the test's own with its update folder, and listings built row
// by row.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "listings/conditions/condition_folders.h"
#include "support/memory_store.h"
#include "support/prepared_listing.h"
#include "support/temp_folder.h"
#include "support/test_files.h"
#include "table/table.h"
#include "table/tsv_writer.h"

namespace parvela::listings::testing {

using parvela::testing::MemoryStore;

// A listing of data_base in a dong of 강남구 (no dong: a 소재지 of two words);
// the other cells lie inside the save defaults.
PreparedListing at(const std::string& dong, std::string lot, double floor, double rent = 100);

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
