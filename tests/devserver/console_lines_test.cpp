// Console lines are out as soon as they are written, also when standard
// output is a file: the program runs on (or is ended) with nothing held
// back. The child ends without flushing, as a killed program would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/terminal.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

namespace parvela::platform {
namespace {

TEST(ConsoleLinesDeathTest, ALineIsInTheFileBeforeTheProgramEnds) {
  // The child is forked, so that it writes into this test's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string line = "Cannot save the condition 'a/b': The name holds a path separator\n";
  for (const bool flushed : {false, true}) {
    testing::TempFolder folder;
    const std::filesystem::path file = folder.path() / "console.txt";
    EXPECT_EXIT(
        {
          if (!std::freopen(file.string().c_str(), "w", stdout)) std::_Exit(2);
          if (flushed) flush_console_lines(std::cout);
          std::cout << line;
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Without the flushing the line is still in the buffer when the program ends.
    EXPECT_EQ(testing::read_existing_file(file), flushed ? line : "") << flushed;
  }
}

}  // namespace
}  // namespace parvela::platform
