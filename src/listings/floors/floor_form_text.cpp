/*
 * Joins the entries into one line, with the separator set by the text built so far, so an empty
 * entry leaves no gap.
 */
#include "listings/floors/floor_form_text.h"

namespace parvela::listings {
namespace {

void add(std::string& text, const std::string& part) {
  if (!text.empty()) text += " · ";
  text += part;
}

void add_entry(std::string& text, const char* before, const std::string& entry, const char* after = "") {
  if (!entry.empty()) add(text, before + entry + after);
}

}  // namespace

std::string floor_form_text(const FloorForm& form) {
  std::string text;
  add(text, form.min_floors + "~" + form.max_floors + "개 층");
  add_entry(text, "목표 ", form.target, "평");
  // Appended directly, not through `add`, so no separator comes between the target and its margin.
  if (!form.margin.empty()) text += " ± " + form.margin + "평";
  add_entry(text, "최대 ", form.price, "만원");
  add_entry(text, "필수 층 ", form.required);
  add_entry(text, "제외 층 ", form.excluded);
  add_entry(text, "전철역 ", form.station);
  if (form.consecutive) add(text, "연속된 층");
  return text;
}

}  // namespace parvela::listings
