/*
 * Converts between calendar fields and a signed count of microseconds since 1970, and writes such
 * a count as text. Both directions go through a day number, worked out on years that start in
 * March, so that the leap day comes last, in eras of 400 years or 146097 days. Ranges are checked
 * on the way in only.
 */
#include "table/date_time.h"

#include <cstdio>

#include "table/table_error.h"

namespace parvela::table {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 (H. Hinnant's civil calendar algorithms).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // January and February count with the year before. For 1970-01-01 y becomes 1969, era 4, yoe
  // 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civil_from_days(int64_t z, CivilTime& out) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing by 365. On an era's last day, doe 146096,
  // they give 146096 - 100 + 4 - 1 = 145999, hence year 399; without the last term it would be
  // 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  out.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
  out.month = static_cast<int>(m);
  out.day = static_cast<int>(d);
}

}  // namespace

DateTime make_date_time(const CivilTime& c) {
  // The month must be tested before days_in_month, which uses it as an array index.
  bool valid = c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
               c.day <= days_in_month(c.year, c.month) && c.hour >= 0 && c.hour < 24 && c.minute >= 0 &&
               c.minute < 60 && c.second >= 0 && c.second < 60 && c.micro >= 0 && c.micro < kMicrosPerSecond;
  if (!valid) throw TableError("invalid date or time");
  int64_t days = days_from_civil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day));
  int64_t seconds = c.hour * 3600 + c.minute * 60 + c.second;
  return DateTime{days * kMicrosPerDay + seconds * kMicrosPerSecond + c.micro};
}

CivilTime civil_time(DateTime value) {
  int64_t days = value.micros / kMicrosPerDay;
  int64_t rest = value.micros % kMicrosPerDay;
  // Division rounds toward zero, so times before 1970 need a step down: -1 becomes day -1 with
  // 86399999999 microseconds left, which is 1969-12-31 23:59:59.999999.
  if (rest < 0) {
    rest += kMicrosPerDay;
    --days;
  }
  CivilTime c;
  civil_from_days(days, c);
  int64_t seconds = rest / kMicrosPerSecond;
  c.micro = static_cast<int>(rest % kMicrosPerSecond);
  c.hour = static_cast<int>(seconds / 3600);
  c.minute = static_cast<int>(seconds / 60 % 60);
  c.second = static_cast<int>(seconds % 60);
  return c;
}

std::string date_time_text(DateTime value) {
  CivilTime c = civil_time(value);
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                        c.second);
  // Padded to six digits, so 5000 microseconds read .005000 and not .5000.
  if (c.micro != 0) n += std::snprintf(buf + n, sizeof buf - n, ".%06d", c.micro);
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace parvela::table
