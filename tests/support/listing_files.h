// Main listing files for the listing tests, written as the producer writes
// them: one row per listing, every field as text, gzip-compressed CSV.
#pragma once

#include <string>
#include <vector>

namespace parvela::listings::testing {

// The fields of one row; an empty text is an empty field.
struct Listing {
  std::string location = "서울특별시 강남구 역삼동";
  std::string lot = "123-4";
  std::string road = "테헤란로 1";
  std::string floor = "2";
  std::string total_floors = "10";
  std::string exclusive = "50.0";
  std::string contract = "100.0";
  std::string footprint = "100㎡";
  std::string deposit = "5000";
  std::string rent = "100";
  std::string fee = "10.5";
  std::string link = "a2400000001";
  std::string building_code = "11680-100012345";
  std::string brokerage = "한빛공인중개사";
};

// The bytes of a main file ("gangnam(light).csv.gz" and its kin).
std::string main_file(const std::vector<Listing>& rows);

}  // namespace parvela::listings::testing
