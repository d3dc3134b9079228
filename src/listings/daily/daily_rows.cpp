// The daily map classes floors with wider bounds than the search: an index
// of 1 already makes a space above ground "연층", and a whole floor of margin
// makes the whole building. A whole building's listings name floor 0 ("전"),
// so its rows in the copy are looked up under floor 0.
#include "listings/daily/daily_rows.h"

#include <vector>

#include "listings/daily/day_files.h"
#include "listings/tables/columns.h"
#include "listings/tables/floor_types.h"
#include "listings/tables/units.h"
#include "table/arithmetic.h"
#include "table/assignment.h"
#include "table/casts.h"
#include "table/concatenate.h"
#include "table/join.h"
#include "table/regex.h"
#include "table/text_form.h"
#include "table/text_ops.h"

namespace parvela::listings {
namespace {

using table::Column;
using table::ColumnName;
using table::Table;
using table::Value;

constexpr FloorTypeThresholds kDailyThresholds{1.0, 1.5, 1.0};

// "240105 신규매물" gives "240105"; an entry of blanks alone gives nothing, which daily_rows passes on
// to its caller.
std::optional<std::string> first_word(const std::string& entry) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const size_t begin = entry.find_first_not_of(kWhiteSpace);
  if (begin == std::string::npos) return std::nullopt;
  // Without a later blank the count is npos - begin, which substr cuts at the end of the text.
  return entry.substr(begin, entry.find_first_of(kWhiteSpace, begin) - begin);
}

// "서울특별시 강남구 역삼동 123-4 3": 소재지 of the first three words, 지번,
// and the floor, "전" read as 0.
Table listed_units(const Table& day) {
  // This column must exist; daily_rows checks for it before calling.
  const Column& listings = day.column(ColumnName::number(int64_t{0}));
  std::vector<Column> words;
  for (size_t k = 0; k < 5; ++k) words.push_back(table::word_at_single_spaces(listings, k));
  Column location = table::join_texts({&words[0], &words[1], &words[2]}, " ");
  // The replacement has to precede the conversion, since "전" is not a whole number.
  Column floor = table::to_integer(table::replace_text(words[4], floor_class::whole_building, "0"));
  return Table({{ColumnName(col::location), std::move(location)},
                {ColumnName(col::lot_number), std::move(words[3])},
                {ColumnName(col::floor), std::move(floor)}},
               {day.labels().begin(), day.labels().end()});
}

Table reclassified(const Table& data_base) {
  // The changes below stay in this copy, so the caller's main table keeps its own floors and
  // classes.
  Table copy = data_base;
  const ColumnName footprint(col::footprint);
  // The match is on the text form, so a lone "-" and a negative number such as -5 both become 9999
  // before the floors are classed.
  table::set_where(copy, footprint, table::contains(table::to_text(copy.column(footprint)), "-"), Value(9999));
  classify_floor_types(copy, kDailyThresholds);
  const table::Condition whole = table::compare(copy.column(ColumnName(col::floor_type)), table::Comparison::equal,
                                                Value(floor_class::whole_building));
  // Floors are overwritten only after classing. A row on floor 2 classed as a whole building is
  // then found by a listing ending in "전", and no longer by one ending in "2".
  table::set_where(copy, ColumnName(col::floor), whole, Value(0));
  return copy;
}

// Fills the gaps that listings without a match have after the join, then turns the numbers into
// texts. The texts come last because the division needs numbers.
void as_map_rows(Table& rows) {
  const ColumnName area(col::exclusive_area);
  // A missing area counts as 0 and so comes out as 0 평. The quotient is not rounded here.
  rows.set_column(area, table::arithmetic(table::fill_missing(rows.column(area), Value(0)), table::Arithmetic::divide,
                                          Value(kSquareMetresPerPyeong)));
  const ColumnName code(col::building_code);
  rows.set_column(code, table::fill_missing(rows.column(code), Value(kNoBuildingCode)));
  for (std::string_view name : {col::exclusive_area, col::deposit, col::rent, col::maintenance_fee, col::floor})
    rows.set_column(ColumnName(name), table::to_text(rows.column(ColumnName(name))));
}

}  // namespace

std::optional<Table> daily_rows(const std::string& list_entry, const BucketReader& read_bucket, const Table& data_base,
                                std::ostream& console) {
  const std::optional<std::string> date = first_word(list_entry);
  if (!date) return std::nullopt;
  std::vector<Table> files;
  // An unreadable district adds an empty table, so the other districts still count. The date goes
  // into the keys as it stands: "240105" asks for "new/(nam)new240105.xlsx" first.
  for (const std::string& key : day_file_keys(*date)) files.push_back(read_bucket(key, {}, console).value_or(Table()));
  const Table day = table::concatenate(files, table::Labels::keep);
  // If all three reads failed, the joined table has no columns and the day ends here.
  if (!day.has_column(ColumnName::number(int64_t{0}))) return std::nullopt;

  // Listings are the left side, so one that the main table lacks still gets a row. Both sides
  // write a whole building's floor as 0, which lets them meet.
  Table rows = table::left_join(listed_units(day), reclassified(data_base));
  as_map_rows(rows);
  return rows;
}

}  // namespace parvela::listings
