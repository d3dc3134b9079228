// The pruned search against the plain one on random buildings: the same
// result tables (columns, kinds, labels, every cell), the same console lines
// and the same kind of failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "floor_listing.h"
#include "listings/floors/floor_combinations.h"
#include "plain_floor_search.h"
#include "support/table_builders.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

using table::Value;

// Writes a table as one comparable text: per column the name, the kind as a number and a "|"
// before each cell, then each row label followed by a comma. Tests below lean on these marks: a
// "|" means that there is at least one cell, and the commas count the rows. A table without
// columns and rows gives an empty text.
std::string picture(const table::Table& t) {
  std::string out;
  for (const auto& c : t.columns()) {
    out += c.name.display() + ":" + std::to_string(static_cast<int>(c.column.kind()));
    for (size_t r = 0; r < c.column.size(); ++r) out += "|" + table::cell_text(c.column.cell(r));
    out += "\n";
  }
  for (int64_t label : t.labels()) out += std::to_string(label) + ",";
  return out;
}

// What one search left behind. A search that throws has an empty table and a failure of "input" or
// "other"; one that returns has an empty failure.
struct Outcome {
  std::string table, console, failure;
};

template <typename Search>
Outcome run(Search&& search, const table::Table& data_base, const FloorSearchParameters& p) {
  Outcome outcome;
  std::ostringstream console;
  try {
    outcome.table = picture(search(data_base, p, console));
  } catch (const FloorInputError&) {
    outcome.failure = "input";
  } catch (const std::exception&) {
    outcome.failure = "other";
  }
  // Read after the handlers, so lines printed before a failure are compared too.
  outcome.console = console.str();
  return outcome;
}

// Draws one test case from a seed. Call data_base before parameters: the target area is built from
// the areas that data_base drew. Each draw advances the one generator, so adding or reordering
// draws changes the cases of all seeds.
class RandomSearches {
 public:
  explicit RandomSearches(uint32_t seed) : rng_(seed) {}

  table::Table data_base(size_t most_per_building) {
    // Drawn once per table, so that a column can come out all whole numbers or mixed with reals
    // and missing cells; sums and result columns then differ in kind.
    const bool whole_areas = chance(0.2), real_rents = chance(0.5), text_floors = chance(0.5);
    std::vector<testing::PreparedListing> listings;
    const size_t buildings = 1 + pick(3);
    for (size_t b = 0; b < buildings; ++b) {
      // From 0 to most_per_building listings, so a building, or the whole table, may be empty.
      const size_t count = pick(most_per_building + 1);
      for (size_t i = 0; i < count; ++i) {
        testing::PreparedListing l = testing::floor_listing();
        // The lot is drawn per listing, so a building can lose single rows to a missing key.
        l.lot = chance(0.03) ? Value() : Value("lot " + std::to_string(b));
        l.floor = floor(text_floors);
        l.area = whole_areas ? Value(static_cast<int64_t>(pick(200)) - 20) : area();
        l.rent =
            real_rents ? (chance(0.05) ? Value() : Value(pick(500) + 0.5)) : Value(static_cast<int64_t>(pick(500)));
        l.fee = chance(0.05) ? Value() : Value(static_cast<double>(pick(60)) - 5.25);
        l.deposit = chance(0.1) ? Value() : Value(static_cast<int64_t>(pick(9000)));
        l.link = "link " + std::to_string(listings.size());
        listings.push_back(l);
        areas_.push_back(l.area);
      }
    }
    return testing::prepared_table(listings);
  }

  FloorSearchParameters parameters() {
    FloorSearchParameters p;
    p.min_floors = chance(0.05) ? 0 : static_cast<int64_t>(1 + pick(3));
    // Runs from min - 1 to min + 2: one case in four has max below min and so no sizes to search,
    // and the largest size is 5.
    p.max_floors = p.min_floors - 1 + static_cast<int64_t>(pick(4));
    // Margin 0 asks for an exact hit, 1e-13 is near the rounding error of the sums, and -1 can
    // accept nothing, as no distance is below zero.
    p.area_margin = std::vector<double>{0, 1e-13, 0.5, 30, 200, 1000, -1}[pick(7)];
    p.target_total_area = target(p.area_margin);
    p.max_total_price = std::vector<double>{99999, 99999, 1500, 700, 300.5}[pick(5)];
    if (chance(0.2)) p.required_floors = floors(1 + pick(2));
    if (chance(0.2)) p.excluded_floors = floors(1 + pick(2));
    p.must_be_consecutive = chance(0.3);
    return p;
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  // A whole number from 0 to n - 1. n must be at least 1, since n - 1 wraps around for 0; target
  // checks for an empty areas_ before it picks.
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  Value floor(bool texts) {
    if (chance(0.05)) return Value();
    if (texts && chance(0.1)) return std::vector<Value>{"지하1", "지하2", "B1", " 3 ", "2층"}[pick(5)];
    if (texts && chance(0.05)) return Value(2.5);
    // Only nine floors, -3 to 5, so several listings of a building often share one and the
    // de-duplication gets work.
    return Value(static_cast<int64_t>(pick(9)) - 3);
  }

  Value area() {
    // Negative areas matter here: adding a floor can lower the total, so a search may not stop
    // merely because a set has already passed the target.
    static const double kAreas[] = {44.2, 172.5, 100.9, 0.1, 0.2, 0.3, 33.3, 66.6, 120.0, -20.5, 1e-3, 85.25};
    if (chance(0.05)) return Value();
    if (chance(0.01)) return Value(chance(0.5) ? INFINITY : -INFINITY);
    return Value(kAreas[pick(std::size(kAreas))]);
  }

  // Mostly the sum of a few drawn areas in reverse order, so that the
  // member-order sums land on the target or miss it by the last bit; now and
  // then exactly at the edge of the margin.
  double target(double margin) {
    double sum = 0;
    const size_t terms = 1 + pick(4);
    std::vector<double> parts;
    for (size_t i = 0; i < terms && !areas_.empty(); ++i) {
      const Value& a = areas_[pick(areas_.size())];
      // areas_ also holds the missing cells, which have no number to add.
      if (!a.is_missing()) parts.push_back(a.number());
    }
    for (size_t i = parts.size(); i-- > 0;) sum += parts[i];
    // A drawn infinity would make the target useless, so a whole number from 0 to 399 takes its
    // place. With no usable parts the sum stays 0.
    if (!std::isfinite(sum) || chance(0.1)) return static_cast<double>(pick(400));
    return chance(0.2) ? sum + margin : sum;
  }

  std::vector<int64_t> floors(size_t count) {
    std::vector<int64_t> out;
    for (size_t i = 0; i < count; ++i) out.push_back(static_cast<int64_t>(pick(9)) - 3);
    return out;
  }

  std::mt19937 rng_;
  std::vector<Value> areas_;
};

// Runs both searches on the same table and parameters for seeds 1 to `seeds`, and stops at the
// first one that differs, naming it so that the case can be repeated.
void expect_same_outcomes(uint32_t seeds, size_t most_per_building) {
  size_t with_rows = 0;
  for (uint32_t seed = 1; seed <= seeds; ++seed) {
    RandomSearches random(seed);
    const table::Table data_base = random.data_base(most_per_building);
    const FloorSearchParameters p = random.parameters();
    const Outcome pruned = run(find_floor_combinations, data_base, p);
    const Outcome plain = run(testing::plain_floor_combinations, data_base, p);
    ASSERT_EQ(pruned.failure, plain.failure) << "seed " << seed;
    ASSERT_EQ(pruned.console, plain.console) << "seed " << seed;
    ASSERT_EQ(pruned.table, plain.table) << "seed " << seed;
    with_rows += pruned.table.find('|') != std::string::npos;
  }
  // The comparison means something only when many searches find sets.
  EXPECT_GT(with_rows, seeds / 8);
}

TEST(FloorPruningTest, SameResultsAsThePlainEnumerationOnSmallBuildings) { expect_same_outcomes(3000, 8); }

// Sets go up to size 5, and 22 listings hold 26334 sets of five, each of which the plain search
// visits.
TEST(FloorPruningTest, SameResultsAsThePlainEnumerationOnLargerBuildings) { expect_same_outcomes(300, 22); }

// Buildings where only the de-duplication tells repeated floor sets apart:
// more distinct floors than the search keeps track of, and floors beyond
// 2^53 that read alike once they are real numbers.
FloorSearchParameters every_set_of(int64_t size) {
  FloorSearchParameters p;
  p.min_floors = p.max_floors = size;
  // Any total within 1e9 of 0 passes, and so does any cost up to 1e9, so area and budget reject
  // nothing here.
  p.target_total_area = 0;
  p.area_margin = 1e9;
  p.max_total_price = 1e9;
  return p;
}

testing::PreparedListing listing_on(table::Value floor) {
  testing::PreparedListing l = testing::floor_listing();
  l.floor = std::move(floor);
  // The link spells out the floor as given, so it still tells two floors apart after their numbers
  // have been rounded to the same real.
  l.link = "link " + table::value_text(l.floor);
  return l;
}

TEST(FloorPruningTest, SameResultsAsThePlainEnumerationOnSeventyFloors) {
  std::vector<testing::PreparedListing> listings;
  for (int64_t floor = 1; floor <= 70; ++floor) listings.push_back(listing_on(floor));
  listings.push_back(listing_on(3));
  const table::Table data_base = testing::prepared_table(listings);
  const Outcome pruned = run(find_floor_combinations, data_base, every_set_of(2));
  EXPECT_EQ(pruned.table, run(testing::plain_floor_combinations, data_base, every_set_of(2)).table);
  // Commas count rows. The 71 listings form 2485 pairs, but only 70 * 69 / 2 = 2415 pairs of
  // different floors, so the second listing on floor 3 must add none.
  EXPECT_EQ(std::count(pruned.table.begin(), pruned.table.end(), ','), 70 * 69 / 2);
}

TEST(FloorPruningTest, FloorsThatReadAlikeCountAsOneSet) {
  // A floor that cannot be read makes the building's floors real numbers, in
  // which far + 1 reads as far.
  const int64_t far = int64_t{1} << 53;
  const std::vector<testing::PreparedListing> listings = {listing_on(1), listing_on(2), listing_on(far),
                                                          listing_on(far + 1), listing_on("B2")};
  std::ostringstream console;
  const table::Table result = find_floor_combinations(testing::prepared_table(listings), every_set_of(3), console);
  // Of the sets 1-2-far and 1-2-(far+1) only the first remains.
  EXPECT_EQ(table::fixtures::texts_of(result, "층_3_매물링크"),
            (std::vector<std::string>{"link 9007199254740992", "link 9007199254740993", "link 9007199254740993"}));
  // Labels are given before the repeated set is dropped, so 1 is skipped and not reassigned.
  EXPECT_EQ(std::vector<int64_t>(result.labels().begin(), result.labels().end()), (std::vector<int64_t>{0, 2, 3}));
}

}  // namespace
}  // namespace parvela::listings
