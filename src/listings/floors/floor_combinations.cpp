#include "listings/floors/floor_combinations.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_set>

#include "listings/floors/floor_number.h"
#include "listings/floors/floor_sets.h"
#include "listings/floors/floor_slots.h"
#include "listings/tables/columns.h"
#include "table/building.h"
#include "table/grouping.h"
#include "table/regex.h"
#include "table/select.h"

namespace parvela::listings {
namespace {

using table::Column;
using table::ColumnName;
using table::Record;
using table::Table;
using table::Value;

const Column& column_of(const Table& listings, std::string_view name) {
  return listings.column(ColumnName(name));
}

// The listing columns a slot copies after the floor number, in slot order.
constexpr std::string_view kSlotCopies[] = {col::exclusive_area, col::contract_area,   col::rent,
                                            col::deposit,        col::maintenance_fee, col::listing_link};

// The listing columns a result row takes its values from.
struct ListingColumns {
  explicit ListingColumns(const Table& t)
      : floor(column_of(t, col::floor)),
        area(column_of(t, col::exclusive_area)),
        deposit(column_of(t, col::deposit)),
        rent(column_of(t, col::rent)),
        fee(column_of(t, col::maintenance_fee)),
        road_address(column_of(t, col::road_address)),
        latitude(column_of(t, col::latitude)),
        longitude(column_of(t, col::longitude)),
        station(column_of(t, col::station)),
        distance(column_of(t, col::station_distance)),
        brokerage(column_of(t, col::brokerage)),
        approval_date(column_of(t, col::approval_date)),
        building_code(column_of(t, col::building_code)) {
    for (size_t f = 0; f < std::size(kSlotCopies); ++f) slot_copies[f] = &column_of(t, kSlotCopies[f]);
  }

  const Column &floor, &area, &deposit, &rent, &fee;
  const Column &road_address, &latitude, &longitude, &station, &distance, &brokerage, &approval_date,
      &building_code;
  std::array<const Column*, std::size(kSlotCopies)> slot_copies;
};

// The listings of one building that have a floor number. When one of its
// rows has none, the building's floor numbers are real numbers, as a column
// of them with a missing cell would be.
struct Building {
  Building(std::vector<size_t> with_floor, std::vector<int64_t> floors, bool real, const ListingColumns& columns)
      : rows(std::move(with_floor)),
        real_floors(real),
        listings{std::move(floors), SetAddends(columns.area, rows), SetAddends(columns.rent, rows),
                 SetAddends(columns.fee, rows)},
        deposit(columns.deposit, rows) {}

  std::vector<size_t> rows;  // table rows, in table order
  bool real_floors;
  BuildingListings listings;
  SetAddends deposit;
};

Building building_of(const table::Group& group, const ListingColumns& columns, std::ostream& console) {
  std::vector<size_t> rows;
  std::vector<int64_t> floors;
  bool real = false;
  for (size_t row : group.rows) {
    const auto floor = convert_floor_to_num(columns.floor.cell(row), console);
    real = real || !floor;
    if (!floor) continue;
    rows.push_back(row);
    floors.push_back(*floor);
  }
  return Building(std::move(rows), std::move(floors), real, columns);
}

// Of the sets on the same floors of a building only the first survives the
// de-duplication, so later ones need no result row. Floors are told apart
// by their rank among the building's floors; a building of more than 64
// distinct floors leaves them all to the de-duplication.
class FloorSetsSeen {
 public:
  explicit FloorSetsSeen(const std::vector<int64_t>& floors) {
    std::vector<int64_t> distinct = floors;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    usable_ = distinct.size() <= 64;
    for (int64_t floor : floors)
      rank_.push_back(static_cast<uint8_t>(std::lower_bound(distinct.begin(), distinct.end(), floor) - distinct.begin()));
  }

  bool first_time(std::span<const size_t> members) {
    if (!usable_) return true;
    uint64_t set = 0;
    for (size_t m : members) set |= uint64_t{1} << rank_[m];
    return seen_.insert(set).second;
  }

 private:
  std::vector<uint8_t> rank_;
  bool usable_ = false;
  std::unordered_set<uint64_t> seen_;
};

Value floor_value(const Building& building, size_t member) {
  const int64_t floor = building.listings.floors[member];
  return building.real_floors ? Value(static_cast<double>(floor)) : Value(floor);
}

void append_slots(Record& row, const Building& building, std::span<const size_t> members,
                  const ListingColumns& columns) {
  std::vector<size_t> by_floor(members.begin(), members.end());
  std::sort(by_floor.begin(), by_floor.end(),
            [&](size_t a, size_t b) { return building.listings.floors[a] < building.listings.floors[b]; });
  for (size_t k = 0; k < by_floor.size(); ++k) {
    const size_t listing = building.rows[by_floor[k]];
    row.emplace_back(slot_name(k + 1, col::floor_count), floor_value(building, by_floor[k]));
    for (size_t f = 0; f < std::size(kSlotCopies); ++f)
      row.emplace_back(slot_name(k + 1, kSlotCopies[f]), Value(columns.slot_copies[f]->cell(listing)));
  }
}

Record result_row(const table::Group& group, const Building& building, std::span<const size_t> members,
                  const ListingColumns& columns) {
  if (members.empty()) throw std::runtime_error("an empty floor set has no first listing");
  const size_t first = building.rows[members.front()];
  const BuildingListings& values = building.listings;
  const auto cell = [first](const Column& column) { return Value(column.cell(first)); };
  Record row{
      {ColumnName(col::location), group.key[0]},
      {ColumnName(col::lot_number), group.key[1]},
      {ColumnName(col::road_address), cell(columns.road_address)},
      {ColumnName(col::latitude), cell(columns.latitude)},
      {ColumnName(col::longitude), cell(columns.longitude)},
      {ColumnName(col::total_exclusive_area), set_total(values.area, members).value(values.area.whole())},
      {ColumnName(col::total_rent), set_total(values.rent, members).value(values.rent.whole())},
      {ColumnName(col::total_deposit), set_total(building.deposit, members).value(building.deposit.whole())},
      {ColumnName(col::total_maintenance_fee), set_total(values.fee, members).value(values.fee.whole())},
      {ColumnName(col::floor_count), Value(static_cast<int64_t>(members.size()))},
      {ColumnName(col::nearby_station), cell(columns.station)},
      {ColumnName(col::distance_to_station), cell(columns.distance)},
      {ColumnName(col::brokerage), cell(columns.brokerage)},
      {ColumnName(col::approval_date), cell(columns.approval_date)},
      {ColumnName(col::building_code), cell(columns.building_code)},
  };
  append_slots(row, building, members, columns);
  return row;
}

// Of the rows of one building on the same floors, the first.
Table without_repeated_floor_sets(const Table& result) {
  const FloorSlots slots = floor_number_slots(result);
  table::ColumnBuilder keys(result.row_count());
  for (size_t row = 0; row < result.row_count(); ++row) keys.append_text(get_floor_combination(slots, row));
  const Table keyed({{ColumnName(col::location), column_of(result, col::location)},
                     {ColumnName(col::lot_number), column_of(result, col::lot_number)},
                     {ColumnName("floors"), std::move(keys).finish()}});
  const Table kept = table::drop_duplicates(keyed, {}, table::Keep::first);
  // The keyed table is labelled by position.
  const std::vector<size_t> rows(kept.labels().begin(), kept.labels().end());
  return result.take_rows(rows);
}

Table near_station(const Table& data_base, const std::string& station) {
  return table::filter(data_base, table::contains(column_of(data_base, col::station), station));
}

}  // namespace

Table find_floor_combinations(const Table& data_base, const FloorSearchParameters& parameters,
                              std::ostream& console) {
  Table filtered;
  if (parameters.station_name) {
    filtered = near_station(data_base, *parameters.station_name);
    if (filtered.row_count() == 0) return Table();
  }
  const Table& listings = parameters.station_name ? filtered : data_base;
  const ListingColumns columns(listings);
  std::vector<Record> rows;
  // Rows are labelled by their place among all accepted sets, skipped ones
  // included, as the de-duplication of every accepted set would leave them.
  std::vector<int64_t> labels;
  int64_t accepted = 0;
  for (const table::Group& group : table::group_by(listings, {ColumnName(col::location), ColumnName(col::lot_number)})) {
    const Building building = building_of(group, columns, console);
    const auto listed = static_cast<int64_t>(building.rows.size());
    if (listed < parameters.min_floors) continue;
    FloorSetSearch search(building.listings, parameters);
    FloorSetsSeen seen(building.listings.floors);
    const AcceptedSetVisitor add_row = [&](std::span<const size_t> members) {
      const int64_t label = accepted++;
      if (!members.empty() && !seen.first_time(members)) return;
      rows.push_back(result_row(group, building, members, columns));
      labels.push_back(label);
    };
    // Sets larger than the building are empty, whatever the maximum.
    for (int64_t size = parameters.min_floors; size <= std::min(parameters.max_floors, listed); ++size) {
      if (size < 0) throw FloorInputError("the number of floors in a set must not be negative");
      search.for_each_accepted(static_cast<size_t>(size), add_row);
    }
  }
  if (rows.empty()) return Table();
  const Table result(table::build_from_records(rows).columns(), std::move(labels));
  return without_repeated_floor_sets(result);
}

}  // namespace parvela::listings
