// Small tables for the table tests, built through the public construction API.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "table/condition.h"
#include "table/table.h"
#include "table/text_form.h"

namespace parvela::table::fixtures {

using Texts = std::vector<std::string>;
using Rows = std::vector<uint8_t>;
using LabelList = std::vector<int64_t>;

inline Column ints(std::vector<int64_t> v) { return Column::integers(std::move(v)); }
inline Column reals(std::vector<double> v) { return Column::reals(std::move(v)); }

// A mixed column holding exactly these cells (Value() is missing).
inline Column mixed(std::initializer_list<Value> cells) {
  ColumnBuilder b;
  b.start_as(ColumnKind::mixed);
  for (const Value& v : cells) b.append(v);
  return std::move(b).finish();
}

// Every cell in its text form, "nan" for missing.
inline std::vector<std::string> texts_of(const Column& c) {
  std::vector<std::string> out;
  for (size_t r = 0; r < c.size(); ++r) out.push_back(cell_text(c.cell(r)));
  return out;
}

inline std::vector<std::string> texts_of(const Table& t, std::string_view column) {
  return texts_of(t.column(ColumnName(column)));
}

inline LabelList labels_of(const Table& t) { return {t.labels().begin(), t.labels().end()}; }

inline Rows rows_of(const Condition& c) { return {c.rows().begin(), c.rows().end()}; }

inline std::vector<std::string> names_of(const Table& t) {
  std::vector<std::string> out;
  for (const NamedColumn& c : t.columns()) out.push_back(c.name.display());
  return out;
}

}  // namespace parvela::table::fixtures
