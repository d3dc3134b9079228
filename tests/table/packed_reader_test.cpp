// The streamed gzip CSV reader that holds one column apart must read every
// input as the whole-text reader does, wherever the pieces happen to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_errors.h"
#include "support/reader_fixture.h"
#include "table/csv_reader.h"
#include "table/tsv_writer.h"

namespace parvela::table {
namespace {

using testing::gzip;
using Kind = PackedTexts::Kind;

// Piece sizes that cut inside quotes, doubled quotes, CR LF pairs, the
// byte-order mark and multi-byte characters, and one that takes it all.
constexpr size_t kPieces[] = {1, 2, 3, 5, 8, 64, size_t{1} << 20};

struct Unpacked {
  std::vector<Kind> kinds;
  std::vector<std::string> texts;
  bool operator==(const Unpacked&) const = default;
};

// A number's text is not compared: the stream keeps it as written, a
// column of numbers gives its text form.
Unpacked unpack(const PackedTexts& packed) {
  Unpacked out;
  packed.visit_blocks(0, packed.block_count(), [&](size_t, Kind kind, std::string_view text) {
    out.kinds.push_back(kind);
    out.texts.emplace_back(kind == Kind::text ? text : "");
  });
  return out;
}

void PrintTo(const Unpacked& u, std::ostream* out) {
  for (size_t r = 0; r < u.kinds.size(); ++r) *out << static_cast<int>(u.kinds[r]) << ":" << u.texts[r] << "|";
}

std::vector<ColumnKind> kinds_of(const Table& t) {
  std::vector<ColumnKind> kinds;
  for (const NamedColumn& c : t.columns()) kinds.push_back(c.column.kind());
  return kinds;
}

void expect_same_read(const std::string& gz, const std::string& what, const ColumnName& held = "d") {
  const TableWithPackedColumn whole = pack_column(read_gzip_csv(gz), held);
  for (const size_t piece : kPieces) {
    SCOPED_TRACE(what + " in pieces of " + std::to_string(piece));
    const TableWithPackedColumn read = read_gzip_csv_packed(gz, held, {}, piece);
    EXPECT_EQ(write_tsv(read.table, "\n"), write_tsv(whole.table, "\n"));
    EXPECT_EQ(kinds_of(read.table), kinds_of(whole.table));
    ASSERT_EQ(read.packed.has_value(), whole.packed.has_value());
    if (read.packed) {
      EXPECT_EQ(unpack(*read.packed), unpack(*whole.packed));
    }
  }
}

TEST(PackedReader, ReadsAsTheWholeTextReaderWhereverPiecesEnd) {
  const char* const inputs[] = {
      "\xEF\xBB\xBF"
      "a,d,b\r\n1,\"long, \"\"quoted\"\"\r\n역세권 text\",x\r\n2,,y\r\n\n3,plain,\r\n",
      "d,a\n\"x\ny\",1\n가나다,2\n\"\"\"\",3",  // no line end at the end
      "a,d\r\n1,\"q\"\r\n\"2\",\"r\"\"\"\r\n",  // closing quotes before CR LF
      "a,b,d\n1\n2,3,t\n",                      // a short row
      "a,d,d\n1,x,y\n",                         // only the first d is held apart
      "d\n5\n-0\n\n7.5\n",                      // numbers only: a numeric column
      "a,d\n1,\n2,\n",                          // every field empty
      "a,b\n1,2\n",                             // no such column
      "a,d\n",
      "",
  };
  for (const char* csv : inputs) expect_same_read(gzip(csv), csv);
  // The column is found by the name the table gives it.
  expect_same_read(gzip("a,d,d,\n1,x,y,z\n"), "the second d", "d.1");
  expect_same_read(gzip("a,d,d,\n1,x,y,z\n"), "a column without a name", "Unnamed: 3");
  for (const char* name : {"d.1", "Unnamed: 3"})
    EXPECT_TRUE(read_gzip_csv_packed(gzip("a,d,d,\n1,x,y,z\n"), name).packed) << name;
  // A row cut between two gzip members.
  expect_same_read(gzip("a,d\n1,\"one\n") + gzip("two\"\n2,three\n"), "two members");
  expect_same_read(testing::gzip_with_header_checksum("a,d\n1,x\n", false), "a header with its checksum");
}

TEST(PackedReader, ManyRowsFillSeveralBlocks) {
  std::string csv = "소재지,d,월세\n";
  for (int i = 0; i < 3000; ++i)
    csv += "역삼동,\"" + std::to_string(i) + "번 매물, 역세권 \"\"코너\"\" 사무실 " + std::string(i % 97, 'x') + "\"," +
           std::to_string(i) + "\n";
  const std::string gz = gzip(csv);
  const TableWithPackedColumn read = read_gzip_csv_packed(gz, "d", {}, 4096);
  ASSERT_TRUE(read.packed);
  EXPECT_GT(read.packed->block_count(), 1u);
  EXPECT_EQ(read.packed->size(), 3000u);
  EXPECT_EQ(read.table.row_count(), 3000u);
  expect_same_read(gz, "3000 rows");
}

TEST(PackedReader, FaultsAreReportedAsByTheWholeTextReader) {
  const std::string faults[] = {
      gzip("a,d\n1,2\n\"x\ny\",2\n3,4,5\n"),        // more fields, line 5
      gzip("a\n1\n\"open\n"),                       // unbalanced quote
      gzip("d,b\n\"x\"y,2\n"),                      // character after a closing quote
      gzip("a,d\n1,ok\n2,\xC3\x28\n"),              // invalid UTF-8 in the held column
      gzip("a,d\n1,ok\n\"\n\n\xED\xA0\x80\",x\n"),  // invalid UTF-8 in another column, line 5
      gzip("d\n\xF0\x9F\x98"),
      gzip("a,d\n1,2\n").substr(0, 20),  // truncated stream
      gzip("a,d\n1,2\n") + "xy",         // trailing bytes
      testing::gzip_with_header_checksum("a,d\n1,2\n", true),
      gzip(std::string(8 << 20, 'a')),  // expands more than 200 times
      "a,d\n1,2\n",                     // not gzip at all
  };
  for (const std::string& gz : faults) {
    const std::string expected = testing::reader_error([](std::string_view b) { read_gzip_csv(b); }, gz);
    ASSERT_NE(expected, "no error");
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{1} << 20})
      EXPECT_EQ(testing::reader_error([piece](std::string_view b) { read_gzip_csv_packed(b, "d", {}, piece); }, gz),
                expected);
  }
}

}  // namespace
}  // namespace parvela::table
