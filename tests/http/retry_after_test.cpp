// The wait that a reply's "Retry-After" asks for.
#include "http/retry_after.h"

#include <gtest/gtest.h>

namespace parvela::http {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(RetryAfterTest, ReadsSecondsAndDates) {
  // Wed, 21 Oct 2015 07:28:00 GMT
  const auto now = std::chrono::system_clock::from_time_t(1445412480) - seconds(30);
  // now is 30 seconds before the date in the comment above, so that date gives a wait of 30
  // seconds and the one a minute earlier is 30 seconds past. A number too large for the type is
  // capped at the maximum, not dropped.
  const struct {
    const char* value;
    std::optional<milliseconds> wait;
  } cases[] = {
      {"2", seconds(2)},
      {" 7 ", seconds(7)},
      {"0", seconds(0)},
      {"99999999999999999999999", milliseconds::max()},
      {"Wed, 21 Oct 2015 07:28:00 GMT", seconds(30)},
      {"Wed, 21 Oct 2015 07:27:00 GMT", std::nullopt},  // already past
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(retry_after_wait(c.value, now), c.wait) << c.value;
}

}  // namespace
}  // namespace parvela::http
