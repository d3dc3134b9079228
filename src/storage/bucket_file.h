// A data file of the bucket read into a table, chosen by the key's ending
// (".xlsx", ".csv.gz", ".csv", tested in that order, case-sensitively) after
// the whole object has been fetched. Never throws: a missing key writes
// "File not found: {key}", any other failure "Error reading file {key}:
// {error text}", and either gives an empty table without columns.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "storage/object_store.h"
#include "table/csv_reader.h"
#include "table/read_options.h"
#include "table/table.h"

namespace parvela::storage {

table::Table read_bucket_file(ObjectStore& store, const std::string& key, std::ostream& console);

// The same, read as `options` ask; none where read_bucket_file gives the
// empty table of a file it could not read (its console line written), so
// that a file that was not read is told apart from one without rows.
std::optional<table::Table> read_data_file(ObjectStore& store, const std::string& key,
                                           const table::ReadOptions& options, std::ostream& console);

// The same with the column named `packed` held apart, packed; a ".csv.gz"
// file is inflated as a stream, so that the column is never whole in memory.
std::optional<table::TableWithPackedColumn> read_data_file_packed(ObjectStore& store, const std::string& key,
                                                                  const table::ColumnName& packed,
                                                                  const table::ReadOptions& options,
                                                                  std::ostream& console);

// read_data_file on `store`, which must outlive the function; safe to call
// from several threads at once when the store is.
using DataFileReader = std::function<std::optional<table::Table>(
    const std::string& key, const table::ReadOptions& options, std::ostream& console)>;
using PackedDataFileReader = std::function<std::optional<table::TableWithPackedColumn>(
    const std::string& key, const table::ColumnName& packed, const table::ReadOptions& options, std::ostream& console)>;
DataFileReader bucket_reader(ObjectStore& store);
PackedDataFileReader packed_bucket_reader(ObjectStore& store);

}  // namespace parvela::storage
