// The closing synchronisation: every file of the update folder (not its
// subfolders) is uploaded to the company folder and then deleted locally,
// each with its console line. A file whose upload failed is kept, so the
// next closing uploads it; subfolders are left alone, and each file in them
// is named as skipped. Never throws for a single file; a missing update
// folder counts as empty.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "storage/object_store.h"

namespace parvela::listings {

void closing_synchronisation(const std::filesystem::path& update_folder, const std::string& company,
                             storage::ObjectStore& store, std::ostream& console);

}  // namespace parvela::listings
