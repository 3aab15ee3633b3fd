#pragma once
// Other processes for the tests of what tells running editors apart: one that has ended, and one
// that runs until the test ends.
#include "core/files/modProcess.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A process that has ended (and was collected): its id names no running editor.
inline modProcess::ProcessId DeadProcess() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {static_cast<long>(child), 12345};
}

// Another running process, ended when the object goes.
class OtherProcess {
public:
  OtherProcess() {
    pid_ = ::fork();
    if (pid_ == 0) {
      for (;;) ::pause();
    }
  }
  ~OtherProcess() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;

  // Its id with its start time, read the way the system gives it (the 22nd field of its stat line).
  modProcess::ProcessId Id() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat;
    std::getline(in, stat);
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return {static_cast<long>(pid_), std::stoull(field)};
  }

private:
  pid_t pid_;
};
