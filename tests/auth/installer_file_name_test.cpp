/*
 * Checks how the name of a downloaded installer is chosen: first which names are accepted at all,
 * then where the name is taken from. The choice goes from the name offered in the
 * Content-Disposition value to the last part of the address and then to a fixed Korean default,
 * and it moves on when a candidate is refused.
 */
#include "auth/installer_file_name.h"

#include <gtest/gtest.h>

namespace parvela {
namespace {

TEST(InstallerFileNameTest, OnlyAPlainProgramNameIsSafe) {
  // Near misses of device names pass: "com10" has two digits, and "console" and "nul-setup" merely
  // begin with one.
  for (const char* name :
       {"setup.exe", "Setup.EXE", "Parvela v2 (최신).exe", "com10.exe", "console.exe", "nul-setup.exe", "a.b.exe"}) {
    EXPECT_TRUE(is_safe_installer_name(name)) << name;
  }
  // A device name counts up to the first dot, in any case and with blanks before the dot dropped,
  // so "Aux.tar.exe" and "con .exe" are refused. So are endings other than exactly ".exe", an
  // empty stem, control characters, and bytes that are not UTF-8.
  for (const char* name :
       {"notes.txt", "evil.dll", "setup", "setup.exe.", "setup.exe ", "setup.ex", ".exe", "", "NUL", "nul.exe",
        "CON.exe", "con .exe", "Aux.tar.exe", "PRN.exe", "COM1.exe", "lpt9.exe", "a<b.exe", "a>b.exe", "C:setup.exe",
        "a\"b.exe", "a/b.exe", "a\\b.exe", "a|b.exe", "a?.exe", "a*.exe", "tab\t.exe", "del\x7f.exe", "bad\xff.exe",
        // Windows keeps these names for devices as well: one rule for every file name from outside.
        "COM0.exe", "com0.0_up.eXe", "lpt0.exe", "COM\xC2\xB9.exe", "LPT\xC2\xB3.exe"}) {
    EXPECT_FALSE(is_safe_installer_name(name)) << name;
  }
}

TEST(InstallerFileNameTest, TakesASafeOfferedNameElseTheAddress) {
  const std::string address = "https://host/static/downloads/Parvela_v1.0.0_setup.exe";
  struct Case {
    const char* disposition;
    std::string address;
    const char* name;
  };
  // Folders are cut before the check: "folder/NUL.exe" becomes "NUL.exe", is refused, and the
  // address supplies the name. A colon does not separate folders, so "C:evil.exe" is refused
  // whole. The starred form is percent-decoded, but a name from the address keeps its "%20".
  const Case cases[] = {
      {"attachment; filename=\"Parvela_v2.0.0_setup.exe\"", address, "Parvela_v2.0.0_setup.exe"},
      {"attachment; filename=\"setup.exe\"; size=100", address, "setup.exe"},
      {"attachment; filename*=UTF-8''%EC%84%A4%EC%B9%98.exe", address, "설치.exe"},
      // Folders are cut off; what is left must still be safe.
      {"attachment; filename=\"../../etc/evil.exe\"", address, "evil.exe"},
      {"attachment; filename=\"..\\\\Windows\\\\System32\\\\evil.exe\"", address, "evil.exe"},
      {"attachment; filename=\"folder/NUL.exe\"", address, "Parvela_v1.0.0_setup.exe"},
      {"attachment; filename=\"C:evil.exe\"", address, "Parvela_v1.0.0_setup.exe"},
      {"attachment; filename=\"notes.txt\"", address, "Parvela_v1.0.0_setup.exe"},
      {"attachment; filename=\"NUL\"", address, "Parvela_v1.0.0_setup.exe"},
      {"attachment; filename=\"evil.dll\"", address, "Parvela_v1.0.0_setup.exe"},
      {"attachment; filename=\"setup\"", address, "Parvela_v1.0.0_setup.exe"},
      {"attachment; filename=\"..\"", address, "Parvela_v1.0.0_setup.exe"},
      {"attachment; filename=\"folder/\"", address, "Parvela_v1.0.0_setup.exe"},
      {"attachment; filename=setup exe.exe", address, "Parvela_v1.0.0_setup.exe"},
      {"", address, "Parvela_v1.0.0_setup.exe"},
      {"", "https://host/downloads/Parvela%20setup.exe", "Parvela%20setup.exe"},
      {"", "https://host/downloads/", "Parvela_최신버전_setup.exe"},
      {"", "https://host/downloads/latest", "Parvela_최신버전_setup.exe"},
      {"attachment; filename=\"notes.txt\"", "https://host/downloads/latest", "Parvela_최신버전_setup.exe"},
  };
  for (const auto& [disposition, installer_address, name] : cases) {
    EXPECT_EQ(get_filename_from_response(disposition, installer_address), name)
        << disposition << " " << installer_address;
  }
}

}  // namespace
}  // namespace parvela
