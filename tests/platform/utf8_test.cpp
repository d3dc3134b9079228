#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace parvela::platform {
namespace {

struct Utf8Case {
  std::string text;
  size_t fault_at;  // text.size() for a well-formed text
};

TEST(Utf8Test, FindsWhereTheFirstIllFormedSequenceBegins) {
  const Utf8Case cases[] = {
      {"", 0},
      {"Parvela_v2.0.0_setup.exe", 24},
      {"설치_최신버전.exe", 23},
      {"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", 8},  // four-byte forms up to U+10FFFF
      {"a\xff", 1},
      {"가\x80나", 3},            // a stray continuation byte
      {"a\xC0\xAF", 1},           // an overlong "/"
      {"가\xE0\x80\xAF", 3},      // an overlong "/" in three bytes
      {"\xED\xA0\x80", 0},        // a surrogate
      {"ab\xF4\x90\x80\x80", 2},  // past U+10FFFF
      {"설치\xE2\x82", 6},        // cut off by the end of the text
      {"a\xE2\x82!", 1},          // cut off by the next character
      {"\xC3가", 0},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(invalid_utf8_offset(c.text), c.fault_at) << ::testing::PrintToString(c.text);
    EXPECT_EQ(is_valid_utf8(c.text), c.fault_at == c.text.size()) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace parvela::platform
