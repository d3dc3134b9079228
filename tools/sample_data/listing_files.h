// The gzip CSV files of one district: the main listing file and the
// description file, one row per listing in the same order.
#pragma once

#include <cstdint>

#include "listing_model.h"
#include "output_folder.h"

namespace parvela::sample_data {

void write_listing_file(OutputFolder& out, const District& district);
void write_description_file(OutputFolder& out, const District& district, uint64_t seed);

}  // namespace parvela::sample_data
