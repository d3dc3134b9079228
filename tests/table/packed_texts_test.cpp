// Packed texts: what goes in comes out row for row across blocks and
// concatenations, and the threaded search finds what the column search finds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/table_builders.h"
#include "table/packed_texts.h"
#include "table/regex.h"

namespace parvela::table {
namespace {

using Kind = PackedTexts::Kind;
using fixtures::texts_of;

// Texts of a few words drawn from a small vocabulary, some rows missing.
Column description_column(size_t rows, uint64_t seed) {
  // The draw below picks a word by remainder modulo 9, the number of entries here. A shorter list
  // would be read past its end, and words added after the ninth would never be drawn.
  static const char* const kWords[] = {"역세권", "코너", "사무실", "주차", "대로변", "신축", "a+", "통유리", "1층"};
  // The seed comes from the caller and the engine's sequence is fixed by the standard, so a seed
  // gives the same column on each run.
  std::mt19937_64 random(seed);
  ColumnBuilder builder;
  builder.start_as(ColumnKind::mixed);
  for (size_t r = 0; r < rows; ++r) {
    if (random() % 17 == 0) {
      builder.append(Value());
      continue;
    }
    std::string text;
    // The length is drawn once, as n, giving 20 to 59 words. Each word is followed by a space, so
    // a text ends in one, which the pattern "1층 $" further down relies on.
    for (size_t w = 0, n = 20 + random() % 40; w < n; ++w) text += std::string(kWords[random() % 9]) + " ";
    builder.append(Value(text));
  }
  return std::move(builder).finish();
}

TEST(PackedTexts, RowsComeBackAcrossBlocksAndConcatenation) {
  ColumnBuilder builder;
  builder.start_as(ColumnKind::mixed);
  builder.append(Value("첫 줄"));
  builder.append(Value());
  builder.append(Value(int64_t{5000}));
  builder.append(Value(std::string(200 << 10, 'x')));  // larger than a block
  builder.append(Value("끝"));
  const Column small = std::move(builder).finish();
  const Column many = description_column(5000, 1);

  // Rows 0 to 4 come from small, 5 and 6 are the missing pair, many starts at 7 and the real 1.5
  // is last. The checks of kind() below use these positions.
  const PackedTexts packed = PackedTexts::concatenate(
      {PackedTexts::of(small), PackedTexts::missing(2), PackedTexts::of(many), PackedTexts::of(Column::reals({1.5}))});
  ASSERT_EQ(packed.size(), small.size() + 2 + many.size() + 1);
  EXPECT_GT(packed.block_count(), 10u);

  std::vector<std::string> expected = texts_of(small);
  expected.insert(expected.end(), {"nan", "nan"});
  const std::vector<std::string> many_texts = texts_of(many);
  expected.insert(expected.end(), many_texts.begin(), many_texts.end());
  expected.push_back("1.5");
  EXPECT_EQ(texts_of(packed.unpacked()), expected);
  size_t raw_bytes = 0;
  for (const std::string& text : expected) raw_bytes += text.size();
  EXPECT_LT(packed.packed_bytes() * 2, raw_bytes);
  EXPECT_EQ(packed.kind(1), Kind::missing);
  EXPECT_EQ(packed.kind(2), Kind::number);
  EXPECT_EQ(packed.kind(5), Kind::missing);
  EXPECT_EQ(packed.kind(packed.size() - 1), Kind::number);
}

TEST(PackedTexts, SearchFindsWhatTheColumnSearchFinds) {
  // Enough blocks for the search to share them out between threads.
  const Column column = description_column(60000, 2);
  const PackedTexts packed =
      PackedTexts::concatenate({PackedTexts::of(column), PackedTexts::of(Column::integers({7}))});
  ASSERT_GT(packed.block_count(), 128u);
  // The list covers several words at once, an escaped plus sign, both anchors and a word outside
  // the vocabulary. The "7" must find nothing, although the last row holds the number 7.
  const std::vector<std::vector<const char*>> searches = {
      {"역세권", "코너"}, {"대로변 신축 a\\+"}, {"^주차", "1층 $"}, {"없는말"}, {"7"}};
  for (const auto& words : searches) {
    std::vector<Regex> patterns;
    for (const char* w : words) patterns.emplace_back(w);
    Condition expected = contains(column, patterns[0]);
    // Passing the rows found so far narrows them word by word, so expected ends with the rows that
    // contain every word.
    for (size_t w = 1; w < patterns.size(); ++w) expected = contains(column, patterns[w], expected);
    std::vector<uint8_t> rows(expected.rows().begin(), expected.rows().end());
    rows.push_back(0);  // a number is no text to search
    EXPECT_EQ(fixtures::rows_of(contains_all(packed, patterns)), rows) << words[0];
  }
}

TEST(PackedTexts, RunawaySearchInAnyBlockFailsTheWhole) {
  Column column = description_column(60000, 3);
  // The text that makes the search run away is alone in the last part, behind 60000 harmless rows,
  // so its failure has to come back from a late block.
  const PackedTexts packed = PackedTexts::concatenate(
      {PackedTexts::of(column), PackedTexts::of(fixtures::mixed({std::string(40, 'a') + "!"}))});
  // The "!" keeps $ from matching after the run of 40 letters, so a backtracking search would try
  // every way to split the run between the two plus signs, about 2^39 of them.
  const std::vector<Regex> runaway{Regex("(a+)+$")};
  EXPECT_THROW(contains_all(packed, runaway), TableError);
}

}  // namespace
}  // namespace parvela::table
