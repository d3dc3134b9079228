/*
 * Builds every kind of draw on the raw 64-bit output of the engine.
 */
#include "random_source.h"

#include <limits>
#include <numeric>

namespace parvela::sample_data {

// The multiplier is odd, so different streams give different engine seeds under one seed.
RandomSource::RandomSource(uint64_t seed, uint64_t stream) : engine_(seed ^ (stream * 0x9E3779B97F4A7C15ULL)) {}

int64_t RandomSource::between(int64_t low, int64_t high) {
  // Unsigned, so that extreme bounds wrap instead of overflowing; -2 to 3 gives 6.
  const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1;
  if (span == 0) return static_cast<int64_t>(engine_());  // the whole 64-bit range
  // Draws above the last whole multiple of `span` are redrawn, so no value is favoured.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int64_t>(static_cast<uint64_t>(low) + draw % span);
}

// The top 53 bits fill a double's precision exactly.
double RandomSource::unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

double RandomSource::real(double low, double high) { return low + (high - low) * unit(); }

bool RandomSource::chance(double probability) { return unit() < probability; }

// With weights 10, 55, 30, 5, a point at 70 leaves 60, then 5, which gives index 2.
size_t RandomSource::weighted(std::span<const double> weights) {
  double left = unit() * std::accumulate(weights.begin(), weights.end(), 0.0);
  for (size_t i = 0; i + 1 < weights.size(); ++i) {
    if (left < weights[i]) return i;
    left -= weights[i];
  }
  return weights.size() - 1;
}

}  // namespace parvela::sample_data
