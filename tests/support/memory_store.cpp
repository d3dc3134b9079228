/*
 * Keeps objects in a map and throws storage errors on request. Each operation checks for a
 * requested failure before it touches the map, so a failed one leaves the objects as they were.
 * Uploads, puts and deletes are recorded before that check, so failed attempts appear in calls
 * too.
 */
#include "support/memory_store.h"

#include "support/test_files.h"

namespace parvela::testing {

namespace fs = std::filesystem;

void MemoryStore::fail_if_asked(const std::string& key) const {
  // An empty failing_key matches everything. A listing is compared by its prefix, so failing "a/b"
  // does not fail a listing of "a/".
  if (failure == Failure::none || (!failing_key.empty() && key != failing_key)) return;
  if (failure == Failure::reported_by_store) throw storage::StorageError("AccessDenied: Access Denied", true);
  throw storage::StorageError("Could not connect to server", false);
}

std::string MemoryStore::get_object(const std::string& key) {
  fail_if_asked(key);
  auto found = objects.find(key);
  if (found == objects.end()) throw storage::NoSuchKey("NoSuchKey: " + key);
  return found->second;
}

std::vector<std::string> MemoryStore::list_keys(const std::string& prefix) {
  fail_if_asked(prefix);
  std::vector<std::string> keys;
  for (const auto& [key, bytes] : objects)
    if (key.starts_with(prefix)) keys.push_back(key);
  return keys;
}

void MemoryStore::upload_file(const fs::path& file, const std::string& key) {
  calls.push_back("upload " + key);
  fail_if_asked(key);
  objects[key] = read_existing_file(file);
}

void MemoryStore::put_object(const std::string& key, std::string_view bytes) {
  calls.push_back("put " + key);
  fail_if_asked(key);
  objects[key] = std::string(bytes);
}

void MemoryStore::download_file(const std::string& key, const fs::path& file, const fs::path&) {
  // get_object throws before write_file runs, so a failed download writes nothing.
  write_file(file, get_object(key));
}

void MemoryStore::delete_object(const std::string& key) {
  calls.push_back("delete " + key);
  fail_if_asked(key);
  objects.erase(key);
}

}  // namespace parvela::testing
