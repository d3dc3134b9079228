// The wait that a reply's "Retry-After" field asks for: a number of whole
// seconds, or an HTTP date (the time left until then; none for a date past).
// A value that is neither asks for nothing.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace parvela::http {

std::optional<std::chrono::milliseconds> retry_after_wait(std::string_view value,
                                                          std::chrono::system_clock::time_point now);

}  // namespace parvela::http
