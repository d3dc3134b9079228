#include "listings/floors/floor_combinations.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "listings/floors/floor_number.h"
#include "listings/floors/floor_sets.h"
#include "listings/floors/floor_slots.h"
#include "listings/tables/columns.h"
#include "table/grouping.h"
#include "table/regex.h"
#include "table/select.h"
#include "ui/action_error.h"

namespace parvela::listings {
namespace {

using table::Column;
using table::ColumnName;
using table::Table;

const Column& column_of(const Table& listings, std::string_view name) { return listings.column(ColumnName(name)); }

// The listing columns a slot copies after the floor number, in slot order.
constexpr std::string_view kSlotCopies[] = {col::exclusive_area, col::contract_area,   col::rent,
                                            col::deposit,        col::maintenance_fee, col::listing_link};
// The listing columns a result row copies from its first row, in row order.
constexpr std::string_view kFirstRowCopies[] = {col::road_address,  col::latitude,         col::longitude,
                                                col::station,       col::station_distance, col::brokerage,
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

// The listing rows of every building, building after building, and the
// cells and values that the enumeration reads, gathered in that order in one
// pass per column: a building's values then lie side by side instead of
// scattered over the table.
class BuildingRows {
 public:
  // The summed columns over the rows.
  struct Addends {
    SetAddends area, rent, fee, deposit;
  };

  BuildingRows(const std::vector<table::Group>& groups, const ListingColumns& columns) : columns_(columns) {
    for (const table::Group& group : groups) {
      rows_.insert(rows_.end(), group.rows.begin(), group.rows.end());
      ends_.push_back(rows_.size());
    }
    floors_.reserve(rows_.size());
    for (size_t row : rows_) floors_.push_back(columns.floor.cell(row));
  }

  size_t buildings() const { return ends_.size(); }
  size_t begin_of(size_t building) const { return building == 0 ? 0 : ends_[building - 1]; }
  size_t end_of(size_t building) const { return ends_[building]; }
  size_t row(size_t at) const { return rows_[at]; }
  const table::Cell& floor(size_t at) const { return floors_[at]; }

  // Gathered when the first building's floors have been read, so that a
  // summed column that is not a number fails the search after that
  // building's warnings, as a search building by building would.
  const Addends& addends() {
    if (!addends_)
      addends_ = Addends{SetAddends(columns_.area, rows_), SetAddends(columns_.rent, rows_),
                         SetAddends(columns_.fee, rows_), SetAddends(columns_.deposit, rows_)};
    return *addends_;
  }

 private:
  const ListingColumns& columns_;
  std::vector<size_t> rows_, ends_;
  std::vector<table::Cell> floors_;
  std::optional<Addends> addends_;
};

// The listings of one building that have a floor number. When one of its
// rows has none, the building's floors are real numbers, as a column of them
// with a missing cell would be. One value serves building after building.
struct Building {
  void read(BuildingRows& all, size_t building, std::ostream& console) {
    first_row = all.row(all.begin_of(building));
    rows.clear();
    positions.clear();
    listings.floors.clear();
    real_floors = false;
    for (size_t at = all.begin_of(building); at < all.end_of(building); ++at) {
      const auto floor = convert_floor_to_num(all.floor(at), console);
      real_floors = real_floors || !floor;
      if (!floor) continue;
      rows.push_back(all.row(at));
      positions.push_back(at);
      listings.floors.push_back(*floor);
    }
    const BuildingRows::Addends& addends = all.addends();
    listings.area.assign(addends.area, positions);
    listings.rent.assign(addends.rent, positions);
    listings.fee.assign(addends.fee, positions);
    deposit.assign(addends.deposit, positions);
  }

  size_t first_row = 0;           // the building's first table row, listed or not
  std::vector<size_t> rows;       // table rows of the listings, in table order
  std::vector<size_t> positions;  // of the listings among all buildings' rows
  bool real_floors = false;
  BuildingListings listings;
  SetAddends deposit;
};

// Of the sets on the same floors of a building only the first survives the
// de-duplication, so later ones need no result row. Floors are told apart
// by their rank among the building's floors; a building of more than 64
// distinct floors leaves them all to the de-duplication.
class FloorSetsSeen {
 public:
  void start(const std::vector<int64_t>& floors) {
    distinct_ = floors;
    std::sort(distinct_.begin(), distinct_.end());
    distinct_.erase(std::unique(distinct_.begin(), distinct_.end()), distinct_.end());
    usable_ = distinct_.size() <= 64;
    rank_.clear();
    for (int64_t floor : floors)
      rank_.push_back(
          static_cast<uint8_t>(std::lower_bound(distinct_.begin(), distinct_.end(), floor) - distinct_.begin()));
    // Emptied by a fresh set: clearing would sweep every bucket a large
    // building left, in each building after it.
    if (!seen_.empty()) seen_ = {};
  }

  bool first_time(std::span<const size_t> members) {
    if (!usable_) return true;
    uint64_t set = 0;
    for (size_t m : members) set |= uint64_t{1} << rank_[m];
    return seen_.insert(set).second;
  }

  // Whether the de-duplication keeps every set let through: different floor
  // sets have different keys when their floors read as different texts,
  // which real numbers guarantee up to 2^53.
  bool leaves_nothing_to_remove() const {
    constexpr int64_t kExactInReals = int64_t{1} << 53;
    return usable_ && (distinct_.empty() || (distinct_.front() >= -kExactInReals && distinct_.back() <= kExactInReals));
  }

 private:
  std::vector<int64_t> distinct_;
  std::vector<uint8_t> rank_;
  bool usable_ = false;
  std::unordered_set<uint64_t> seen_;
};

// `from`'s cells at `rows` (kNoRow: missing; at least one row) as a table
// built from records holds them. Number columns are taken as they are, since
// a builder would give the same column; any other is taken first (a gather
// of scattered rows) and then built cell by cell, texts shared, so that it
// narrows as a builder narrows.
table::Column gathered(const Column& from, std::span<const size_t> rows) {
  Column taken = from.take(rows);
  if (from.is_numeric()) return taken;
  table::ColumnBuilder column(rows.size());
  column.share_chunks_of(taken);
  for (size_t r = 0; r < taken.size(); ++r) column.append_shared(taken.cell(r));
  return std::move(column).finish();
}

// The result table. It is the table built from the result rows as records:
// the fixed fields, then the fields of slot 1, 2, … in the order they first
// appear (a row lists its slots in ascending order), a missing cell where a
// row lacks a slot. Rows are kept as the listing rows they copy from, and
// each column is gathered in one pass when the table is finished.
class ResultTable {
 public:
  explicit ResultTable(const ListingColumns& columns) : columns_(columns) {}

  void add(const Building& building, std::span<const size_t> members, int64_t label) {
    if (members.empty()) {
      throw ActionError("an empty floor set has no first listing",
                        "층이 하나도 없는 조합에는 첫 매물이 없어 지도에 표시할 수 없습니다 (최소 층수 0)");
    }
    building_rows_.push_back(building.first_row);
    first_rows_.push_back(building.rows[members.front()]);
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
    const auto put = [&out](std::string_view name, Column column) {
      out.push_back({ColumnName(name), std::move(column)});
    };
    const auto copies = columns_.first_row_copies;
    put(col::location, gathered(columns_.location, building_rows_));
    put(col::lot_number, gathered(columns_.lot, building_rows_));
    for (size_t f = 0; f < 3; ++f) put(kFixedNames[f + 2], gathered(*copies[f], first_rows_));
    for (size_t t = 0; t < totals_.size(); ++t) put(kFixedNames[t + 5], std::move(totals_[t]).finish());
    put(col::floor_count, Column::integers(std::move(sizes_)));
    for (size_t f = 3; f < copies.size(); ++f) put(kFixedNames[f + 7], gathered(*copies[f], first_rows_));
    for (size_t k = 0; k < slots_.size(); ++k) {
      put(slot_name(k + 1, col::floor_count), std::move(slots_[k].floor).finish());
      for (size_t f = 0; f < std::size(kSlotCopies); ++f)
        put(slot_name(k + 1, kSlotCopies[f]), gathered(*columns_.slot_copies[f], slots_[k].rows));
    }
    return Table(std::move(out), std::move(labels_));
  }

 private:
  // The first row's fields in their order, around the totals and the size.
  static constexpr std::string_view kFixedNames[] = {col::location,    col::lot_number,     col::road_address,
                                                     col::latitude,    col::longitude,      col::total_exclusive_area,
                                                     col::total_rent,  col::total_deposit,  col::total_maintenance_fee,
                                                     col::floor_count, col::nearby_station, col::distance_to_station,
                                                     col::brokerage,   col::approval_date,  col::building_code};

  struct Slot {
    table::ColumnBuilder floor;
    std::vector<size_t> rows;  // the listing of each result row, kNoRow where it lacks the slot
  };

  Slot& slot(size_t k) {
    while (slots_.size() <= k) {
      Slot& added = slots_.emplace_back();
      for (size_t r = 0; r < labels_.size(); ++r) added.floor.append_missing();
      added.rows.assign(labels_.size(), table::kNoRow);
    }
    return slots_[k];
  }

  void add_slots(const Building& building, std::span<const size_t> members) {
    by_floor_.assign(members.begin(), members.end());
    const auto& floors = building.listings.floors;
    std::sort(by_floor_.begin(), by_floor_.end(), [&](size_t a, size_t b) { return floors[a] < floors[b]; });
    for (size_t k = 0; k < by_floor_.size(); ++k) {
      Slot& s = slot(k);
      const int64_t floor = floors[by_floor_[k]];
      building.real_floors ? s.floor.append_real(static_cast<double>(floor)) : s.floor.append_integer(floor);
      s.rows.push_back(building.rows[by_floor_[k]]);
    }
    for (size_t k = by_floor_.size(); k < slots_.size(); ++k) {
      slots_[k].floor.append_missing();
      slots_[k].rows.push_back(table::kNoRow);
    }
  }

  const ListingColumns& columns_;
  std::vector<size_t> building_rows_, first_rows_;
  std::array<table::ColumnBuilder, 4> totals_;
  std::vector<int64_t> sizes_;
  std::vector<Slot> slots_;
  std::vector<int64_t> labels_;
  std::vector<size_t> by_floor_;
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

Table find_floor_combinations(const Table& data_base, const FloorSearchParameters& parameters, std::ostream& console) {
  Table filtered;
  if (parameters.station_name) {
    filtered = near_station(data_base, *parameters.station_name);
    if (filtered.row_count() == 0) return Table();
  }
  const Table& listings = parameters.station_name ? filtered : data_base;
  const ListingColumns columns(listings);
  BuildingRows all(table::group_by(listings, {ColumnName(col::location), ColumnName(col::lot_number)}), columns);
  ResultTable result(columns);
  FloorSetSearch search(parameters);
  Building building;
  FloorSetsSeen seen;
  // Rows are labelled by their place among all accepted sets, skipped ones
  // included, as the de-duplication of every accepted set would leave them.
  int64_t accepted = 0;
  bool repeats_possible = false;
  const AcceptedSetVisitor add_row = [&](std::span<const size_t> members) {
    const int64_t label = accepted++;
    repeats_possible = repeats_possible || !seen.leaves_nothing_to_remove();
    if (members.empty() || seen.first_time(members)) result.add(building, members, label);
  };
  for (size_t b = 0; b < all.buildings(); ++b) {
    building.read(all, b, console);
    const auto listed = static_cast<int64_t>(building.rows.size());
    if (listed < parameters.min_floors) continue;
    // Sets larger than the building are empty, whatever the maximum.
    const int64_t largest = std::min(parameters.max_floors, listed);
    search.start(building.listings, static_cast<size_t>(std::max<int64_t>(largest, 0)));
    seen.start(building.listings.floors);
    for (int64_t size = parameters.min_floors; size <= largest; ++size) {
      if (size < 0) throw FloorInputError("최소 층수: 0 이상이어야 합니다 (\"" + std::to_string(size) + "\")");
      search.for_each_accepted(static_cast<size_t>(size), add_row);
    }
  }
  if (accepted == 0) return Table();
  Table table = std::move(result).finish();
  return repeats_possible ? without_repeated_floor_sets(table) : table;
}

}  // namespace parvela::listings
