// The search rows carry 소재지, 지번 and 해당층 of each listing; the estimates
// are joined on all three, the parking counts on the first two. An empty
// table may lack one of them (the empty parking table has no 지번), and is
// indexed on the others, as a join would be.
#include <vector>

#include "table/select.h"

#include "listings/tables/columns.h"
#include "listings/tables/listing_tables.h"

namespace parvela::listings {
namespace {

table::JoinIndex index_on(const table::Table& table, std::initializer_list<std::string_view> keys) {
  std::vector<table::ColumnName> present;
  for (std::string_view key : keys)
    if (table.has_column(table::ColumnName(key))) present.emplace_back(key);
  return table::JoinIndex(table, present);
}

}  // namespace

const std::vector<table::ColumnName>& duplicate_listing_key() {
  static const std::vector<table::ColumnName> key{col::rent, col::floor, col::approval_date, col::footprint};
  return key;
}

void index_for_searches(ListingTables& tables) {
  tables.CEL_index = index_on(tables.CEL, {col::location, col::lot_number, col::floor});
  tables.park_index = index_on(tables.park_database, {col::location, col::lot_number});
  tables.data_base_first_of_kind = table::first_of_kind(tables.data_base, duplicate_listing_key());
}

}  // namespace parvela::listings
