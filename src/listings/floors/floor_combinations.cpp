#include "listings/floors/floor_combinations.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_set>

#include "listings/floors/floor_number.h"
#include "listings/floors/floor_sets.h"
#include "listings/floors/floor_slots.h"
#include "listings/tables/columns.h"
#include "table/grouping.h"
#include "table/regex.h"
#include "table/select.h"

namespace parvela::listings {
namespace {

using table::Column;
using table::ColumnName;
using table::Table;
using table::Value;

const Column& column_of(const Table& listings, std::string_view name) {
  return listings.column(ColumnName(name));
}

// The listing columns a slot copies after the floor number, in slot order.
constexpr std::string_view kSlotCopies[] = {col::exclusive_area, col::contract_area,   col::rent,
                                            col::deposit,        col::maintenance_fee, col::listing_link};
// The listing columns a result row copies from its first row, in row order.
constexpr std::string_view kFirstRowCopies[] = {col::road_address, col::latitude,      col::longitude,
                                                col::station,      col::station_distance, col::brokerage,
                                                col::approval_date, col::building_code};

template <size_t N>
std::array<const Column*, N> columns_of(const Table& t, const std::string_view (&names)[N]) {
  std::array<const Column*, N> out;
  for (size_t i = 0; i < N; ++i) out[i] = &column_of(t, names[i]);
  return out;
}

// The listing columns a result row takes its values from.
struct ListingColumns {
  explicit ListingColumns(const Table& t)
      : location(column_of(t, col::location)),
        lot(column_of(t, col::lot_number)),
        floor(column_of(t, col::floor)),
        area(column_of(t, col::exclusive_area)),
        deposit(column_of(t, col::deposit)),
        rent(column_of(t, col::rent)),
        fee(column_of(t, col::maintenance_fee)),
        first_row_copies(columns_of(t, kFirstRowCopies)),
        slot_copies(columns_of(t, kSlotCopies)) {}

  const Column &location, &lot, &floor, &area, &deposit, &rent, &fee;
  std::array<const Column*, std::size(kFirstRowCopies)> first_row_copies;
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

// The result table, built column by column as sets are accepted. It is the
// table built from the result rows as records: the fixed fields, then the
// fields of slot 1, 2, … in the order they first appear (a row lists its
// slots in ascending order), a missing cell where a row lacks a slot. Cells
// copied from the listing table share its texts.
class ResultTable {
 public:
  explicit ResultTable(const ListingColumns& columns) : columns_(columns) {
    for (size_t f = 0; f < copied_.size(); ++f) copied_[f].share_chunks_of(*columns.first_row_copies[f]);
    location_.share_chunks_of(columns.location);
    lot_.share_chunks_of(columns.lot);
  }

  void add(const table::Group& group, const Building& building, std::span<const size_t> members, int64_t label) {
    if (members.empty()) throw std::runtime_error("an empty floor set has no first listing");
    const size_t first = building.rows[members.front()];
    location_.append_shared(columns_.location.cell(group.rows.front()));
    lot_.append_shared(columns_.lot.cell(group.rows.front()));
    for (size_t f = 0; f < copied_.size(); ++f) copied_[f].append_shared(columns_.first_row_copies[f]->cell(first));
    const BuildingListings& values = building.listings;
    totals_[0].append(set_total(values.area, members).value(values.area.whole()));
    totals_[1].append(set_total(values.rent, members).value(values.rent.whole()));
    totals_[2].append(set_total(building.deposit, members).value(building.deposit.whole()));
    totals_[3].append(set_total(values.fee, members).value(values.fee.whole()));
    sizes_.push_back(static_cast<int64_t>(members.size()));
    add_slots(building, members);
    labels_.push_back(label);
  }

  Table finish() && {
    std::vector<table::NamedColumn> out;
    const auto put = [&out](std::string_view name, table::ColumnBuilder& b) {
      out.push_back({ColumnName(name), std::move(b).finish()});
    };
    put(col::location, location_);
    put(col::lot_number, lot_);
    for (size_t f = 0; f < 3; ++f) put(kFixedNames[f + 2], copied_[f]);
    for (size_t t = 0; t < totals_.size(); ++t) put(kFixedNames[t + 5], totals_[t]);
    out.push_back({ColumnName(col::floor_count), table::Column::integers(std::move(sizes_))});
    for (size_t f = 3; f < copied_.size(); ++f) put(kFixedNames[f + 7], copied_[f]);
    for (size_t k = 0; k < slots_.size(); ++k) {
      put(slot_name(k + 1, col::floor_count), slots_[k].floor);
      for (size_t f = 0; f < std::size(kSlotCopies); ++f) put(slot_name(k + 1, kSlotCopies[f]), slots_[k].copies[f]);
    }
    return Table(std::move(out), std::move(labels_));
  }

 private:
  // The first row's fields in their order, around the totals and the size.
  static constexpr std::string_view kFixedNames[] = {
      col::location,      col::lot_number,          col::road_address, col::latitude,
      col::longitude,     col::total_exclusive_area, col::total_rent,  col::total_deposit,
      col::total_maintenance_fee, col::floor_count, col::nearby_station, col::distance_to_station,
      col::brokerage,     col::approval_date,       col::building_code};

  struct Slot {
    table::ColumnBuilder floor;
    std::array<table::ColumnBuilder, std::size(kSlotCopies)> copies;
  };

  Slot& slot(size_t k) {
    while (slots_.size() <= k) {
      Slot& added = slots_.emplace_back();
      for (size_t f = 0; f < std::size(kSlotCopies); ++f) added.copies[f].share_chunks_of(*columns_.slot_copies[f]);
      for (size_t r = 0; r < labels_.size(); ++r) {
        added.floor.append_missing();
        for (auto& copy : added.copies) copy.append_missing();
      }
    }
    return slots_[k];
  }

  void add_slots(const Building& building, std::span<const size_t> members) {
    std::vector<size_t> by_floor(members.begin(), members.end());
    const auto& floors = building.listings.floors;
    std::sort(by_floor.begin(), by_floor.end(), [&](size_t a, size_t b) { return floors[a] < floors[b]; });
    for (size_t k = 0; k < by_floor.size(); ++k) {
      Slot& s = slot(k);
      const int64_t floor = floors[by_floor[k]];
      building.real_floors ? s.floor.append_real(static_cast<double>(floor)) : s.floor.append_integer(floor);
      for (size_t f = 0; f < std::size(kSlotCopies); ++f)
        s.copies[f].append_shared(columns_.slot_copies[f]->cell(building.rows[by_floor[k]]));
    }
    for (size_t k = by_floor.size(); k < slots_.size(); ++k) {
      slots_[k].floor.append_missing();
      for (auto& copy : slots_[k].copies) copy.append_missing();
    }
  }

  const ListingColumns& columns_;
  table::ColumnBuilder location_, lot_;
  std::array<table::ColumnBuilder, std::size(kFirstRowCopies)> copied_;
  std::array<table::ColumnBuilder, 4> totals_;
  std::vector<int64_t> sizes_;
  std::vector<Slot> slots_;
  std::vector<int64_t> labels_;
};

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
  ResultTable result(columns);
  // Rows are labelled by their place among all accepted sets, skipped ones
  // included, as the de-duplication of every accepted set would leave them.
  int64_t accepted = 0;
  for (const table::Group& group : table::group_by(listings, {ColumnName(col::location), ColumnName(col::lot_number)})) {
    const Building building = building_of(group, columns, console);
    const auto listed = static_cast<int64_t>(building.rows.size());
    if (listed < parameters.min_floors) continue;
    FloorSetSearch search(building.listings, parameters);
    FloorSetsSeen seen(building.listings.floors);
    const AcceptedSetVisitor add_row = [&](std::span<const size_t> members) {
      const int64_t label = accepted++;
      if (members.empty() || seen.first_time(members)) result.add(group, building, members, label);
    };
    // Sets larger than the building are empty, whatever the maximum.
    for (int64_t size = parameters.min_floors; size <= std::min(parameters.max_floors, listed); ++size) {
      if (size < 0) throw FloorInputError("the number of floors in a set must not be negative");
      search.for_each_accepted(static_cast<size_t>(size), add_row);
    }
  }
  if (accepted == 0) return Table();
  return without_repeated_floor_sets(std::move(result).finish());
}

}  // namespace parvela::listings
