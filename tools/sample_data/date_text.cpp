/*
 * Formats a date with month and day padded to two digits, so four-digit years sort as text in date
 * order.
 */
#include "date_text.h"

#include <cstdio>

namespace parvela::sample_data {

std::string date_text(std::chrono::year_month_day day, char separator) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%c%02u%c%02u", static_cast<int>(day.year()), separator,
                static_cast<unsigned>(day.month()), separator, static_cast<unsigned>(day.day()));
  return text;
}

}  // namespace parvela::sample_data
