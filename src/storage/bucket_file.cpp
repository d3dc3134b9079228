#include "storage/bucket_file.h"

#include "table/csv_reader.h"
#include "table/xlsx_reader.h"

namespace parvela::storage {
namespace {

table::Table read_by_ending(const std::string& key, const std::string& bytes, const table::ReadOptions& options) {
  if (key.ends_with(".xlsx")) return table::read_xlsx(bytes, options);
  if (key.ends_with(".csv.gz")) return table::read_gzip_csv(bytes, options);
  if (key.ends_with(".csv")) return table::read_csv(bytes, ',', options);
  throw table::TableError("Unsupported file format: " + key);
}

// Fetches the object and reads it with `read`; a failure of either writes its
// console line and gives nothing.
template <typename Read>
auto read_object(ObjectStore& store, const std::string& key, std::ostream& console, const Read& read)
    -> std::optional<decltype(read(std::string()))> {
  try {
    return read(store.get_object(key));
  } catch (const NoSuchKey&) {
    console << "File not found: " << key << std::endl;
  } catch (const std::exception& error) {
    console << "Error reading file " << key << ": " << error.what() << std::endl;
  }
  return std::nullopt;
}

}  // namespace

table::Table read_bucket_file(ObjectStore& store, const std::string& key, std::ostream& console) {
  return read_data_file(store, key, {}, console).value_or(table::Table());
}

std::optional<table::Table> read_data_file(ObjectStore& store, const std::string& key,
                                           const table::ReadOptions& options, std::ostream& console) {
  return read_object(store, key, console,
                     [&](const std::string& bytes) { return read_by_ending(key, bytes, options); });
}

std::optional<table::TableWithPackedColumn> read_data_file_packed(ObjectStore& store, const std::string& key,
                                                                  const table::ColumnName& packed,
                                                                  const table::ReadOptions& options,
                                                                  std::ostream& console) {
  return read_object(store, key, console, [&](const std::string& bytes) {
    if (key.ends_with(".csv.gz")) return table::read_gzip_csv_packed(bytes, packed, options);
    return table::pack_column(read_by_ending(key, bytes, options), packed);
  });
}

DataFileReader bucket_reader(ObjectStore& store) {
  return [&store](const std::string& key, const table::ReadOptions& options, std::ostream& console) {
    return read_data_file(store, key, options, console);
  };
}

PackedDataFileReader packed_bucket_reader(ObjectStore& store) {
  return [&store](const std::string& key, const table::ColumnName& packed, const table::ReadOptions& options,
                  std::ostream& console) { return read_data_file_packed(store, key, packed, options, console); };
}

}  // namespace parvela::storage
