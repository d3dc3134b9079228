// A data file of the bucket read into a table, chosen by the key's ending
// (".xlsx", ".csv.gz", ".csv", tested in that order, case-sensitively) after
// the whole object has been fetched. Never throws: a missing key writes
// "File not found: {key}", any other failure "Error reading file {key}:
// {error text}", and either gives an empty table without columns.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "storage/object_store.h"
#include "table/csv_reader.h"
#include "table/table.h"

namespace parvela::storage {

table::Table read_bucket_file(ObjectStore& store, const std::string& key, std::ostream& console);

// The same with the column named `packed` held apart, packed; a ".csv.gz"
// file is inflated as a stream, so that the column is never whole in memory.
table::TableWithPackedColumn read_bucket_file_packed(ObjectStore& store, const std::string& key,
                                                     const table::ColumnName& packed, std::ostream& console);

// read_bucket_file on `store`, which must outlive the function; safe to call
// from several threads at once when the store is.
std::function<table::Table(const std::string& key, std::ostream& console)> bucket_reader(ObjectStore& store);
std::function<table::TableWithPackedColumn(const std::string& key, const table::ColumnName& packed,
                                           std::ostream& console)>
packed_bucket_reader(ObjectStore& store);

}  // namespace parvela::storage
