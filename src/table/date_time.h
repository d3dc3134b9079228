// A calendar date and time of day without a time zone, as the data files carry
// it: microseconds since 1970-01-01 00:00:00 on the proleptic Gregorian calendar.
#pragma once

#include <cstdint>
#include <string>

namespace parvela::table {

struct DateTime {
  int64_t micros = 0;

  friend bool operator==(DateTime, DateTime) = default;
  friend auto operator<=>(DateTime, DateTime) = default;
};

struct CivilTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int micro = 0;  // 0..999999
};

// Fails (TableError) when a field is out of its range or the day does not
// exist in that month.
DateTime make_date_time(const CivilTime& civil);
CivilTime civil_time(DateTime value);

// "YYYY-MM-DD HH:MM:SS", with ".ffffff" only when the microseconds are not zero.
std::string date_time_text(DateTime value);

}  // namespace parvela::table
