// The user record of a successful sign-in, read once from the reply's JSON
// into the members the program reads: the user ID, the company (the name of
// its folder in the store) and the store keys, each absent when the record
// lacks it; other members are passed over. Only a JSON object nested at most
// 64 deep whose read members are texts, each at most once, is a record. The
// depth is checked while the text is read, so no depth of nesting can
// exhaust the stack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace parvela {

struct UserRecord {
  std::optional<std::string> id;          // "ID"
  std::optional<std::string> company;     // "COMPANY"
  std::optional<std::string> access_key;  // "ACCESS_KEY"
  std::optional<std::string> secret_key;  // "SECRET_KEY"
  friend bool operator==(const UserRecord&, const UserRecord&) = default;
};

// Brackets open at once, the record's own included.
inline constexpr std::size_t kUserRecordDepth = 64;

// Nothing when `json` is not such a record.
std::optional<UserRecord> parse_user_record(std::string_view json);

}  // namespace parvela
