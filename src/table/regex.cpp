#define PCRE2_CODE_UNIT_WIDTH 8
#include "table/regex.h"

#include <pcre2.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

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
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF | PCRE2_UCP,
                                  &code, &offset, nullptr);
  if (!compiled_->code)
    throw PatternError(
        "invalid pattern \"" + pattern_ + "\" at offset " + std::to_string(offset) + ": " + error_text(code), pattern_,
        PatternError::Kind::invalid);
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
  throw PatternError("pattern \"" + pattern_ + "\" failed: " + error_text(rc), pattern_,
                     PatternError::Kind::too_complex);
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

namespace {

// A search reads the texts once, at several GB/s per core once they are
// decompressed: past a few threads the memory, not the cores, sets the pace.
constexpr size_t kMaxSearchThreads = 4;
// Fewer blocks than this per thread are not worth a thread's start.
constexpr size_t kBlocksPerThread = 64;

size_t search_threads(size_t blocks) {
  const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  return std::clamp<size_t>(blocks / kBlocksPerThread, 1, std::min(cores, kMaxSearchThreads));
}

void search_blocks(const PackedTexts& texts, size_t first, size_t last, std::span<const Regex> patterns,
                   std::vector<uint8_t>& rows) {
  texts.visit_blocks(first, last, [&](size_t row, PackedTexts::Kind kind, std::string_view text) {
    if (kind != PackedTexts::Kind::text) return;
    rows[row] = std::all_of(patterns.begin(), patterns.end(),
                            [&](const Regex& pattern) { return pattern.search(text, texts.utf8()); });
  });
}

}  // namespace

Condition contains_all(const PackedTexts& texts, std::span<const Regex> patterns) {
  std::vector<uint8_t> rows(texts.size());
  const size_t blocks = texts.block_count();
  const size_t threads = search_threads(blocks);
  std::vector<std::future<void>> others;
  for (size_t t = 1; t < threads; ++t)
    others.push_back(
        std::async(std::launch::async, [&, t, copies = std::vector<Regex>(patterns.begin(), patterns.end())] {
          search_blocks(texts, blocks * t / threads, blocks * (t + 1) / threads, copies, rows);
        }));
  // A future of std::async waits for its thread when it goes, so whichever
  // search fails, every thread is done with `rows` before it goes.
  search_blocks(texts, 0, blocks / threads, patterns, rows);
  for (std::future<void>& other : others) other.get();
  return Condition(std::move(rows));
}

}  // namespace parvela::table
