#include "table/grouping.h"

#include <algorithm>
#include <numeric>

#include "table/cell_order.h"
#include "table/row_keys.h"

namespace parvela::table {

namespace {

// Cells looked ahead while encoding: a dictionary of many keys is larger
// than the cache.
constexpr size_t kLookAhead = 16;

std::vector<size_t> rows_without_missing_key(std::span<const Column* const> keys, size_t rows) {
  std::vector<size_t> out;
  out.reserve(rows);
  for (size_t r = 0; r < rows; ++r)
    if (std::none_of(keys.begin(), keys.end(), [r](const Column* c) { return c->is_missing(r); })) out.push_back(r);
  return out;
}

// The rank of each row's key cell among the distinct key cells of the
// column, in ascending key order: equal keys share a rank. Cells are coded
// by a dictionary first, so only one cell per distinct key is compared.
std::vector<uint32_t> key_ranks(const Column& column, std::span<const size_t> rows) {
  std::vector<uint64_t> hashes(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) hashes[i] = key_hash(column.cell(rows[i]));
  KeyDictionary dictionary;
  std::vector<uint32_t> codes(rows.size());
  std::vector<size_t> first_row;  // per code
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i + kLookAhead < rows.size()) dictionary.prefetch(hashes[i + kLookAhead]);
    codes[i] = dictionary.code(column.cell(rows[i]), hashes[i]);
    if (codes[i] == first_row.size()) first_row.push_back(rows[i]);
  }
  std::vector<uint32_t> by_key(first_row.size());
  std::iota(by_key.begin(), by_key.end(), uint32_t{0});
  std::sort(by_key.begin(), by_key.end(), [&](uint32_t a, uint32_t b) {
    const int order = compare_keys(column.cell(first_row[a]), column.cell(first_row[b]));
    return order != 0 ? order < 0 : a < b;
  });
  std::vector<uint32_t> rank(by_key.size());
  for (size_t r = 0; r < by_key.size(); ++r) rank[by_key[r]] = static_cast<uint32_t>(r);
  for (uint32_t& code : codes) code = rank[code];
  return codes;
}

// Stable counting sort of `order` (positions into `ranks`) by rank.
std::vector<size_t> sorted_by(const std::vector<uint32_t>& ranks, const std::vector<size_t>& order) {
  std::vector<size_t> starts(ranks.empty() ? 1 : *std::max_element(ranks.begin(), ranks.end()) + 2, 0);
  for (uint32_t rank : ranks) ++starts[rank + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<size_t> out(order.size());
  for (size_t at : order) out[starts[ranks[at]]++] = at;
  return out;
}

}  // namespace

std::vector<Group> group_by(const Table& table, const std::vector<ColumnName>& names) {
  if (names.empty()) throw TableError("grouping needs at least one key column");
  const std::vector<const Column*> keys = table.columns_named(names);
  const std::vector<size_t> rows = rows_without_missing_key(keys, table.row_count());
  std::vector<std::vector<uint32_t>> ranks;
  for (const Column* c : keys) ranks.push_back(key_ranks(*c, rows));
  // Sorted by the last key first, so that the earlier keys decide and table
  // order stays within a group.
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  for (size_t k = keys.size(); k-- > 0;) order = sorted_by(ranks[k], order);
  const auto same_group = [&](size_t a, size_t b) {
    return std::all_of(ranks.begin(), ranks.end(), [&](const auto& r) { return r[a] == r[b]; });
  };
  std::vector<Group> out;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || !same_group(order[i - 1], order[i])) {
      Group& g = out.emplace_back();
      for (const Column* c : keys) g.key.push_back(c->value(rows[order[i]]));
    }
    out.back().rows.push_back(rows[order[i]]);
  }
  return out;
}

}  // namespace parvela::table
