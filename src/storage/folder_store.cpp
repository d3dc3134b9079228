#include "storage/folder_store.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/platform.h"
#include "storage/staged_file.h"

namespace parvela::storage {
namespace {

bool leads_out(const std::string& key) {
  if (key.empty() || key.find('\\') != std::string::npos) return true;
  std::size_t start = 0;
  while (start < key.size()) {
    const std::size_t slash = std::min(key.find('/', start), key.size());
    const std::string_view segment = std::string_view(key).substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return true;
    start = slash + 1;
  }
  return false;
}

[[noreturn]] void throw_missing(const std::string& key) {
  throw NoSuchKey("NoSuchKey: The specified key does not exist: " + key);
}

// Runs a file-system step; its failure is a StorageError of this side.
template <typename Step>
auto on_disk(Step step) {
  try {
    return step();
  } catch (const std::filesystem::filesystem_error& error) {
    throw StorageError(error.what(), false);
  }
}

// A key names a file: nothing there is a missing key; a folder, a FIFO or a
// device is no object to read (and a FIFO is never opened, which would wait
// for a writer).
void check_regular_file(const std::filesystem::path& file, const std::string& key) {
  const std::filesystem::file_status status = on_disk([&] { return std::filesystem::status(file); });
  if (!std::filesystem::exists(status)) throw_missing(key);
  if (!std::filesystem::is_regular_file(status))
    throw StorageError(platform::path_utf8(file) + " is not a regular file", false);
}

std::string key_of(const std::filesystem::directory_entry& entry, const std::filesystem::path& folder) {
  const std::u8string relative = entry.path().lexically_relative(folder).generic_u8string();
  std::string key(relative.begin(), relative.end());
  if (entry.is_directory()) key += '/';
  return key;
}

}  // namespace

FolderStore::FolderStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FolderStore::path_of(const std::string& key) const {
  if (leads_out(key)) throw StorageError("Not a key of the folder " + platform::path_utf8(folder_) + ": " + key, false);
  return folder_ / platform::utf8_path(key);
}

std::string FolderStore::get_object(const std::string& key) {
  const std::filesystem::path file = path_of(key);
  check_regular_file(file, key);
  std::ifstream in(file, std::ios::binary);
  // Read in one piece at the size the folder gives, then whatever the file
  // has grown by since: data files are megabytes, byte by byte is slow.
  std::string bytes(on_disk([&] { return std::filesystem::file_size(file); }), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (!in.bad() && !in.eof()) bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw StorageError("Could not read " + platform::path_utf8(file), false);
  return bytes;
}

std::vector<std::string> FolderStore::list_keys(const std::string& prefix) {
  return on_disk([&] {
    std::vector<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      std::string key = key_of(entry, folder_);
      if (key.starts_with(prefix)) keys.push_back(std::move(key));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  });
}

void FolderStore::upload_file(const std::filesystem::path& file, const std::string& key) {
  const std::filesystem::path target = path_of(key);
  on_disk([&] {
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing);
  });
}

void FolderStore::put_object(const std::string& key, std::string_view bytes) {
  const std::filesystem::path target = path_of(key);
  on_disk([&] { std::filesystem::create_directories(target.parent_path()); });
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw StorageError("Could not write " + platform::path_utf8(target), false);
}

void FolderStore::download_file(const std::string& key, const std::filesystem::path& file,
                                const std::filesystem::path& staging_folder) {
  const std::filesystem::path source = path_of(key);
  check_regular_file(source, key);
  StagedFile staged(staging_folder);
  on_disk([&] { std::filesystem::copy_file(source, staged.path()); });
  staged.commit(file);
}

void FolderStore::delete_object(const std::string& key) {
  const std::filesystem::path target = path_of(key);
  on_disk([&] { std::filesystem::remove(target); });
}

}  // namespace parvela::storage
