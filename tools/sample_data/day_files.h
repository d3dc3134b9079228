// The new-listing files under "new/": per day and district one workbook
// whose column named by the number 0 lists the day's listings as
// "서울특별시 강남구 역삼동 123-4 3" (the floor, or 전 for a whole building).
// The days run from 2025.11.08 to 2025.12.01 with two gaps a reader must
// survive: one day has only a Gangbuk file, one day lacks it.
#pragma once

#include <cstdint>
#include <vector>

#include "listing_model.h"
#include "output_folder.h"

namespace parvela::sample_data {

void write_day_files(OutputFolder& out, const std::vector<District>& market, double scale, uint64_t seed);

}  // namespace parvela::sample_data
