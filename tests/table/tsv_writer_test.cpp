// Tab-separated output: header, cell forms, quoting, line ends, files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "support/table_builders.h"
#include "table/tsv_writer.h"

namespace parvela::table {
namespace {

using namespace fixtures;

// A table with each difficulty once: a tab, a quote and a line break inside texts, a missing text
// and a missing real. The labels 9, 4, 2 are out of order so that they would stand out if they
// were written.
Table snapshot_rows() {
  return Table({{"소재지", mixed({"역삼동", "탭\t있음", Value()})},
                {"지번", mixed({"1-1", "따옴표\"", "줄\n바꿈"})},
                {"해당층", ints({3, -1, 0})},
                {"보증금", reals({5000, NAN, 0.5})}},
               {9, 4, 2});
}

TEST(WriteTsv, HeaderCellsQuotingAndLineEnd) {
  // Only cells holding a tab, quote or line break are quoted, and a quote inside is doubled.
  // Missing cells become empty fields, and row labels are not written.
  EXPECT_EQ(write_tsv(snapshot_rows(), "\n"),
            "소재지\t지번\t해당층\t보증금\n"
            "역삼동\t1-1\t3\t5000.0\n"
            "\"탭\t있음\"\t\"따옴표\"\"\"\t-1\t\n"
            "\t\"줄\n바꿈\"\t0\t0.5\n");
  std::string crlf = write_tsv(Table({{"a", ints({1})}}), "\r\n");
  EXPECT_EQ(crlf, "a\r\n1\r\n");
}

TEST(WriteTsv, NumberNamesAndTableWithoutColumns) {
  Table t({{ColumnName::number(int64_t{0}), mixed({"x"})}, {ColumnName::number(2.5), mixed({true})}});
  EXPECT_EQ(write_tsv(t, "\n"), "0\t2.5\nx\tTrue\n");
  // Without columns the header is empty, but its line end is still written.
  EXPECT_EQ(write_tsv(Table(), "\r\n"), "\r\n");
}

TEST(WriteTsv, PlatformLineEndIsTheDefault) {
#ifdef _WIN32
  EXPECT_EQ(kPlatformLineEnd, "\r\n");
#else
  EXPECT_EQ(kPlatformLineEnd, "\n");
#endif
  EXPECT_EQ(write_tsv(Table({{"a", ints({1})}})),
            "a" + std::string(kPlatformLineEnd) + "1" + std::string(kPlatformLineEnd));
}

TEST(WriteTsvFile, WritesBytesUnderAKoreanNameAndFailsOnABadFolder) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "parvela_tsv_writer_test";
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / platform::utf8_path("강남 조건.txt");
  write_tsv_file(snapshot_rows(), file, "\r\n");
  // Binary mode keeps "\r\n" as it is on Windows, where text mode would turn it into "\n" and the
  // comparison would fail.
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), write_tsv(snapshot_rows(), "\r\n"));
  // The writer does not create a missing folder; it throws.
  EXPECT_THROW(write_tsv_file(snapshot_rows(), folder / "absent" / "x.txt"), TableError);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace parvela::table
