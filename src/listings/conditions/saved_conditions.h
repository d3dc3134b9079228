// Saving and deleting a saved condition, and the entries of the
// saved-condition list. The operations print their failures on the console:
// a store failure is printed and the operation goes on, a local failure ends
// it before the store is touched.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "listings/conditions/condition_folders.h"
#include "listings/search/search_ranges.h"
#include "storage/object_store.h"
#include "table/table.h"

namespace parvela::listings {

// What became of a save or a delete: whether the list changes, and the
// Korean line that tells the broker what failed (empty when nothing did).
struct SaveOutcome {
  std::optional<std::string> entry;  // the list entry to append; nothing when nothing was saved
  std::string failure;
};
struct DeleteOutcome {
  bool remove_entry = false;
  std::string failure;
};

// Writes the condition's snapshot and briefing files into the update folder
// (replacing files of the same names) and uploads both, each upload guarded
// by itself. Gives no entry after printing why the condition was not saved
// (a bound that is not a whole number, a name that may not be saved or whose
// files' names pass the file system's limit, a file that cannot be written);
// nothing is left behind then: both files are written in full before either
// takes its name. Without a store (the command line on a folder) the files
// stay local.
SaveOutcome save_condition(const table::Table& data_base, const RangeEntries& entries, const std::string& et_name,
                           const std::string& today, const ConditionFolders& folders, storage::ObjectStore* store,
                           std::ostream& console);

// Deletes the entry's briefing and snapshot files (a file already gone
// counts as deleted), then both store keys in one guarded block. The entry
// stays listed when a local file could not be deleted (printed; the store
// is not touched).
DeleteOutcome delete_condition(const std::string& entry, const ConditionFolders& folders, storage::ObjectStore& store,
                               std::ostream& console);

// The names of the update folder's own files whose name holds
// "briefing.txt", in listing order: the conditions that can be deleted and
// that the closing synchronisation uploads (it leaves subfolders alone). A
// missing folder gives none.
std::vector<std::string> saved_condition_entries(const std::filesystem::path& update_folder);

}  // namespace parvela::listings
