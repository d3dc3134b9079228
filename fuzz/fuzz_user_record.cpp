// The sign-in reply read as the user record, beside nlohmann's own parser
// building the whole value: the reply is a record exactly when that value is
// an object nested at most 64 deep whose read members appear at most once,
// each a text, and then the record holds those texts.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "auth/user_record.h"

namespace {

using nlohmann::json;

constexpr const char* read_members[] = {"ID", "COMPANY", "ACCESS_KEY", "SECRET_KEY"};

std::optional<std::string> text_member(const json& value, const char* name) {
  if (!value.contains(name)) return std::nullopt;
  return value[name].get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<parvela::UserRecord> record = parvela::parse_user_record(text);

  std::size_t depth = 0;
  std::multiset<std::string> seen;  // the names of the top-level members
  const json::parser_callback_t watch = [&](int level, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
      depth = std::max(depth, static_cast<std::size_t>(level) + 1);
    }
    if (event == json::parse_event_t::key && level == 1) {
      seen.insert(parsed.get<std::string>());
    }
    return true;
  };
  const json value = json::parse(text.begin(), text.end(), watch, false);
  bool is_record = !value.is_discarded() && value.is_object() && depth <= parvela::kUserRecordDepth;
  bool read_member_twice = false;
  for (const char* name : read_members) {
    if (is_record && value.contains(name) && !value[name].is_string()) is_record = false;
    read_member_twice = read_member_twice || seen.count(name) > 1;
  }
  if (read_member_twice) is_record = false;
  if (record.has_value() != is_record) std::abort();
  if (record && (record->id != text_member(value, "ID") || record->company != text_member(value, "COMPANY") ||
                 record->access_key != text_member(value, "ACCESS_KEY") ||
                 record->secret_key != text_member(value, "SECRET_KEY"))) {
    std::abort();
  }
  return 0;
}
