// What the saved-condition tests share: an in-memory object store for the
// faults the local S3 server cannot be made to show on demand, a home folder
// of the test's own with its update folder, and listings built row by row.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listings/conditions/condition_folders.h"
#include "storage/object_store.h"
#include "support/temp_folder.h"
#include "table/table.h"

namespace parvela::listings::testing {

class MemoryStore : public storage::ObjectStore {
 public:
  enum class Failure { none, reported_by_store, unreachable };

  std::string get_object(const std::string& key) override;
  std::vector<std::string> list_keys(const std::string& prefix) override;
  void upload_file(const std::filesystem::path& file, const std::string& key) override;
  void put_object(const std::string& key, std::string_view bytes) override;
  void download_file(const std::string& key, const std::filesystem::path& file,
                     const std::filesystem::path& staging_folder) override;
  void delete_object(const std::string& key) override;

  std::map<std::string, std::string> objects;
  std::vector<std::string> calls;  // "upload {key}", "put {key}", "delete {key}"
  // Calls fail this way: every call, or only those for `failing_key`.
  Failure failure = Failure::none;
  std::string failing_key;

 private:
  void fail_if_asked(const std::string& key) const;
};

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

// Unlike parvela::testing::read_file, fails when the file cannot be read.
std::string file_bytes(const std::filesystem::path& file);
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
