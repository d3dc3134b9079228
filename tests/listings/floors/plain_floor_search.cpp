/*
 * Finds floor sets by trying every one, as the yardstick for the pruned search. Listings are
 * narrowed to the station and grouped by location and lot; PlainSearch then walks each building's
 * sets by size and in lexicographic order, and appends a row for each accepted one. Repeated floor
 * sets are dropped at the end, the first staying, so the order of the walk decides which listings
 * a result shows. Floor parsing, the floor rules and the slot names come from the listings
 * headers.
 */
#include "plain_floor_search.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "listings/floors/floor_number.h"
#include "listings/floors/floor_sets.h"
#include "listings/floors/floor_slots.h"
#include "listings/tables/columns.h"
#include "table/building.h"
#include "table/grouping.h"
#include "table/regex.h"
#include "table/reshape.h"
#include "table/select.h"

namespace parvela::listings::testing {
namespace {

using table::CellKind;
using table::ColumnName;
using table::Table;
using table::Value;

// Adds two cells. Missing is tested first, so it wins over the error for texts. Two whole numbers
// stay whole and wrap around on overflow, through unsigned arithmetic because signed overflow is
// undefined; one real operand makes the sum real.
Value plus(const Value& a, const Value& b) {
  if (a.is_missing() || b.is_missing()) return Value();
  if (!a.is_number() || !b.is_number()) throw table::TableError("only numbers add up");
  if (a.kind() == CellKind::integer && b.kind() == CellKind::integer)
    return Value(static_cast<int64_t>(static_cast<uint64_t>(a.integer()) + static_cast<uint64_t>(b.integer())));
  return Value(a.number() + b.number());
}

// A listing whose floor could be read: its row in the searched table and the floor, whole or real.
struct Listing {
  size_t row;
  Value floor;
};

// Advances `chosen` to the next set of its size out of `count`, in
// lexicographic order; false after the last one.
bool next_set(std::vector<size_t>& chosen, size_t count) {
  // Position i can rise to count - k + i at most. With 4 listings and sets of 2, {0,3} has its
  // last place at the limit 3, so the first moves up and the rest follow closely: {1,2}. The size
  // may not exceed count, or the limit wraps. An empty set has no successor.
  const size_t k = chosen.size();
  for (size_t i = k; i-- > 0;) {
    if (chosen[i] < count - k + i) {
      ++chosen[i];
      for (size_t j = i + 1; j < k; ++j) chosen[j] = chosen[j - 1] + 1;
      return true;
    }
  }
  return false;
}

// Keeps references to the table and the parameters, which must outlive it. Call building once per
// group; accepted sets collect in rows across the calls.
class PlainSearch {
 public:
  PlainSearch(const Table& listings, const FloorSearchParameters& p) : t_(listings), p_(p) {}

  void building(const table::Group& group, std::ostream& console) {
    std::vector<Listing> kept;
    bool some_without_floor = false;
    for (size_t row : group.rows) {
      const auto floor = convert_floor_to_num(column(col::floor).cell(row), console);
      if (!floor) some_without_floor = true;
      if (floor) kept.push_back({row, Value(*floor)});
    }
    // Done after all floors are read, since one unreadable floor also changes those before it.
    // Whole numbers beyond 2^53 may be rounded here.
    if (some_without_floor)
      for (Listing& l : kept) l.floor = Value(static_cast<double>(l.floor.integer()));
    if (static_cast<int64_t>(kept.size()) < p_.min_floors) return;
    for (int64_t n = p_.min_floors; n <= p_.max_floors && n <= static_cast<int64_t>(kept.size()); ++n) {
      // Thrown inside the loop, so a negative minimum does no harm when the maximum is lower
      // still.
      if (n < 0) throw FloorInputError("negative set size");
      std::vector<size_t> chosen(static_cast<size_t>(n));
      std::iota(chosen.begin(), chosen.end(), size_t{0});
      // The starting set 0, 1, 2, ... is considered before any step, so size 0 gets exactly one
      // visit, with no members.
      do {
        std::vector<Listing> members;
        for (size_t i : chosen) members.push_back(kept[i]);
        consider(group, members);
      } while (next_set(chosen, kept.size()));
    }
  }

  std::vector<table::Record> rows;

 private:
  const table::Column& column(std::string_view name) const { return t_.column(ColumnName(name)); }

  Value sum(std::string_view name, const std::vector<Listing>& members) const {
    // Starting from a whole 0 keeps whole-number columns whole and gives an empty set the total 0.
    // Members are added in listing order, which fixes the last bit of real sums.
    Value total(int64_t{0});
    for (const Listing& l : members) total = plus(total, Value(column(name).cell(l.row)));
    return total;
  }

  // Appends a row if the set meets the floor rules, the area margin and the budget. The deposit is
  // only reported, so a missing one does not reject the set.
  void consider(const table::Group& group, const std::vector<Listing>& members) {
    std::vector<int64_t> floors;
    for (const Listing& l : members) floors.push_back(static_cast<int64_t>(l.floor.number()));
    if (!is_valid_combination(floors, p_)) return;
    const Value area = sum(col::exclusive_area, members), rent = sum(col::rent, members);
    const Value deposit = sum(col::deposit, members), fee = sum(col::maintenance_fee, members);
    const Value cost = plus(rent, fee);
    // Written as "not within" so that a NaN, for which every comparison is false, is rejected.
    if (area.is_missing() || !(std::abs(area.number() - p_.target_total_area) <= p_.area_margin)) return;
    if (cost.is_missing() || !(cost.number() <= p_.max_total_price)) return;
    // at(0) throws for an empty set that passed the checks above.
    const size_t first = members.at(0).row;
    const auto at_first = [&](std::string_view name) { return Value(column(name).cell(first)); };
    table::Record row{{ColumnName(col::location), group.key[0]},
                      {ColumnName(col::lot_number), group.key[1]},
                      {ColumnName(col::road_address), at_first(col::road_address)},
                      {ColumnName(col::latitude), at_first(col::latitude)},
                      {ColumnName(col::longitude), at_first(col::longitude)},
                      {ColumnName(col::total_exclusive_area), area},
                      {ColumnName(col::total_rent), rent},
                      {ColumnName(col::total_deposit), deposit},
                      {ColumnName(col::total_maintenance_fee), fee},
                      {ColumnName(col::floor_count), Value(static_cast<int64_t>(members.size()))},
                      {ColumnName(col::nearby_station), at_first(col::station)},
                      {ColumnName(col::distance_to_station), at_first(col::station_distance)},
                      {ColumnName(col::brokerage), at_first(col::brokerage)},
                      {ColumnName(col::approval_date), at_first(col::approval_date)},
                      {ColumnName(col::building_code), at_first(col::building_code)}};
    // Sorts a copy: the address cells come from the first member in listing order, the slots go by
    // floor.
    std::vector<Listing> by_floor = members;
    std::sort(by_floor.begin(), by_floor.end(),
              [](const Listing& a, const Listing& b) { return a.floor.number() < b.floor.number(); });
    for (size_t k = 1; k <= by_floor.size(); ++k) {
      const size_t r = by_floor[k - 1].row;
      row.emplace_back(slot_name(k, col::floor_count), by_floor[k - 1].floor);
      for (std::string_view name :
           {col::exclusive_area, col::contract_area, col::rent, col::deposit, col::maintenance_fee, col::listing_link})
        row.emplace_back(slot_name(k, name), Value(column(name).cell(r)));
    }
    rows.push_back(std::move(row));
  }

  const Table& t_;
  const FloorSearchParameters& p_;
};

}  // namespace

Table plain_floor_combinations(const Table& data_base, const FloorSearchParameters& parameters, std::ostream& console) {
  Table listings = data_base;
  if (parameters.station_name) {
    listings = table::filter(
        listings, table::contains(listings.column(ColumnName(col::station)), table::Regex(*parameters.station_name)));
    // Returns before the grouping, so the result has no columns at all.
    if (listings.row_count() == 0) return Table();
  }
  PlainSearch search(listings, parameters);
  for (const table::Group& group : table::group_by(listings, {ColumnName(col::location), ColumnName(col::lot_number)}))
    search.building(group, console);
  Table result = table::build_from_records(search.rows);
  if (result.row_count() == 0) return result;
  const FloorSlots slots = floor_number_slots(result);
  table::ColumnBuilder keys;
  // The key is built from the floors in the slots, so sets of different listings on the same
  // floors get equal keys. Location and lot join it below, since other buildings may have the same
  // floors.
  for (size_t r = 0; r < result.row_count(); ++r) keys.append_text(get_floor_combination(slots, r));
  result.set_column(ColumnName("__key"), std::move(keys).finish());
  result = table::drop_duplicates(result, {ColumnName(col::location), ColumnName(col::lot_number), ColumnName("__key")},
                                  table::Keep::first);
  return table::drop_columns(result, {ColumnName("__key")});
}

}  // namespace parvela::listings::testing
