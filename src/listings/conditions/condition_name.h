// The condition name: one text that carries a saved condition's date, name
// and eight bounds, such as 03.15[강남역]100~300만원30~50평-99~99층3`200, and
// names its two files. The parser reads the bounds and the name back from a
// list entry and throws ConditionError when a piece is not a whole number.
#pragma once

#include <string>
#include <string_view>

#include "listings/search/search_ranges.h"

namespace parvela::listings {

// The end of a list entry and of the name of a condition's briefing file.
inline constexpr std::string_view kBriefingSuffix = "briefing.txt";

// The placeholder of the name entry, saved as the name when none was typed.
inline constexpr const char* kNamePlaceholder = "특수문자는 사용하지 마세요";

struct SavedCondition {
  std::string et_name;
  long long fee_min = 0, fee_max = 0, m2_min = 0, m2_max = 0;
  long long floor_min = 0, floor_max = 0, noc_min = 0, noc_max = 0;
  friend bool operator==(const SavedCondition&, const SavedCondition&) = default;
};

// The month and day of the main window ("03.15"), fixed when it is built,
// as a local-time format.
inline constexpr const char* kTodayFormat = "%m.%d";

// `today` is the month and day of the main window, in kTodayFormat.
std::string condition_name(const std::string& today, const SavedCondition& condition);

// The list entry ("{condition name}briefing.txt") read back; searches from
// the start of the text, the unit words only after the first "~", so a name
// holding 만원, 평, 층 or "[" reads back as written.
SavedCondition parse_condition_name(const std::string& entry);

// The bounds of the search form with the save defaults for empty entries
// (which differ from the search defaults); an entry that is not a whole
// number is a SearchInputError.
SavedCondition condition_from_form(const RangeEntries& entries, const std::string& et_name);

SearchRanges ranges_of(const SavedCondition& condition);

// Throws ConditionError unless a condition can be saved under its condition
// name: both of its files' names are plain file names on every user's
// system and within the platform's length limit, and the parser reads
// `et_name` back from them (no "~", "]", "`", and not the word briefing).
void check_savable(const std::string& et_name, const std::string& condition_name);

// The list entry and the briefing file's name: the condition name and
// "briefing.txt".
std::string briefing_file_name(const std::string& condition_name);
// The snapshot file of a list entry: the entry without its last 12
// characters (the length of "briefing.txt"), then ".txt".
std::string snapshot_file_name(const std::string& list_entry);

}  // namespace parvela::listings
