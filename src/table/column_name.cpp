/*
 * Gives column names their text form and their equality, on which the set builds: it hashes texts
 * and compares numbers one by one, since an integer and a real can be the same name.
 */
#include "table/column_name.h"

#include "table/number_text.h"

namespace parvela::table {

std::string ColumnName::display() const {
  if (auto* t = std::get_if<std::string>(&name_)) return *t;
  if (auto* i = std::get_if<int64_t>(&name_)) return integer_text(*i);
  return real_text(std::get<double>(name_));
}

bool operator==(const ColumnName& a, const ColumnName& b) {
  if (a.is_text() || b.is_text()) return a.is_text() && b.is_text() && a.text() == b.text();
  auto as_double = [](const ColumnName::Name& n) {
    return n.index() == 1 ? static_cast<double>(std::get<int64_t>(n)) : std::get<double>(n);
  };
  // Two integers compare exactly; as doubles, 9007199254740993 and 9007199254740992 would be the
  // same name.
  if (a.name_.index() == 1 && b.name_.index() == 1) return std::get<int64_t>(a.name_) == std::get<int64_t>(b.name_);
  return as_double(a.name_) == as_double(b.name_);
}

bool ColumnNameSet::contains(const ColumnName& name) const {
  if (name.is_text()) return texts_.count(name.text()) > 0;
  for (const ColumnName& number : numbers_)
    if (number == name) return true;
  return false;
}

bool ColumnNameSet::insert(const ColumnName& name) {
  if (name.is_text()) return texts_.insert(name.text()).second;
  // Texts have returned by now, so this scans the numbers: after 0, inserting 0.0 gives false.
  if (contains(name)) return false;
  numbers_.push_back(name);
  return true;
}

}  // namespace parvela::table
