#include "listings/conditions/saved_conditions.h"

#include "listings/conditions/condition_name.h"
#include "listings/conditions/snapshot.h"
#include "platform/platform.h"
#include "storage/company_folder.h"
#include "table/tsv_writer.h"

namespace parvela::listings {
namespace {

namespace fs = std::filesystem;

// Runs one store call (or several that stand or fall together); a failure
// is printed and the caller goes on.
template <typename StoreCalls>
void guarded(std::ostream& console, StoreCalls&& calls) {
  try {
    calls();
  } catch (const storage::StorageError& e) {
    console << (e.reported_by_store() ? "ClientError: " : "An unexpected error occurred: ") << e.what() << '\n';
  } catch (const std::exception& e) {
    console << "An unexpected error occurred: " << e.what() << '\n';
  }
}

// Writes both files; returns the condition name.
std::string write_condition_files(const table::Table& data_base, const RangeEntries& entries,
                                  const std::string& et_name, const std::string& today,
                                  const ConditionFolders& folders) {
  const SavedCondition condition = condition_from_form(entries, et_name);
  const std::string name = condition_name(today, condition);
  check_savable(et_name, name);
  const table::Table rows = snapshot_rows(matching_rows(data_base, ranges_of(condition)));
  fs::create_directories(folders.update_folder);
  write_snapshot_file(rows, folders.update_folder / platform::utf8_path(name + ".txt"), folders.home_folder);
  table::write_tsv_file(table::Table(), folders.update_folder / platform::utf8_path(briefing_file_name(name)));
  return name;
}

void upload(const ConditionFolders& folders, const std::string& file_name, storage::ObjectStore& store,
            std::ostream& console) {
  guarded(console, [&] {
    store.upload_file(folders.update_folder / platform::utf8_path(file_name),
                      storage::company_key(folders.company, file_name));
  });
}

// A folder that cannot be listed adds nothing, so that the main window is
// still built.
void collect_entries(const fs::path& folder, std::vector<std::string>& entries) {
  std::vector<fs::path> subfolders;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) {
      if (!it->is_symlink(error)) subfolders.push_back(it->path());
      continue;
    }
    const std::string name = platform::path_utf8(it->path().filename());
    if (name.find(kBriefingSuffix) != std::string::npos) entries.push_back(name);
  }
  for (const fs::path& subfolder : subfolders) collect_entries(subfolder, entries);
}

}  // namespace

std::optional<std::string> save_condition(const table::Table& data_base, const RangeEntries& entries,
                                          const std::string& et_name, const std::string& today,
                                          const ConditionFolders& folders, storage::ObjectStore* store,
                                          std::ostream& console) {
  std::string name;
  try {
    name = write_condition_files(data_base, entries, et_name, today, folders);
  } catch (const std::exception& e) {
    console << e.what() << '\n';
    return std::nullopt;
  }
  const std::string entry = briefing_file_name(name);
  if (store) {
    upload(folders, name + ".txt", *store, console);
    upload(folders, entry, *store, console);
  }
  return entry;
}

bool delete_condition(const std::string& entry, const ConditionFolders& folders, storage::ObjectStore& store,
                      std::ostream& console) {
  const std::string snapshot = snapshot_file_name(entry);
  try {
    // The same entry may be listed twice, so its files may be gone already.
    fs::remove(folders.update_folder / platform::utf8_path(entry));
    fs::remove(folders.update_folder / platform::utf8_path(snapshot));
  } catch (const fs::filesystem_error& e) {
    console << e.what() << '\n';
    return false;
  }
  guarded(console, [&] {
    store.delete_object(storage::company_key(folders.company, entry));
    store.delete_object(storage::company_key(folders.company, snapshot));
  });
  return true;
}

std::vector<std::string> saved_condition_entries(const fs::path& update_folder) {
  std::vector<std::string> entries;
  collect_entries(update_folder, entries);
  return entries;
}

}  // namespace parvela::listings
