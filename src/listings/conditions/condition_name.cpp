#include "listings/conditions/condition_name.h"

#include <string_view>

#include "listings/conditions/condition_error.h"
#include "platform/plain_file_name.h"
#include "table/number_text.h"
#include "table/text_utf8.h"

namespace parvela::listings {
namespace {

// The suffix is ASCII, so its bytes are its characters.
constexpr size_t kBriefingSuffixCharacters = kBriefingSuffix.size();

// Where `needle` first occurs at or after `from`; a missing separator means
// the entry is no condition name at all.
size_t position(const std::string& entry, std::string_view needle, size_t from) {
  const size_t at = entry.find(needle, from);
  if (at == std::string::npos)
    throw ConditionError("no \"" + std::string(needle) + "\" in the condition name '" + entry + "'");
  return at;
}

// The text between the end of the separator at `start` and `end`.
std::string piece(const std::string& entry, size_t start, std::string_view separator, size_t end) {
  const size_t from = start + separator.size();
  return end >= from ? entry.substr(from, end - from) : std::string();
}

long long whole_piece(const std::string& entry, size_t start, std::string_view separator, size_t end) {
  const std::string text = piece(entry, start, separator, end);
  if (auto value = table::read_whole_number(text)) return *value;
  throw ConditionError("invalid literal for a whole number: '" + text + "' in the condition name '" + entry + "'");
}

long long save_bound(const std::string& entry, long long default_value) {
  return entry.empty() ? default_value : read_whole_bound(entry);
}

}  // namespace

std::string condition_name(const std::string& today, const SavedCondition& c) {
  using std::to_string;
  return today + "[" + c.et_name + "]" + to_string(c.fee_min) + "~" + to_string(c.fee_max) + "만원" +
         to_string(c.m2_min) + "~" + to_string(c.m2_max) + "평" + to_string(c.floor_min) + "~" +
         to_string(c.floor_max) + "층" + to_string(c.noc_min) + "`" + to_string(c.noc_max);
}

SavedCondition parse_condition_name(const std::string& entry) {
  const size_t tilde1 = position(entry, "~", 0);
  const size_t tilde2 = position(entry, "~", tilde1 + 1);
  const size_t tilde3 = position(entry, "~", tilde2 + 1);
  const size_t close = position(entry, "]", 0);
  const size_t won = position(entry, "만원", tilde1);
  const size_t pyeong = position(entry, "평", tilde1);
  const size_t cheung = position(entry, "층", tilde1);
  const size_t backtick = position(entry, "`", 0);

  SavedCondition c;
  c.fee_min = whole_piece(entry, close, "]", tilde1);
  c.fee_max = whole_piece(entry, tilde1, "~", won);
  c.m2_min = whole_piece(entry, won, "만원", tilde2);
  c.m2_max = whole_piece(entry, tilde2, "~", position(entry, "평", tilde2));
  c.floor_min = whole_piece(entry, pyeong, "평", tilde3);
  c.floor_max = whole_piece(entry, tilde3, "~", position(entry, "층", tilde3));
  c.noc_min = whole_piece(entry, cheung, "층", position(entry, "`", cheung));
  c.noc_max = whole_piece(entry, backtick, "`", position(entry, "briefing", 0));
  c.et_name = piece(entry, position(entry, "[", 0), "[", close);
  return c;
}

SavedCondition condition_from_form(const RangeEntries& entries, const std::string& et_name) {
  SavedCondition c;
  c.et_name = et_name;
  c.m2_min = save_bound(entries.m2_min, 1);
  c.m2_max = save_bound(entries.m2_max, 99999);
  c.fee_min = save_bound(entries.fee_min, 1);
  c.fee_max = save_bound(entries.fee_max, 99999);
  c.floor_min = save_bound(entries.floor_min, -99);
  c.floor_max = save_bound(entries.floor_max, 99);
  c.noc_min = save_bound(entries.noc_min, 0);
  c.noc_max = save_bound(entries.noc_max, 99);
  return c;
}

SearchRanges ranges_of(const SavedCondition& c) {
  auto real = [](long long v) { return static_cast<double>(v); };
  SearchRanges r;
  r.m2_min = real(c.m2_min);
  r.m2_max = real(c.m2_max);
  r.fee_min = real(c.fee_min);
  r.fee_max = real(c.fee_max);
  r.floor_min = real(c.floor_min);
  r.floor_max = real(c.floor_max);
  r.noc_min = real(c.noc_min);
  r.noc_max = real(c.noc_max);
  return r;
}

void check_savable(const std::string& et_name, const std::string& condition_name) {
  // The condition name becomes a file name here and in the company folder.
  if (auto problem = platform::plain_file_name_problem(briefing_file_name(condition_name)))
    throw ConditionError("Cannot save the condition '" + et_name + "': " + *problem);
  if (et_name.find_first_of("~]`") != std::string::npos || et_name.find("briefing") != std::string::npos)
    throw ConditionError("Cannot save the condition '" + et_name +
                         "': The name holds \"~\", \"]\", \"`\" or the word briefing, so it could not be read back");
}

std::string briefing_file_name(const std::string& condition_name) {
  return condition_name + std::string(kBriefingSuffix);
}

std::string snapshot_file_name(const std::string& list_entry) {
  std::string_view stem = list_entry;
  for (size_t k = 0; k < kBriefingSuffixCharacters && !stem.empty(); ++k)
    stem.remove_suffix(table::last_code_point_bytes(stem));
  return std::string(stem) + ".txt";
}

}  // namespace parvela::listings
