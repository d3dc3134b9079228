// When the S3 client asks again: after a failure that a later attempt may not
// meet, at most `attempts` attempts in all, waiting about `first_wait` before
// the second and four times as long before each one after. Each wait is drawn
// within a quarter of its length either side, so that clients that failed
// together do not come back together, and is at least what the store's
// "Retry-After" asked for; no wait is longer than `longest_wait`.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace parvela::storage {

struct RetryPolicy {
  int attempts = 3;
  std::chrono::milliseconds first_wait{200};
  std::chrono::milliseconds longest_wait{std::chrono::seconds(10)};
  // Spends a wait between two attempts; empty: the calling thread sleeps.
  // Tests record the waits instead. Called from every thread that uses the client.
  std::function<void(std::chrono::milliseconds)> pause;
};

// The wait after the `failed`-th failed attempt (1 for the first); `draw` lies
// in [0, 1) and places the wait within its band; `asked` is the Retry-After.
std::chrono::milliseconds wait_before_retry(const RetryPolicy& policy, int failed, double draw,
                                            std::optional<std::chrono::milliseconds> asked);

// wait_before_retry with a random draw, spent through the policy's pause.
void pause_before_retry(const RetryPolicy& policy, int failed, std::optional<std::chrono::milliseconds> asked);

}  // namespace parvela::storage
