// The waits between attempts, and the Retry-After values they honour.
#include "storage/retry_policy.h"

#include <gtest/gtest.h>

#include "http/retry_after.h"

namespace parvela::storage {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct WaitCase {
  int failed;
  double draw;
  std::optional<milliseconds> asked;
  milliseconds wait;
};

TEST(RetryPolicyTest, WaitsGrowFourfoldWithinTheirBandAndHonourRetryAfterUpToTheLongest) {
  const RetryPolicy policy;
  const WaitCase cases[] = {
      {1, 0.0, std::nullopt, milliseconds(150)},
      {1, 0.5, std::nullopt, milliseconds(200)},
      {1, 0.999, std::nullopt, milliseconds(249)},
      {2, 0.0, std::nullopt, milliseconds(600)},
      {2, 0.5, std::nullopt, milliseconds(800)},
      {2, 0.999, std::nullopt, milliseconds(999)},
      {5, 0.5, std::nullopt, seconds(10)},  // 51.2 s, cut to the longest wait
      {1, 0.5, milliseconds(2000), milliseconds(2000)},
      {1, 0.5, milliseconds(50), milliseconds(200)},  // never shorter than the back-off
      {1, 0.5, seconds(3600), seconds(10)},
      {2, 0.5, milliseconds::max(), seconds(10)},
  };
  for (const WaitCase& c : cases) {
    EXPECT_EQ(wait_before_retry(policy, c.failed, c.draw, c.asked), c.wait)
        << c.failed << " failed, draw " << c.draw << ", asked " << (c.asked ? c.asked->count() : -1);
  }
}

TEST(RetryPolicyTest, TheWaitIsSpentThroughThePause) {
  RetryPolicy policy;
  std::vector<milliseconds> spent;
  policy.pause = [&](milliseconds wait) { spent.push_back(wait); };
  pause_before_retry(policy, 1, std::nullopt);
  pause_before_retry(policy, 2, std::nullopt);
  pause_before_retry(policy, 1, seconds(3));
  ASSERT_EQ(spent.size(), 3u);
  EXPECT_TRUE(spent[0] >= milliseconds(150) && spent[0] < milliseconds(250)) << spent[0].count();
  EXPECT_TRUE(spent[1] >= milliseconds(600) && spent[1] < milliseconds(1000)) << spent[1].count();
  EXPECT_EQ(spent[2], seconds(3));
}

TEST(RetryAfterTest, ReadsSecondsAndDates) {
  // Wed, 21 Oct 2015 07:28:00 GMT
  const auto now = std::chrono::system_clock::from_time_t(1445412480) - seconds(30);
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
  for (const auto& c : cases) EXPECT_EQ(http::retry_after_wait(c.value, now), c.wait) << c.value;
}

}  // namespace
}  // namespace parvela::storage
