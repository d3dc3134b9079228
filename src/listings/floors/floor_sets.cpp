#include "listings/floors/floor_sets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace parvela::listings {
namespace {

// Beyond this magnitude no bound is used: whole-number totals could wrap
// and doubles could no longer hold whole numbers exactly.
constexpr double kLargestBoundedMagnitude = 1e15;

bool contains(const std::optional<std::vector<int64_t>>& floors, int64_t floor) {
  return floors && std::find(floors->begin(), floors->end(), floor) != floors->end();
}

// The distance from `low` to `high` (low <= high), exact for any two floors.
uint64_t span(int64_t low, int64_t high) { return static_cast<uint64_t>(high) - static_cast<uint64_t>(low); }

}  // namespace

bool is_valid_combination(std::span<const int64_t> floors, const FloorSearchParameters& parameters) {
  std::vector<int64_t> sorted(floors.begin(), floors.end());
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
  if (parameters.required_floors)
    for (int64_t floor : *parameters.required_floors)
      if (!std::binary_search(sorted.begin(), sorted.end(), floor)) return false;
  for (int64_t floor : sorted)
    if (contains(parameters.excluded_floors, floor)) return false;
  if (!parameters.must_be_consecutive) return true;
  for (size_t i = 1; i < sorted.size(); ++i)
    if (span(sorted[i - 1], sorted[i]) != 1) return false;
  return true;
}

FloorSetSearch::FloorSetSearch(const FloorSearchParameters& parameters) : parameters_(parameters) {
  if (parameters_.required_floors) required_ = *parameters_.required_floors;
  std::sort(required_.begin(), required_.end());
  required_.erase(std::unique(required_.begin(), required_.end()), required_.end());
}

void FloorSetSearch::start(const BuildingListings& building, size_t largest) {
  building_ = &building;
  choose_candidates();
  index_required_floors();
  set_up_bounds(largest);
}

void FloorSetSearch::choose_candidates() {
  const BuildingListings& b = *building_;
  candidates_.clear();
  area_.clear();
  cost_.clear();
  for (size_t i = 0; i < b.floors.size(); ++i) {
    const double cost = b.rent.number_at(i) + b.fee.number_at(i);
    if (contains(parameters_.excluded_floors, b.floors[i]) || std::isnan(b.area.number_at(i)) ||
        std::isnan(b.rent.number_at(i)) || std::isnan(b.fee.number_at(i)))
      continue;
    candidates_.push_back(i);
    area_.push_back(b.area.number_at(i));
    cost_.push_back(cost);
  }
}

void FloorSetSearch::index_required_floors() {
  const std::vector<int64_t>& floors = building_->floors;
  required_index_.clear();
  last_of_required_.assign(required_.size(), 0);
  std::vector<uint8_t> seen(required_.size(), 0);
  for (size_t c = 0; c < candidates_.size(); ++c) {
    const auto at = std::lower_bound(required_.begin(), required_.end(), floors[candidates_[c]]);
    const bool required = at != required_.end() && *at == floors[candidates_[c]];
    const int index = required ? static_cast<int>(at - required_.begin()) : -1;
    required_index_.push_back(index);
    if (required) {
      last_of_required_[index] = c;
      seen[index] = 1;
    }
  }
  required_reachable_ = std::find(seen.begin(), seen.end(), 0) == seen.end();
}

// Any accepted set's exact total lies within the window of its bound up to
// the rounding of at most `count` additions whose partial sums stay below
// `magnitude`, and of the final comparison. The slack covers that several
// times over, and the rounding of the bounds computed here as well; it is
// infinite (no bound) where the magnitude is too large or not finite.
double FloorSetSearch::slack(double magnitude, size_t count) {
  if (!(magnitude < kLargestBoundedMagnitude)) return kUnboundedWindow;
  return (8.0 * static_cast<double>(count) + 32.0) * DBL_EPSILON * magnitude;
}

void FloorSetSearch::fill_suffix_sums(const std::vector<double>& values, size_t most, SuffixSums& sums) {
  sums.width = most + 1;
  sums.smallest.assign((values.size() + 1) * sums.width, 0.0);
  sums.largest.assign((values.size() + 1) * sums.width, 0.0);
  sorted_.clear();  // the values from position s on, ascending
  for (size_t s = values.size(); s-- > 0;) {
    sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), values[s]), values[s]);
    double low = 0, high = 0;
    for (size_t m = 1; m < sums.width && m <= sorted_.size(); ++m) {
      low += sorted_[m - 1];
      high += sorted_[sorted_.size() - m];
      sums.smallest[s * sums.width + m] = low;
      sums.largest[s * sums.width + m] = high;
    }
  }
}

void FloorSetSearch::set_up_bounds(size_t largest) {
  const FloorSearchParameters& p = parameters_;
  const BuildingListings& b = *building_;
  double area_magnitude = std::abs(p.target_total_area) + std::abs(p.area_margin);
  double cost_magnitude = std::abs(p.max_total_price);
  for (size_t i : candidates_) {
    area_magnitude += std::abs(b.area.number_at(i));
    cost_magnitude += std::abs(b.rent.number_at(i)) + std::abs(b.fee.number_at(i));
  }
  const size_t most = std::min(largest, candidates_.size());
  const double area_slack = slack(area_magnitude, candidates_.size());
  area_window_ = {-kUnboundedWindow, kUnboundedWindow};
  area_sums_.smallest.clear();
  if (std::isfinite(area_slack)) {
    area_window_ = {p.target_total_area - p.area_margin - area_slack, p.target_total_area + p.area_margin + area_slack};
    fill_suffix_sums(area_, most, area_sums_);
  }
  const double cost_slack = slack(cost_magnitude, candidates_.size());
  cost_window_ = {-kUnboundedWindow, kUnboundedWindow};
  cost_sums_.smallest.clear();
  if (std::isfinite(cost_slack)) {
    cost_window_ = {-kUnboundedWindow, p.max_total_price + cost_slack};
    fill_suffix_sums(cost_, most, cost_sums_);
  }
}

bool FloorSetSearch::accepted(size_t depth) const {
  const BuildingListings& b = *building_;
  const double area = area_total_[depth].number(b.area.whole());
  const double cost = monthly_cost(rent_total_[depth], b.rent, fee_total_[depth], b.fee);
  return std::abs(area - parameters_.target_total_area) <= parameters_.area_margin &&
         cost <= parameters_.max_total_price;
}

// Whether no set that takes `remaining` more members from `start` on can be
// accepted, by the area and budget bounds alone. The bounds only grow
// tighter as `start` moves on, so a hopeless start ends its loop.
bool FloorSetSearch::hopeless(size_t depth, size_t start, size_t remaining) const {
  const size_t at = start * area_sums_.width + remaining;
  if (!area_sums_.smallest.empty()) {
    const double area = area_total_[depth].number(building_->area.whole());
    if (area + area_sums_.smallest[at] > area_window_.high || area + area_sums_.largest[at] < area_window_.low)
      return true;
  }
  return !cost_sums_.smallest.empty() &&
         cost_sum_[depth] + cost_sums_.smallest[start * cost_sums_.width + remaining] > cost_window_.high;
}

// Whether `candidate` may join the first `depth` members: a floor not yet in
// the set, within a run of the set's size when consecutive floors are asked
// for, and leaving every missing required floor reachable further on.
bool FloorSetSearch::fits(size_t depth, size_t candidate) const {
  const int64_t floor = building_->floors[candidates_[candidate]];
  for (size_t d = 0; d < depth; ++d)
    if (floors_[d] == floor) return false;
  if (parameters_.must_be_consecutive && depth > 0 &&
      span(std::min(lowest_[depth - 1], floor), std::max(highest_[depth - 1], floor)) > size_ - 1)
    return false;
  if (required_.empty()) return true;
  const int own = required_index_[candidate];
  const size_t uncovered = uncovered_ - (own >= 0 ? 1 : 0);
  if (uncovered > size_ - depth - 1) return false;
  for (size_t j = 0; j < required_.size(); ++j)
    if (!covered_[j] && static_cast<int>(j) != own && last_of_required_[j] <= candidate) return false;
  return true;
}

void FloorSetSearch::choose(size_t depth, size_t candidate) {
  const BuildingListings& b = *building_;
  const size_t listing = candidates_[candidate];
  const int64_t floor = b.floors[listing];
  members_[depth] = candidate;
  floors_[depth] = floor;
  lowest_[depth] = depth == 0 ? floor : std::min(lowest_[depth - 1], floor);
  highest_[depth] = depth == 0 ? floor : std::max(highest_[depth - 1], floor);
  area_total_[depth + 1] = area_total_[depth];
  area_total_[depth + 1].add(b.area, listing);
  rent_total_[depth + 1] = rent_total_[depth];
  rent_total_[depth + 1].add(b.rent, listing);
  fee_total_[depth + 1] = fee_total_[depth];
  fee_total_[depth + 1].add(b.fee, listing);
  cost_sum_[depth + 1] = cost_sum_[depth] + cost_[candidate];
}

void FloorSetSearch::extend(size_t depth, size_t start) {
  const size_t remaining = size_ - depth;
  for (size_t c = start; c + remaining <= candidates_.size(); ++c) {
    if (hopeless(depth, c, remaining)) break;
    if (!fits(depth, c)) continue;
    choose(depth, c);
    const int own = required_index_[c];
    if (own >= 0) {
      covered_[own] = 1;
      --uncovered_;
    }
    if (remaining > 1)
      extend(depth + 1, c + 1);
    else if (accepted(size_))
      visit_members(size_);
    if (own >= 0) {
      covered_[own] = 0;
      ++uncovered_;
    }
  }
}

void FloorSetSearch::visit_members(size_t size) {
  for (size_t d = 0; d < size; ++d) visited_[d] = candidates_[members_[d]];
  (*visit_)(std::span<const size_t>(visited_.data(), size));
}

void FloorSetSearch::for_each_accepted(size_t size, const AcceptedSetVisitor& visit) {
  size_ = size;
  visit_ = &visit;
  area_total_.assign(size + 1, SetTotal());
  rent_total_.assign(size + 1, SetTotal());
  fee_total_.assign(size + 1, SetTotal());
  if (size == 0) {
    if (required_.empty() && accepted(0)) visit_members(0);
    return;
  }
  if (size > candidates_.size() || !required_reachable_ || required_.size() > size) return;
  members_.assign(size, 0);
  floors_.assign(size, 0);
  lowest_.assign(size, 0);
  highest_.assign(size, 0);
  visited_.assign(size, 0);
  cost_sum_.assign(size + 1, 0.0);
  covered_.assign(required_.size(), 0);
  uncovered_ = required_.size();
  extend(0, 0);
}

}  // namespace parvela::listings
