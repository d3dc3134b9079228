#include "listings/daily/day_list.h"

#include <algorithm>
#include <functional>

#include "listings/daily/day_files.h"

namespace parvela::listings {
namespace {

constexpr size_t kListedDays = 15;

// What follows the last "new" of the key, without its file extension (the
// last "."-separated piece); a text without "." is all extension.
std::string date_text(std::string_view key) {
  const std::string_view after = key.substr(key.rfind("new") + 3);
  const size_t extension = after.rfind('.');
  return extension == std::string_view::npos ? std::string() : std::string(after.substr(0, extension));
}

}  // namespace

std::vector<std::string> day_list_entries(const std::vector<std::string>& keys_under_new) {
  std::vector<std::string> dates;
  for (const std::string& key : keys_under_new)
    if (key.starts_with(kGangnamDayPrefix)) dates.push_back(date_text(key));
  // Byte order of UTF-8 texts is the order of their code points.
  std::sort(dates.begin(), dates.end(), std::greater<>());
  dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
  if (dates.size() > kListedDays) dates.resize(kListedDays);
  for (std::string& date : dates) date += " 신규매물";
  return dates;
}

}  // namespace parvela::listings
