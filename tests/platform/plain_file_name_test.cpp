#include "platform/plain_file_name.h"

#include <gtest/gtest.h>

namespace parvela::platform {
namespace {

TEST(PlainFileNameTest, AcceptsTheNamesSavedConditionsCarry) {
  for (const char* name : {"12.01[강남역 #1]100~300만원30~50평-99~99층3`200briefing.txt", "(nam)new12.01.xlsx",
                           "a b%+#.tsv", "...a", "nul-list.txt", "COM10.txt", "CONSOLE", ".hidden"}) {
    EXPECT_EQ(plain_file_name_problem(name), std::nullopt) << name;
  }
}

TEST(PlainFileNameTest, RefusesWhatIsNotAPlainFileNameOnEverySystem) {
  const std::pair<std::string, std::string> refused[] = {
      {"", "The name is empty"},
      {".", "The name stands for a folder"},
      {"..", "The name stands for a folder"},
      {"a/b", "The name holds a path separator"},
      {"a\\b", "The name holds a path separator"},
      {std::string("a\0b", 3), "The name holds a control character"},
      {"a\x1f", "The name holds a control character"},
      {"a\x7f", "The name holds a control character"},
      {"D:x.txt", "The name holds the character :, which Windows does not allow"},
      {"a<b", "The name holds the character <, which Windows does not allow"},
      {"a>b", "The name holds the character >, which Windows does not allow"},
      {"a\"b", "The name holds the character \", which Windows does not allow"},
      {"a|b", "The name holds the character |, which Windows does not allow"},
      {"a?b", "The name holds the character ?, which Windows does not allow"},
      {"a*b", "The name holds the character *, which Windows does not allow"},
      {"name ", "The name ends with a space or a full stop"},
      {"name.", "The name ends with a space or a full stop"},
      {"NUL", "The name is reserved for a device on Windows"},
      {"nul.txt", "The name is reserved for a device on Windows"},
      {"Com1", "The name is reserved for a device on Windows"},
      {"LPT9.csv", "The name is reserved for a device on Windows"},
      {"con .txt", "The name is reserved for a device on Windows"},
      {"COM\xC2\xB9", "The name is reserved for a device on Windows"},
      {"aux.tar.gz", "The name is reserved for a device on Windows"},
  };
  for (const auto& [name, problem] : refused) EXPECT_EQ(plain_file_name_problem(name), problem) << name;
}

}  // namespace
}  // namespace parvela::platform
