// An object store held in memory, for the faults the local S3 server cannot
// be made to show on demand: every call, or the calls for one key, fail as
// a refusal by the store or as a lost connection. Uploads, puts and deletes
// are recorded in order. Reads may run on several threads at once.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "storage/object_store.h"

namespace parvela::testing {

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

}  // namespace parvela::testing
