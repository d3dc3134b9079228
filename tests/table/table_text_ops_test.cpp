// Text operations count code points, not bytes; pattern searches use Perl
// syntax and fail cleanly on bad patterns and runaway backtracking.
#include <gtest/gtest.h>

#include "support/table_builders.h"
#include "table/reader_utf8.h"
#include "table/regex.h"
#include "table/text_ops.h"
#include "table/text_utf8.h"

namespace parvela::table {
namespace {

using namespace fixtures;

// `k` counts words from zero. The two expectations are for the same text and the same `k`, so a
// case shows where the two ways of splitting part.
struct WordCase {
  const char* text;
  size_t k;
  const char* single_spaces;  // nullptr: missing
  const char* white_space;
};

class Words : public ::testing::TestWithParam<WordCase> {};

TEST_P(Words, SplitAtSingleSpacesOrAtWhiteSpace) {
  const WordCase& c = GetParam();
  Column col = mixed({c.text});
  Column single = word_at_single_spaces(col, c.k);
  Column white = word_at_white_space(col, c.k);
  EXPECT_EQ(texts_of(single)[0], c.single_spaces ? c.single_spaces : "nan") << c.text;
  // A missing cell prints as "nan", just as a text "nan" would, so is_missing has to be asked
  // separately.
  EXPECT_EQ(single.is_missing(0), c.single_spaces == nullptr);
  EXPECT_EQ(texts_of(white)[0], c.white_space ? c.white_space : "nan") << c.text;
}

// Splitting at single spaces counts an empty word before each leading space, so in "  a..." word 2
// is the whole middle part, with its tab and wide space kept. Splitting at white space treats tab
// and U+3000 as separators too and yields no empty words, so word 2 is "c". An empty text has one
// empty word in the first way and none in the second.
INSTANTIATE_TEST_SUITE_P(Cases, Words,
                         ::testing::Values(WordCase{"서울시 강남구 역삼동", 2, "역삼동", "역삼동"},
                                           WordCase{"서울시 강남구 역삼동", 3, nullptr, nullptr},
                                           WordCase{"a  b c", 2, "b", "c"},  // two spaces leave an empty word
                                           WordCase{"a  b c", 1, "", "b"},
                                           WordCase{"  a\tb\u3000c  ", 2, "a\tb\u3000c", "c"},
                                           WordCase{"", 0, "", nullptr}, WordCase{"하나", 0, "하나", "하나"}));

TEST(TextOps, MissingAndNonTextCellsGiveMissing) {
  // In a mixed column the number 5 is not turned into the text "5"; it gives a missing cell, like
  // a cell that was missing already.
  Column col = mixed({Value(), 5, "a b"});
  EXPECT_EQ(texts_of(word_at_single_spaces(col, 1)), (Texts{"nan", "nan", "b"}));
  EXPECT_EQ(texts_of(drop_last_character(col)), (Texts{"nan", "nan", "a "}));
}

TEST(TextOps, FailOnColumnsWithoutTexts) {
  // Whole columns of numbers or Booleans throw, whereas a single number inside a mixed column only
  // gives a missing cell.
  EXPECT_THROW(word_at_single_spaces(ints({1}), 0), TableError);
  EXPECT_THROW(drop_last_character(reals({1.5})), TableError);
  EXPECT_THROW(first_characters(Column::booleans({1}), 4), TableError);
  EXPECT_THROW(contains(ints({1}), "1"), TableError);
  EXPECT_THROW(replace_text(reals({1}), "1", "2"), TableError);
}

TEST(TextOps, CharacterPositionsCountCodePoints) {
  // The square metre sign and each Hangul syllable take three bytes in UTF-8, so cutting by bytes
  // would leave broken characters. An empty text stays empty, and a text shorter than the
  // requested four characters comes back whole.
  Column col = mixed({"85.5㎡", "9999㎡", "", "가나다라마", "20"});
  EXPECT_EQ(texts_of(drop_last_character(col)), (Texts{"85.5", "9999", "", "가나다라", "2"}));
  EXPECT_EQ(texts_of(drop_first_character(col)), (Texts{"5.5㎡", "999㎡", "", "나다라마", "0"}));
  EXPECT_EQ(texts_of(first_characters(col, 4)), (Texts{"85.5", "9999", "", "가나다라", "20"}));
}

TEST(TextOps, ReplaceTextIsPlainAndEveryOccurrence) {
  Column col = mixed({"지하1지하", "a.b", Value()});
  EXPECT_EQ(texts_of(replace_text(col, "지하", "")), (Texts{"1", "a.b", "nan"}));
  // The point is taken literally; as a pattern it would match every character and also change the
  // first cell.
  EXPECT_EQ(texts_of(replace_text(col, ".", "-")), (Texts{"지하1지하", "a-b", "nan"}));
  // An empty search text has no definite occurrences, so it is refused.
  EXPECT_THROW(replace_text(col, "", "x"), TableError);
}

TEST(TextOps, JoinTexts) {
  Column dong = mixed({"역삼동", "삼성동", Value()});
  Column lot = mixed({"1-1", Value(), "3"});
  std::vector<const Column*> parts{&dong, &lot};
  // One missing part makes the whole result missing: row 1 lacks the lot and row 2 lacks the
  // district, and no half address comes out.
  EXPECT_EQ(texts_of(join_texts(parts, " ")), (Texts{"역삼동 1-1", "nan", "nan"}));
  Column numbers = ints({1, 2, 3});
  std::vector<const Column*> with_number{&dong, &numbers};
  EXPECT_THROW(join_texts(with_number, " "), TableError);
}

TEST(Contains, PerlSyntaxCaseSensitiveMissingNeverMatches) {
  Column streets = mixed({"테헤란로 1", "이면도로", Value(), "Abc", 5});
  // The lookahead refuses texts that begin with "이면도로". The missing cell and the number 5 still
  // give 0, so a pattern that excludes something does not select cells without text.
  EXPECT_EQ(rows_of(contains(streets, "^(?!이면도로).*")), (Rows{1, 0, 0, 1, 0}));
  EXPECT_EQ(rows_of(contains(streets, "이면|테헤란")), (Rows{1, 1, 0, 0, 0}));
  EXPECT_EQ(rows_of(contains(streets, "abc")), (Rows{0, 0, 0, 0, 0}));
  EXPECT_EQ(rows_of(contains(streets, "-")), (Rows{0, 0, 0, 0, 0}));
}

TEST(Contains, AmongSearchesOnlyWhereTheConditionHolds) {
  Column texts = mixed({"주차 신축", "신축", "주차", Value()});
  Condition first = contains(texts, "주차");
  // Row 1 does contain "신축", but the first condition is 0 there, so it stays 0; the result is
  // already the conjunction of both searches.
  EXPECT_EQ(rows_of(contains(texts, Regex("신축"), first)), (Rows{1, 0, 0, 0}));
  EXPECT_THROW(contains(texts, Regex("신축"), Condition({1})), TableError);
}

TEST(Regex, InvalidPatternFailsWithTheLibraryMessage) {
  try {
    // The pattern is compiled in the constructor, so the error appears here and not at the first
    // search.
    Regex bad("(unclosed");
    FAIL() << "compiled an invalid pattern";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("missing closing parenthesis"), std::string::npos) << e.what();
  }
}

TEST(Regex, CatastrophicBacktrackingFailsInsteadOfHanging) {
  // The nested repeats can divide 40 letters in about 2^39 ways, and the final "!" makes each of
  // them fail, so plain backtracking would try them all.
  Regex runaway("(a+)+$");
  std::string subject(40, 'a');
  subject += '!';
  // Without the match limits this search runs for many minutes.
  EXPECT_THROW(runaway.search(subject), TableError);
  // The same object still works after a failed search, so reaching the limit does not spoil the
  // compiled pattern.
  EXPECT_TRUE(runaway.search("aaa"));
}

TEST(Regex, InvalidUtf8SubjectDoesNotMatch) {
  Regex any(".");
  // These bytes give "no match" and not an exception, unlike a search that runs into the match
  // limits.
  EXPECT_FALSE(any.search("\xff\xfe"));
  EXPECT_TRUE(any.search("가"));
  EXPECT_FALSE(any.search(""));
}

TEST(Utf8, WellFormedTexts) {
  for (const char* good : {"", "abc", "가나다", "€", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"})
    EXPECT_TRUE(is_valid_utf8(good)) << good;
  // These are the ways to break UTF-8: stray bytes, overlong forms, a surrogate, a value above
  // U+10FFFF and sequences cut short. The last literal is split because a "b" directly after \xAC
  // would be read as another hex digit.
  for (const char* bad : {"\xff", "\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82",
                          "a\xE2\x82\xAC"
                          "b\xC3"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

TEST(Utf8, FaultIsFoundWhereverItSitsInALongText) {
  // Long enough for the vector path, with faults across its block edges.
  std::string text;
  while (text.size() < 300) text += "역세권 코너 a ";
  // The size of the text serves as the answer "no fault", so callers must compare with size() and
  // not with zero.
  EXPECT_EQ(invalid_utf8_offset(text), text.size());
  for (const std::string bad : {"\xff", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
    for (size_t at = 0; at < 140; ++at) {
      // Inserting here would split a character, and the split character would become the first
      // fault, at an offset before `at`.
      if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;  // inside a character
      const std::string broken = text.substr(0, at) + bad + text.substr(at);
      ASSERT_EQ(invalid_utf8_offset(broken), at) << ::testing::PrintToString(bad) << " at " << at;
    }
  }
}

TEST(Utf8, ColumnsKnowWhetherTheirTextsAreCheckedAndOperationsKeepIt) {
  Column valid = mixed({"역삼동 1-1", Value()});
  EXPECT_EQ(valid.utf8(), Utf8::valid);
  EXPECT_EQ(drop_last_character(valid).utf8(), Utf8::valid);
  EXPECT_EQ(word_at_white_space(valid, 0).utf8(), Utf8::valid);
  EXPECT_EQ(replace_text(valid, "1", "2").utf8(), Utf8::valid);
  // The replacement is not valid UTF-8, so the result can no longer be marked valid, although the
  // source column was.
  EXPECT_EQ(replace_text(valid, "1", "\xff").utf8(), Utf8::unchecked);

  Column invalid = mixed({"\xff가", "가"});
  EXPECT_EQ(invalid.utf8(), Utf8::unchecked);
  // Row 0 does hold the bytes of "가", but its text as a whole is not valid UTF-8 and so doesn't
  // match; row 1 is judged on its own.
  EXPECT_EQ(rows_of(contains(invalid, "가")), (Rows{0, 1}));
  std::vector<size_t> second{1};
  // Only the valid row is taken, yet the mark stays unchecked: take passes the mark on and does
  // not look at the texts again.
  EXPECT_EQ(invalid.take(second).utf8(), Utf8::unchecked);
}

}  // namespace
}  // namespace parvela::table
