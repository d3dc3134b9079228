// A column's name: a text or a number. The number 0 and the text "0" are
// different names; numbers compare by value (0 and 0.0 are the same name).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

namespace parvela::table {

class ColumnName {
 public:
  ColumnName(std::string text) : name_(std::move(text)) {}
  ColumnName(std::string_view text) : name_(std::string(text)) {}
  ColumnName(const char* text) : name_(std::string(text)) {}
  static ColumnName number(int64_t v) { return ColumnName(Name(v)); }
  static ColumnName number(double v) { return ColumnName(Name(v)); }

  bool is_text() const { return std::holds_alternative<std::string>(name_); }
  const std::string& text() const { return std::get<std::string>(name_); }
  // The name as a header field: a text as it is, a number in its text form.
  std::string display() const;

  friend bool operator==(const ColumnName& a, const ColumnName& b);

 private:
  using Name = std::variant<std::string, int64_t, double>;
  explicit ColumnName(Name name) : name_(std::move(name)) {}
  Name name_;
};

// A set of column names that stays linear on wide headers: texts are looked
// up by hash; numeric names are few and compare by value, so they are scanned.
class ColumnNameSet {
 public:
  bool contains(const ColumnName& name) const;
  // False when the name was already in the set.
  bool insert(const ColumnName& name);

 private:
  std::unordered_set<std::string> texts_;
  std::vector<ColumnName> numbers_;
};

}  // namespace parvela::table
