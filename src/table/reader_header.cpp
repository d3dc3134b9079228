#include "table/reader_header.h"

#include <string>
#include <unordered_set>

namespace parvela::table {
namespace {

// The names given so far. Texts are looked up by hash: a header may be wide,
// and a plain scan per name would make it quadratic. Numeric names are few
// and compare by value, so they are scanned.
class TakenNames {
 public:
  bool has(const ColumnName& name) const {
    if (name.is_text()) return texts_.count(name.text()) > 0;
    for (const ColumnName& number : numbers_)
      if (number == name) return true;
    return false;
  }
  void add(const ColumnName& name) {
    if (name.is_text()) texts_.insert(name.text());
    else numbers_.push_back(name);
  }

 private:
  std::unordered_set<std::string> texts_;
  std::vector<ColumnName> numbers_;
};

}  // namespace

std::vector<ColumnName> header_names(const std::vector<std::optional<ColumnName>>& cells) {
  std::vector<ColumnName> names;
  names.reserve(cells.size());
  TakenNames taken;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ColumnName base = cells[i] ? *cells[i] : ColumnName("Unnamed: " + std::to_string(i));
    ColumnName name = base;
    for (int copy = 1; taken.has(name); ++copy) name = ColumnName(base.display() + "." + std::to_string(copy));
    taken.add(name);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace parvela::table
