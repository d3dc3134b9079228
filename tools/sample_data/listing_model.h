// The synthetic market behind every sample file: the buildings of each
// district and the listings advertised in them. The data files are views of
// this one model, so descriptions, parking rows, contract estimates, day
// files and saved conditions all name the same listings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "districts.h"

namespace parvela::sample_data {

enum class FootprintForm : uint8_t { area, dash, empty };

struct Building {
  uint16_t dong = 0;         // index into the district's dongs
  std::string lot;           // 123-4 or 56; unique within the dong
  std::string road_address;  // empty: missing
  int total_floors = 1;
  bool total_floors_known = true;  // otherwise 총층 holds a text
  int basements = 0;
  FootprintForm footprint_form = FootprintForm::area;
  double footprint = 0;       // m², also where the file shows none
  std::string approval_date;  // 2004-05-12 or "-"
  std::string code;           // empty: missing
  uint16_t station = 0;       // index into the dong's stations
  int station_distance = 0;   // metres
  double latitude = 0;
  double longitude = 0;
  bool has_parking = false;
  std::array<int, 4> parking{};  // 옥내자주식, 옥외자주식, 옥내기계식, 옥외기계식; -1 missing
};

enum class Span : uint8_t { single_floor, several_floors, whole_building };

struct Listing {
  uint32_t building = 0;
  int floor = 1;
  Span span = Span::single_floor;
  double exclusive_area = 0;  // m², two decimals
  double contract_area = 0;
  int64_t deposit = 0;  // 만원
  int64_t rent = 0;
  double fee = 0;  // 만원, one decimal; NaN missing
  std::string link;
  uint16_t brokerage = 0;  // index into brokerages()
};

struct District {
  const DistrictFacts* facts = nullptr;
  size_t number = 0;  // position in districts(), which also separates the random streams
  std::vector<Building> buildings;
  std::vector<Listing> listings;

  const Building& building_of(const Listing& listing) const { return buildings[listing.building]; }
  std::string_view dong_of(const Building& building) const { return facts->dongs[building.dong].name; }
  // 서울특별시 강남구 역삼동: the form of 소재지 in the data files.
  std::string location_of(const Building& building) const;
};

// 전용면적 as the loaded table holds it: a listing that claims more than 95 %
// of its contract area is taken at 80 % of it.
double prepared_exclusive_area(const Listing& listing);
// 건축면적 as the loaded table holds it: 9999 m² where the file shows none.
double prepared_footprint(const Building& building);

// The three districts in file order; scale 1 gives about 110,000 listings.
std::vector<District> generate_market(double scale, uint64_t seed);

// The brokerage names of EV; the two house brokerages come first.
const std::vector<std::string>& brokerages();

}  // namespace parvela::sample_data
