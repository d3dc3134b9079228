// Row selection and order: filters, de-duplication, grouping, sorting,
// building and reshaping, with the labels each keeps or gives.
#include <gtest/gtest.h>

#include "support/table_builders.h"
#include "table/building.h"
#include "table/grouping.h"
#include "table/reshape.h"
#include "table/select.h"
#include "table/sorting.h"

namespace parvela::table {
namespace {

using namespace fixtures;

TEST(Filter, KeepsTrueRowsWithTheirLabels) {
  // The labels 5, 6, 7 differ from the row positions 0, 1, 2, so a result that had been renumbered
  // would be noticed.
  Table t({{"a", ints({1, 2, 3})}}, {5, 6, 7});
  Table kept = filter(t, Condition({1, 0, 1}));
  EXPECT_EQ(labels_of(kept), (LabelList{5, 7}));
  EXPECT_EQ(texts_of(kept.column("a")), (Texts{"1", "3"}));
  // A condition needs one flag per row; one flag for three rows throws instead of being stretched
  // or padded.
  EXPECT_THROW(filter(t, Condition({1})), TableError);
}

TEST(DropIncomplete, OnListedColumnsOrAll) {
  // NaN in a real column and an empty Value in a mixed one both count as missing. Row 1 lacks "a"
  // and row 2 lacks "b", so checking "a" alone keeps rows 0 and 2, and checking all columns keeps
  // only row 0.
  Table t({{"a", reals({1, NAN, 3})}, {"b", mixed({"x", "y", Value()})}}, {0, 1, 2});
  std::vector<ColumnName> only_a{"a"};
  EXPECT_EQ(labels_of(drop_incomplete(t, only_a)), (LabelList{0, 2}));
  EXPECT_EQ(labels_of(drop_incomplete(t)), (LabelList{0}));
}

TEST(DropDuplicates, KeepFirstOrLastOfEachSet) {
  // Rows 0, 2 and 4 are one listing (3 equals 3.0); row 3 differs by a
  // missing cell, which only equals another missing cell.
  Table t({{"월세", mixed({3, 1, 3.0, Value(), 3})}, {"층", mixed({"a", "a", "a", "a", "a"})}}, {10, 11, 12, 13, 14});
  std::vector<ColumnName> keys{"월세", "층"};
  EXPECT_EQ(labels_of(drop_duplicates(t, keys, Keep::first)), (LabelList{10, 11, 13}));
  // Keeping the last also keeps it at its own place: the set 10, 12, 14 is represented by 14,
  // which comes after 11 and 13 and not where 10 stood.
  EXPECT_EQ(labels_of(drop_duplicates(t, keys, Keep::last)), (LabelList{11, 13, 14}));
  std::vector<ColumnName> only_floor{"층"};
  EXPECT_EQ(labels_of(drop_duplicates(t, only_floor, Keep::last)), (LabelList{14}));
}

TEST(DropDuplicates, KeepLastOfThreeKeepsTheThirdWithItsLabel) {
  Table t({{"x", mixed({"a", "a", "a"})}, {"v", ints({1, 2, 3})}}, {4, 8, 9});
  std::vector<ColumnName> keys{"x"};
  Table kept = drop_duplicates(t, keys, Keep::last);
  EXPECT_EQ(labels_of(kept), (LabelList{9}));
  // The value 3 and the label 9 must come from the same source row; a label of 4 beside the value
  // 3 would mean rows had been mixed.
  EXPECT_EQ(kept.column("v").cell(0).integer(), 3);
}

// An empty text is a key like any other, apart from a missing cell (the
// sanitizer build saw its empty bytes copied into the key dictionary).
TEST(DropDuplicates, AnEmptyTextIsAKeyOfItsOwn) {
  Table t({{"사용승인일", mixed({"", "2001-05-01", "", Value()})}, {"v", ints({1, 2, 3, 4})}}, {0, 1, 2, 3});
  std::vector<ColumnName> keys{"사용승인일"};
  // There are three sets: the empty texts in rows 0 and 2, the date in row 1 and the missing cell
  // in row 3. Keep::first drops row 2 and Keep::last drops row 0.
  EXPECT_EQ(labels_of(drop_duplicates(t, keys, Keep::first)), (LabelList{0, 1, 3}));
  EXPECT_EQ(labels_of(drop_duplicates(t, keys, Keep::last)), (LabelList{1, 2, 3}));
}

TEST(FirstOfKind, EarliestEqualRowNumbersByValueMissingEqualsMissing) {
  Table t({{"층", mixed({3, 3.0, "3", Value(), Value(), 4})}, {"월세", ints({1, 1, 1, 2, 2, 1})}});
  // The result has one entry per row, holding the position of the earliest row with equal keys, or
  // the row's own position if it is the first. Row 1 (3.0) points to row 0 (3), while the text "3"
  // in row 2 stands alone. Row 4 points to row 3, as both lack the floor and share the rent 2.
  EXPECT_EQ(first_of_kind(t, {"층", "월세"}), (std::vector<size_t>{0, 0, 2, 3, 3, 5}));
  EXPECT_EQ(first_of_kind(t, {"월세"}), (std::vector<size_t>{0, 0, 0, 3, 3, 0}));
}

TEST(GroupBy, AscendingKeysRowsInOrderMissingKeysLeftOut) {
  Table t({{"소재지", mixed({"역삼동", "삼성동", "역삼동", "삼성동", "역삼동"})},
           {"지번", mixed({"9", "10", "9", Value(), "10"})}},
          {0, 1, 2, 3, 4});
  std::vector<ColumnName> keys{"소재지", "지번"};
  // Row 3 has no lot number, so it belongs to no group; the other four rows form three groups.
  std::vector<Group> groups = group_by(t, keys);
  ASSERT_EQ(groups.size(), 3u);
  // "삼성동" < "역삼동" by code point; "10" < "9" as texts.
  EXPECT_EQ(groups[0].key[0].text(), "삼성동");
  EXPECT_EQ(groups[0].rows, (std::vector<size_t>{1}));
  EXPECT_EQ(groups[1].key[1].text(), "10");
  EXPECT_EQ(groups[1].rows, (std::vector<size_t>{4}));
  // Rows inside a group are positions in the table, listed in table order.
  EXPECT_EQ(groups[2].rows, (std::vector<size_t>{0, 2}));
}

TEST(GroupBy, NumbersByValue) {
  // Integers and reals are mixed on purpose: 10 and 10.0 fall into one group, and the order is -1,
  // 9.5, 10, where an order by text would differ.
  Table t({{"k", mixed({10, 9.5, 10.0, -1})}});
  std::vector<ColumnName> keys{"k"};
  std::vector<Group> groups = group_by(t, keys);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2].rows, (std::vector<size_t>{0, 2}));
  EXPECT_EQ(groups[0].key[0].integer(), -1);
}

TEST(SortBy, TextsByCodeStableMissingLastLabelsFollow) {
  Table t({{"소재지", mixed({"b", "a", "a", Value(), "a", "a"})},
           {"지번", mixed({"1", "9", "10", "1", "9-1", "10"})},
           {"v", ints({0, 1, 2, 3, 4, 5})}},
          {20, 21, 22, 23, 24, 25});
  Table sorted = sort_by(t, "소재지", "지번");
  EXPECT_EQ(texts_of(sorted.column("지번")), (Texts{"10", "10", "9", "9-1", "1", "1"}));
  // Rows 22 and 25 have equal keys, "a" and "10", and keep their original order. Row 23 has no
  // first key and goes last even though its second key is "1".
  EXPECT_EQ(labels_of(sorted), (LabelList{22, 25, 21, 24, 20, 23}));
}

TEST(SortBy, NumbersByValueMissingSecondKeyLast) {
  Table t({{"a", ints({1, 1, 1, 0})}, {"b", reals({NAN, 10, 9, 100})}});
  // Row 3 comes first with a = 0. Among the rows with a = 1, the second key gives 9, then 10, then
  // the missing cell, so the labels run 2, 1, 0.
  EXPECT_EQ(labels_of(sort_by(t, "a", "b")), (LabelList{3, 2, 1, 0}));
}

TEST(Build, FromValuesGivesColumnNamedByNumberZero) {
  std::vector<Value> values{"서초동 1 2", Value(), 3};
  // The text makes the column mixed, so the 3 keeps its integer form "3" and does not become "3.0"
  // beside the missing cell.
  Table t = build_from_values(values);
  ASSERT_TRUE(t.has_column(ColumnName::number(int64_t{0})));
  EXPECT_FALSE(t.has_column("0"));
  EXPECT_EQ(texts_of(t.column(ColumnName::number(int64_t{0}))), (Texts{"서초동 1 2", "nan", "3"}));
  // No values give a table with no column at all, not a column 0 without rows, so callers must
  // check before looking the column up.
  EXPECT_EQ(build_from_values({}).column_count(), 0u);
}

TEST(Build, FromRecordsUnionsNamesWithMissingCells) {
  std::vector<Record> records{{{"층_1", 2}, {"층_2", 3}}, {{"층_1", 2}, {"층_2", 3}, {"층_3", 4}}};
  // The first record has no "층_3", so that cell is missing and the column widens to real, which is
  // why 4 reads "4.0". "층_1" is present in both records and stays integer.
  Table t = build_from_records(records);
  EXPECT_EQ(names_of(t), (Texts{"층_1", "층_2", "층_3"}));
  EXPECT_EQ(t.column("층_1").kind(), ColumnKind::integer);
  EXPECT_EQ(texts_of(t.column("층_3")), (Texts{"nan", "4.0"}));
  EXPECT_EQ(labels_of(t), (LabelList{0, 1}));
  EXPECT_EQ(build_from_records({}).column_count(), 0u);
}

TEST(Reshape, SelectReframeRenameDropRenumber) {
  Table t({{"a", ints({1, 2})}, {"b", ints({3, 4})}, {"c", ints({5, 6})}}, {8, 9});
  std::vector<ColumnName> cb{"c", "b"};
  EXPECT_EQ(names_of(select_columns(t, cb)), (Texts{"c", "b"}));
  EXPECT_EQ(labels_of(select_columns(t, cb)), (LabelList{8, 9}));
  // One present and one absent name: the same list makes select_columns and drop_columns throw,
  // while reframe adds the absent column filled with missing cells.
  std::vector<ColumnName> absent{"a", "x"};
  EXPECT_THROW(select_columns(t, absent), TableError);
  Table reframed = reframe(t, absent);
  EXPECT_EQ(names_of(reframed), (Texts{"a", "x"}));
  EXPECT_EQ(texts_of(reframed.column("x")), (Texts{"nan", "nan"}));
  EXPECT_EQ(names_of(rename_column(t, "b", "B")), (Texts{"a", "B", "c"}));
  // Renaming onto a name already in use would give two columns "c", so it throws; renaming a
  // column that isn't there throws as well.
  EXPECT_THROW(rename_column(t, "b", "c"), TableError);
  EXPECT_THROW(rename_column(t, "x", "y"), TableError);
  std::vector<ColumnName> drop{"b"};
  EXPECT_EQ(names_of(drop_columns(t, drop)), (Texts{"a", "c"}));
  EXPECT_THROW(drop_columns(t, absent), TableError);
  EXPECT_EQ(labels_of(renumber(t)), (LabelList{0, 1}));
}

}  // namespace
}  // namespace parvela::table
