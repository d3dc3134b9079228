// The header fields of one HTTP reply, in the order they arrived. Names are
// looked up without regard to case, as HTTP defines them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parvela::http {

class Headers {
 public:
  void add(std::string name, std::string value);
  // The value of the first field of that name, or nothing when there is none.
  std::optional<std::string> find(std::string_view name) const;
  void clear() { fields_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace parvela::http
