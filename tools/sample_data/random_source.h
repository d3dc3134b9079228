// The one source of chance of the sample data: a 64-bit Mersenne Twister
// with its draws written out here, so the same seed gives the same data with
// every standard library (the library's own distributions differ between them).
#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace parvela::sample_data {

class RandomSource {
 public:
  // `stream` separates the draws of independent parts, so one part's change
  // leaves the others' data as it was.
  RandomSource(uint64_t seed, uint64_t stream);

  // A whole number in [low, high], every value equally likely.
  int64_t between(int64_t low, int64_t high);
  // A real number in [low, high).
  double real(double low, double high);
  bool chance(double probability);
  // An index below `count` (at least 1), every one equally likely.
  size_t index(size_t count) { return static_cast<size_t>(between(0, static_cast<int64_t>(count) - 1)); }
  // An index drawn with the given relative weights.
  size_t weighted(std::span<const double> weights);
  template <typename T>
  const T& pick(std::span<const T> items) {
    return items[index(items.size())];
  }

 private:
  double unit();  // [0, 1)
  std::mt19937_64 engine_;
};

}  // namespace parvela::sample_data
