// A compiled regular expression (Perl syntax: anchors, alternation,
// look-ahead), searched anywhere in UTF-8 texts, case-sensitive. Compiling
// fails with the library's message for an invalid pattern. A search that
// runs past the backtracking limits fails instead of hanging (both are
// PatternError); a subject that is not valid UTF-8 never matches.
// One Regex is used by one thread at a time (it owns its match data).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "table/column.h"
#include "table/condition.h"
#include "table/packed_texts.h"
#include "table/table_error.h"

namespace parvela::table {

// A pattern that does not compile, or whose search ran past the
// backtracking limits; names the pattern as it was given.
class PatternError : public TableError {
 public:
  enum class Kind { invalid, too_complex };
  PatternError(const std::string& what, std::string pattern, Kind kind)
      : TableError(what), pattern_(std::move(pattern)), kind_(kind) {}
  const std::string& pattern() const noexcept { return pattern_; }
  Kind kind() const noexcept { return kind_; }

 private:
  std::string pattern_;
  Kind kind_;
};

class Regex {
 public:
  explicit Regex(std::string_view pattern);
  // A copy compiles the pattern again, for another thread to use.
  Regex(const Regex& other) : Regex(other.pattern_) {}
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // Whether the pattern occurs anywhere in `subject`. A subject known to be
  // valid UTF-8 skips the library's check of it, most of the cost of a
  // search through long texts.
  bool search(std::string_view subject, Utf8 utf8 = Utf8::unchecked) const;

 private:
  struct Compiled;
  std::string pattern_;
  std::unique_ptr<Compiled> compiled_;
};

// Whether each text of a mixed column contains the pattern; false for a
// missing or non-text cell. Fails on a column without texts.
Condition contains(const Column& column, const Regex& pattern);
Condition contains(const Column& column, std::string_view pattern);
// The same, searching only the rows where `among` holds (false elsewhere):
// the second and later words of a search look only where the first matched.
Condition contains(const Column& column, const Regex& pattern, const Condition& among);

// Whether each row of `texts` is a text in which every pattern occurs (the
// later patterns are tried only where the earlier ones matched). The blocks
// are shared out between a few threads, each with its own copies of the
// patterns; a failed search fails the whole.
Condition contains_all(const PackedTexts& texts, std::span<const Regex> patterns);

}  // namespace parvela::table
