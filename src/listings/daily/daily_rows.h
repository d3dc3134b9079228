// One day's new listings looked up in the main table, as the new-listings
// map draws them. The day is the first word of a list entry; its three
// district files are read in order (the reader prints its line for a missing
// or unreadable one). Nothing comes back when the files hold no listing
// column (the column named by the number 0). A listing text whose fifth word
// is missing or not a whole number, once "전" reads as 0, raises
// table::TableError, as does a main table without the columns it needs.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "listings/tables/listing_tables.h"
#include "table/table.h"

namespace parvela::listings {

// Rows labelled 0..n-1: each listing of the day once per matching main-table
// row (or once with missing cells), with the main table's columns after
// 소재지, 지번 and 해당층. 전용면적 is in 평, 건물관리코드 twelve zeros where
// missing, and 전용면적, 보증금, 월세, 관리비 and 해당층 are texts.
std::optional<table::Table> daily_rows(const std::string& list_entry, const BucketReader& read_bucket,
                                       const table::Table& data_base, std::ostream& console);

}  // namespace parvela::listings
