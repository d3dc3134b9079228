// The console of the command-line programs, seen from outside: a probe
// program is started with Korean arguments and a file for standard input,
// as a shell or Explorer would start it, and what it writes is compared byte
// for byte.
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/test_files.h"
#include "wide_text.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace parvela::platform {
namespace {

namespace fs = std::filesystem;

// The probe lies beside this test program.
fs::path probe_program() {
#ifdef _WIN32
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return fs::path(self).parent_path() / PARVELA_PLATFORM_PROBE;
#else
  return fs::read_symlink("/proc/self/exe").parent_path() / PARVELA_PLATFORM_PROBE;
#endif
}

// Runs the probe with `arguments`, standard input read from `input` and
// standard output written into `output`; its exit status, -1 when it could
// not be started.
int run_probe(const std::vector<std::string>& arguments, const fs::path& input, const fs::path& output) {
  const fs::path program = probe_program();
#ifdef _WIN32
  // Each argument quoted as the C library of Windows splits a command line;
  // quotes and backslashes inside would need escapes these tests do not need.
  std::wstring command = L"\"" + program.wstring() + L"\"";
  for (const std::string& argument : arguments) {
    if (argument.find_first_of("\"\\") != std::string::npos) throw std::invalid_argument("no quotes or backslashes");
    command += L" \"" + testing::wide(argument) + L"\"";
  }
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE in = CreateFileW(input.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  const HANDLE out =
      CreateFileW(output.c_str(), GENERIC_WRITE, 0, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const bool started =
      in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
      CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (!started) return -1;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
#else
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

class ConsoleTest : public ::testing::Test {
 protected:
  struct Run {
    int status;
    std::string output;
  };

  Run run(const std::vector<std::string>& arguments, const std::string& input = "") const {
    const fs::path in = folder_.path() / "input.txt", out = folder_.path() / "output.txt";
    testing::write_file(in, input);
    const int status = run_probe(arguments, in, out);
    return {status, testing::read_file(out)};
  }

 private:
  testing::TempFolder folder_;
};

TEST_F(ConsoleTest, KoreanArgumentsArriveAsUtf8AndOutputLinesEndAsWritten) {
  // On Windows the narrow command line holds the arguments in the ANSI code
  // page, and standard output in text mode writes CR LF for LF.
  const Run run = this->run({"arguments", "강남역", "3층 사무실", "100~300만원 30~50평", "(nam)new12.01.xlsx"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "강남역\n3층 사무실\n100~300만원 30~50평\n(nam)new12.01.xlsx\n");
}

TEST_F(ConsoleTest, ASecretFromAFileIsAPlainLineWithoutItsLineEnd) {
  const Run run = this->run({"secret"}, "비밀번호 1234\r\n다음 줄\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "shown\n비밀번호 1234\n");
}

// Standard output into a file holds lines back until its buffer fills or the
// program ends normally; a console line must be out as soon as it is written.
TEST_F(ConsoleTest, AConsoleLineIsOutBeforeTheProgramEnds) {
  const std::string line = "Cannot save the condition 'a/b': The name holds a path separator";
  const Run held_back = run({"line", line});
  EXPECT_EQ(held_back.status, 0);
#ifndef _WIN32
  // Lost: the program ended before the buffer went out. (The C library of
  // the Windows build, run under wine, writes the line out even so.)
  EXPECT_EQ(held_back.output, "");
#endif
  const Run console = run({"console-line", line});
  EXPECT_EQ(console.status, 0);
  EXPECT_EQ(console.output, line + "\n");
}

}  // namespace
}  // namespace parvela::platform
