/*
 * Hashes and orders cells as keys, and builds the index that finds rows by hash. Keys that
 * same_key calls equal must hash alike, so integers and reals share number_hash. RowIndex keeps
 * one bucket per distinct hash, and links the rows of that hash through next_.
 */
#include "table/cell_order.h"

#include <bit>
#include <cmath>
#include <functional>
#include <string_view>

namespace parvela::table {

namespace {

uint64_t mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

// Whole numbers hash as integers so that 3 and 3.0 meet.
uint64_t number_hash(const Cell& c) {
  if (c.kind() == CellKind::integer) return mix(static_cast<uint64_t>(c.integer()));
  double v = c.real();
  if (v == 0) return mix(0);  // -0.0 equals 0
  if (std::trunc(v) == v && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
    return mix(static_cast<uint64_t>(static_cast<int64_t>(v)));
  // Only fractions, infinities and reals outside the 64-bit range get here; no integer equals
  // them, so their bits may serve as the hash.
  return mix(std::bit_cast<uint64_t>(v));
}

// Integers and reals share a rank so that they are compared by value and not by kind.
int rank(CellKind k) {
  switch (k) {
    case CellKind::integer:
    case CellKind::real: return 0;
    case CellKind::date_time: return 1;
    case CellKind::boolean: return 2;
    case CellKind::text: return 3;
    case CellKind::missing: return 4;
  }
  return 4;
}

template <typename T>
int three_way(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

uint64_t key_hash(const Cell& c) {
  switch (c.kind()) {
    case CellKind::missing: return 0x9e3779b97f4a7c15ULL;
    case CellKind::integer:
    case CellKind::real: return number_hash(c);
    case CellKind::text: return std::hash<std::string_view>{}(c.text());
    case CellKind::date_time: return mix(static_cast<uint64_t>(c.date_time().micros) ^ 0x5555);
    case CellKind::boolean: return mix(c.boolean() ? 0xb1 : 0xb0);
  }
  return 0;
}

int compare_keys(const Cell& a, const Cell& b) {
  int ra = rank(a.kind()), rb = rank(b.kind());
  if (ra != rb) return ra - rb;
  switch (a.kind()) {
    case CellKind::integer:
      if (b.kind() == CellKind::integer) return three_way(a.integer(), b.integer());
      return three_way(a.number(), b.number());
    case CellKind::real: return three_way(a.number(), b.number());
    case CellKind::date_time: return three_way(a.date_time(), b.date_time());
    case CellKind::boolean: return three_way(a.boolean(), b.boolean());
    // Bytes compare as unsigned, which puts non-ASCII characters after ASCII ones.
    case CellKind::text: return a.text().compare(b.text());
    case CellKind::missing: return 0;
  }
  return 0;
}

RowIndex::RowIndex(std::span<const uint64_t> hashes) : next_(hashes.size(), kEnd) {
  // At least twice as many buckets as rows, so an empty one always remains to end the probing here
  // and in first(). The power of two makes mask_ work as a remainder: 10 rows give 32 buckets, 3
  // rows give 16.
  size_t buckets = std::bit_ceil(std::max<size_t>(hashes.size() * 2, 16));
  mask_ = buckets - 1;
  buckets_.resize(buckets);
  // Filled backwards so every chain runs in ascending row order.
  for (size_t r = hashes.size(); r-- > 0;) {
    size_t b = hashes[r] & mask_;
    while (buckets_[b].head != kEnd && buckets_[b].hash != hashes[r]) b = (b + 1) & mask_;
    buckets_[b].hash = hashes[r];
    // The row goes in front of the chain: with one hash at rows 2 and 5, row 5 is entered first,
    // then row 2 becomes the head and points to 5.
    next_[r] = buckets_[b].head;
    buckets_[b].head = r;
  }
}

}  // namespace parvela::table
