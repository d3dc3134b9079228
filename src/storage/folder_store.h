// A folder laid out as the bucket, read and written as the object store: key
// K is the file DIR/K, and a subfolder D stands for its folder-marker key
// "D/". Keys are listed in ascending byte order. A key that would lead out
// of the folder (an empty, "." or ".." segment, or a leading "/") is refused.
#pragma once

#include <filesystem>

#include "storage/object_store.h"

namespace parvela::storage {

class FolderStore : public ObjectStore {
 public:
  explicit FolderStore(std::filesystem::path folder);

  std::string get_object(const std::string& key) override;
  std::vector<std::string> list_keys(const std::string& prefix) override;
  void upload_file(const std::filesystem::path& file, const std::string& key) override;
  void put_object(const std::string& key, std::string_view bytes) override;
  void download_file(const std::string& key, const std::filesystem::path& file,
                     const std::filesystem::path& staging_folder) override;
  void delete_object(const std::string& key) override;

 private:
  std::filesystem::path path_of(const std::string& key) const;

  std::filesystem::path folder_;
};

}  // namespace parvela::storage
