// The description search: the rows of `detail_database` whose 상세데이터
// holds every word of the search text, each word a regular expression found
// anywhere, case-sensitive. Without words it prints "검색어가 없습니다." and
// gives a table without columns. An invalid word, or one whose search runs
// past the backtracking limits, raises SearchInputError naming the word,
// never "no match".
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "table/packed_texts.h"
#include "table/table.h"

namespace parvela::listings {

// The words of a search text, split at runs of white space (Unicode white
// space included), leading and trailing white space ignored.
std::vector<std::string_view> search_words(std::string_view text);

// Whether the dialog's result holds a word at all.
bool has_search_words(const std::optional<std::string>& search_word);

// The hits with 소재지 (the dong), 지번, 해당층 and 월세 (as texts) and
// 매물링크, in table order; `descriptions` holds the 상세데이터 of each row of
// `detail_database` (ListingTables).
table::Table detail_search(const table::Table& detail_database, const std::optional<table::PackedTexts>& descriptions,
                           const std::optional<std::string>& search_word, std::ostream& console);

}  // namespace parvela::listings
