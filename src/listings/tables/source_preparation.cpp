// The parking and contract files name a building by its address texts; the
// other tables name it by the dong (소재지) and the lot number (지번), the
// keys every join with them meets on.
#include "listings/tables/columns.h"
#include "listings/tables/preparation.h"
#include "table/reshape.h"
#include "table/text_ops.h"

namespace parvela::listings {

using table::ColumnName;
using table::Table;

Table prepare_parking(Table parking) {
  const ColumnName location(col::location);
  parking.set_column(location, table::word_at_single_spaces(parking.column(location), 2));
  return parking;
}

Table prepare_contracts(Table contracts) {
  const table::Column& address = contracts.column(ColumnName(col::contract_address));
  table::Column dong = table::word_at_single_spaces(address, 0);
  table::Column lot = table::word_at_single_spaces(address, 1);
  contracts.set_column(ColumnName(col::location), std::move(dong));
  contracts.set_column(ColumnName(col::lot_number), std::move(lot));
  return table::select_columns(contracts,
                               {ColumnName(col::location), ColumnName(col::lot_number), ColumnName(col::floor),
                                ColumnName(col::first_upload), ColumnName(col::estimated_contract)});
}

}  // namespace parvela::listings
