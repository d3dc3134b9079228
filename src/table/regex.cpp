#define PCRE2_CODE_UNIT_WIDTH 8
#include "table/regex.h"

#include <pcre2.h>

#include "table/table_error.h"

namespace parvela::table {

namespace {

// Generous for real patterns, small enough that catastrophic backtracking
// fails within milliseconds instead of freezing the window.
constexpr uint32_t kMatchLimit = 1'000'000;
constexpr uint32_t kDepthLimit = 10'000;

std::string error_text(int code) {
  PCRE2_UCHAR buffer[256];
  int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  return n < 0 ? "unknown error " + std::to_string(code) : std::string(reinterpret_cast<char*>(buffer));
}

}  // namespace

struct Regex::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_data* match = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jit_stack = nullptr;
  ~Compiled() {
    pcre2_match_data_free(match);
    pcre2_match_context_free(context);
    pcre2_jit_stack_free(jit_stack);
    pcre2_code_free(code);
  }
};

Regex::Regex(std::string_view pattern) : pattern_(pattern), compiled_(std::make_unique<Compiled>()) {
  int code = 0;
  PCRE2_SIZE offset = 0;
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                  PCRE2_UTF | PCRE2_UCP, &code, &offset, nullptr);
  if (!compiled_->code)
    throw TableError("invalid pattern \"" + pattern_ + "\" at offset " + std::to_string(offset) + ": " +
                     error_text(code));
  compiled_->match = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
  compiled_->context = pcre2_match_context_create(nullptr);
  if (!compiled_->match || !compiled_->context) throw TableError("out of memory compiling a pattern");
  pcre2_set_match_limit(compiled_->context, kMatchLimit);
  pcre2_set_depth_limit(compiled_->context, kDepthLimit);
  // Without JIT (an unsupported machine) the interpreter does the same work.
  if (pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE) == 0) {
    compiled_->jit_stack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
    pcre2_jit_stack_assign(compiled_->context, nullptr, compiled_->jit_stack);
  }
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::search(std::string_view subject, Utf8 utf8) const {
  // An empty text may come without bytes behind it; the library wants some.
  const char* bytes = subject.data() ? subject.data() : "";
  uint32_t options = utf8 == Utf8::valid ? PCRE2_NO_UTF_CHECK : 0;
  int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(bytes), subject.size(), 0, options,
                       compiled_->match, compiled_->context);
  if (rc >= 0) return true;
  if (rc == PCRE2_ERROR_NOMATCH || (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21)) return false;
  throw TableError("pattern \"" + pattern_ + "\" failed: " + error_text(rc));
}

namespace {

Condition search_texts(const Column& column, const Regex& pattern, const Condition* among) {
  if (column.kind() != ColumnKind::mixed) throw TableError("pattern search on a column without texts");
  if (among && among->size() != column.size()) throw TableError("condition does not fit the column");
  std::span<const Cell> cells = column.mixed_cells();
  return Condition::where(cells.size(), [&](size_t r) {
    return (!among || (*among)[r]) && cells[r].kind() == CellKind::text &&
           pattern.search(cells[r].text(), column.utf8());
  });
}

}  // namespace

Condition contains(const Column& column, const Regex& pattern) { return search_texts(column, pattern, nullptr); }

Condition contains(const Column& column, std::string_view pattern) { return contains(column, Regex(pattern)); }

Condition contains(const Column& column, const Regex& pattern, const Condition& among) {
  return search_texts(column, pattern, &among);
}

}  // namespace parvela::table
