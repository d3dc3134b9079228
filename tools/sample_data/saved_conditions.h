// The company folder "update/{company}/" with a few saved conditions: per
// condition a snapshot file "{condition name}.txt" holding most, not all, of
// the listings its ranges match, so the new-listing check finds some, and
// the briefing file "{condition name}briefing.txt" that names the condition.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listing_model.h"
#include "output_folder.h"

namespace parvela::sample_data {

struct ConditionRanges {
  std::string_view name;
  int fee_min, fee_max;    // 월세 + 관리비, 만원
  int area_min, area_max;  // 평
  int floor_min, floor_max;
  int noc_min, noc_max;  // 만원 per 평
};

// "12.01[강남역]100~300만원30~50평-99~99층3`200" for a condition saved on 1 December.
std::string condition_name(std::string_view date, const ConditionRanges& ranges);

// Whether the listing lies in the ranges, as the search computes it.
bool in_ranges(const Listing& listing, const ConditionRanges& ranges);

void write_company_folder(OutputFolder& out, const std::vector<District>& market, std::string_view company,
                          uint64_t seed);

}  // namespace parvela::sample_data
