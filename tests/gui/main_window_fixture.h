// What the main-window tests share: a small sample bucket in a folder, read
// into the tables once as the loader does, and the context a main window
// is built on.
#pragma once

#include <filesystem>

#include "gui/main_window.h"
#include "storage/folder_store.h"

namespace parvela::testing {

// The sample bucket (scale 0.005, seed 7, company "데모부동산").
const listings::ListingTables& sample_tables();
storage::ObjectStore& sample_store();

// The sample tables, `store` as the storage client and `home` as the home
// folder; "12.21" is Today.
MainContext sample_context(storage::ObjectStore& store, const std::filesystem::path& home);

}  // namespace parvela::testing
