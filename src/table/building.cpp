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

const Value* value_of(const Record& record, const ColumnName& name) {
  for (const auto& [n, v] : record)
    if (n == name) return &v;
  return nullptr;
}

}  // namespace

Table build_from_records(const std::vector<Record>& records) {
  std::vector<ColumnName> names;
  ColumnNameSet seen;
  for (const Record& record : records)
    for (const auto& entry : record)
      if (seen.insert(entry.first)) names.push_back(entry.first);
  std::vector<NamedColumn> columns;
  for (const ColumnName& name : names) {
    ColumnBuilder builder(records.size());
    for (const Record& record : records) {
      const Value* v = value_of(record, name);
      v ? builder.append(*v) : builder.append_missing();
    }
    columns.push_back({name, std::move(builder).finish()});
  }
  return Table(std::move(columns));
}

}  // namespace parvela::table
