#include "storage/bucket_file.h"

#include "table/csv_reader.h"
#include "table/xlsx_reader.h"

namespace parvela::storage {
namespace {

table::Table read_by_ending(const std::string& key, const std::string& bytes) {
  if (key.ends_with(".xlsx")) return table::read_xlsx(bytes);
  if (key.ends_with(".csv.gz")) return table::read_gzip_csv(bytes);
  if (key.ends_with(".csv")) return table::read_csv(bytes);
  throw table::TableError("Unsupported file format: " + key);
}

}  // namespace

table::Table read_bucket_file(ObjectStore& store, const std::string& key, std::ostream& console) {
  try {
    return read_by_ending(key, store.get_object(key));
  } catch (const NoSuchKey&) {
    console << "File not found: " << key << std::endl;
  } catch (const std::exception& error) {
    console << "Error reading file " << key << ": " << error.what() << std::endl;
  }
  return table::Table();
}

std::function<table::Table(const std::string& key, std::ostream& console)> bucket_reader(ObjectStore& store) {
  return [&store](const std::string& key, std::ostream& console) { return read_bucket_file(store, key, console); };
}

}  // namespace parvela::storage
