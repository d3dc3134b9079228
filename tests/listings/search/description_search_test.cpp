/*
 * Checks the search by description words: which descriptions the typed words find, and how those
 * hits narrow the listings meant for the map. Some tests take the whole path through
 * rows_for_search_map with a prompt that gives fixed words; others call detail_search and
 * narrow_by_description themselves. A hit is matched to listings by dong, lot, floor and rent, and
 * a hit without a listing is kept with missing values. A cancelled or blank prompt leaves the rows
 * as they were, while a pattern that cannot be used ends the search.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "listings/search/description_narrowing.h"
#include "listings/search/detail_search.h"
#include "listings/search/listing_search.h"
#include "support/listing_tables_fixture.h"
#include "support/table_builders.h"

namespace parvela::listings {
namespace {

using fixtures::wide_form;
using table::ColumnName;
using table::Value;
using table::fixtures::texts_of;

// Stands in for the window that asks for words; nullopt is a cancelled window. The text is
// captured by value, so the prompt can outlive the argument.
DescriptionPrompt typed(std::optional<std::string> text) {
  return [text] { return text; };
}

// Three listings, each with its description.
ListingTables three_buildings() {
  // The links tell where a row came from: "A" is an untouched listing, "dA" the same listing after
  // a description was matched to it. A description has to repeat the dong, lot, floor and rent of
  // its listing wherever these differ from the fixture's defaults, or it would stand alone.
  return fixtures::tables_of(
      {{.link = "A"}, {.link = "B", .floor = 4, .rent = 500}, {.link = "C", .dong = "삼성동", .lot = "2-2"}},
      {{.text = "역세권 코너 사무실", .link = "dA"},
       {.text = "코너 상가", .link = "dB", .floor = 4, .rent = 500},
       {.text = "역세권 신축", .link = "dC", .dong = "삼성동", .lot = "2-2"}});
}

struct WordsCase {
  std::optional<std::string> typed;
  std::vector<std::string> shown;
  std::string console;
};

TEST(DescriptionSearchTest, EveryWordMustBeFoundAndNoWordsLeaveTheRowsUnnarrowed) {
  // Words are split at blanks, tabs, no-break spaces and ideographic spaces, and each is a pattern
  // of its own that has to be found, in whatever order. "역세권 코너" leaves dA, since dB lacks the
  // first word and dC the second. Text made of blanks alone counts as no words, like a cancelled
  // prompt.
  const std::vector<WordsCase> cases = {
      {"역세권 코너", {"dA"}, ""},
      {"코너 역세권", {"dA"}, ""},
      {"역세권\u3000코너", {"dA"}, ""},
      {"\t코너\u00a0 역세권 ", {"dA"}, ""},
      {"역세권", {"dA", "dC"}, ""},
      {"^역세권 (코너|신축)", {"dA", "dC"}, ""},
      {"코너 역세권 주차장", {}, ""},
      {"역세권권", {}, ""},
      {std::nullopt, {"A", "B", "C"}, "검색어가 없습니다.\n"},
      {"", {"A", "B", "C"}, "검색어가 없습니다.\n"},
      {" \u3000\u00a0\t", {"A", "B", "C"}, "검색어가 없습니다.\n"},
  };
  const ListingTables tables = three_buildings();
  for (const WordsCase& c : cases) {
    const std::string what = c.typed ? "\"" + *c.typed + "\"" : "cancelled";
    std::ostringstream console;
    const auto rows = rows_for_search_map(tables, wide_form(), typed(c.typed), console);
    ASSERT_TRUE(rows) << what << ": " << console.str();
    EXPECT_EQ(texts_of(*rows, col::listing_link), c.shown) << what;
    EXPECT_EQ(console.str(), c.console) << what;
  }
}

TEST(DescriptionSearchTest, NarrowedRowsKeepTheListingAndTakeTheLinkOfTheHitLast) {
  ListingTables tables = three_buildings();
  // The first hit belongs to listing A. The second names a dong and lot without a listing, and B
  // and C have no hit at all, so two rows are expected.
  fixtures::set_descriptions(
      tables, {{.text = "역세권", .link = "dA"},
               {.text = "역세권", .link = "nowhere", .dong = "대치동", .lot = "9-9", .floor = 2, .rent = 100}});
  std::ostringstream console;
  const auto rows = rows_for_search_map(tables, wide_form(), typed("역세권"), console);
  ASSERT_TRUE(rows) << console.str();
  const std::vector<std::string> names = table::fixtures::names_of(*rows);
  // Stops the test before names[13] and the range of four names below could reach past the end.
  ASSERT_GE(names.size(), 14u);
  EXPECT_EQ(names[13], "매물링크");
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"소재지", "지번", "보증금", "월세"}));
  EXPECT_EQ(texts_of(*rows, col::location), (std::vector<std::string>{"역삼동", "대치동"}));
  // The second row is the hit without a listing: its dong, floor and rent come from the
  // description, while the deposit and the upload date read "nan". Its parking count is filled
  // with 0.0 instead of staying missing.
  EXPECT_EQ(texts_of(*rows, col::deposit), (std::vector<std::string>{"5000", "nan"}));
  EXPECT_EQ(texts_of(*rows, col::floor), (std::vector<std::string>{"3", "2"}));
  EXPECT_EQ(texts_of(*rows, col::rent), (std::vector<std::string>{"400", "100"}));
  EXPECT_EQ(texts_of(*rows, col::first_upload), (std::vector<std::string>{"2024-03-01 00:00:00", "nan"}));
  EXPECT_EQ(texts_of(*rows, col::self_park_spaces), (std::vector<std::string>{"5.0", "0.0"}));
  EXPECT_EQ(table::fixtures::labels_of(*rows), (table::fixtures::LabelList{0, 1}));
}

TEST(DescriptionSearchTest, AnInvalidPatternOrOneThatRunsPastTheMatchLimitEndsTheSearch) {
  ListingTables tables = three_buildings();
  // Forty letters and a final "!" make nested repeats fail at the end of the text, after which the
  // matcher tries a vast number of ways to split the letters. That drives the last two cases into
  // the match limit.
  fixtures::set_descriptions(tables, {{.text = std::string(40, 'a') + "!", .link = "dA"}});
  // The console keeps the library's words; the window names the word.
  const struct {
    // In the two-word cases the window names the faulty word, not the whole entry. "코너 [" is
    // refused although no description here holds "코너", so a bad pattern is reported even when
    // another word finds nothing.
    const char* words;
    const char* console;
    const char* window;
  } cases[] = {
      {"(", "invalid pattern", "검색어 \"(\"를 해석할 수 없습니다"},
      {"코너 [", "invalid pattern", "검색어 \"[\"를 해석할 수 없습니다"},
      {"(a+)+$", "match limit", "검색어 \"(a+)+$\"로 끝까지 검색하지 못했습니다: 패턴이 너무 복잡합니다"},
      {"a (a|aa)+$", "match limit", "검색어 \"(a|aa)+$\"로 끝까지 검색하지 못했습니다: 패턴이 너무 복잡합니다"}};
  for (const auto& c : cases) {
    std::ostringstream console;
    const auto rows = rows_for_search_map(tables, wide_form(), typed(c.words), console);
    EXPECT_FALSE(rows) << c.words;
    EXPECT_NE(console.str().find(c.console), std::string::npos) << c.words << ": " << console.str();
    // search_map_rows throws where rows_for_search_map prints and returns no rows. The error
    // carries both texts: what() the console's wording, window_text() the one for the window.
    try {
      search_map_rows(tables, wide_form(), typed(c.words), console);
      ADD_FAILURE() << c.words << " was searched for";
    } catch (const SearchInputError& error) {
      EXPECT_NE(std::string(error.what()).find(c.console), std::string::npos) << error.what();
      EXPECT_EQ(error.window_text(), c.window);
    }
  }
}

TEST(DescriptionSearchTest, HitsHoldTheDongAndTheFloorAndRentAsTexts) {
  // The fixture gives the descriptions as packed texts beside the table, and detail_search needs
  // both. The third description lacks the word and must not appear among the hits.
  const table::TableWithPackedColumn detail =
      fixtures::detail_database({{.text = "코너", .link = "d1", .floor = -1},
                                 {.text = "코너 역세권", .link = "d2", .dong = "삼성동"},
                                 {.text = "없음", .link = "d3"}});
  std::ostringstream console;
  const table::Table hits = detail_search(detail.table, detail.packed, "코너", console);
  EXPECT_EQ(table::fixtures::names_of(hits),
            (std::vector<std::string>{"소재지", "지번", "해당층", "월세", "매물링크"}));
  EXPECT_EQ(texts_of(hits, col::location), (std::vector<std::string>{"역삼동", "삼성동"}));
  EXPECT_EQ(texts_of(hits, col::floor), (std::vector<std::string>{"-1", "3"}));
  EXPECT_EQ(hits.column(ColumnName(col::rent)).kind(), table::ColumnKind::mixed);
  EXPECT_EQ(console.str(), "");
  // Blank words give a table without columns, while a search over an empty table merely has no
  // rows.
  EXPECT_EQ(detail_search(detail.table, detail.packed, " ", console).column_count(), 0u);
  EXPECT_EQ(detail_search(table::Table(), table::PackedTexts(), "코너", console).row_count(), 0u);
  // The pattern is checked even though there is no description to match it against.
  EXPECT_THROW(detail_search(table::Table(), table::PackedTexts(), "(", console), SearchInputError);
  // Files without the description column: the search cannot run.
  EXPECT_THROW(detail_search(detail.table, std::nullopt, "코너", console), table::TableError);
}

TEST(DescriptionNarrowingTest, FloorsAndRentsMatchByValueWhenTheDescriptionFilesGaveReals) {
  // One description without a floor makes the floor column real ("3.0"),
  // and a real rent column gives "400.0".
  ListingTables tables =
      fixtures::tables_of({{.link = "A"}}, {{.text = "역세권", .link = "dA", .floor = 3.0, .rent = 400.0},
                                            {.text = "역세권", .link = "no floor", .floor = Value(), .rent = 400.0}});
  std::ostringstream console;
  const auto rows = rows_for_search_map(tables, wide_form(), typed("역세권"), console);
  ASSERT_TRUE(rows) << console.str();
  EXPECT_EQ(texts_of(*rows, col::listing_link), (std::vector<std::string>{"dA", "no floor"}));
  // A deposit of 5000 proves that the hit's real floor 3.0 and rent 400.0 met the listing's 3 and
  // 400; compared as texts they would differ and the deposit would be missing.
  EXPECT_EQ(texts_of(*rows, col::deposit), (std::vector<std::string>{"5000", "nan"}));
  EXPECT_EQ(texts_of(*rows, col::floor), (std::vector<std::string>{"3", "nan"}));
  // A matched row takes the listing's text, "400"; the hit that stands alone keeps its own,
  // "400.0".
  EXPECT_EQ(texts_of(*rows, col::rent), (std::vector<std::string>{"400", "400.0"}));
}

TEST(DescriptionNarrowingTest, OfRowsEqualInDongLotAndRentTheLastRemainsButAHitAloneNeverPushesAListingOut) {
  ListingTables tables = fixtures::tables_of({{.link = "floor 3"}, {.link = "floor 5", .floor = 5}},
                                             {{.text = "역세권", .link = "d3"},
                                              {.text = "역세권", .link = "d5", .floor = 5},
                                              {.text = "역세권", .link = "d7 alone", .floor = 7},
                                              {.text = "역세권", .link = "d8 alone", .floor = 8}});
  const table::Table search_rows = rows_for_condition_search(tables, search_ranges(wide_form().ranges), {}, {});
  std::ostringstream console;
  // All four hits share dong, lot and rent. Those on floors 3 and 5 have listings, and of these
  // the last, d5, remains; those on floors 7 and 8 stand alone and leave d8. Reducing both groups
  // together would let d8 push out the real listing.
  const table::Table narrowed = narrow_by_description(
      search_rows, detail_search(tables.detail_database, tables.detail_descriptions, "역세권", console));
  EXPECT_EQ(texts_of(narrowed, col::listing_link), (std::vector<std::string>{"d5", "d8 alone"}));
  EXPECT_EQ(texts_of(narrowed, col::deposit), (std::vector<std::string>{"5000", "nan"}));
  EXPECT_EQ(table::fixtures::labels_of(narrowed), (table::fixtures::LabelList{0, 1}));
}

TEST(DescriptionNarrowingTest, AHitMatchingTwoListingsOfOneFloorKeepsTheLaterListing) {
  // The approval years must differ: listings equal in rent, floor, approval and footprint are
  // already reduced to one among the search rows, and the hit would then meet a single listing.
  ListingTables tables = fixtures::tables_of(
      {{.link = "first", .approval = "2001"}, {.link = "second", .approval = "2002"}}, {{.text = "코너", .link = "d"}});
  const table::Table rows = rows_for_condition_search(tables, search_ranges(wide_form().ranges), {}, {});
  std::ostringstream console;
  const table::Table narrowed =
      narrow_by_description(rows, detail_search(tables.detail_database, tables.detail_descriptions, "코너", console));
  // One row per match, then equal dong, lot and rent: the later listing remains.
  EXPECT_EQ(texts_of(narrowed, col::approval_date), std::vector<std::string>{"2002"});
}

}  // namespace
}  // namespace parvela::listings
