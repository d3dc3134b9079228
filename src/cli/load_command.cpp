// parvela-cli load: the four tables exactly as the program builds them, their
// sizes and where the time went.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "cli/data_source.h"
#include "cli/table_output.h"
#include "platform/platform.h"
#include "storage/bucket_file.h"

namespace parvela::cli {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The time spent fetching objects, summed over the files read side by side.
class TimedStore : public storage::ObjectStore {
 public:
  explicit TimedStore(storage::ObjectStore& store) : store_(store) {}
  std::string get_object(const std::string& key) override {
    const auto start = Clock::now();
    std::string bytes = store_.get_object(key);
    fetching_ += (Clock::now() - start).count();
    return bytes;
  }
  std::vector<std::string> list_keys(const std::string& prefix) override { return store_.list_keys(prefix); }
  void upload_file(const std::filesystem::path& file, const std::string& key) override {
    store_.upload_file(file, key);
  }
  void put_object(const std::string& key, std::string_view bytes) override { store_.put_object(key, bytes); }
  void download_file(const std::string& key, const std::filesystem::path& file,
                     const std::filesystem::path& staging_folder) override {
    store_.download_file(key, file, staging_folder);
  }
  void delete_object(const std::string& key) override { store_.delete_object(key); }

  Clock::duration fetching() const { return Clock::duration(fetching_.load()); }

 private:
  storage::ObjectStore& store_;
  std::atomic<Clock::rep> fetching_{0};
};

struct LoadOptions {
  DataSourceOptions source;
  std::string dump_folder;
};

int run_load(const LoadOptions& options) {
  const DataSource source = open_data_source(options.source);
  TimedStore timed(*source.store);
  std::atomic<Clock::rep> reading{0};
  std::atomic<Clock::rep> last_read_end{0};
  const auto start = Clock::now();
  const listings::BucketReader reader = [&](const std::string& key, std::ostream& console) {
    const auto read_start = Clock::now();
    table::Table table = storage::read_bucket_file(timed, key, console);
    const auto read_end = Clock::now();
    reading += (read_end - read_start).count();
    Clock::rep end = (read_end - start).count();
    for (Clock::rep seen = last_read_end.load(); end > seen && !last_read_end.compare_exchange_weak(seen, end);) {
    }
    return table;
  };
  const listings::ListingTables tables = listings::load_listing_tables(reader, std::cerr);
  const auto total = Clock::now() - start;

  const struct {
    const char* name;
    const table::Table& table;
  } named[] = {{"data_base", tables.data_base},
               {"detail_database", tables.detail_database},
               {"park_database", tables.park_database},
               {"CEL", tables.CEL}};
  for (const auto& t : named) {
    std::cout << t.name << ": " << t.table.row_count() << " rows, " << t.table.column_count() << " columns\n";
  }
  const Clock::duration fetch = timed.fetching();
  const Clock::duration parse = Clock::duration(reading.load()) - fetch;
  std::cout << "fetch: " << seconds(fetch) << " s (summed over the files read side by side)\n"
            << "decompress and parse: " << seconds(parse) << " s (summed over the files)\n"
            << "prepare: " << seconds(total - Clock::duration(last_read_end.load())) << " s (after the last file)\n"
            << "total: " << seconds(total) << " s\n";
  if (!options.dump_folder.empty()) {
    const std::filesystem::path folder = platform::utf8_path(options.dump_folder);
    std::filesystem::create_directories(folder);
    for (const auto& t : named) {
      write_rows(t.table, platform::path_utf8(folder / (std::string(t.name) + ".tsv")));
    }
  }
  return 0;
}

}  // namespace

void add_load_command(CLI::App& program, const ActionSlot& run) {
  auto options = std::make_shared<LoadOptions>();
  CLI::App* load = program.add_subcommand("load", "build the four listing tables and say where the time goes");
  add_data_source_options(*load, options->source);
  load->add_option("--dump", options->dump_folder,
                   "write data_base.tsv, detail_database.tsv, park_database.tsv and CEL.tsv into OUT")
      ->option_text("OUT");
  load->callback([options, run] { run([options] { return run_load(*options); }); });
}

}  // namespace parvela::cli
