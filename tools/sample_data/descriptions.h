// The free description text of a listing: about 300 characters of the
// phrases brokers write (역세권, 코너, 권리금 없음, ...), with the listing's own
// station, area, floor and prices worked in.
#pragma once

#include <string>

#include "listing_model.h"
#include "random_source.h"

namespace parvela::sample_data {

std::string listing_description(const District& district, const Listing& listing, RandomSource& random);

}  // namespace parvela::sample_data
