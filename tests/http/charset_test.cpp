/*
 * Checks that the charset declared in a Content-Type value is found, and that a body is converted
 * to UTF-8 on the strength of it.
 */
#include "http/charset.h"

#include <gtest/gtest.h>

namespace parvela::http {
namespace {

struct CharsetCase {
  const char* content_type;
  const char* charset;
};

TEST(CharsetTest, FindsTheDeclaredCharsetAmongTheParameters) {
  // Expected names are in lower case, without quotes or surrounding blanks. The parameter name
  // matches in any case but only as a whole, so xcharset does not count.
  const CharsetCase cases[] = {
      {"application/json", ""},
      {"application/json; charset=utf-8", "utf-8"},
      {"application/json;charset=UTF-8", "utf-8"},
      {"text/plain; format=flowed; Charset=\"ISO-8859-1\"", "iso-8859-1"},
      {"text/plain; boundary=x ; charset = latin1 ", "latin1"},
      {"text/plain; xcharset=latin1", ""},
      {"", ""},
  };
  for (const auto& [content_type, charset] : cases) {
    EXPECT_EQ(declared_charset(content_type), charset) << content_type;
  }
}

TEST(CharsetTest, ConvertsLatin1ToUtf8AndLeavesOtherBodiesAsTheyAre) {
  // In Latin-1 é is the single byte E9; in UTF-8 it becomes C3 A9, just as A9 becomes C2 A9.
  const std::string latin1_body = "{\"name\":\"Caf\xE9 \xA9\"}";
  const std::string utf8_body = "{\"name\":\"Caf\xC3\xA9 \xC2\xA9\"}";
  EXPECT_EQ(decode_text(latin1_body, "application/json; charset=ISO-8859-1"), utf8_body);
  EXPECT_EQ(decode_text(latin1_body, "application/json; charset=latin-1"), utf8_body);
  EXPECT_EQ(decode_text(utf8_body, "application/json; charset=utf-8"), utf8_body);
  EXPECT_EQ(decode_text(utf8_body, "application/json"), utf8_body);
  EXPECT_EQ(decode_text(utf8_body, "application/json; charset=euc-kr"), utf8_body);
}

}  // namespace
}  // namespace parvela::http
