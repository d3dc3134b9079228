/*
 * Checks which file name is read from a Content-Disposition value, through one table of values and
 * expected names. It covers quoted and bare names, the percent-encoded extended form and its
 * precedence, and values that yield no name.
 */
#include "http/content_disposition.h"

#include <gtest/gtest.h>

namespace parvela::http {
namespace {

TEST(ContentDispositionTest, ReadsOnlyTheFileNameParameter) {
  struct Case {
    const char* value;
    // An empty name and no name differ: filename="" gives an empty string, a value without a
    // usable name gives nullopt.
    std::optional<std::string> name;
  };
  // In the extended form the percent codes are bytes of UTF-8: %ED%8C%8C is the one character 파.
  // When that form cannot be used, because of another charset or a bad code such as %G1, the plain
  // filename counts, and without one there is no name.
  const Case cases[] = {
      {"attachment; filename=\"Parvela_v2.0.0_setup.exe\"", "Parvela_v2.0.0_setup.exe"},
      {"attachment; filename=setup.exe", "setup.exe"},
      {"attachment;filename=setup.exe;", "setup.exe"},
      {"attachment; FileName = \"setup.exe\" ; size=100", "setup.exe"},
      {"attachment; size=100; filename=\"a;b=c.exe\"; creation-date=\"Wed, 12 Feb 1997 16:29:51 -0500\"", "a;b=c.exe"},
      {"attachment; filename=\"say \\\"hi\\\" \\\\ bye.exe\"", "say \"hi\" \\ bye.exe"},
      {"attachment; filename=\"설치.exe\"", "설치.exe"},
      {"attachment; filename=\"\"", ""},
      {"attachment; filename=\"first.exe\"; filename=\"second.exe\"", "first.exe"},
      // The extended form wins when it is UTF-8, wherever it stands.
      {"attachment; filename*=UTF-8''%ED%8C%8C%EB%B0%94%20setup.exe; filename=\"plain.exe\"", "파바 setup.exe"},
      {"attachment; filename=\"plain.exe\"; filename*=utf-8'ko'setup.exe", "setup.exe"},
      {"attachment; filename=\"plain.exe\"; filename*=ISO-8859-1''caf%E9.exe", "plain.exe"},
      {"attachment; filename=\"plain.exe\"; filename*=UTF-8''bad%G1.exe", "plain.exe"},
      {"attachment; filename*=UTF-8''truncated%E", std::nullopt},
      // No name offered, or a value that breaks the grammar.
      {"attachment", std::nullopt},
      {"inline; size=100", std::nullopt},
      {"", std::nullopt},
      {"attachment; filename=setup exe.exe", std::nullopt},
      {"attachment; filename=\"unterminated.exe", std::nullopt},
      {"attachment; filename=\"tab\x01.exe\"", std::nullopt},
      {"attachment; filename", std::nullopt},
      {"attachment filename=setup.exe", std::nullopt},
      {"; filename=setup.exe", std::nullopt},
  };
  for (const auto& [value, name] : cases) {
    EXPECT_EQ(disposition_filename(value), name) << value;
  }
}

}  // namespace
}  // namespace parvela::http
