/*
 * Stands in for the object store and supplies listing tables and folders to the condition tests. A
 * test fills the store's map of objects and may choose a failure; the store's operations check for
 * that failure before they touch an object, and those that change the store first note the attempt
 * in a shared list of calls. Listings made by at() are adjusted by the test and turned into a
 * table by data_base(), while the fixture's constructor prepares the folders.
 */
#include "conditions/condition_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "listings/tables/columns.h"
#include "platform/platform.h"
#include "support/test_files.h"
#include "table/building.h"

namespace parvela::listings::testing {

namespace fs = std::filesystem;
using table::ColumnName;
using table::Value;

// With no failing key set, every key fails; otherwise only an exact match does. The flag in the
// error is true when the store itself answered and false when it was not reached.
void MemoryStore::fail_if_asked(const std::string& key) const {
  if (failure == Failure::none || (!failing_key.empty() && key != failing_key)) return;
  if (failure == Failure::reported_by_store) throw storage::StorageError("AccessDenied: Access Denied", true);
  throw storage::StorageError("Could not connect to server", false);
}

// The chosen failure comes before the lookup, so a key that is both failing and missing gives
// StorageError, not NoSuchKey.
std::string MemoryStore::get_object(const std::string& key) {
  fail_if_asked(key);
  auto found = objects.find(key);
  if (found == objects.end()) throw storage::NoSuchKey("NoSuchKey: " + key);
  return found->second;
}

std::vector<std::string> MemoryStore::list_keys(const std::string& prefix) {
  // The prefix is checked as if it were a key: a failing key below it does not make the listing
  // fail.
  fail_if_asked(prefix);
  std::vector<std::string> keys;
  for (const auto& [key, bytes] : objects)
    if (key.starts_with(prefix)) keys.push_back(key);
  return keys;
}

void MemoryStore::upload_file(const fs::path& file, const std::string& key) {
  // Noted before the check, so a failed attempt is still seen in the calls, while the objects stay
  // as they were.
  calls.push_back("upload " + key);
  fail_if_asked(key);
  objects[key] = file_bytes(file);
}

void MemoryStore::put_object(const std::string& key, std::string_view bytes) {
  calls.push_back("put " + key);
  fail_if_asked(key);
  objects[key] = std::string(bytes);
}

void MemoryStore::download_file(const std::string& key, const fs::path& file, const fs::path&) {
  // The object is fetched before the file is written, so a failure leaves the file untouched.
  // Downloads are not noted in the calls.
  parvela::testing::write_file(file, get_object(key));
}

void MemoryStore::delete_object(const std::string& key) {
  calls.push_back("delete " + key);
  fail_if_asked(key);
  // Erasing a missing key does nothing and raises no error.
  objects.erase(key);
}

Listing at(const std::string& dong, std::string lot, double floor, double rent) {
  Listing l;
  // An empty dong leaves the district alone, with no trailing space.
  l.location = dong.empty() ? "서울특별시 강남구" : "서울특별시 강남구 " + dong;
  l.lot = std::move(lot);
  l.floor = floor;
  l.rent = rent;
  return l;
}

table::Table data_base(const std::vector<Listing>& listings) {
  std::vector<table::Record> records;
  for (const Listing& l : listings) {
    // Left as a default Value when the listing has no code, so the column is still there.
    Value building_code;
    if (l.building_code) building_code = Value(*l.building_code);
    records.push_back({{ColumnName(col::location), Value(l.location)},
                       {ColumnName(col::lot_number), Value(l.lot)},
                       {ColumnName(col::floor), Value(l.floor)},
                       {ColumnName(col::exclusive_area), Value(l.area)},
                       {ColumnName(col::footprint), Value(l.footprint)},
                       {ColumnName(col::deposit), Value(l.deposit)},
                       {ColumnName(col::rent), Value(l.rent)},
                       {ColumnName(col::maintenance_fee), Value(l.fee)},
                       {ColumnName(col::approval_date), Value(l.approval)},
                       {ColumnName(col::building_code), building_code},
                       {ColumnName(col::listing_link), Value(l.link)},
                       {ColumnName(col::latitude), Value(l.latitude)},
                       {ColumnName(col::longitude), Value(l.longitude)}});
  }
  return table::build_from_records(records);
}

std::string file_bytes(const fs::path& file) {
  // Opened in binary so that the bytes come back unchanged.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + platform::path_utf8(file));
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(platform::path_utf8(entry.path().filename()));
  // Directory order is not fixed; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

ConditionTest::ConditionTest() {
  folders.home_folder = home;
  folders.update_folder = home / "update";
  folders.company = "회사A";
  fs::create_directories(folders.update_folder);
}

}  // namespace parvela::listings::testing
