#include "table/grouping.h"

#include <algorithm>
#include <numeric>

#include "table/cell_order.h"
#include "table/row_keys.h"

namespace parvela::table {

namespace {

// Rows looked ahead while encoding: texts come from far apart in memory, and
// a dictionary of many keys is larger than the cache.
constexpr size_t kLookAhead = 16;

std::vector<size_t> rows_without_missing_key(std::span<const Column* const> keys, size_t rows) {
  std::vector<size_t> out;
  out.reserve(rows);
  for (size_t r = 0; r < rows; ++r)
    if (std::none_of(keys.begin(), keys.end(), [r](const Column* c) { return c->is_missing(r); })) out.push_back(r);
  return out;
}

// One key column over the grouped rows: the rank of each row's key cell
// among the column's distinct key cells in ascending key order (equal keys
// share a rank), and one cell of each rank. Cells are coded by a dictionary
// first, so that only one cell per distinct key is compared.
struct KeyRanks {
  std::vector<uint32_t> of_row;
  std::vector<Cell> cells;
};

KeyRanks key_ranks(const Column& column, std::span<const size_t> rows) {
  // A cell is hashed kLookAhead rows before it is coded, so its text is
  // still at hand and its dictionary slot on its way.
  KeyDictionary dictionary;
  std::vector<uint64_t> hashes(rows.size());
  std::vector<uint32_t> codes(rows.size());
  std::vector<Cell> cells;  // per code
  for (size_t i = 0; i < rows.size() + kLookAhead; ++i) {
    if (i + kLookAhead < rows.size()) prefetch_text(column.cell(rows[i + kLookAhead]));
    if (i < rows.size()) {
      hashes[i] = key_hash(column.cell(rows[i]));
      dictionary.prefetch(hashes[i]);
    }
    if (i < kLookAhead) continue;
    const size_t at = i - kLookAhead;
    codes[at] = dictionary.code(column.cell(rows[at]), hashes[at]);
    if (codes[at] == cells.size()) cells.push_back(column.cell(rows[at]));
  }
  std::vector<uint32_t> by_key(cells.size());
  std::iota(by_key.begin(), by_key.end(), uint32_t{0});
  std::sort(by_key.begin(), by_key.end(), [&](uint32_t a, uint32_t b) {
    const int order = compare_keys(cells[a], cells[b]);
    return order != 0 ? order < 0 : a < b;
  });
  std::vector<uint32_t> rank(by_key.size());
  KeyRanks out;
  for (size_t r = 0; r < by_key.size(); ++r) {
    rank[by_key[r]] = static_cast<uint32_t>(r);
    out.cells.push_back(cells[by_key[r]]);
  }
  for (uint32_t& code : codes) code = rank[code];
  out.of_row = std::move(codes);
  return out;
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
  std::vector<KeyRanks> ranks;
  for (const Column* c : keys) ranks.push_back(key_ranks(*c, rows));
  // Sorted by the last key first, so that the earlier keys decide and table
  // order stays within a group.
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  for (size_t k = keys.size(); k-- > 0;) order = sorted_by(ranks[k].of_row, order);
  const auto same_group = [&](size_t a, size_t b) {
    return std::all_of(ranks.begin(), ranks.end(), [&](const KeyRanks& r) { return r.of_row[a] == r.of_row[b]; });
  };
  // Equal texts are equal values, so a text key is read from its rank's
  // cell at hand; numbers equal as keys may differ in kind (3 and 3.0).
  const auto key_value = [&](size_t k, size_t at) {
    const Cell& cell = ranks[k].cells[ranks[k].of_row[at]];
    return cell.kind() == CellKind::text ? Value(cell) : keys[k]->value(rows[at]);
  };
  std::vector<Group> out;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || !same_group(order[i - 1], order[i])) {
      Group& g = out.emplace_back();
      for (size_t k = 0; k < keys.size(); ++k) g.key.push_back(key_value(k, order[i]));
    }
    out.back().rows.push_back(rows[order[i]]);
  }
  return out;
}

}  // namespace parvela::table
