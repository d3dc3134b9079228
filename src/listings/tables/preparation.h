// The preparation of each listing table from the concatenation of its three
// district files, and the empty tables that stand in when the files give no
// rows, so that joins and searches on them run and find nothing. Each step
// raises table::TableError when a column it needs is absent or unsuitable.
#pragma once

#include "table/table.h"

namespace parvela::listings {

// The main table with the floor-type classification: adds 전용율, 연층지수
// and 연층여부, reads 건축면적 as m² and 총층 as a number.
table::Table prepare_main_table(table::Table listings);

// 소재지 cut to the dong, its third word.
table::Table prepare_parking(table::Table parking);

// 소재지 and 지번 taken from 주소, cut to 소재지, 지번, 해당층, 최초 업로드날짜 and
// 예상계약시점.
table::Table prepare_contracts(table::Table contracts);

// No rows; the columns each table is known by, each of its kind (the
// descriptions without their texts, which are kept apart).
table::Table empty_descriptions();
table::Table empty_parking();
table::Table empty_contracts();
table::Table empty_main_table();

}  // namespace parvela::listings
