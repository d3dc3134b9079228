/*
 * Draws the synthetic market from one seeded stream of random numbers. generate_market walks the
 * districts in order; make_district first draws all buildings and then the listings, since a
 * listing picks a building already made and takes its floors and footprint from it. The draws
 * share one RandomSource, so adding, dropping or reordering one changes what is drawn after it,
 * later districts included. The prepared_ functions work on finished listings and buildings and
 * draw nothing.
 */
#include "listing_model.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "date_text.h"
#include "listings/tables/units.h"
#include "random_source.h"

namespace parvela::sample_data {
namespace {

constexpr double kListingsAtScaleOne = 110000;
constexpr double kBuildingsAtScaleOne = 22000;

double round_to(double value, double step) { return std::round(value / step) * step; }

// The result is at least one step, so rents and deposits never become zero: with step 5, 62 gives
// 60, 63 gives 65 and 1 gives 5.
int64_t round_to(int64_t value, int64_t step) { return std::max(step, (value + step / 2) / step * step); }

std::string lot_number(RandomSource& random) {
  // Small main numbers are more common, as in the real registers.
  const double u = random.real(0, 1);
  // Squaring u crowds the numbers towards 1: u = 0.5 gives 1 + 249 = 250, so about half of them
  // lie at or below 250 in a range of 1 to 998.
  std::string lot = std::to_string(1 + static_cast<int>(u * u * 998));
  if (random.chance(0.7)) lot += "-" + std::to_string(random.between(1, 60));
  return lot;
}

// Draws again until the lot is new in `taken`, the set of one dong. A lot refused for lacking a
// sub number is not recorded, so it stays free for a later building. The loop can end only while
// unused lots remain.
std::string unique_lot(std::unordered_set<std::string>& taken, RandomSource& random, bool with_sub_number) {
  for (;;) {
    std::string lot = lot_number(random);
    if (with_sub_number && lot.find('-') == std::string::npos) continue;
    if (taken.insert(lot).second) return lot;
  }
}

std::string road_address(const DistrictFacts& facts, const Dong& dong, RandomSource& random) {
  if (random.chance(0.25)) return "이면도로";
  // Reached by the 75 % that did not get the text above, so 0.75 × 0.06 = 4.5 % of buildings have
  // no address.
  if (random.chance(0.06)) return "";
  std::string road(random.pick(dong.roads));
  if (random.chance(0.35)) road += std::to_string(random.between(1, 40)) + "길";
  return std::string(kCity) + " " + std::string(facts.district) + " " + road + " " +
         std::to_string(random.between(1, 650));
}

int total_floors(RandomSource& random) {
  static constexpr std::array<double, 20> weights{3, 8, 12, 14, 14, 10, 8, 6, 5, 5, 4, 3, 2, 2, 2, 1, 1, 1, 1, 1};
  // The weights are relative and need not add up to 100. Index 0 stands for one floor, hence the +
  // 1.
  return static_cast<int>(random.weighted(weights)) + 1;
}

std::string approval_date(RandomSource& random) {
  if (random.chance(0.1)) return "-";
  const std::chrono::year year{static_cast<int>(random.between(1975, 2024))};
  const std::chrono::month month{static_cast<unsigned>(random.between(1, 12))};
  // Stopping at 28 keeps the date valid in every month, February included.
  const std::chrono::day day{static_cast<unsigned>(random.between(1, 28))};
  return date_text(year / month / day, '-');
}

// Digits as the register issues them; an older register form with a hyphen
// turns up now and then (and keeps the CSV column a text column).
std::string register_code(const DistrictFacts& facts, bool older_form, RandomSource& random) {
  // `older_form` skips this draw, so the building that must show a hyphen cannot end up without a
  // code.
  if (!older_form && random.chance(0.05)) return "";
  std::string code(facts.register_code);
  // The hyphen counts towards the 12 characters, so a code with one has a digit fewer.
  if (older_form || random.chance(0.02)) code += "-";
  while (code.size() < 12) code += static_cast<char>('0' + random.between(0, 9));
  return code;
}

std::array<int, 4> parking_counts(double footprint, RandomSource& random) {
  // One space per 25 m² of footprint, so 230 m² gives 9. The minimum of 1 keeps the range of
  // between(1, size) below valid.
  const int size = std::max(1, static_cast<int>(footprint / 25));
  // A braced list is evaluated from left to right, which fixes the order of these draws; the
  // arguments of an ordinary call have no such order.
  std::array<int, 4> counts{static_cast<int>(random.between(0, size)), static_cast<int>(random.between(0, 8)),
                            random.chance(0.3) ? static_cast<int>(random.between(1, size)) : 0,
                            random.chance(0.1) ? static_cast<int>(random.between(1, 6)) : 0};
  for (int& count : counts) {
    if (random.chance(0.05)) count = -1;
  }
  return counts;
}

// `lots` holds one set of taken lots per dong. `index` is the building's position in its district
// and decides which of the pinned forms below it must show.
Building make_building(const DistrictFacts& facts, std::vector<std::unordered_set<std::string>>& lots, size_t index,
                       RandomSource& random) {
  Building b;
  std::vector<double> weights;
  for (const Dong& dong : facts.dongs) weights.push_back(dong.weight);
  b.dong = static_cast<uint16_t>(random.weighted(weights));
  const Dong& dong = facts.dongs[b.dong];
  // The first buildings pin forms every file must show: a lot with a sub
  // number (so 지번 reads as text), a 총층 that is not a number and a
  // building code that is not all digits (so the codes read as texts).
  b.lot = unique_lot(lots[b.dong], random, index == 0);
  b.road_address = road_address(facts, dong, random);
  b.total_floors = total_floors(random);
  b.total_floors_known = index != 1 && !random.chance(0.02);
  const std::array<double, 4> basement_weights{30, 40, 20, 10};
  b.basements = static_cast<int>(random.weighted(basement_weights));
  const double u = random.real(0, 1);
  // Squared to favour small buildings: u = 0.5 gives 40 + 190 = 230 m², in a range of 40 to 800.
  b.footprint = round_to(40 + 760 * u * u, 0.1);
  // The weights stand in the order of FootprintForm, because the drawn index is cast straight to
  // it.
  const std::array<double, 3> form_weights{85, 8, 7};
  b.footprint_form = static_cast<FootprintForm>(random.weighted(form_weights));
  b.approval_date = approval_date(random);
  b.code = register_code(facts, index == 2, random);
  b.station = static_cast<uint16_t>(random.index(dong.stations.size()));
  b.station_distance = static_cast<int>(random.between(80, 1500));
  b.latitude = dong.latitude + random.real(-0.0045, 0.0045);
  b.longitude = dong.longitude + random.real(-0.0055, 0.0055);
  b.has_parking = random.chance(0.91);
  // Drawn for buildings without parking too; has_parking decides later whether the parking file
  // gets a row.
  b.parking = parking_counts(b.footprint, random);
  return b;
}

Span listing_span(const Building& building, RandomSource& random) {
  if (random.chance(0.03)) return Span::whole_building;
  // A building of one floor skips this draw, as it has no several floors to let.
  if (building.total_floors > 1 && random.chance(0.06)) return Span::several_floors;
  return Span::single_floor;
}

int listing_floor(const Building& building, Span span, RandomSource& random) {
  if (span == Span::whole_building) return 1;
  if (span == Span::several_floors) {
    if (building.basements > 0 && random.chance(0.1)) return -1;
    // The start stays below the top floor, so at least one more floor lies above it.
    return static_cast<int>(random.between(1, std::max(1, building.total_floors - 1)));
  }
  const int floor = static_cast<int>(random.between(-building.basements, building.total_floors));
  // The range runs through 0, which is no floor. It becomes 1, so the street floor comes up twice
  // as often as any other.
  return floor == 0 ? 1 : floor;
}

double exclusive_area(const Building& building, Span span, RandomSource& random) {
  switch (span) {
    case Span::whole_building: return building.footprint * building.total_floors * random.real(0.92, 1.05);
    case Span::several_floors: return building.footprint * random.real(1.35, 2.6);
    case Span::single_floor: break;
  }
  // The lower limit matters for small footprints: 40 m² at 0.15 would be 6 m², and 10 is used
  // instead.
  return std::max(10.0, building.footprint * random.real(0.15, 1.0));
}

// Rent per 평 rises near the street and falls below it.
double floor_factor(int floor) { return floor < 0 ? 0.6 : floor == 1 ? 1.4 : 1.0; }

// Each step feeds the next: the span sets the floor and the area, the area and floor set the rent,
// and the rent sets the deposit. `number` must differ between listings, because the link is built
// on it.
Listing make_listing(const District& district, uint32_t building_index, uint64_t number, RandomSource& random) {
  const DistrictFacts& facts = *district.facts;
  const Building& building = district.buildings[building_index];
  Listing l;
  l.building = building_index;
  l.span = listing_span(building, random);
  l.floor = listing_floor(building, l.span, random);
  l.exclusive_area = round_to(exclusive_area(building, l.span, random), 0.01);
  // A few listings give an exclusive area close to the contract area.
  const double ratio = random.chance(0.03) ? random.real(0.955, 1.0) : random.real(0.5, 0.9);
  // A ratio of at most 1 keeps the contract area no smaller than the exclusive one. The rare
  // ratios from 0.955 up put a listing over the 95 % limit of prepared_exclusive_area.
  l.contract_area = round_to(l.exclusive_area / ratio, 0.01);
  const double pyeong = l.exclusive_area / listings::kSquareMetresPerPyeong;
  const double per_pyeong = random.real(facts.rent_per_pyeong_low, facts.rent_per_pyeong_high);
  l.rent = round_to(static_cast<int64_t>(pyeong * per_pyeong * floor_factor(l.floor)), int64_t{5});
  // Eight to twelve times the rent, in whole hundreds: 165 × 9 = 1485 gives 1500, and 5 × 8 = 40
  // is lifted to 100.
  l.deposit = round_to(l.rent * random.between(8, 12), int64_t{100});
  const double fee = pyeong * random.real(0.8, 3.0);
  l.fee = random.chance(0.01)  ? std::numeric_limits<double>::quiet_NaN()
          : random.chance(0.3) ? std::round(fee)
                               : round_to(fee, 0.1);
  // Each number owns a block of seven values, so links stay distinct whatever the last draw gives:
  // number 3 lands between 2400000021 and 2400000027.
  l.link = "a" + std::to_string(2400000000 + number * 7 + static_cast<uint64_t>(random.between(0, 6)));
  const double house = random.real(0, 1);
  // The two house brokerages get about 4 % and 3 % of the listings; the rest spread evenly over
  // the names from index 2 on.
  l.brokerage = house < 0.04 ? 0
                : house < 0.07
                    ? 1
                    : static_cast<uint16_t>(random.between(2, static_cast<int64_t>(brokerages().size()) - 1));
  return l;
}

size_t at_scale(double per_scale_one, double scale, size_t at_least) {
  return std::max(at_least, static_cast<size_t>(std::llround(per_scale_one * scale)));
}

// `listing_number` runs on from one district to the next, which keeps the links distinct across
// the whole market.
District make_district(const DistrictFacts& facts, double scale, RandomSource& random, uint64_t& listing_number) {
  District district;
  district.facts = &facts;
  // A pointer difference, so `facts` must be the element inside districts() itself and not a copy
  // of it.
  district.number = static_cast<size_t>(&facts - districts().data());
  std::vector<std::unordered_set<std::string>> lots(facts.dongs.size());
  // At least 4 buildings, so that the pinned indexes 0, 1 and 2 of make_building exist at the
  // smallest scale.
  const size_t buildings = at_scale(kBuildingsAtScaleOne * facts.listing_share, scale, 4);
  for (size_t i = 0; i < buildings; ++i) district.buildings.push_back(make_building(facts, lots, i, random));
  const size_t listings = at_scale(kListingsAtScaleOne * facts.listing_share, scale, 12);
  district.listings.reserve(listings);
  for (size_t i = 0; i < listings; ++i) {
    // Buildings are picked with repetition: at scale 1 one has five listings on average, and some
    // may have none.
    const auto building = static_cast<uint32_t>(random.index(buildings));
    district.listings.push_back(make_listing(district, building, listing_number++, random));
  }
  return district;
}

}  // namespace

std::string District::location_of(const Building& building) const {
  return std::string(kCity) + " " + std::string(facts->district) + " " + std::string(dong_of(building));
}

double prepared_exclusive_area(const Listing& listing) {
  // For example, 97 m² of 100 m² is 97 % and gives 80, while 90 of 100 stays 90.
  const double ratio = listing.exclusive_area / listing.contract_area * 100;
  return ratio > 95 ? listing.contract_area * 0.8 : listing.exclusive_area;
}

double prepared_footprint(const Building& building) {
  // Tests the form and not the number, since footprint is filled in even where the file shows a
  // dash or nothing.
  return building.footprint_form == FootprintForm::area ? building.footprint : 9999;
}

std::vector<District> generate_market(double scale, uint64_t seed) {
  RandomSource random(seed, 1);
  uint64_t listing_number = 0;
  std::vector<District> market;
  for (const DistrictFacts& facts : districts()) market.push_back(make_district(facts, scale, random, listing_number));
  return market;
}

// Built once, on first use, as 2 + 4 × 24 = 98 names. Listings hold indexes into this list, so the
// house names must stay at 0 and 1, and a new order would rename the brokerages of existing draws.
const std::vector<std::string>& brokerages() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all{"(주)Korvane부동산중개법인", "(주)Meltris부동산중개법인"};
    static constexpr std::array<std::string_view, 24> stems{
        "역삼", "강남제일", "테헤란", "선릉", "한빛", "미래", "정직", "센트럴", "스타", "우리",   "대박", "성공",
        "청담", "삼성",     "천호",   "수유", "명일", "고덕", "하나", "새봄",   "바른", "늘푸른", "으뜸", "신세계"};
    static constexpr std::array<std::string_view, 4> endings{"공인중개사사무소", "부동산", "부동산중개", "공인중개사"};
    for (std::string_view ending : endings) {
      for (std::string_view stem : stems) all.push_back(std::string(stem) + std::string(ending));
    }
    return all;
  }();
  return names;
}

}  // namespace parvela::sample_data
