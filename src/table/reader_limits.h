// Bounds on what a compressed input may expand to. Data files come from a
// shared bucket, so a crafted archive must not be able to exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace parvela::table {

inline constexpr std::size_t kMaxInflatedBytes = std::size_t{2} << 30;  // 2 GiB
inline constexpr std::size_t kMaxInflationRatio = 200;

// The most bytes that `compressed_bytes` of compressed input may give.
inline std::size_t inflation_bound(std::size_t compressed_bytes) {
  const std::size_t by_ratio = compressed_bytes > kMaxInflatedBytes / kMaxInflationRatio
                                   ? kMaxInflatedBytes
                                   : compressed_bytes * kMaxInflationRatio;
  return by_ratio < kMaxInflatedBytes ? by_ratio : kMaxInflatedBytes;
}

// The error text for an input that expands beyond its bound.
inline std::string inflation_error(std::string_view what) {
  return std::string(what) + " expands beyond " + std::to_string(kMaxInflationRatio) +
         " times its compressed size or 2 GiB";
}

}  // namespace parvela::table
