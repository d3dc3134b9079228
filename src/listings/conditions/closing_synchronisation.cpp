#include "listings/conditions/closing_synchronisation.h"

#include <set>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "storage/company_folder.h"

namespace parvela::listings {
namespace {

namespace fs = std::filesystem;

// The regular files of the folder, in listing order; none when it is
// missing or cannot be listed, so that the window still closes.
std::vector<fs::path> files_of(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error)) files.push_back(it->path());
  return files;
}

std::set<fs::path> upload_all(const std::vector<fs::path>& files, const std::string& company,
                              storage::ObjectStore& store, std::ostream& console) {
  std::set<fs::path> uploaded;
  for (const fs::path& file : files) {
    const std::string name = platform::path_utf8(file.filename());
    try {
      store.upload_file(file, storage::company_key(company, name));
      console << "Uploaded " << name << " to S3\n";
      uploaded.insert(file);
    } catch (const std::exception& e) {
      console << "Error uploading " << name << " to S3: " << e.what() << '\n';
    }
  }
  return uploaded;
}

void delete_uploaded(const std::vector<fs::path>& files, const std::set<fs::path>& uploaded, std::ostream& console) {
  for (const fs::path& file : files) {
    const std::string name = platform::path_utf8(file.filename());
    // Such a file holds the only copy of what changed since its last upload.
    if (!uploaded.contains(file)) {
      console << "Kept " << name << " in the update folder, since it was not uploaded\n";
      continue;
    }
    std::error_code error;
    if (fs::remove(file, error) || !error)
      console << "Deleted local file: " << name << '\n';
    else
      console << "Error deleting " << name << ": " << error.message() << '\n';
  }
}

// The files of the folder's subfolders, which nothing lists, uploads or
// deletes, each named by its path within the folder.
void tell_skipped(const fs::path& folder, std::ostream& console) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it.depth() == 0 || !it->is_regular_file(error)) continue;
    console << "Skipped " << platform::path_utf8(it->path().lexically_relative(folder))
            << ": it lies in a subfolder of the update folder\n";
  }
}

}  // namespace

void closing_synchronisation(const fs::path& update_folder, const std::string& company, storage::ObjectStore& store,
                             std::ostream& console) {
  const std::set<fs::path> uploaded = upload_all(files_of(update_folder), company, store, console);
  delete_uploaded(files_of(update_folder), uploaded, console);
  tell_skipped(update_folder, console);
  console << "All files have been processed\n";
}

}  // namespace parvela::listings
