/*
 * Joins description hits to search rows by hashing one text key per row, then removes duplicates.
 * The join is held as two lists of row positions, from which the output columns are built. The
 * same lists later tell matched rows from unmatched hits, so the joined table has to stay in their
 * order until the duplicates are gone.
 */
#include "listings/search/description_narrowing.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "listings/tables/columns.h"
#include "table/number_text.h"
#include "table/reshape.h"
#include "table/select.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

using table::Cell;
using table::CellKind;
using table::ColumnName;
using table::Table;

// Search rows turn whole floors and rents into texts, hits the text form of
// whatever kind the description files gave ("3.0" once a floor is empty), so
// those two compare by value.
struct MatchColumn {
  std::string_view name;
  bool by_value;
};
// Both tables build their keys from this list in this order. It also decides which columns of an
// unmatched hit are filled from the hit.
constexpr MatchColumn kMatchColumns[] = {
    {col::location, false}, {col::lot_number, false}, {col::floor, true}, {col::rent, true}};

bool is_match_column(const ColumnName& name) {
  return std::any_of(std::begin(kMatchColumns), std::end(kMatchColumns),
                     [&](const MatchColumn& m) { return name == ColumnName(m.name); });
}

// One part of a row's key; the tag and the length keep parts apart and keep
// texts from ever equalling numbers.
void append_key_part(std::string& key, const Cell& cell, bool by_value) {
  std::string part;
  // A missing cell keeps this tag and an empty part, "m0:". Two missing cells therefore match each
  // other, but not an empty text, which gives "t0:".
  char tag = 'm';
  if (cell.kind() == CellKind::text) {
    // With by_value the text "3" and the number 3 both become "n3:3.0". Without it the text "12"
    // stays "t2:12" and does not match a number 12.
    const auto number = by_value ? table::read_decimal_number(cell.text()) : std::nullopt;
    tag = number ? 'n' : 't';
    part = number ? table::real_text(*number + 0.0) : std::string(cell.text());  // + 0.0: -0 equals 0
  } else if (cell.is_number()) {
    tag = 'n';
    part = table::real_text(cell.number() + 0.0);
  } else if (!cell.is_missing()) {
    tag = 'o';
    part = table::cell_text(cell);
  }
  // The length keeps neighbouring parts from running together: "ab", "c" gives "t2:abt1:c", while
  // "a", "bc" gives "t1:at2:bc".
  key += tag;
  key += std::to_string(part.size());
  key += ':';
  key += part;
}

std::vector<std::string> match_keys(const Table& table) {
  std::vector<std::string> keys(table.row_count());
  for (const MatchColumn& m : kMatchColumns) {
    const table::Column& column = table.column(ColumnName(m.name));
    for (size_t r = 0; r < keys.size(); ++r) append_key_part(keys[r], column.cell(r), m.by_value);
  }
  return keys;
}

// Output row i joins search row `listing[i]` (kNoRow when none) with hit `hit[i]`.
struct Pairing {
  std::vector<size_t> listing;
  std::vector<size_t> hit;
};

Pairing pair_hits_with_rows(const Table& rows, const Table& hits) {
  std::unordered_map<std::string, std::vector<size_t>> rows_by_key;
  const std::vector<std::string> row_keys = match_keys(rows);
  // Positions are added in ascending order, so rows sharing a key come out in search order.
  for (size_t r = 0; r < row_keys.size(); ++r) rows_by_key[row_keys[r]].push_back(r);
  Pairing pairing;
  const std::vector<std::string> hit_keys = match_keys(hits);
  for (size_t h = 0; h < hit_keys.size(); ++h) {
    const auto found = rows_by_key.find(hit_keys[h]);
    if (found == rows_by_key.end()) {
      pairing.listing.push_back(table::kNoRow);
      pairing.hit.push_back(h);
      continue;
    }
    // A hit that fits three search rows gives three output rows, and a second hit with the same
    // key gives those three again.
    for (size_t r : found->second) {
      pairing.listing.push_back(r);
      pairing.hit.push_back(h);
    }
  }
  return pairing;
}

table::Column match_column(const table::Column& listing, const table::Column& hit, const Pairing& pairing) {
  table::ColumnBuilder builder(pairing.hit.size());
  for (size_t i = 0; i < pairing.hit.size(); ++i) {
    const size_t r = pairing.listing[i];
    // A matched row keeps the search row's own form, such as "3" where the hit says "3.0".
    builder.append(r == table::kNoRow ? hit.cell(pairing.hit[i]) : listing.cell(r));
  }
  return std::move(builder).finish();
}

Table join_rows(const Table& rows, const Table& hits, const Pairing& pairing) {
  std::vector<table::NamedColumn> columns;
  for (const table::NamedColumn& c : rows.columns()) {
    // The search rows' link is left out so that the hit's link, appended below, is the only column
    // of that name.
    if (c.name == ColumnName(col::listing_link)) continue;
    columns.push_back({c.name, is_match_column(c.name) ? match_column(c.column, hits.column(c.name), pairing)
                                                       : c.column.take(pairing.listing)});
  }
  columns.push_back({ColumnName(col::listing_link), hits.column(ColumnName(col::listing_link)).take(pairing.hit)});
  return Table(std::move(columns));
}

// Matched rows and unmatched hits are thinned each among themselves and
// keep their places.
Table keep_last_of_each_listing(const Table& joined, const Pairing& pairing) {
  const table::Condition matched =
      table::Condition::where(joined.row_count(), [&](size_t i) { return pairing.listing[i] != table::kNoRow; });
  const table::Condition unmatched = table::Condition::where(joined.row_count(), [&](size_t i) { return !matched[i]; });
  // The floor is not part of this key, so matched rows at one address with equal rent but
  // different floors shrink to the last one.
  const std::vector<ColumnName> key{col::location, col::lot_number, col::rent};
  std::vector<size_t> kept;
  for (const table::Condition* part : {&matched, &unmatched}) {
    const Table survivors = table::drop_duplicates(table::filter(joined, *part), key, table::Keep::last);
    // Labels are used as positions in `joined`. This holds only while `joined` is labelled 0..n-1
    // and filtering and dropping duplicates keep the labels.
    for (int64_t label : survivors.labels()) kept.push_back(static_cast<size_t>(label));
  }
  // Matched rows were collected before unmatched hits; sorting turns 0, 3, 1 back into 0, 1, 3,
  // the order of the join.
  std::sort(kept.begin(), kept.end());
  return table::renumber(joined.take_rows(kept));
}

}  // namespace

Table narrow_by_description(const Table& search_rows, const Table& hits) {
  const Pairing pairing = pair_hits_with_rows(search_rows, hits);
  return keep_last_of_each_listing(join_rows(search_rows, hits, pairing), pairing);
}

}  // namespace parvela::listings
