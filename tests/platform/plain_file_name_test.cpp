/*
 * Tests which file names are accepted, what is said about a refused one and how a name's length is
 * counted. plain_file_name_problem gives a message or nothing, while file_name_problem gives the
 * kind of problem and the character behind it. The table of refusals holds on every system; the
 * length limit depends on the platform, so its test branches for Windows.
 */
#include "platform/plain_file_name.h"

#include <gtest/gtest.h>

namespace parvela::platform {
namespace {

TEST(PlainFileNameTest, AcceptsTheNamesSavedConditionsCarry) {
  // Several come close to a refusal: nul-list.txt and CONSOLE merely begin like a device name,
  // COM10 has one digit too many, and dots at the front are fine where one at the end is not.
  for (const char* name : {"12.01[강남역 #1]100~300만원30~50평-99~99층3`200briefing.txt", "(nam)new12.01.xlsx",
                           "a b%+#.tsv", "...a", "nul-list.txt", "COM10.txt", "CONSOLE", ".hidden"}) {
    EXPECT_EQ(plain_file_name_problem(name), std::nullopt) << name;
  }
}

TEST(PlainFileNameTest, RefusesWhatIsNotAPlainFileNameOnEverySystem) {
  // The name with a zero byte is built with its length, since a plain literal would end at that
  // byte. Device names match in either case and by what precedes the first full stop, so
  // aux.tar.gz is refused, as is con .txt despite its space. The bytes C2 B9 are a superscript 1,
  // which counts like the digit.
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

TEST(PlainFileNameTest, NamesAreCountedInBytesOnLinuxAndInUtf16UnitsOnWindows) {
  // Each syllable takes three bytes in UTF-8, so 85 of them make exactly 255.
  const std::string hangul_85 = [] {
    std::string text;
    for (int i = 0; i < 85; ++i) text += "강";
    return text;
  }();
  // In é😀x the bytes are 2 + 4 + 1 = 7 and the units 1 + 2 + 1 = 4.
  const struct {
    std::string name;
    size_t bytes, units;
  } cases[] = {
      {"", 0, 0},
      {"abc.txt", 7, 7},
      {"강남역", 9, 3},
      {"\xF0\x9F\x98\x80", 4, 2},  // U+1F600, beyond U+FFFF: a surrogate pair
      {"é😀x", 7, 4},
      {hangul_85, 255, 85},
      {std::string(255, 'a'), 255, 255},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_name_length(c.name, NameLength::utf8_bytes), c.bytes) << c.name;
    EXPECT_EQ(file_name_length(c.name, NameLength::utf16_units), c.units) << c.name;
  }
}

TEST(PlainFileNameTest, RefusesANameLongerThanThePlatformsFileSystemsTake) {
  EXPECT_EQ(plain_file_name_problem(std::string(255, 'a')), std::nullopt);
  // 256 ASCII letters exceed 255 in bytes and in UTF-16 units alike, so this refusal is the same
  // on both platforms.
  const std::optional<FileNameProblem> long_ascii = file_name_problem(std::string(256, 'a'));
  ASSERT_TRUE(long_ascii);
  EXPECT_EQ(long_ascii->kind, FileNameProblem::Kind::too_long);
  // 86 Hangul syllables are 258 bytes of UTF-8 but 86 UTF-16 units.
  std::string hangul_86;
  for (int i = 0; i < 86; ++i) hangul_86 += "강";
#ifdef _WIN32
  EXPECT_EQ(plain_file_name_problem(hangul_86), std::nullopt);
  EXPECT_EQ(plain_file_name_problem(std::string(256, 'a')),
            "The name is longer than the 255 UTF-16 code units a file name may have");
#else
  EXPECT_EQ(plain_file_name_problem(hangul_86), "The name is longer than the 255 bytes a file name may have");
  // Cutting at 255 bytes leaves 85 whole syllables, as 255 is a multiple of 3.
  EXPECT_EQ(plain_file_name_problem(hangul_86.substr(0, 255)), std::nullopt);
#endif
}

TEST(PlainFileNameTest, ProblemsNameTheRefusedCharacter) {
  for (const char c : std::string_view("<>:\"|?*")) {
    // The character sits between two letters so that the rules about a name's ending cannot apply.
    const std::optional<FileNameProblem> problem = file_name_problem(std::string("a") + c + "b");
    ASSERT_TRUE(problem) << c;
    EXPECT_EQ(problem->kind, FileNameProblem::Kind::windows_character) << c;
    EXPECT_EQ(problem->character, c);
  }
}

}  // namespace
}  // namespace parvela::platform
