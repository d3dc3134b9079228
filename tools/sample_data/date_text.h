// Dates as the data files write them as text: 2025-11-03, or 2025.11.03 in
// the keys of the new-listing files.
#pragma once

#include <chrono>
#include <string>

namespace parvela::sample_data {

std::string date_text(std::chrono::year_month_day day, char separator);

}  // namespace parvela::sample_data
