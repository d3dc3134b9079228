/*
 * Checks decompression by itself through gunzip and together with CSV parsing through
 * read_gzip_csv. Valid streams may have several members; damaged ones are made by changing single
 * bytes or cutting the end, and must be refused with a fitting message.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader_errors.h"
#include "support/reader_fixture.h"
#include "table/csv_reader.h"
#include "table/gzip.h"
#include "table/table_error.h"

namespace parvela::table {
namespace {

using testing::gzip;

std::string error_of(std::string_view bytes) {
  return testing::reader_error([](std::string_view b) { gunzip(b); }, bytes);
}

TEST(GzipReader, MembersAreReadInOrder) {
  // The second member has no header of its own: its text simply continues the first one's rows.
  const Table t = read_gzip_csv(gzip("소재지,월세\n역삼동,100\n") + gzip("삼성동,200\n"));
  ASSERT_EQ(t.row_count(), 2u);
  EXPECT_EQ(t.column("소재지").cell(1).text(), "삼성동");
  EXPECT_EQ(t.column("월세").integer_values()[1], 200);
}

TEST(GzipReader, HeaderChecksumIsVerified) {
  EXPECT_EQ(gunzip(testing::gzip_with_header_checksum("a,b\n1,2\n", false)), "a,b\n1,2\n");
  // The damage sits in the second member, so checking only the first would miss it.
  const std::string damaged = gzip("x\n") + testing::gzip_with_header_checksum("a,b\n1,2\n", true);
  EXPECT_NE(error_of(damaged).find("corrupt or truncated"), std::string::npos) << error_of(damaged);
}

TEST(GzipReader, LargeMemberGrowsPastItsFirstGuess) {
  std::string text;
  // 3 << 20 is 3145728 bytes; the short member after it must land right behind the grown output.
  for (int64_t i = 0; text.size() < (3 << 20); ++i) text += std::to_string(i * 7919) + ",";
  const std::string packed = gzip(text) + gzip("end");
  EXPECT_EQ(gunzip(packed), text + "end");
}

TEST(GzipReader, DamagedStreamsAreRefused) {
  const std::string good = gzip("a,b\n1,2\n3,4\n5,6\n");
  std::string corrupt = good;
  // A member ends with a four-byte checksum and a four-byte length, so the sixth byte from the end
  // is in the checksum.
  corrupt[good.size() - 6] ^= 0x40;  // the checksum
  std::string body = good;
  body[12] ^= 0x55;
  std::string size = good;
  // The last byte is the high byte of the little-endian length.
  size.back() ^= 0x01;
  std::string reserved_flag = good;
  // Byte 3 holds the header flags, and 0x20 is a reserved bit that must be zero.
  reserved_flag[3] |= 0x20;
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {good.substr(0, good.size() - 3), "corrupt or truncated"},
      {good.substr(0, 10), "not a gzip stream"},
      {corrupt, "corrupt or truncated"},
      {body, "corrupt or truncated"},
      {size, "corrupt or truncated"},
      {gzip("x\n") + reserved_flag, "corrupt or truncated"},
      {good + "xy", "trailing data"},
      {"a,b\n1,2\n3,4\n5,6\n7,8\n", "not a gzip stream"},
  };
  for (const Case& c : cases) EXPECT_NE(error_of(c.bytes).find(c.message), std::string::npos) << error_of(c.bytes);
}

TEST(GzipReader, RatioBombIsRefused) {
  const std::string bomb = gzip(std::string(8 << 20, 'a'));
  // Makes sure the input really exceeds the ratio, as otherwise the refusal below would prove
  // nothing.
  ASSERT_GT((8u << 20) / bomb.size(), 200u);
  EXPECT_NE(error_of(bomb).find("expands beyond 200 times"), std::string::npos) << error_of(bomb);
  EXPECT_THROW(read_gzip_csv(bomb), TableError);
}

}  // namespace
}  // namespace parvela::table
