/*
 * Turns a Retry-After value into a wait: after trimming, digits alone count as seconds, and other
 * non-empty text goes to libcurl's date parser and is measured against `now`.
 */
#include "http/retry_after.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "http/ascii.h"

namespace parvela::http {

std::optional<std::chrono::milliseconds> retry_after_wait(std::string_view value,
                                                          std::chrono::system_clock::time_point now) {
  value = trim_blanks(value);
  if (value.empty()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    long long seconds = 0;
    // The text is digits alone here, so overflow is the one way from_chars can fail.
    const bool held = std::from_chars(value.data(), value.data() + value.size(), seconds).ec == std::errc();
    // More seconds than a wait can hold is still a plain "much later".
    if (!held || seconds > std::chrono::milliseconds::max().count() / 1000) return std::chrono::milliseconds::max();
    return std::chrono::seconds(seconds);
  }
  // curl_getdate needs a terminated string, which a string_view does not promise, and returns -1
  // for text it cannot read.
  const std::time_t date = curl_getdate(std::string(value).c_str(), nullptr);
  if (date == -1) return std::nullopt;
  const auto left = std::chrono::system_clock::from_time_t(date) - now;
  if (left <= std::chrono::system_clock::duration::zero()) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::milliseconds>(left);
}

}  // namespace parvela::http
