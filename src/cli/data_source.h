// The one data source every subcommand of parvela-cli reads: a folder laid
// out as the bucket (--data DIR), or the object store (--endpoint URL
// --bucket NAME) with the keys from AWS_ACCESS_KEY_ID / AWS_SECRET_ACCESS_KEY
// or, with --sign-in ID, from the user record of a sign-in.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "cli/exit_status.h"
#include "listings/tables/listing_tables.h"
#include "storage/object_store.h"

namespace CLI {
class App;
}

namespace parvela::cli {

struct DataSourceOptions {
  std::string data_folder;
  std::string endpoint;
  std::string bucket;
  std::string sign_in_id;
};

// Adds --data, --endpoint, --bucket and --sign-in to the subcommand.
void add_data_source_options(CLI::App& command, DataSourceOptions& options);

struct DataSource {
  std::unique_ptr<storage::ObjectStore> store;
  bool is_object_store = false;  // false: a folder laid out as the bucket
  std::string company;           // of the signed-in user; empty otherwise

  // read_data_file on this source; a file it cannot read is noted for the
  // exit status.
  listings::BucketReader reader() const;
  // The four listing tables of this source (load_listing_tables), their
  // unread files noted likewise.
  listings::ListingTables load_tables(std::ostream& console) const;
};

// A run that left a file unread tells it by its exit status (exit_status.h).
// The readers of DataSource note such files; a load through other readers
// notes them here.
void note_unread_files(const listings::ListingTables& tables);
bool a_file_was_left_unread();

// Throws UsageError when the options name no source, CommandError when the
// keys are missing.
DataSource open_data_source(const DataSourceOptions& options);

}  // namespace parvela::cli
