// The twelve reads run side by side, each writing to its own buffer; the
// buffers reach the console in key order, and each table is prepared once
// its three files are in, so the console shows what reading one file after
// the other would show, up to the step that fails.
#include <array>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "listings/tables/listing_tables.h"
#include "listings/tables/preparation.h"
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

class DistrictReads {
 public:
  DistrictReads(const BucketReader& read_bucket, const DistrictKeys& keys) {
    for (size_t i = 0; i < keys.size(); ++i)
      reads_[i] = std::async(std::launch::async, [&read_bucket, key = std::string(keys[i])] {
        std::ostringstream console;
        Table table = read_bucket(key, console);
        return Read{console.str(), std::move(table)};
      });
  }

  // The three tables concatenated in district order, their console lines
  // written in the same order.
  Table concatenated(std::ostream& console) {
    std::vector<Table> parts;
    for (std::future<Read>& read : reads_) {
      Read done = read.get();
      console << done.console;
      parts.push_back(std::move(done.table));
    }
    return table::concatenate(parts, table::Labels::renumber);
  }

 private:
  std::array<std::future<Read>, 3> reads_;
};

Table prepared(DistrictReads& reads, std::ostream& console, Table (*prepare)(Table), Table (*empty)()) {
  Table all = reads.concatenated(console);
  return all.row_count() > 0 ? prepare(std::move(all)) : empty();
}

Table as_read(Table descriptions) { return descriptions; }

}  // namespace

ListingTables load_listing_tables(const BucketReader& read_bucket, std::ostream& console) {
  DistrictReads descriptions(read_bucket, kDescriptionKeys);
  DistrictReads parking(read_bucket, kParkingKeys);
  DistrictReads contracts(read_bucket, kContractKeys);
  DistrictReads listings(read_bucket, kMainKeys);

  ListingTables tables;
  tables.detail_database = prepared(descriptions, console, as_read, empty_descriptions);
  tables.park_database = prepared(parking, console, prepare_parking, empty_parking);
  tables.CEL = prepared(contracts, console, prepare_contracts, empty_contracts);
  tables.data_base = prepared(listings, console, prepare_main_table, empty_main_table);
  index_for_searches(tables);
  return tables;
}

}  // namespace parvela::listings
