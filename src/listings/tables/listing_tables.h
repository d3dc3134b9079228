// The four listing tables, loaded once from the twelve data files of the
// bucket and prepared in memory; never changed afterwards. Loading raises
// table::TableError when a preparation step fails; a missing or unreadable
// file only leaves its district out (the reader prints its console line and
// gives an empty table), and the load says so in its notices.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "table/csv_reader.h"
#include "table/join_index.h"
#include "table/packed_texts.h"
#include "table/read_options.h"
#include "table/table.h"

namespace parvela::listings {

struct ListingTables {
  // The descriptions: every column of the description files but 상세데이터,
  // whose texts detail_descriptions holds row for row, packed (they are most
  // of the data); none when no file had that column.
  table::Table detail_database;
  std::optional<table::PackedTexts> detail_descriptions;
  table::Table park_database;
  table::Table CEL;
  table::Table data_base;
  // CEL and park_database indexed on the columns the search rows are joined
  // with them on, so a search does not index them again. Tables put together
  // without index_for_searches have none and are indexed by each join.
  table::JoinIndex CEL_index;
  table::JoinIndex park_index;
  // For each listing of data_base, the earliest equal to it in
  // duplicate_listing_key() (table::first_of_kind).
  std::vector<size_t> data_base_first_of_kind;
  // What the broker is told about the load, in load order, one Korean line
  // each: a file that could not be read, a column the program reads that a
  // file lacks or holds twice, cells of a number column that hold no number
  // (data_file_checks.h). Empty when every file was read whole.
  std::vector<std::string> load_notices;
  // The keys of the files that could not be read, in load order: the load
  // is incomplete when there is one (a bad cell or column alone is not).
  std::vector<std::string> unread_keys;
};

// Listings that differ only in their address still count as one: the
// duplicates the portal shows for one space advertised in several buildings
// agree in 월세, 해당층, 사용승인일 and 건축면적.
const std::vector<table::ColumnName>& duplicate_listing_key();

// Reads one data file of the bucket into a table as the options ask,
// writing its console lines to `console`; none when the file could not be
// read (read_data_file of the storage manager, or of a folder laid out as
// the bucket). May be called from several threads at once.
using BucketReader = std::function<std::optional<table::Table>(
    const std::string& key, const table::ReadOptions& options, std::ostream& console)>;
// The same with one column held apart, packed (read_data_file_packed).
using PackedBucketReader = std::function<std::optional<table::TableWithPackedColumn>(
    const std::string& key, const table::ColumnName& packed, const table::ReadOptions& options, std::ostream& console)>;

// Reads the twelve files (the description files through `read_packed`) and
// prepares the four tables. The tables, their row order and the console
// lines are those of reading the files one after the other in their fixed
// order, even when they are read side by side.
ListingTables load_listing_tables(const BucketReader& read_bucket, const PackedBucketReader& read_packed,
                                  std::ostream& console);

// detail_database with 상세데이터 unpacked into its first column, as the
// files have it (for exports: it holds every description at full size).
table::Table detail_database_with_texts(const ListingTables& tables);

// Makes CEL_index, park_index and data_base_first_of_kind of the tables as
// they are (load_listing_tables does); the tables must not change afterwards.
void index_for_searches(ListingTables& tables);

// The rows joined with the parking table, with 자주식주차 and 기계식주차
// added (0 where a count is missing); rows labelled 0..n-1.
table::Table add_parking_counts(const table::Table& rows, const table::Table& park_database);
// The same with park_database of `tables` and its index.
table::Table add_parking_counts(const table::Table& rows, const ListingTables& tables);

}  // namespace parvela::listings
