/*
 * Turns the number of failed attempts into a randomised, capped delay and spends it. The
 * arithmetic takes its random draw from the caller, so equal arguments give equal waits; only the
 * pausing half uses a generator.
 */
#include "storage/retry_policy.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

namespace parvela::storage {

std::chrono::milliseconds wait_before_retry(const RetryPolicy& policy, int failed, double draw,
                                            std::optional<std::chrono::milliseconds> asked) {
  const double middle = static_cast<double>(policy.first_wait.count()) * std::pow(4.0, failed - 1);
  const double longest = static_cast<double>(policy.longest_wait.count());
  double wait = std::min(middle * (0.75 + 0.5 * draw), longest);
  // The cap just applied keeps wait <= longest, which std::clamp requires. With the defaults,
  // failed = 2 and draw = 0.5 give 800 ms; a Retry-After of 3 s raises that to 3000, one of 60 s
  // stops at 10000.
  if (asked) wait = std::clamp(static_cast<double>(asked->count()), wait, longest);
  return std::chrono::milliseconds(static_cast<long long>(wait));
}

void pause_before_retry(const RetryPolicy& policy, int failed, std::optional<std::chrono::milliseconds> asked) {
  // One generator per thread: the loader reads several files side by side.
  thread_local std::minstd_rand generator{std::random_device{}()};
  const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(generator);
  const std::chrono::milliseconds wait = wait_before_retry(policy, failed, draw, asked);
  if (policy.pause) {
    policy.pause(wait);
  } else {
    std::this_thread::sleep_for(wait);
  }
}

}  // namespace parvela::storage
