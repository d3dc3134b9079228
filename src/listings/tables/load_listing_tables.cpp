// The twelve reads run side by side, each writing to its own buffer, and
// each table is prepared as soon as its three files are in, beside the reads
// of the others. The buffers reach the console in key order and a failed
// step is raised in its turn, so the console shows what reading one file
// after the other would show, up to the step that fails.
#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "listings/tables/columns.h"
#include "listings/tables/data_file_checks.h"
#include "listings/tables/listing_tables.h"
#include "listings/tables/preparation.h"
#include "platform/memory_arena.h"
#include "table/concatenate.h"

namespace parvela::listings {
namespace {

using table::Table;

// One table's files, Gangnam, Gangbuk, Gangdong.
using DistrictKeys = std::array<const char*, 3>;

constexpr DistrictKeys kDescriptionKeys{"detail_database.csv.gz", "detail_database_buk.csv.gz",
                                        "detail_database_dong.csv.gz"};
constexpr DistrictKeys kParkingKeys{"강남구주차인프라.xlsx", "강북주차인프라.xlsx", "강동구주차인프라.xlsx"};
constexpr DistrictKeys kContractKeys{"계약완료추정데이터베이스.xlsx", "계약완료추정데이터베이스(강북).xlsx",
                                     "계약완료추정데이터베이스(강동).xlsx"};
constexpr DistrictKeys kMainKeys{"gangnam(light).csv.gz", "gangbuk(light).csv.gz", "gangdong(light).csv.gz"};

using table::TableWithPackedColumn;

// Reads one file of the bucket: a table, or a table with its texts apart;
// none when it could not be read.
template <typename File>
using ReadFile =
    std::function<std::optional<File>(const std::string& key, const table::ReadOptions&, std::ostream& console)>;

// The checks of a file as it is read (data_file_checks.h).
Table checked(const DataFile& file, Table read, const table::RowLines& lines, std::ostream& console,
              std::vector<std::string>& notices) {
  std::vector<table::ColumnName> names;
  for (const table::NamedColumn& column : read.columns()) names.push_back(column.name);
  check_columns(file, names, console, notices);
  if (file.table != DataTable::listings) return read;
  return read_number_cells(file, std::move(read), lines, console, notices);
}

// The descriptions' texts, held apart, count as their column.
TableWithPackedColumn checked(const DataFile& file, TableWithPackedColumn read, const table::RowLines&,
                              std::ostream& console, std::vector<std::string>& notices) {
  std::vector<table::ColumnName> names;
  if (read.packed) names.emplace_back(col::description);
  for (const table::NamedColumn& column : read.table.columns()) names.push_back(column.name);
  check_columns(file, names, console, notices);
  return read;
}

// The three files concatenated in district order, then prepared; the empty
// table when they give no rows.
template <Table (*prepare)(Table), Table (*empty)()>
Table prepared_table(std::vector<Table> parts) {
  Table all = table::concatenate(parts, table::Labels::renumber);
  parts.clear();
  return all.row_count() > 0 ? prepare(std::move(all)) : empty();
}

// The description files side by side with their texts. A file without the
// text column gives its rows missing texts; a file of nothing but texts has
// no rows to give them to (a table without columns has none).
TableWithPackedColumn combined_descriptions(std::vector<TableWithPackedColumn> parts) {
  const bool any_texts =
      std::any_of(parts.begin(), parts.end(), [](const auto& part) { return part.packed.has_value(); });
  std::vector<Table> tables;
  std::vector<table::PackedTexts> texts;
  for (TableWithPackedColumn& part : parts) {
    if (any_texts && part.table.column_count() > 0)
      texts.push_back(part.packed ? std::move(*part.packed) : table::PackedTexts::missing(part.table.row_count()));
    tables.push_back(std::move(part.table));
  }
  Table all = table::concatenate(tables, table::Labels::renumber);
  if (all.row_count() == 0) return {empty_descriptions(), table::PackedTexts()};
  if (!any_texts) return {std::move(all), std::nullopt};
  return {std::move(all), table::PackedTexts::concatenate(std::move(texts))};
}

// One listing table: its three reads, then its preparation, in the background.
template <typename File>
class DistrictTable {
 public:
  // Puts a table together from its three district files.
  using Combine = File (*)(std::vector<File>);

  DistrictTable(const ReadFile<File>& read_file, DataTable table, const DistrictKeys& keys, Combine combine) {
    for (size_t i = 0; i < keys.size(); ++i)
      reads_[i] = std::async(std::launch::async, [read_file, file = DataFile{table, i, keys[i]}] {
        Read read;
        std::ostringstream console;
        table::RowLines lines;
        table::ReadOptions options = read_options(file.table);
        options.row_lines = &lines;
        std::optional<File> got = read_file(file.key, options, console);
        if (got) {
          read.file = checked(file, std::move(*got), lines, console, read.notices);
        } else {
          read.notices.push_back(unread_notice(file));
          read.unread_key = file.key;
        }
        platform::return_free_memory();  // of the decompressed text and the parse
        read.console = console.str();
        return read;
      });
    prepared_ = std::async(std::launch::async, [this, combine] { return prepared(combine); });
  }
  // The preparation works on this object from its thread.
  DistrictTable(const DistrictTable&) = delete;
  DistrictTable& operator=(const DistrictTable&) = delete;

  // The prepared table, its reads' console lines written first and their
  // notices and unread keys added to the tables'; raises what its
  // preparation raised.
  File take(std::ostream& console, ListingTables& tables) {
    Prepared done = prepared_.get();
    console << done.console;
    tables.load_notices.insert(tables.load_notices.end(), done.notices.begin(), done.notices.end());
    tables.unread_keys.insert(tables.unread_keys.end(), done.unread_keys.begin(), done.unread_keys.end());
    if (done.failure) std::rethrow_exception(done.failure);
    return std::move(done.table);
  }

 private:
  struct Read {
    std::string console;
    File file;
    std::vector<std::string> notices;
    std::optional<std::string> unread_key;
  };
  struct Prepared {
    std::string console;
    std::vector<std::string> notices;
    std::vector<std::string> unread_keys;
    File table;
    std::exception_ptr failure;
  };

  // The three files put together in district order, their console lines in
  // the same order.
  Prepared prepared(Combine combine) {
    Prepared done;
    try {
      std::vector<File> parts;
      for (std::future<Read>& read : reads_) {
        Read part = read.get();
        done.console += part.console;
        done.notices.insert(done.notices.end(), part.notices.begin(), part.notices.end());
        if (part.unread_key) done.unread_keys.push_back(*part.unread_key);
        parts.push_back(std::move(part.file));
      }
      done.table = combine(std::move(parts));
      platform::return_free_memory();  // of the district tables and the steps
    } catch (...) {
      done.failure = std::current_exception();
    }
    return done;
  }

  std::array<std::future<Read>, 3> reads_;
  std::future<Prepared> prepared_;
};

}  // namespace

ListingTables load_listing_tables(const BucketReader& read_bucket, const PackedBucketReader& read_packed,
                                  std::ostream& console) {
  const ReadFile<TableWithPackedColumn> read_description =
      [&](const std::string& key, const table::ReadOptions& options, std::ostream& console) {
        return read_packed(key, table::ColumnName(col::description), options, console);
      };
  DistrictTable<TableWithPackedColumn> descriptions(read_description, DataTable::descriptions, kDescriptionKeys,
                                                    combined_descriptions);
  DistrictTable<Table> parking(read_bucket, DataTable::parking, kParkingKeys,
                               prepared_table<prepare_parking, empty_parking>);
  DistrictTable<Table> contracts(read_bucket, DataTable::contracts, kContractKeys,
                                 prepared_table<prepare_contracts, empty_contracts>);
  DistrictTable<Table> listings(read_bucket, DataTable::listings, kMainKeys,
                                prepared_table<prepare_main_table, empty_main_table>);

  ListingTables tables;
  TableWithPackedColumn described = descriptions.take(console, tables);
  tables.detail_database = std::move(described.table);
  tables.detail_descriptions = std::move(described.packed);
  tables.park_database = parking.take(console, tables);
  tables.CEL = contracts.take(console, tables);
  tables.data_base = listings.take(console, tables);
  index_for_searches(tables);
  return tables;
}

table::Table detail_database_with_texts(const ListingTables& tables) {
  if (!tables.detail_descriptions) return tables.detail_database;
  std::vector<table::NamedColumn> columns{
      {table::ColumnName(col::description), tables.detail_descriptions->unpacked()}};
  for (const table::NamedColumn& column : tables.detail_database.columns()) columns.push_back(column);
  return Table(std::move(columns), {tables.detail_database.labels().begin(), tables.detail_database.labels().end()});
}

}  // namespace parvela::listings
