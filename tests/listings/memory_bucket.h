// A data bucket held in memory for the listing tests: keys and the bytes of
// their files, read by the key's ending as the storage manager reads them,
// with its console line for a missing key. Also workbooks made from rows.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "listings/tables/listing_tables.h"
#include "table/cell.h"

namespace parvela::listings::testing {

class MemoryBucket {
 public:
  void put(const std::string& key, std::string bytes) { files_[key] = std::move(bytes); }
  // ".csv.gz" and ".xlsx" files; a missing key prints "File not found: {key}",
  // a file that does not read prints "Error reading file {key}: {error}", and
  // both give a table without columns.
  table::Table read(const std::string& key, std::ostream& console) const;
  BucketReader reader() const {
    return [this](const std::string& key, std::ostream& console) { return read(key, console); };
  }

 private:
  std::map<std::string, std::string> files_;
};

// The bytes of a workbook whose first sheet holds `rows`, the first naming
// the columns: texts as text cells, numbers as numeric cells, date-times as
// date cells; a missing value leaves its cell empty.
std::string workbook(const std::vector<std::vector<table::Value>>& rows);

}  // namespace parvela::listings::testing
