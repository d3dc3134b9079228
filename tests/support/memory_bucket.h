// A data bucket held in memory for the listing tests: keys and the bytes of
// their files, read as the storage manager reads a bucket file. Also
// workbooks made from rows.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "listings/tables/listing_tables.h"
#include "storage/bucket_file.h"
#include "support/memory_store.h"
#include "table/cell.h"

namespace parvela::listings::testing {

class MemoryBucket {
 public:
  void put(const std::string& key, std::string bytes) { store_.objects[key] = std::move(bytes); }
  void remove(const std::string& key) { store_.objects.erase(key); }
  // storage::read_bucket_file of the key.
  table::Table read(const std::string& key, std::ostream& console) const {
    return storage::read_bucket_file(store_, key, console);
  }
  BucketReader reader() const { return storage::bucket_reader(store_); }
  PackedBucketReader packed_reader() const { return storage::packed_bucket_reader(store_); }
  // load_listing_tables on the bucket.
  ListingTables load(std::ostream& console) const { return load_listing_tables(reader(), packed_reader(), console); }

 private:
  // Reading does not change the store.
  mutable parvela::testing::MemoryStore store_;
};

// The bytes of a workbook whose first sheet holds `rows`, the first naming
// the columns: texts as text cells, numbers as numeric cells, date-times as
// date cells; a missing value leaves its cell empty.
std::string workbook(const std::vector<std::vector<table::Value>>& rows);

}  // namespace parvela::listings::testing
