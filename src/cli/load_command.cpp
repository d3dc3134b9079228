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
  // Holds only a reference, so the wrapped store must outlive this object.
  explicit TimedStore(storage::ObjectStore& store) : store_(store) {}
  std::string get_object(const std::string& key) override {
    const auto start = Clock::now();
    std::string bytes = store_.get_object(key);
    // Only get_object is timed; the other calls are passed straight on. A fetch that throws leaves
    // before this line and adds nothing to the sum.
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
  // Held as raw ticks, so that fetches running side by side can add to it atomically.
  std::atomic<Clock::rep> fetching_{0};
};

struct LoadOptions {
  DataSourceOptions source;
  std::string dump_folder;
};

int run_load(const LoadOptions& options) {
  const DataSource source = open_data_source(options.source);
  // The readers below go through this wrapper instead of source.reader(), which is why the unread
  // files have to be noted by hand after the load.
  TimedStore timed(*source.store);
  std::atomic<Clock::rep> reading{0};
  std::atomic<Clock::rep> last_read_end{0};
  const auto start = Clock::now();
  // Each read timed, and the end of the last one kept, so that the
  // preparation after it can be told apart.
  const auto timed_read = [&](const auto& read) {
    const auto read_start = Clock::now();
    auto file = read();
    const auto read_end = Clock::now();
    reading += (read_end - read_start).count();
    Clock::rep end = (read_end - start).count();
    // Keeps the latest end among reads on several threads. A failed exchange reloads seen, and the
    // test runs again: with 40 stored, an end of 70 replaces it, but if another thread has put 90
    // there first, seen becomes 90 and the loop stops with 90 kept.
    for (Clock::rep seen = last_read_end.load(); end > seen && !last_read_end.compare_exchange_weak(seen, end);) {
    }
    return file;
  };
  const listings::BucketReader reader = [&](const std::string& key, const table::ReadOptions& read_options,
                                            std::ostream& console) {
    return timed_read([&] { return storage::read_data_file(timed, key, read_options, console); });
  };
  const listings::PackedBucketReader packed_reader = [&](const std::string& key, const table::ColumnName& packed,
                                                         const table::ReadOptions& read_options,
                                                         std::ostream& console) {
    return timed_read([&] { return storage::read_data_file_packed(timed, key, packed, read_options, console); });
  };
  const listings::ListingTables tables = listings::load_listing_tables(reader, packed_reader, std::cerr);
  note_unread_files(tables);
  // Taken before any printing or dumping, so neither counts toward the total.
  const auto total = Clock::now() - start;

  // The descriptions count with their packed texts.
  const size_t packed_columns = tables.detail_descriptions ? 1 : 0;
  // The entries refer to the tables instead of copying them, so tables must stay alive through the
  // dump.
  const struct {
    const char* name;
    const table::Table& table;
    size_t packed_columns;
  } named[] = {{"data_base", tables.data_base, 0},
               {"detail_database", tables.detail_database, packed_columns},
               {"park_database", tables.park_database, 0},
               {"CEL", tables.CEL, 0}};
  for (const auto& t : named) {
    std::cout << t.name << ": " << t.table.row_count() << " rows, " << t.table.column_count() + t.packed_columns
              << " columns\n";
  }
  if (tables.detail_descriptions) {
    constexpr double kMegabyte = 1e6;
    std::cout << "descriptions: " << static_cast<double>(tables.detail_descriptions->text_bytes()) / kMegabyte
              << " MB of text held in " << static_cast<double>(tables.detail_descriptions->packed_bytes()) / kMegabyte
              << " MB\n";
  }
  const Clock::duration fetch = timed.fetching();
  // Each timed read encloses its own fetch, so the difference is the rest of the reading. Two
  // reads of 3 s and 4 s with fetches of 1 s and 2 s give 7 - 3 = 4 s. Reads overlap, so these
  // sums can exceed the total.
  const Clock::duration parse = Clock::duration(reading.load()) - fetch;
  std::cout << "fetch: " << seconds(fetch) << " s (summed over the files read side by side)\n"
            << "decompress and parse: " << seconds(parse) << " s (summed over the files)\n"
            << "prepare: " << seconds(total - Clock::duration(last_read_end.load())) << " s (after the last file)\n"
            << "total: " << seconds(total) << " s\n";
  if (!options.dump_folder.empty()) {
    const std::filesystem::path folder = platform::utf8_path(options.dump_folder);
    // A folder that already exists is no error here; files of the same names are then written into
    // it.
    std::filesystem::create_directories(folder);
    for (const auto& t : named) {
      const std::string file = platform::path_utf8(folder / (std::string(t.name) + ".tsv"));
      // The descriptions are unpacked only to be written, at their full size.
      if (t.packed_columns) {
        write_rows(listings::detail_database_with_texts(tables), file);
      } else {
        write_rows(t.table, file);
      }
    }
  }
  return kExitWhole;
}

}  // namespace

void add_load_command(CLI::App& program, const ActionSlot& run) {
  auto options = std::make_shared<LoadOptions>();
  CLI::App* load = program.add_subcommand("load", "build the four listing tables and say where the time goes");
  add_data_source_options(*load, options->source);
  load->add_option("--dump", options->dump_folder,
                   "write data_base.tsv, detail_database.tsv, park_database.tsv and CEL.tsv into OUT")
      ->option_text("OUT");
  // Copying the shared pointer into both lambdas keeps the options alive until main runs the
  // action, after parsing has filled them in.
  load->callback([options, run] { run([options] { return run_load(*options); }); });
}

}  // namespace parvela::cli
