// The twelve reads run side by side, each writing to its own buffer, and
// each table is prepared as soon as its three files are in, beside the reads
// of the others. The buffers reach the console in key order and a failed
// step is raised in its turn, so the console shows what reading one file
// after the other would show, up to the step that fails.
#include <array>
#include <exception>
#include <future>
#include <sstream>
#include <string>
#include <vector>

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

struct Read {
  std::string console;
  Table table;
};

Table as_read(Table descriptions) { return descriptions; }

// One listing table: its three reads, then its preparation, in the background.
class DistrictTable {
 public:
  DistrictTable(const BucketReader& read_bucket, const DistrictKeys& keys, Table (*prepare)(Table),
                Table (*empty)()) {
    for (size_t i = 0; i < keys.size(); ++i)
      reads_[i] = std::async(std::launch::async, [&read_bucket, key = std::string(keys[i])] {
        std::ostringstream console;
        Table table = read_bucket(key, console);
        platform::return_free_memory();  // of the decompressed text and the parse
        return Read{console.str(), std::move(table)};
      });
    prepared_ = std::async(std::launch::async, [this, prepare, empty] { return prepared(prepare, empty); });
  }
  // The preparation works on this object from its thread.
  DistrictTable(const DistrictTable&) = delete;
  DistrictTable& operator=(const DistrictTable&) = delete;

  // The prepared table, its reads' console lines written first; raises what
  // its preparation raised.
  Table take(std::ostream& console) {
    Prepared done = prepared_.get();
    console << done.console;
    if (done.failure) std::rethrow_exception(done.failure);
    return std::move(done.table);
  }

 private:
  struct Prepared {
    std::string console;
    Table table;
    std::exception_ptr failure;
  };

  // The three tables concatenated in district order, their console lines in
  // the same order.
  Prepared prepared(Table (*prepare)(Table), Table (*empty)()) {
    Prepared done;
    try {
      std::vector<Table> parts;
      for (std::future<Read>& read : reads_) {
        Read part = read.get();
        done.console += part.console;
        parts.push_back(std::move(part.table));
      }
      Table all = table::concatenate(parts, table::Labels::renumber);
      parts.clear();
      done.table = all.row_count() > 0 ? prepare(std::move(all)) : empty();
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

ListingTables load_listing_tables(const BucketReader& read_bucket, std::ostream& console) {
  DistrictTable descriptions(read_bucket, kDescriptionKeys, as_read, empty_descriptions);
  DistrictTable parking(read_bucket, kParkingKeys, prepare_parking, empty_parking);
  DistrictTable contracts(read_bucket, kContractKeys, prepare_contracts, empty_contracts);
  DistrictTable listings(read_bucket, kMainKeys, prepare_main_table, empty_main_table);

  ListingTables tables;
  tables.detail_database = descriptions.take(console);
  tables.park_database = parking.take(console);
  tables.CEL = contracts.take(console);
  tables.data_base = listings.take(console);
  index_for_searches(tables);
  return tables;
}

}  // namespace parvela::listings
