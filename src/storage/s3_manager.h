// The storage manager of one run: the store client of the data bucket, built
// from the signed-in user's keys, the local update folder, the access record
// of the run, data files read into tables, and the start-up synchronisation
// of the company folder into the update folder. Construction fails only
// without keys or for an update folder that cannot be made; every other
// operation writes one console line for its failure and returns an empty or
// false result.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "storage/object_store.h"
#include "storage/s3_client.h"
#include "table/table.h"

namespace parvela::storage {

// The IPv4 address, in dotted decimal, that a host name resolves to.
using HostResolver = std::function<std::string(const std::string& host_name)>;

// The signed-in user as the manager needs them, each member absent when the
// user record lacks it: construction fails without a key, listing and
// downloading without the company, the access record without the ID.
struct StoreUser {
  std::optional<std::string> id;       // names the run's access record
  std::optional<std::string> company;  // names the company folder
  std::optional<std::string> access_key;
  std::optional<std::string> secret_key;
};

class S3Manager {
 public:
  // `store` gives the endpoint, bucket, region and CA bundle, `user` the keys.
  S3Manager(StoreUser user, S3Settings store, std::ostream& console,
            std::filesystem::path home_dir = platform::home_folder(), HostResolver resolve = platform::ipv4_address_of);

  const std::string& bucket_name() const { return bucket_name_; }
  const std::filesystem::path& home_dir() const { return home_dir_; }
  const std::filesystem::path& update_folder() const { return update_folder_; }
  // Borrowed by the other parts of the program for the life of the run.
  ObjectStore& s3() const { return *s3_; }

  table::Table read_bucket_file(const std::string& file_key) const;
  // Base names of the company folder's keys in key order, its folder marker left out.
  std::vector<std::string> list_s3_files() const;
  // Names of the regular files in the update folder, in byte order.
  std::vector<std::string> get_local_files() const;
  // Downloads one company-folder file into the update folder; refuses a name
  // that is not a plain file name.
  bool download_file(const std::string& file_name) const;
  // Downloads, in listing order, every company-folder file the update folder lacks.
  void sync_files() const;

 private:
  void _ensure_update_folder() const;
  bool _upload_access_log() const;
  std::string company() const;

  StoreUser user_;
  std::string bucket_name_;
  std::filesystem::path home_dir_;
  std::filesystem::path update_folder_;
  std::unique_ptr<ObjectStore> s3_;
  std::ostream& console_;
  HostResolver resolve_;
};

}  // namespace parvela::storage
