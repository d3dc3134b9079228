/*
 * Builds tables from plain values or records, one ColumnBuilder per column. Records are first
 * scanned for their distinct names in order of first appearance, then read again for each name to
 * fill its column.
 */
#include "table/building.h"

namespace parvela::table {

Table build_from_values(const std::vector<Value>& values) {
  if (values.empty()) return Table();
  ColumnBuilder builder(values.size());
  for (const Value& v : values) builder.append(v);
  std::vector<NamedColumn> columns;
  columns.push_back({ColumnName::number(int64_t{0}), std::move(builder).finish()});
  return Table(std::move(columns));
}

namespace {

// Records from one source mostly list their names in one order, so a name is
// looked for first at the place it has among the columns.
const Value* value_of(const Record& record, const ColumnName& name, size_t likely_at) {
  // The position is only a guess, so the name is compared too; a miss falls back to a search of
  // the whole record.
  if (likely_at < record.size() && record[likely_at].first == name) return &record[likely_at].second;
  for (const auto& [n, v] : record)
    if (n == name) return &v;
  return nullptr;
}

}  // namespace

Table build_from_records(const std::vector<Record>& records) {
  std::vector<ColumnName> names;
  ColumnNameSet seen;
  for (const Record& record : records)
    for (size_t i = 0; i < record.size(); ++i) {
      const ColumnName& name = record[i].first;
      // Saves a set lookup when the name sits at its usual place. With records {a, b} and {b, c},
      // the second b meets a at place 0, so the set is asked.
      const bool known_here = i < names.size() && names[i] == name;
      if (!known_here && seen.insert(name)) names.push_back(name);
    }
  std::vector<NamedColumn> columns;
  for (size_t c = 0; c < names.size(); ++c) {
    ColumnBuilder builder(records.size());
    for (const Record& record : records) {
      const Value* v = value_of(record, names[c], c);
      v ? builder.append(*v) : builder.append_missing();
    }
    columns.push_back({names[c], std::move(builder).finish()});
  }
  return Table(std::move(columns));
}

}  // namespace parvela::table
