/*
 * Checks the two ways listing text enters a page: escaped for HTML, and as a script string
 * literal.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "listings/maps/html_text.h"

namespace parvela::listings::maps {
namespace {

TEST(HtmlText, EscapesMarkupAndBothQuotes) {
  EXPECT_EQ(html_escape("역삼동 <b>&\"'"), "역삼동 &lt;b&gt;&amp;&quot;&#39;");
}

TEST(HtmlText, ScriptStringsCannotEndTheScriptOrOpenAComment) {
  const std::string text = "</script><script>alert(1)</script><!-- a&b \u2028\u2029 \"q\" \\ \n\t\x01 역삼동 ㎡ \u2026";
  std::string literal;
  append_script_string(literal, text);
  // Escaping U+2028 and U+2029 matters because older JavaScript ends a line there; U+2026 beside
  // them stays as it is.
  EXPECT_EQ(literal,
            "\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\\u003c!-- a\\u0026b "
            "\\u2028\\u2029 \\\"q\\\" \\\\ \\u000a\\u0009\\u0001 역삼동 ㎡ \u2026\"");
  EXPECT_EQ(nlohmann::json::parse(literal), text);  // JSON reads back the same text
}

}  // namespace
}  // namespace parvela::listings::maps
