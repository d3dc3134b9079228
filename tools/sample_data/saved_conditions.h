// The company folder "update/{company}/" with a few saved conditions: per
// condition a snapshot file "{condition name}.txt" holding most, not all, of
// the listings its ranges match, so the new-listing check finds some, and
// the briefing file "{condition name}briefing.txt" that names the condition.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "listing_model.h"
#include "output_folder.h"

namespace parvela::sample_data {

void write_company_folder(OutputFolder& out, const std::vector<District>& market, std::string_view company,
                          uint64_t seed);

}  // namespace parvela::sample_data
