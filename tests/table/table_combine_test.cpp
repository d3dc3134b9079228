// Concatenation and joins: row order, labels, key matching and the kinds of
// columns that receive missing cells.
#include <gtest/gtest.h>

#include "support/table_builders.h"
#include "table/concatenate.h"
#include "table/join.h"

namespace parvela::table {
namespace {

using namespace fixtures;

TEST(Concatenate, MissingColumnGivesMissingCellsInThatTablesRows) {
  // The labels 7, 3 and 5 are neither sorted nor equal to row positions, so keeping them can be
  // told apart from renumbering.
  Table a({{"소재지", mixed({"역삼동"})}, {"월세", ints({100})}}, {7});
  Table b({{"소재지", mixed({"수유동"})}}, {3});
  Table c({{"소재지", mixed({"천호동"})}, {"월세", ints({300})}, {"EV", mixed({"공인"})}}, {5});
  // The table without rows in the middle must add no row and must not disturb the order of its
  // neighbours.
  std::vector<Table> parts{a, b, Table(), c};

  Table kept = concatenate(parts, Labels::keep);
  EXPECT_EQ(names_of(kept), (Texts{"소재지", "월세", "EV"}));
  // The second table lacks this column. Its missing cell turns the integers into reals, hence
  // "100.0" and not "100".
  EXPECT_EQ(texts_of(kept.column("월세")), (Texts{"100.0", "nan", "300.0"}));
  EXPECT_EQ(kept.column("월세").kind(), ColumnKind::real);
  EXPECT_EQ(texts_of(kept.column("EV")), (Texts{"nan", "nan", "공인"}));
  EXPECT_EQ(labels_of(kept), (LabelList{7, 3, 5}));

  EXPECT_EQ(labels_of(concatenate(parts, Labels::renumber)), (LabelList{0, 1, 2}));
}

TEST(Concatenate, KindsOfPartsCombine) {
  std::vector<Table> ints_reals{Table({{"x", ints({1})}}), Table({{"x", reals({2.5})}})};
  EXPECT_EQ(texts_of(concatenate(ints_reals, Labels::renumber).column("x")), (Texts{"1.0", "2.5"}));
  std::vector<Table> ints_ints{Table({{"x", ints({1})}}), Table({{"x", ints({2})}})};
  EXPECT_EQ(concatenate(ints_ints, Labels::renumber).column("x").kind(), ColumnKind::integer);
  std::vector<Table> ints_texts{Table({{"x", ints({1})}}), Table({{"x", mixed({"a"})}})};
  Column mixed_result = concatenate(ints_texts, Labels::renumber).column("x");
  EXPECT_EQ(mixed_result.kind(), ColumnKind::mixed);
  // Going into a mixed column does not turn the number into text; the cell is still an integer.
  EXPECT_EQ(mixed_result.cell(0).kind(), CellKind::integer);
}

TEST(Concatenate, TablesWithoutRowsAddNotEvenTheirColumns) {
  std::vector<Table> none{Table(), Table()};
  EXPECT_EQ(concatenate(none, Labels::renumber).column_count(), 0u);
  std::vector<Table> header_only{Table({{"a", ints({})}}), Table()};
  EXPECT_EQ(concatenate(header_only, Labels::renumber).column_count(), 0u);

  // A header-only part with other columns, first in line, neither adds
  // all-missing columns nor changes the order of the columns with rows.
  Table header({{"EV", mixed({})}, {"월세", ints({})}, {"소재지", mixed({})}});
  // The header-only part lists EV first, so taking names from it would show up both as an extra
  // column and as a different order.
  Table rows({{"소재지", mixed({"역삼동"})}, {"월세", ints({100})}}, {4});
  std::vector<Table> parts{header, rows};
  Table t = concatenate(parts, Labels::keep);
  EXPECT_EQ(names_of(t), (Texts{"소재지", "월세"}));
  // The empty part contributes no missing cells either, so nothing forces this column to become
  // real.
  EXPECT_EQ(t.column("월세").kind(), ColumnKind::integer);
  EXPECT_EQ(labels_of(t), (LabelList{4}));
}

// Listings against contract estimates, keyed on 소재지, 지번 and 해당층.
Table listings() {
  // Labels start at 10 so that a join which kept them would be noticed. The third row has a
  // missing 소재지 but can still be matched; the second and fourth have no counterpart in the
  // estimates.
  return Table({{"소재지", mixed({"역삼동", "역삼동", Value(), "삼성동"})},
                {"지번", mixed({"1-1", "2", "9", "5"})},
                {"해당층", ints({1, 2, 3, 4})},
                {"월세", ints({100, 200, 300, 400})}},
               {10, 11, 12, 13});
}

Table estimates() {
  // The first and third rows share one key, giving a listing two matches, and the 논현동 row belongs
  // to no listing. 해당층 is real here but integer in the listings, so keys have to be compared by
  // value.
  return Table({{"소재지", mixed({"역삼동", Value(), "역삼동", "논현동"})},
                {"지번", mixed({"1-1", "9", "1-1", "7"})},
                {"해당층", reals({1.0, 3.0, 1.0, 8.0})},
                {"예상계약시점", mixed({"A", "B", "C", "D"})},
                {"건수", ints({1, 2, 3, 4})}});
}

TEST(LeftJoin, MatchesInRightOrderMissingKeysAndNumbersByValue) {
  Table joined = left_join(listings(), estimates());
  EXPECT_EQ(names_of(joined), (Texts{"소재지", "지번", "해당층", "월세", "예상계약시점", "건수"}));
  // Row 1-1 matches two estimates in their order; the missing 소재지 meets
  // the missing 소재지; integer floor 1 meets real 1.0.
  EXPECT_EQ(texts_of(joined.column("월세")), (Texts{"100", "100", "200", "300", "400"}));
  // A and C both belong to the first listing, in the order of the right table. D never appears,
  // since a left join drops right rows that nothing matches.
  EXPECT_EQ(texts_of(joined.column("예상계약시점")), (Texts{"A", "C", "nan", "B", "nan"}));
  // The two listings without a match receive missing cells, which turns the integer counts into
  // reals. The left key column has no gaps and stays integer.
  EXPECT_EQ(joined.column("건수").kind(), ColumnKind::real);
  EXPECT_EQ(texts_of(joined.column("건수")), (Texts{"1.0", "3.0", "nan", "2.0", "nan"}));
  EXPECT_EQ(joined.column("해당층").kind(), ColumnKind::integer);
  // The join numbers its rows from 0. The labels 10 to 13 could not be kept unchanged anyway, as
  // one listing now fills two rows.
  EXPECT_EQ(labels_of(joined), (LabelList{0, 1, 2, 3, 4}));
}

TEST(LeftJoin, AllMatchedKeepsIntegerRightColumns) {
  Table left({{"k", ints({1, 2})}});
  // The keys stand in the opposite order to the left table, so 10 and 20 come out right only if
  // rows are paired by key and not by position.
  Table right({{"k", ints({2, 1})}, {"v", ints({20, 10})}});
  Table joined = left_join(left, right);
  EXPECT_EQ(joined.column("v").kind(), ColumnKind::integer);
  EXPECT_EQ(texts_of(joined.column("v")), (Texts{"10", "20"}));
}

TEST(LeftJoin, RightWithoutRowsGivesMissingRightColumns) {
  // Unlike concatenation, a join does take over the columns of a table without rows, filled with
  // missing cells.
  Table right({{"소재지", mixed({})}, {"지번", mixed({})}, {"해당층", ints({})}, {"예상계약시점", mixed({})}});
  Table joined = left_join(listings(), right);
  EXPECT_EQ(joined.row_count(), 4u);
  EXPECT_EQ(texts_of(joined.column("예상계약시점")), (Texts{"nan", "nan", "nan", "nan"}));
}

TEST(RightJoin, RightRowsSetTheOrderAndKeepTheirOwnKeys) {
  Table left({{"소재지", mixed({"역삼동", "역삼동"})}, {"월세", mixed({"100", "200"})}, {"층", ints({1, 2})}});
  // The tables share both 소재지 and 월세, and both columns must match. The 삼성동 row agrees with a left
  // row on 월세 alone, so it finds no partner and its 층 is missing.
  Table right({{"소재지", mixed({"삼성동", "역삼동"})}, {"월세", mixed({"100", "100"})}, {"링크", mixed({"x", "y"})}});
  Table joined = right_join(left, right);
  EXPECT_EQ(names_of(joined), (Texts{"소재지", "월세", "층", "링크"}));
  // The key cells come from the right table. The unmatched 삼성동 would otherwise be lost, as no left
  // row holds it.
  EXPECT_EQ(texts_of(joined.column("소재지")), (Texts{"삼성동", "역삼동"}));
  EXPECT_EQ(texts_of(joined.column("층")), (Texts{"nan", "1.0"}));
  EXPECT_EQ(texts_of(joined.column("링크")), (Texts{"x", "y"}));
}

TEST(Join, FailsWithoutSharedColumnOrOnNumbersAgainstTexts) {
  Table a({{"a", ints({1})}});
  Table b({{"b", ints({1})}});
  EXPECT_THROW(left_join(a, b), TableError);
  EXPECT_THROW(left_join(a, Table()), TableError);
  Table texts({{"a", mixed({"1"})}});
  // Columns of numbers and of texts under one name raise an error instead of quietly matching
  // nothing. The next check does the same with the sides exchanged.
  EXPECT_THROW(left_join(a, texts), TableError);
  EXPECT_THROW(right_join(texts, a), TableError);
}

TEST(Join, AllMissingNumberKeyMeetsTextKeyOnlyAtMissingCells) {
  Table left({{"지번", mixed({"1-1", Value()})}});
  // A real column whose cells are all missing holds no number that could clash with the texts, so
  // the join goes ahead. The missing keys then meet each other and bring in the 7.
  Table right({{"지번", reals({NAN})}, {"v", ints({7})}});
  EXPECT_EQ(texts_of(left_join(left, right).column("v")), (Texts{"nan", "7.0"}));
}

TEST(Join, TextNeverMatchesNumberInMixedKeys) {
  // Both key columns are mixed, so the join is allowed and each cell is judged by its own kind:
  // the integer 3 equals 3.0, the text "3" does not.
  Table left({{"k", mixed({"3", 3})}});
  Table right({{"k", mixed({3.0})}, {"v", ints({1})}});
  EXPECT_EQ(texts_of(left_join(left, right).column("v")), (Texts{"nan", "1.0"}));
}

// A whole table as texts: names, then each column's kind and cells, then labels.
Texts everything_of(const Table& t) {
  // The kind is written out beside the cells because texts alone would hide a difference, such as
  // an integer 1 against the text "1".
  Texts out = names_of(t);
  for (const NamedColumn& c : t.columns()) {
    out.push_back("kind " + std::to_string(static_cast<int>(c.column.kind())));
    for (const std::string& text : texts_of(c.column)) out.push_back(text);
  }
  for (int64_t label : t.labels()) out.push_back(std::to_string(label));
  return out;
}

// An index made once, on the shared columns in another order than the left
// table's, serves every left table as a join of its own would.
TEST(JoinIndex, LeftJoinWithTheIndexEqualsTheJoinWithout) {
  Table empty_estimates(
      {{"소재지", mixed({})}, {"지번", mixed({})}, {"해당층", ints({})}, {"예상계약시점", mixed({})}});
  Table keyed_by_k({{"k", mixed({3.0, "3", Value()})}, {"v", ints({1, 2, 3})}});
  // A right table with the left tables that are joined to it through one shared index. The first
  // left table determines the keys below, so the others must share the same columns with the right
  // one.
  struct Case {
    Table right;
    std::vector<Table> lefts;
  };
  // The left tables include one with repeated and reordered rows and one with its columns reversed
  // and a missing real floor. The last group mixes texts, numbers and missing cells under one key.
  const std::vector<Case> cases = {
      {estimates(),
       {listings(), listings().take_rows(std::vector<size_t>{3, 0, 0}),
        Table({{"해당층", reals({1.0, NAN})}, {"지번", mixed({"1-1", "9"})}, {"소재지", mixed({"역삼동", Value()})}})}},
      {empty_estimates, {listings()}},
      {keyed_by_k, {Table({{"k", mixed({"3", 3, Value(), "x"})}}), Table({{"k", ints({3, 4})}})}},
  };
  for (const Case& c : cases) {
    std::vector<ColumnName> keys;
    // Inserting at the front reverses the order: for the estimates the keys become 해당층, 지번, 소재지.
    // An index must therefore be matched to a join by its set of columns, not by their order.
    for (const NamedColumn& column : c.right.columns())
      if (c.lefts.front().has_column(column.name)) keys.insert(keys.begin(), column.name);
    const JoinIndex index(c.right, keys);
    for (const Table& left : c.lefts)
      EXPECT_EQ(everything_of(left_join(left, c.right, index)), everything_of(left_join(left, c.right)));
  }
}

TEST(JoinIndex, IndexOnOtherColumnsIsPassedOverAndOneOfAnotherTableFails) {
  const Table expected = left_join(listings(), estimates());
  // This index covers one of the three shared columns. Using it would pair rows on 소재지 alone and
  // add false matches, so the join has to work without it. The same holds for the default index
  // below.
  EXPECT_EQ(everything_of(left_join(listings(), estimates(), JoinIndex(estimates(), {"소재지"}))),
            everything_of(expected));
  EXPECT_EQ(everything_of(left_join(listings(), estimates(), JoinIndex())), everything_of(expected));
  // The index is on the right columns but was built from two rows, while the table joined has
  // four. That mismatch must raise an error and not be passed over.
  const Table shorter = estimates().take_rows(std::vector<size_t>{0, 1});
  EXPECT_THROW(left_join(listings(), estimates(), JoinIndex(shorter, {"소재지", "지번", "해당층"})), TableError);
}

TEST(JoinIndex, KindsClashAsWithoutIndex) {
  Table numbers({{"a", ints({1})}});
  Table texts({{"a", mixed({"1"})}, {"v", ints({1})}});
  // A ready index does not bypass the check of key kinds: numbers against texts fail here as they
  // do in a plain join.
  EXPECT_THROW(left_join(numbers, texts, JoinIndex(texts, {"a"})), TableError);
}

}  // namespace
}  // namespace parvela::table
