/*
 * Strips the basement marker from a floor text and negates the number that remains.
 */
#include "listings/tables/basement_floor.h"

#include <limits>
#include <string>

#include "table/blanks.h"
#include "table/number_text.h"

namespace parvela::listings {

std::optional<int64_t> basement_floor(std::string_view text) {
  constexpr std::string_view kBasement = "지하";
  if (text.find(kBasement) == std::string_view::npos) return std::nullopt;
  std::string rest;
  // Collects the pieces between markers; after the last marker `next` is npos, and substr cuts the
  // oversized count at the end of the text.
  for (size_t at = 0;;) {
    const size_t next = text.find(kBasement, at);
    rest.append(text.substr(at, next - at));
    if (next == std::string_view::npos) break;
    at = next + kBasement.size();
  }
  const auto depth = table::read_whole_number(table::without_blanks(rest));
  // The lowest int64_t has no positive counterpart, so negating it would overflow.
  if (!depth || *depth == std::numeric_limits<int64_t>::min()) return std::nullopt;
  return -*depth;
}

}  // namespace parvela::listings
