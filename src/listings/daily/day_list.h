// The entries of the 신규매물 list, "{date text} 신규매물": one per date text of
// the Gangnam keys under "new/" (keys of the other districts are not looked
// at), distinct, in descending text order, at most 15. With fixed-width
// year, month and day fields the newest day comes first.
#pragma once

#include <string>
#include <vector>

namespace parvela::listings {

// The folder of the bucket that holds the new-listing files.
inline constexpr const char* kNewListingsFolder = "new/";

std::vector<std::string> day_list_entries(const std::vector<std::string>& keys_under_new);

}  // namespace parvela::listings
