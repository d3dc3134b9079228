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

// Writes the condition's snapshot and briefing files into the update folder
// (replacing files of the same names) and uploads both, each upload guarded
// by itself. Returns the list entry to append, or nothing after printing why
// the condition was not saved (a bound that is not a whole number, a name
// that may not be saved, a file that cannot be written); nothing is written
// then, except that a snapshot may stay when only the briefing file failed.
// Without a store (the command line on a folder) the files stay local.
std::optional<std::string> save_condition(const table::Table& data_base, const RangeEntries& entries,
                                          const std::string& et_name, const std::string& today,
                                          const ConditionFolders& folders, storage::ObjectStore* store,
                                          std::ostream& console);

// Deletes the entry's briefing and snapshot files (a file already gone
// counts as deleted), then both store keys in one guarded block. Returns
// whether the entry is to be removed from the list: false when a local file
// could not be deleted (printed; the store is not touched).
bool delete_condition(const std::string& entry, const ConditionFolders& folders, storage::ObjectStore& store,
                      std::ostream& console);

// The names of the files whose name holds "briefing.txt", in the update
// folder and its subfolders: each folder's own files in listing order, then
// its subfolders'. A missing folder gives none.
std::vector<std::string> saved_condition_entries(const std::filesystem::path& update_folder);

}  // namespace parvela::listings
