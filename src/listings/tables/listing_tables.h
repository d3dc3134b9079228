// The four listing tables, loaded once from the twelve data files of the
// bucket and prepared in memory; never changed afterwards. Loading raises
// table::TableError when a preparation step fails; a missing or unreadable
// file only leaves its district out (the reader prints its console line and
// gives an empty table).
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "table/join_index.h"
#include "table/table.h"

namespace parvela::listings {

struct ListingTables {
  table::Table detail_database;
  table::Table park_database;
  table::Table CEL;
  table::Table data_base;
  // CEL and park_database indexed on the columns the search rows are joined
  // with them on, so a search does not index them again. Tables put together
  // without index_for_searches have none and are indexed by each join.
  table::JoinIndex CEL_index;
  table::JoinIndex park_index;
};

// Reads one data file of the bucket into a table, writing its console lines
// to `console` (read_bucket_file of the storage manager, or of a folder laid
// out as the bucket). May be called from several threads at once.
using BucketReader = std::function<table::Table(const std::string& key, std::ostream& console)>;

// Reads the twelve files through `read_bucket` and prepares the four tables.
// The tables, their row order and the console lines are those of reading the
// files one after the other in their fixed order, even when they are read
// side by side.
ListingTables load_listing_tables(const BucketReader& read_bucket, std::ostream& console);

// Makes CEL_index and park_index of the tables as they are (load_listing_tables
// does); the tables must not change afterwards.
void index_for_searches(ListingTables& tables);

// The rows joined with the parking table, with 자주식주차 and 기계식주차
// added (0 where a count is missing); rows labelled 0..n-1.
table::Table add_parking_counts(const table::Table& rows, const table::Table& park_database);
// The same with park_database of `tables` and its index.
table::Table add_parking_counts(const table::Table& rows, const ListingTables& tables);

}  // namespace parvela::listings
