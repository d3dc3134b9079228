#include "saved_conditions.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "listings/conditions/condition_name.h"
#include "listings/tables/columns.h"
#include "listings/tables/units.h"
#include "number_text.h"
#include "random_source.h"
#include "storage/company_folder.h"

namespace parvela::sample_data {
namespace {

constexpr const char* kSavedOn = "12.01";
constexpr double kDroppedShare = 0.1;

const std::array<listings::SavedCondition, 4> kConditions{{
    {"강남역", 100, 300, 30, 50, -99, 99, 3, 200},
    {"역삼동1층", 300, 1500, 10, 60, 1, 1, 5, 60},
    {"천호역 소형", 50, 200, 5, 20, -99, 99, 3, 200},
    {"수유동 지하", 20, 300, 10, 80, -3, -1, 0, 99},
}};

// Whether the listing lies in the ranges, as the search computes it.
bool in_ranges(const Listing& listing, const listings::SavedCondition& r) {
  const double cost = static_cast<double>(listing.rent) + listing.fee;
  const double area = prepared_exclusive_area(listing);
  const double noc = cost / (area / listings::kSquareMetresPerPyeong);
  // A missing fee makes every comparison false, as in the search.
  return cost >= r.fee_min && cost <= r.fee_max && area >= (r.m2_min - 1) * listings::kSquareMetresPerPyeong &&
         area <= (r.m2_max + 1) * listings::kSquareMetresPerPyeong && listing.floor >= r.floor_min &&
         listing.floor <= r.floor_max && noc >= r.noc_min && noc <= r.noc_max;
}

struct SnapshotRow {
  std::string dong;
  std::string lot;
  int floor;
  std::string key() const { return dong + " " + lot + " " + std::to_string(floor); }
};

// The columns on which saving keeps only the last of equal listings.
std::string duplicate_key(const Building& building, const Listing& listing) {
  return std::to_string(listing.rent) + "|" + std::to_string(listing.floor) + "|" + building.approval_date + "|" +
         decimal_text(prepared_footprint(building), 1);
}

// What saving the condition writes: matching listings without duplicates,
// sorted by dong, then lot.
std::vector<SnapshotRow> saved_rows(const std::vector<District>& market, const listings::SavedCondition& ranges) {
  std::vector<SnapshotRow> rows;
  std::unordered_set<std::string> seen;
  for (auto district = market.rbegin(); district != market.rend(); ++district) {
    for (auto listing = district->listings.rbegin(); listing != district->listings.rend(); ++listing) {
      const Building& building = district->building_of(*listing);
      if (!in_ranges(*listing, ranges) || !seen.insert(duplicate_key(building, *listing)).second) continue;
      rows.push_back({std::string(district->dong_of(building)), building.lot, listing->floor});
    }
  }
  std::reverse(rows.begin(), rows.end());
  std::stable_sort(rows.begin(), rows.end(), [](const SnapshotRow& a, const SnapshotRow& b) {
    return a.dong != b.dong ? a.dong < b.dong : a.lot < b.lot;
  });
  return rows;
}

// The snapshot as saved some days ago: about one key in ten came since.
std::string snapshot_text(const std::vector<SnapshotRow>& rows, RandomSource& random) {
  std::unordered_set<std::string> kept;
  std::unordered_set<std::string> dropped;
  std::string text = std::string(listings::col::location) + "\t" + std::string(listings::col::lot_number) + "\t" +
                     std::string(listings::col::floor) + "\n";
  for (const SnapshotRow& row : rows) {
    const std::string key = row.key();
    if (dropped.contains(key)) continue;
    if (!kept.contains(key)) {
      // The second key is always left out, so even a tiny data set has a new one.
      const bool second_key = dropped.empty() && kept.size() == 1;
      if (second_key || random.chance(kDroppedShare)) {
        dropped.insert(key);
        continue;
      }
      kept.insert(key);
    }
    text += row.dong + "\t" + row.lot + "\t" + std::to_string(row.floor) + "\n";
  }
  return text;
}

}  // namespace

void write_company_folder(OutputFolder& out, const std::vector<District>& market, std::string_view company,
                          uint64_t seed) {
  RandomSource random(seed, 40);
  const std::string folder = storage::company_prefix(std::string(company));
  out.add_folder(folder);
  for (const listings::SavedCondition& ranges : kConditions) {
    const std::string name = listings::condition_name(kSavedOn, ranges);
    out.write(folder + name + ".txt", snapshot_text(saved_rows(market, ranges), random));
    out.write(folder + listings::briefing_file_name(name), "\n");
  }
}

}  // namespace parvela::sample_data
