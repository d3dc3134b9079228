// The floor sets of one building that a search accepts. A set is valid when
// its floor numbers are distinct, hold every required floor and no excluded
// one, and (when asked) run without a gap; it is accepted when it is valid,
// its total area lies within the margin of the target and its total rent
// plus fee within the budget. Sets come in the order of the plain
// enumeration, size by size and in lexicographic order of the members'
// positions, but sets that cannot be accepted are never visited.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "listings/floors/floor_search_parameters.h"
#include "listings/floors/set_totals.h"

namespace parvela::listings {

// `floors` in member order.
bool is_valid_combination(std::span<const int64_t> floors, const FloorSearchParameters& parameters);

// The listings of one building that have a floor number, in table order.
struct BuildingListings {
  std::vector<int64_t> floors;
  SetAddends area, rent, fee;
};

// Members are positions into the building's listings, ascending; the empty
// set (size 0) has none.
using AcceptedSetVisitor = std::function<void(std::span<const size_t> members)>;

class FloorSetSearch {
 public:
  // `parameters` must outlive the search.
  explicit FloorSetSearch(const FloorSearchParameters& parameters);

  // Turns to `building`, which must outlive the visits of its sets; no set
  // of more than `largest` members will be asked for. One search serves
  // building after building, reusing its storage.
  void start(const BuildingListings& building, size_t largest);
  void for_each_accepted(size_t size, const AcceptedSetVisitor& visit);

 private:
  // A window around the accepted totals, wide enough for every rounding of
  // the sums; unbounded where no safe bound exists.
  static constexpr double kUnboundedWindow = std::numeric_limits<double>::infinity();
  struct Window {
    double low, high;
  };
  // The smallest and largest sums of m values taken from positions s on;
  // empty where no bound is used.
  struct SuffixSums {
    size_t width = 0;
    std::vector<double> smallest, largest;
  };

  static double slack(double magnitude, size_t count);
  void fill_suffix_sums(const std::vector<double>& values, size_t most, SuffixSums& sums);
  void choose_candidates();
  void index_required_floors();
  void set_up_bounds(size_t largest);
  bool accepted(size_t depth) const;
  bool hopeless(size_t depth, size_t start, size_t remaining) const;
  bool fits(size_t depth, size_t candidate) const;
  void choose(size_t depth, size_t candidate);
  void extend(size_t depth, size_t start);
  void visit_members(size_t size);

  const BuildingListings* building_ = nullptr;
  const FloorSearchParameters& parameters_;
  // Listings that can be in an accepted set: none of an excluded floor, none
  // with a missing area, rent or fee.
  std::vector<size_t> candidates_;
  std::vector<double> area_, cost_;       // per candidate, for the bounds
  std::vector<int64_t> required_;         // distinct, ascending
  std::vector<int> required_index_;       // per candidate: its required floor or -1
  std::vector<size_t> last_of_required_;  // last candidate on each required floor
  bool required_reachable_ = true;
  Window area_window_{-kUnboundedWindow, kUnboundedWindow}, cost_window_{-kUnboundedWindow, kUnboundedWindow};
  SuffixSums area_sums_, cost_sums_;
  std::vector<double> sorted_;  // scratch of fill_suffix_sums

  // The set being built: its members so far and their running totals.
  size_t size_ = 0;
  std::vector<size_t> members_;
  std::vector<int64_t> floors_, lowest_, highest_;
  std::vector<SetTotal> area_total_, rent_total_, fee_total_;
  std::vector<double> cost_sum_;
  std::vector<uint8_t> covered_;
  size_t uncovered_ = 0;
  std::vector<size_t> visited_;
  const AcceptedSetVisitor* visit_ = nullptr;
};

}  // namespace parvela::listings
