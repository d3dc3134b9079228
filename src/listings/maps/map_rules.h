// The rules that give a marker its number and colours: the NOC (rent and
// maintenance fee per 평 of exclusive area), its badge text, the NOC and rent
// colour scales and the recent-listing rule of the upload date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "table/date_time.h"

namespace parvela::listings::maps {

// (rent + fee) / (area + 0.1); NaN when any input is NaN.
double noc(double rent, double fee, double area);

// The NOC rounded to one decimal, as the text of a real ("12.0", "nan").
std::string noc_text(double noc);

// Darker blue for a dearer NOC; a missing NOC takes the lightest.
std::string_view noc_colour(double noc);

// The house brokerages stand out in red; other listings are greener the
// higher their monthly rent.
std::string_view rent_colour(int64_t rent, std::string_view brokerage);

// The date-time `months` calendar months later (earlier when negative), the
// day of month reduced to the last day of a shorter month.
table::DateTime add_months(table::DateTime moment, int months);

// "green" for a listing uploaded less than two whole calendar months before
// `now` (or after it), "white" otherwise.
std::string_view recent_listing_colour(table::DateTime upload, table::DateTime now);

}  // namespace parvela::listings::maps
