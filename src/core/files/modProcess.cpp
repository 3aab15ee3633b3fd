#include "core/files/modProcess.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace modProcess {
namespace {

// The start time of a process, from the 22nd field of its stat line; the second field, the
// program's name in parentheses, may itself hold spaces and parentheses, so fields are counted
// from its last ")".
uint64_t StartOf(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) {
      uint64_t start = 0;
      auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), start);
      return ec == std::errc() && end == field.data() + field.size() ? start : 0;
    }
  }
  return 0;
}

} // namespace

ProcessId Current() {
  static const ProcessId self{static_cast<long>(::getpid()), StartOf(static_cast<long>(::getpid()))};
  return self;
}

bool Running(const ProcessId& id) {
  if (id.pid <= 0) return false;
  if (::kill(static_cast<pid_t>(id.pid), 0) != 0 && errno != EPERM) return false;
  // A zombie has ended: it only waits for its parent to collect it.
  std::ifstream in("/proc/" + std::to_string(id.pid) + "/stat");
  std::string line;
  if (std::getline(in, line)) {
    size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return false;
  }
  if (id.start == 0) return true; // nothing more to compare
  uint64_t start = StartOf(id.pid);
  return start == 0 || start == id.start;
}

std::string Text(const ProcessId& id) { return std::to_string(id.pid) + " " + std::to_string(id.start); }

std::optional<ProcessId> FromText(std::string_view text) {
  ProcessId id;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && *p == ' ') ++p;
  auto [afterPid, ec1] = std::from_chars(p, end, id.pid);
  if (ec1 != std::errc() || id.pid <= 0 || afterPid == end || *afterPid != ' ') return std::nullopt;
  auto [afterStart, ec2] = std::from_chars(afterPid + 1, end, id.start);
  if (ec2 != std::errc()) return std::nullopt;
  while (afterStart < end && *afterStart == ' ') ++afterStart;
  if (afterStart != end) return std::nullopt;
  return id;
}

} // namespace modProcess
