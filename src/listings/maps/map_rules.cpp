#include "listings/maps/map_rules.h"

#include <algorithm>
#include <chrono>

#include "table/casts.h"
#include "table/number_text.h"

namespace parvela::listings::maps {

double noc(double rent, double fee, double area) { return (rent + fee) / (area + 0.1); }

std::string noc_text(double noc) { return table::real_text(table::round_one_decimal(noc)); }

std::string_view noc_colour(double noc) {
  // Comparisons with NaN are false, so a missing NOC falls through.
  if (noc >= 30) return "#00008B";
  if (noc >= 25) return "#0000FF";
  if (noc >= 20) return "#6495ED";
  if (noc >= 15) return "#87CEEB";
  return "#ADD8E6";
}

std::string_view rent_colour(int64_t rent, std::string_view brokerage) {
  if (brokerage == "(주)Korvane부동산중개법인" || brokerage == "(주)Meltris부동산중개법인") return "red";
  if (rent >= 5000) return "#006400";
  if (rent >= 2500) return "#228B22";
  if (rent >= 1000) return "#32CD32";
  if (rent >= 500) return "#3CB371";
  return "#90EE90";
}

table::DateTime add_months(table::DateTime moment, int months) {
  table::CivilTime civil = table::civil_time(moment);
  const int month_index = civil.year * 12 + (civil.month - 1) + months;
  const std::chrono::year_month target{std::chrono::year{month_index / 12},
                                       std::chrono::month{static_cast<unsigned>(month_index % 12 + 1)}};
  const unsigned last_day = static_cast<unsigned>((target / std::chrono::last).day());
  civil.year = static_cast<int>(target.year());
  civil.month = static_cast<int>(static_cast<unsigned>(target.month()));
  civil.day = std::min(civil.day, static_cast<int>(last_day));
  return table::make_date_time(civil);
}

std::string_view recent_listing_colour(table::DateTime upload, table::DateTime now) {
  // The whole months m from upload to now reach 2 exactly when two months
  // after the upload is not later than now; an upload after now gives m <= 0.
  return add_months(upload, 2) <= now ? "white" : "green";
}

}  // namespace parvela::listings::maps
