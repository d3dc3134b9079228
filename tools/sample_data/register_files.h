// The XLSX files of one district drawn from the building register and the
// portal's history: parking spaces (one row per building, matched to the
// listings by 소재지 and 지번) and contract estimates.
#pragma once

#include <cstdint>

#include "listing_model.h"
#include "output_folder.h"

namespace parvela::sample_data {

void write_parking_file(OutputFolder& out, const District& district);
void write_contract_file(OutputFolder& out, const District& district, uint64_t seed);

}  // namespace parvela::sample_data
