// "--hash-password" typed at a terminal: the echo goes off while the password
// is read and comes back after. Uses a pseudo-terminal, so POSIX only.
#include <gtest/gtest.h>

#include "platform/terminal.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

// POSIX leaves this declaration to the program. It is passed on so that the child gets the test's
// environment.
extern char** environ;

namespace parvela::devserver {
namespace {

using platform::HiddenTyping;

// A terminal without a screen. What is written to the master counts as typed, what the terminal
// shows is read from the master, and the slave is the end a program uses as its terminal.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    // O_NOCTTY keeps the new terminal from becoming the test's controlling terminal. The slave can
    // only be opened after grantpt and unlockpt; if a step fails, `slave_` stays -1, which the
    // tests check first.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
      slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  int master() const { return master_; }
  int slave() const { return slave_; }
  // Also false when the settings cannot be read, so a test should see it true before relying on a
  // false.
  bool echoes() const {
    termios terminal{};
    return tcgetattr(slave_, &terminal) == 0 && (terminal.c_lflag & ECHO) != 0;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// Reads what `fd` gives within `wait`, until `until` shows up (if given).
std::string read_for(int fd, std::chrono::milliseconds wait, const std::string& until = {}) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline && (until.empty() || text.find(until) == std::string::npos)) {
    pollfd ready{fd, POLLIN, 0};
    // Short waits of 50 ms let the loop look at the deadline again even when nothing arrives.
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    // Zero means that the other end is closed, so no more can come.
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

// Puts `fd` in the place of standard input for the current scope. The duplicate keeps the original
// open so that the destructor can put it back.
class StandardInputOn {
 public:
  explicit StandardInputOn(int fd) : saved_(dup(STDIN_FILENO)) { dup2(fd, STDIN_FILENO); }
  ~StandardInputOn() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(HiddenTypingTest, TurnsATerminalsEchoOffAndBackOn) {
  PseudoTerminal terminal;
  ASSERT_GE(terminal.slave(), 0);
  ASSERT_TRUE(terminal.echoes());
  // Has to come before HiddenTyping, which acts on standard input, and outlive it, so that the
  // echo is restored on the same terminal.
  const StandardInputOn input(terminal.slave());
  {
    const HiddenTyping hidden;
    EXPECT_TRUE(hidden.active());
    EXPECT_FALSE(terminal.echoes());
  }
  EXPECT_TRUE(terminal.echoes());
}

TEST(HiddenTypingTest, LeavesAPipeAlone) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  {
    // A pipe has no echo to switch off, so HiddenTyping has to report that it is not active.
    const StandardInputOn input(pipe_ends[0]);
    const HiddenTyping hidden;
    EXPECT_FALSE(hidden.active());
  }
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

TEST(HashPasswordCommandTest, APasswordTypedAtATerminalIsNotShown) {
  PseudoTerminal terminal;
  ASSERT_GE(terminal.slave(), 0);
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads the password from the terminal and writes its prompt there through standard
  // error. Standard output goes to a pipe, which keeps the hash apart from what the terminal
  // shows.
  posix_spawn_file_actions_adddup2(&actions, terminal.slave(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, terminal.slave(), STDERR_FILENO);
  char program[] = PARVELA_DEVSERVER_PROGRAM;
  char option[] = "--hash-password";
  char* arguments[] = {program, option, nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program, &actions, nullptr, arguments, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // With the test's own write end closed, the pipe ends when the child does, so a child that fails
  // early does not cost the full 30 s below.
  close(output[1]);

  // Typed only once the prompt shows: the echo is off by then.
  const std::string prompt = read_for(terminal.master(), std::chrono::seconds(10), "Password: ");
  EXPECT_NE(prompt.find("Password: "), std::string::npos) << prompt;
  const std::string typed = "correct horse\n";
  ASSERT_EQ(write(terminal.master(), typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  const std::string hash = read_for(output[0], std::chrono::seconds(30), "\n");
  int status = 0;
  waitpid(child, &status, 0);
  // Read after the child has ended, to collect whatever the terminal still showed. An echoed
  // password would turn up here.
  const std::string shown = read_for(terminal.master(), std::chrono::milliseconds(200));
  close(output[0]);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(hash.starts_with("pbkdf2-sha256$")) << hash;
  EXPECT_EQ((prompt + shown).find("correct horse"), std::string::npos) << prompt + shown;
  // The child changed the settings of a terminal that outlives it, so it has to restore them
  // before it ends.
  EXPECT_TRUE(terminal.echoes());
}

}  // namespace
}  // namespace parvela::devserver
#endif
