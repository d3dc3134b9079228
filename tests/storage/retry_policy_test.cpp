// The waits between attempts of the S3 client.
#include "storage/retry_policy.h"

#include <gtest/gtest.h>

namespace parvela::storage {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Checks how long the client waits between attempts, first as plain arithmetic and then through
// the pause hook. A WaitCase gives wait_before_retry the number of failed attempts, a draw from 0
// up to 1 and the wait the store asked for, if it did. The second test lets pause_before_retry
// make its own draws and records what it hands to the pause.
struct WaitCase {
  int failed;
  double draw;
  std::optional<milliseconds> asked;
  milliseconds wait;
};

TEST(RetryPolicyTest, WaitsGrowFourfoldWithinTheirBandAndHonourRetryAfterUpToTheLongest) {
  const RetryPolicy policy;
  // The middle wait is 200 ms, then 800 ms, and the draw moves it by up to a quarter: 0.999 after
  // one failure gives 249.9, cut to 249.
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
  // Recording the wait in place of sleeping keeps the test quick.
  policy.pause = [&](milliseconds wait) { spent.push_back(wait); };
  pause_before_retry(policy, 1, std::nullopt);
  pause_before_retry(policy, 2, std::nullopt);
  pause_before_retry(policy, 1, seconds(3));
  ASSERT_EQ(spent.size(), 3u);
  EXPECT_TRUE(spent[0] >= milliseconds(150) && spent[0] < milliseconds(250)) << spent[0].count();
  EXPECT_TRUE(spent[1] >= milliseconds(600) && spent[1] < milliseconds(1000)) << spent[1].count();
  EXPECT_EQ(spent[2], seconds(3));
}

}  // namespace
}  // namespace parvela::storage
