// The object store of one bucket: whole objects, listing by prefix, uploads,
// downloads to a file and deletions. The S3 client implements it for the
// real store and the local S3 server; the command line also reads a folder
// laid out as the bucket. Every failure is a StorageError; a key that does
// not exist is the distinct NoSuchKey.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace parvela::storage {

class StorageError : public std::runtime_error {
 public:
  // `reported_by_store`: the store answered with an error (its Code and
  // Message are in the text), as opposed to a failure to reach it.
  StorageError(const std::string& text, bool reported_by_store)
      : std::runtime_error(text), reported_by_store_(reported_by_store) {}
  bool reported_by_store() const { return reported_by_store_; }

 private:
  bool reported_by_store_;
};

class NoSuchKey : public StorageError {
 public:
  explicit NoSuchKey(const std::string& text) : StorageError(text, true) {}
};

class ObjectStore {
 public:
  virtual ~ObjectStore() = default;

  // The whole object. Throws NoSuchKey for a missing key.
  virtual std::string get_object(const std::string& key) = 0;
  // Every key that begins with `prefix`, in ascending byte order, following
  // continuation tokens so that no key is missed.
  virtual std::vector<std::string> list_keys(const std::string& prefix) = 0;
  // The object under `key` holds the file's bytes afterwards.
  virtual void upload_file(const std::filesystem::path& file, const std::string& key) = 0;
  // The object under `key` holds `bytes` afterwards.
  virtual void put_object(const std::string& key, std::string_view bytes) = 0;
  // The file holds the object's bytes afterwards, replacing an earlier file.
  // The bytes first go to a temporary file in `staging_folder` (on the same
  // volume as `file`), which is renamed into place when complete, so a failed
  // download leaves no partial file at `file` (an earlier file there stays
  // as it was) and none in the staging folder.
  virtual void download_file(const std::string& key, const std::filesystem::path& file,
                             const std::filesystem::path& staging_folder) = 0;
  // Deleting a key that does not exist succeeds.
  virtual void delete_object(const std::string& key) = 0;
};

}  // namespace parvela::storage
