// Starts the test helper programs (built next to the test binary) as separate processes.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

inline std::string HelperProgram(const std::string& name) {
  return std::string(VELMORA_BINARY_DIR) + "/tests/test_helper_" + name;
}

// Starts the helper and returns its process id.
inline pid_t StartHelper(const std::string& name, const std::vector<std::string>& args) {
  const std::string program = HelperProgram(name);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + program);
  return pid;
}

// Waits for the process; returns its wait status.
inline int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return status;
}

// Runs the helper to its end; returns its exit code (-1 when it did not exit normally).
inline int RunHelper(const std::string& name, const std::vector<std::string>& args) {
  const int status = WaitFor(StartHelper(name, args));
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
