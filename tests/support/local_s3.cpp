/*
 * Runs s3rver as a child process and learns its port from what it prints. The constructor forks,
 * then reads the child's output through a pipe and returns only once the port is known, so
 * endpoint() and client_settings() can use it at once. A positive process_ marks a child still to
 * be ended; stop() ends it for the destructor and for a failed start alike.
 */
#include "support/local_s3.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <chrono>
#include <stdexcept>
#include <vector>

// Test support runs on the POSIX build machine only: it starts and stops a
// child process, which the program itself never does.
namespace parvela::testing {
namespace {

constexpr char listening[] = "S3rver listening on ";

[[noreturn]] void run_server(const std::vector<std::string>& arguments, int output) {
#ifdef __linux__
  // Has the kernel send SIGTERM to this child when its parent dies without running stop(). The
  // setting outlasts execvp, so it holds for node too.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
  dup2(output, STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only when execvp fails. _exit skips the exit handlers and buffered output copied from
  // the parent, and the closing pipe then ends the wait in read_port.
  _exit(127);
}

// Reads the server's output until it names the port it listens on.
int read_port(int output) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{output, POLLIN, 0};
    // Waits 200 ms at most, so that a silent server cannot hold the loop past its deadline.
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[512];
    const ssize_t count = read(output, buffer, sizeof buffer);
    if (count <= 0) throw std::runtime_error("s3rver ended before it listened: " + seen);
    seen.append(buffer, static_cast<std::size_t>(count));
    const std::size_t line = seen.find(listening);
    const std::size_t end = line == std::string::npos ? line : seen.find('\n', line);
    if (end != std::string::npos) return std::stoi(seen.substr(seen.rfind(':', end) + 1));
  }
  throw std::runtime_error("s3rver did not listen within 20 seconds: " + seen);
}

}  // namespace

LocalS3Server::LocalS3Server(std::string bucket) : bucket_(std::move(bucket)) {
  // s3rver makes its continuation tokens with DES, which OpenSSL 3 keeps in
  // its legacy provider.
  const std::string script = std::string(PARVELA_SOURCE_DIR) + "/node_modules/s3rver/bin/s3rver.js";
  const std::vector<std::string> arguments = {"node",
                                              "--openssl-legacy-provider",
                                              script,
                                              "--directory",
                                              data_.path().string(),
                                              "--address",
                                              "127.0.0.1",
                                              "--port",
                                              "0",
                                              "--silent",
                                              "--configure-bucket",
                                              bucket_};
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe for s3rver's output");
  process_ = fork();
  if (process_ == 0) {
    close(pipe_ends[0]);
    run_server(arguments, pipe_ends[1]);
  }
  // While the parent held this end open, a child that died would never show as end of output in
  // read_port.
  close(pipe_ends[1]);
  output_ = pipe_ends[0];
  if (process_ < 0) {
    close(output_);
    throw std::runtime_error("could not start s3rver");
  }
  try {
    // The bucket is made before the server listens, so it answers from here on.
    port_ = read_port(output_);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the child and the pipe are released
    // here.
    stop();
    throw;
  }
}

LocalS3Server::~LocalS3Server() { stop(); }

void LocalS3Server::stop() {
  if (process_ <= 0) return;
  kill(process_, SIGTERM);
  waitpid(process_, nullptr, 0);
  close(output_);
  // Makes a second stop() do nothing; the old process id may by then belong to another process.
  process_ = -1;
}

storage::S3Settings LocalS3Server::client_settings() const {
  storage::S3Settings settings;
  settings.endpoint = endpoint();
  settings.bucket = bucket_;
  settings.access_key = access_key;
  settings.secret_key = secret_key;
  settings.connect_timeout = std::chrono::seconds(5);
  settings.data_timeout = std::chrono::seconds(5);
  settings.retry.pause = [](std::chrono::milliseconds) {};
  return settings;
}

}  // namespace parvela::testing
