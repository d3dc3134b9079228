/*
 * Turns a subcommand's source options into a store and the readers over it. open_data_source picks
 * a folder or the object store, the latter with keys from a sign-in or from the environment, and
 * the DataSource it returns owns the store. Files that cannot be read set one flag for the whole
 * process; nothing here clears it, and run_to_exit_status looks at it after an action that ended
 * with 0.
 */
#include "cli/data_source.h"

#include <atomic>
#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>

#include "auth/authenticate.h"
#include "build_settings.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "storage/bucket_file.h"
#include "storage/folder_store.h"
#include "storage/s3_client.h"

namespace parvela::cli {
namespace {

// Whether a file of this run could not be read; reads run side by side.
std::atomic<bool> file_left_unread{false};

// Only an absent value is refused; one that is present but empty passes.
std::string member(const std::optional<std::string>& value, const char* name) {
  if (!value) throw CommandError(std::string("the user record has no \"") + name + "\"");
  return *value;
}

// Signs in as the program does and takes the store keys from the record.
UserRecord sign_in(const std::string& user_id) {
  // The prompt goes to standard error, so redirected standard output holds nothing but the
  // command's results.
  std::cerr << "Password for " << user_id << ": " << std::flush;
  const std::string password = platform::read_secret_line();
  try {
    return authenticate_user(user_id, password, configured_auth_settings(), [](const std::string&) { return false; });
  } catch (const AuthenticationError& error) {
    throw CommandError(std::string("로그인 실패: ") + error.what());
  }
}

}  // namespace

void add_data_source_options(CLI::App& command, DataSourceOptions& options) {
  auto* data = command.add_option("--data", options.data_folder, "a folder laid out as the bucket (key K is DIR/K)")
                   ->option_text("DIR");
  auto* endpoint =
      command.add_option("--endpoint", options.endpoint, "address of the object store")->option_text("URL");
  auto* bucket = command.add_option("--bucket", options.bucket, "the data bucket")->option_text("NAME");
  auto* sign_in = command
                      .add_option("--sign-in", options.sign_in_id,
                                  "take the store keys from this user's record (password from the terminal)")
                      ->option_text("ID");
  // Together these rules make --sign-in pull in --endpoint, which pulls in --bucket, and keep
  // --data apart from all three.
  data->excludes(endpoint)->excludes(bucket)->excludes(sign_in);
  endpoint->needs(bucket);
  bucket->needs(endpoint);
  sign_in->needs(endpoint);
}

DataSource open_data_source(const DataSourceOptions& options) {
  DataSource source;
  if (!options.data_folder.empty()) {
    source.store = std::make_unique<storage::FolderStore>(platform::utf8_path(options.data_folder));
    return source;
  }
  // The parser accepts a command with no source option at all, so that case is caught here.
  if (options.endpoint.empty()) throw UsageError("give a data source: --data DIR, or --endpoint URL --bucket NAME");
  storage::S3Settings settings;
  settings.endpoint = options.endpoint;
  settings.bucket = options.bucket;
  settings.ca_bundle = build_settings::ca_bundle;
  if (!options.sign_in_id.empty()) {
    const UserRecord record = sign_in(options.sign_in_id);
    settings.access_key = member(record.access_key, "ACCESS_KEY");
    settings.secret_key = member(record.secret_key, "SECRET_KEY");
    source.company = member(record.company, "COMPANY");
  } else {
    storage::take_environment_keys(settings);
    if (settings.access_key.empty() || settings.secret_key.empty()) {
      throw CommandError("set AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY, or give --sign-in ID");
    }
  }
  source.store = std::make_unique<storage::S3Client>(std::move(settings));
  source.is_object_store = true;
  return source;
}

listings::BucketReader DataSource::reader() const {
  // The inner reader is moved into the lambda, but the store stays owned by the DataSource: keep
  // that object for as long as the reader is used.
  return [read = storage::bucket_reader(*store)](const std::string& key, const table::ReadOptions& options,
                                                 std::ostream& console) {
    std::optional<table::Table> file = read(key, options, console);
    if (!file) file_left_unread = true;
    return file;
  };
}

listings::ListingTables DataSource::load_tables(std::ostream& console) const {
  listings::ListingTables tables =
      listings::load_listing_tables(reader(), storage::packed_bucket_reader(*store), console);
  // The packed reader is not wrapped as reader() is, so a file it cannot read reaches the flag
  // only through unread_keys.
  note_unread_files(tables);
  return tables;
}

void note_unread_files(const listings::ListingTables& tables) {
  if (!tables.unread_keys.empty()) file_left_unread = true;
}

bool a_file_was_left_unread() { return file_left_unread; }

}  // namespace parvela::cli
