// The search rows narrowed to the description hits: one row per hit and
// matching search row, in hit order, and the hit alone where no search row
// matched (its 소재지, 지번, 해당층, 월세 and 매물링크, every other cell
// missing). Rows match on 소재지 and 지번, and on 해당층 and 월세 by value
// where both sides read as numbers ("3" matches "3.0"), as texts otherwise.
// A matched row keeps the search row's cells and takes the hit's 매물링크,
// which stands last. Of matched rows equal in 소재지, 지번 and 월세 the last
// remains, and so among unmatched hits: a hit without a listing never pushes
// a listing out. Rows labelled 0..n-1.
#pragma once

#include "table/table.h"

namespace parvela::listings {

// `hits` as detail_search gives them for a text with words.
table::Table narrow_by_description(const table::Table& search_rows, const table::Table& hits);

}  // namespace parvela::listings
