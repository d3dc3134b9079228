/*
 * Ties one user's store client to a local update folder and copies into it the company-folder
 * files whose names it lacks. Construction takes the keys from the user record, makes the folder
 * and then tries to leave an access record, whose failure does not stop it. Synchronising lists
 * both sides, compares names and downloads one file at a time. Listings, downloads and the access
 * record catch exceptions, write a console line and return an empty or false result.
 */
#include "storage/s3_manager.h"

#include <fstream>
#include <set>

#include "platform/plain_file_name.h"
#include "storage/bucket_file.h"
#include "storage/company_folder.h"

namespace parvela::storage {
namespace {

// Hands out a reference into the user record, so that record must outlive its use. Only absence is
// refused: a present but empty value passes.
const std::string& member(const std::optional<std::string>& value, const char* name) {
  if (!value) throw StorageError(std::string("The user record has no \"") + name + "\"", false);
  return *value;
}

std::unique_ptr<ObjectStore> client_for(const StoreUser& user, S3Settings settings) {
  settings.access_key = member(user.access_key, "ACCESS_KEY");
  settings.secret_key = member(user.secret_key, "SECRET_KEY");
  return std::make_unique<S3Client>(std::move(settings));
}

// Without a "/", rfind gives npos, and adding 1 wraps it to 0, so the whole key is returned.
std::string base_name(const std::string& key) { return key.substr(key.rfind('/') + 1); }

}  // namespace

// Members are built in the order the class declares them: bucket_name_ copies from store before
// store is moved into client_for, and update_folder_ and s3_ read home_dir_ and user_ once those
// are set. Reordering the declarations would break this.
S3Manager::S3Manager(StoreUser user, S3Settings store, std::ostream& console, std::filesystem::path home_dir,
                     HostResolver resolve)
    : user_(std::move(user)),
      bucket_name_(store.bucket),
      home_dir_(std::move(home_dir)),
      update_folder_(platform::utf8_path(platform::path_utf8(home_dir_) + "/update")),
      s3_(client_for(user_, std::move(store))),
      console_(console),
      resolve_(std::move(resolve)) {
  _ensure_update_folder();
  _upload_access_log();
}

void S3Manager::_ensure_update_folder() const {
  if (!std::filesystem::exists(update_folder_)) std::filesystem::create_directories(update_folder_);
}

// The record is an empty object whatever the local marker file holds: the
// marker only has to exist, and a user's own file of that name never goes
// to the shared bucket.
bool S3Manager::_upload_access_log() const {
  try {
    const std::filesystem::path marker = platform::utf8_path(platform::path_utf8(home_dir_) + "/access.txt");
    const std::string address = resolve_(platform::host_name());
    if (!std::filesystem::exists(marker) && !std::ofstream(marker, std::ios::binary)) {
      throw StorageError("Could not create " + platform::path_utf8(marker), false);
    }
    const std::string time = platform::local_time_text("%Y-%m-%d_%H-%M-%S");
    s3_->put_object("access/" + member(user_.id, "ID") + "-" + time + "-" + address + ".txt", "");
    return true;
  } catch (const std::exception& error) {
    console_ << "Failed to upload access log: " << error.what() << std::endl;
    return false;
  }
}

table::Table S3Manager::read_bucket_file(const std::string& file_key) const {
  // The qualifier picks the namespace function; the bare name would find this member instead.
  return storage::read_bucket_file(*s3_, file_key, console_);
}

std::string S3Manager::company() const { return member(user_.company, "COMPANY"); }

std::vector<std::string> S3Manager::list_s3_files() const {
  try {
    const std::string prefix = company_prefix(company());
    const std::vector<std::string> keys = s3_->list_keys(prefix);
    if (keys.empty()) {
      console_ << "No files found in S3." << std::endl;
      return {};
    }
    std::vector<std::string> names;
    for (const std::string& key : keys) {
      if (key != prefix) names.push_back(base_name(key));
    }
    return names;
  } catch (const std::exception& error) {
    console_ << "Error listing S3 files: " << error.what() << std::endl;
    return {};
  }
}

std::vector<std::string> S3Manager::get_local_files() const {
  try {
    if (!std::filesystem::exists(update_folder_)) {
      console_ << "Error: Directory '" << platform::path_utf8(update_folder_) << "' not found." << std::endl;
      return {};
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(update_folder_)) {
      if (entry.is_regular_file()) names.push_back(platform::path_utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
  } catch (const std::exception& error) {
    console_ << "Error listing local files: " << error.what() << std::endl;
    return {};
  }
}

bool S3Manager::download_file(const std::string& file_name) const {
  try {
    if (const auto problem = platform::plain_file_name_problem(file_name)) throw StorageError(*problem, false);
    const std::filesystem::path local = update_folder_ / platform::utf8_path(file_name);
    // Joining an absolute path would replace the folder altogether; comparing the parent catches a
    // result that is not directly inside it.
    if (local.parent_path() != update_folder_)
      throw StorageError("The file would land outside the update folder", false);
    // Staged in the home folder, so that an unfinished file does not show up in get_local_files.
    s3_->download_file(company_key(company(), file_name), local, home_dir_);
    console_ << "Downloaded " << file_name << " to " << platform::path_utf8(local) << std::endl;
    return true;
  } catch (const std::exception& error) {
    console_ << "Error downloading " << file_name << ": " << error.what() << std::endl;
    return false;
  }
}

// Compares names only, so a file whose content changed in the bucket is not fetched again. A
// bucket with a, b, b against a local a downloads b once; a bucket with a against local a and c
// finds the sets unequal but nothing missing. A failed bucket listing arrives as an empty list and
// downloads nothing.
void S3Manager::sync_files() const {
  const std::vector<std::string> in_bucket = list_s3_files();
  const std::vector<std::string> local = get_local_files();
  const std::set<std::string> local_names(local.begin(), local.end());
  if (std::set<std::string>(in_bucket.begin(), in_bucket.end()) == local_names) {
    console_ << "Files are already synced." << std::endl;
    return;
  }
  std::vector<std::string> missing;
  std::set<std::string> seen;
  for (const std::string& name : in_bucket) {
    if (!local_names.contains(name) && seen.insert(name).second) missing.push_back(name);
  }
  if (missing.empty()) {
    console_ << "No new files to download." << std::endl;
    return;
  }
  console_ << "Downloading " << missing.size() << " files..." << std::endl;
  // The result is ignored, so one failed download does not stop the rest.
  for (const std::string& name : missing) download_file(name);
}

}  // namespace parvela::storage
