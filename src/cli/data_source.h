// The one data source every subcommand of parvela-cli reads: a folder laid
// out as the bucket (--data DIR), or the object store (--endpoint URL
// --bucket NAME) with the keys from AWS_ACCESS_KEY_ID / AWS_SECRET_ACCESS_KEY
// or, with --sign-in ID, from the user record of a sign-in.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "listings/tables/listing_tables.h"
#include "storage/object_store.h"

namespace CLI {
class App;
}

namespace parvela::cli {

// A failure that the command line reports with its text and exit status 1.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

// A run that left a file unread tells it by its exit status: 3 in place of
// 0 once its rows are printed. The readers of DataSource note such files;
// a load through other readers notes them here.
void note_unread_files(const listings::ListingTables& tables);
int exit_status(int status);

// Throws CommandError when the options name no source or the keys are missing.
DataSource open_data_source(const DataSourceOptions& options);

}  // namespace parvela::cli
