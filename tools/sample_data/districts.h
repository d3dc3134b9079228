// The three districts as the sample data draws them: their dongs with a
// centre point and the stations and roads of each, the bucket keys of their
// data files, and the levels of rent that set the district apart.
#pragma once

#include <span>
#include <string_view>

namespace parvela::sample_data {

struct Dong {
  std::string_view name;
  double latitude;
  double longitude;
  double weight;  // share of the district's buildings
  std::span<const std::string_view> stations;
  std::span<const std::string_view> roads;  // the roads its road-name addresses lie on
};

struct DistrictFacts {
  std::string_view district;  // 강남구
  std::string_view day_tag;   // the "(nam)" of the new-listing keys
  std::string_view listings_key;
  std::string_view descriptions_key;
  std::string_view parking_key;
  std::string_view contracts_key;
  std::string_view register_code;  // the district's code in the building register
  std::span<const Dong> dongs;
  double listing_share;  // of all listings
  double rent_per_pyeong_low;
  double rent_per_pyeong_high;
};

inline constexpr std::string_view kCity = "서울특별시";

// Gangnam, Gangbuk, Gangdong, the order of the data files.
std::span<const DistrictFacts> districts();

}  // namespace parvela::sample_data
