// The new-listing files of one publication day under "new/" of the data
// bucket, one workbook per district; the day is named by its date text,
// which the producer of the files chooses and which holds no space.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace parvela::listings {

// The start of every Gangnam key; the day list is read from these alone.
inline constexpr std::string_view kGangnamDayPrefix = "new/(nam)new";

// Gangnam, Gangbuk and Gangdong, in this order.
inline std::array<std::string, 3> day_file_keys(std::string_view date_text) {
  const std::string date(date_text);
  return {std::string(kGangnamDayPrefix) + date + ".xlsx", "new/(buk)new" + date + ".xlsx",
          "new/(dong)new" + date + ".xlsx"};
}

}  // namespace parvela::listings
