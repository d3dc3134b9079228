/*
 * Writes a saved condition into one line of text and reads it back by searching for fixed
 * separators, so the writer and the parser must change together. condition_from_form fills the
 * bounds from the typed entries, check_savable turns away names that would break the file names or
 * the parser, and ranges_of hands the bounds on as search ranges. Neither parse_condition_name nor
 * condition_from_form compares a minimum with its maximum, so a reversed range passes through
 * unchanged.
 */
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

std::string unreadable(const std::string& entry) { return "저장된 조건 이름을 읽을 수 없습니다 (\"" + entry + "\")"; }

// Where `needle` first occurs at or after `from`; a missing separator means
// the entry is no condition name at all.
size_t position(const std::string& entry, std::string_view needle, size_t from) {
  const size_t at = entry.find(needle, from);
  if (at == std::string::npos)
    throw ConditionError("no \"" + std::string(needle) + "\" in the condition name '" + entry + "'", unreadable(entry));
  return at;
}

// The text between the end of the separator at `start` and `end`.
std::string piece(const std::string& entry, size_t start, std::string_view separator, size_t end) {
  // The separators are located independently, so in a malformed entry `end` can lie before `from`;
  // the test gives an empty text there, where the unsigned subtraction would wrap.
  const size_t from = start + separator.size();
  return end >= from ? entry.substr(from, end - from) : std::string();
}

long long whole_piece(const std::string& entry, size_t start, std::string_view separator, size_t end) {
  const std::string text = piece(entry, start, separator, end);
  if (auto value = table::read_whole_number(text)) return *value;
  throw ConditionError("invalid literal for a whole number: '" + text + "' in the condition name '" + entry + "'",
                       unreadable(entry));
}

// Why the window refuses a name. A condition name always starts with the
// date and ends with "txt", so only what a typed name can bring in is named.
std::string refused_name_text(const platform::FileNameProblem& problem) {
  using Kind = platform::FileNameProblem::Kind;
  switch (problem.kind) {
    case Kind::path_separator: return "저장명에 / 나 \\ 문자를 쓸 수 없습니다";
    case Kind::control_character: return "저장명에 제어 문자를 쓸 수 없습니다";
    case Kind::windows_character: return std::string("저장명에 ") + problem.character + " 문자를 쓸 수 없습니다";
    // The unit follows the platform's way of counting: a Korean syllable is one character but
    // three bytes in UTF-8.
    case Kind::too_long:
      return "저장명이 너무 깁니다: 파일 이름은 " + std::to_string(platform::kMaxFileNameLength) +
             (platform::kFileNameLength == platform::NameLength::utf8_bytes ? "바이트" : "자") + "까지입니다";
    default: return "저장명을 파일 이름으로 쓸 수 없습니다";
  }
}

// Only an entry with no characters at all takes the default; one holding just blanks still goes to
// read_whole_bound.
long long save_bound(const std::string& entry, std::string_view name, long long default_value) {
  return entry.empty() ? default_value : read_whole_bound(entry, name);
}

}  // namespace

// The first three ranges are joined by "~" and the last by a backtick. The parser takes the first
// three tildes as those of fee, m2 and floor, so one more ahead of them would shift the bounds. A
// negative bound keeps its minus sign: floors -99 to 99 become "-99~99층".
std::string condition_name(const std::string& today, const SavedCondition& c) {
  using std::to_string;
  return today + "[" + c.et_name + "]" + to_string(c.fee_min) + "~" + to_string(c.fee_max) + "만원" +
         to_string(c.m2_min) + "~" + to_string(c.m2_max) + "평" + to_string(c.floor_min) + "~" +
         to_string(c.floor_max) + "층" + to_string(c.noc_min) + "`" + to_string(c.noc_max);
}

// In 03.15[A]100~300만원30~50평-99~99층3`200briefing.txt the three tildes follow 100, 30 and -99. Each
// number is cut out between the marks on either side of it: 300 between the first tilde and 만원, 30
// between 만원 and the second tilde.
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
  c.m2_min = save_bound(entries.m2_min, bound_name::m2_min, 1);
  c.m2_max = save_bound(entries.m2_max, bound_name::m2_max, 99999);
  c.fee_min = save_bound(entries.fee_min, bound_name::fee_min, 1);
  c.fee_max = save_bound(entries.fee_max, bound_name::fee_max, 99999);
  c.floor_min = save_bound(entries.floor_min, bound_name::floor_min, -99);
  c.floor_max = save_bound(entries.floor_max, bound_name::floor_max, 99);
  c.noc_min = save_bound(entries.noc_min, bound_name::noc_min, 0);
  c.noc_max = save_bound(entries.noc_max, bound_name::noc_max, 99);
  return c;
}

SearchRanges ranges_of(const SavedCondition& c) {
  // A double holds whole numbers exactly up to 2^53; a larger bound may be rounded.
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
  // Both become file names here and in the company folder; the briefing
  // file's is the longer.
  for (const std::string& file_name : {condition_name + ".txt", briefing_file_name(condition_name)}) {
    if (auto problem = platform::file_name_problem(file_name)) {
      throw ConditionError(
          "Cannot save the condition '" + et_name + "': " + *platform::plain_file_name_problem(file_name),
          refused_name_text(*problem));
    }
  }
  // The parser stops at the first of each of these marks: with the name a]b it would end the name
  // at a and read "b]100" as the lowest fee. A "[" does no harm, since the one after the date is
  // found first.
  if (et_name.find_first_of("~]`") != std::string::npos || et_name.find("briefing") != std::string::npos)
    throw ConditionError("Cannot save the condition '" + et_name +
                             "': The name holds \"~\", \"]\", \"`\" or the word briefing, so it could not be read back",
                         "저장명에 ~ ] ` 문자나 briefing이라는 말을 쓸 수 없습니다");
}

std::string briefing_file_name(const std::string& condition_name) {
  return condition_name + std::string(kBriefingSuffix);
}

std::string snapshot_file_name(const std::string& list_entry) {
  std::string_view stem = list_entry;
  // Counts code points, not bytes, and does not check that what it removes is the suffix. An entry
  // ending in "3`200briefing.txt" gives "3`200.txt", the same name check_savable tested; an entry
  // of twelve characters or fewer gives just ".txt".
  for (size_t k = 0; k < kBriefingSuffixCharacters && !stem.empty(); ++k)
    stem.remove_suffix(table::last_code_point_bytes(stem));
  return std::string(stem) + ".txt";
}

}  // namespace parvela::listings
