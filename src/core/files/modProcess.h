#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Which editor process wrote a mark or a recovery copy, and whether it still runs. A process id
// alone is reused by the system after its process ends, so the process's start time goes with it:
// a live process with the same id but another start is another program.
namespace modProcess {

struct ProcessId {
  long pid = 0;
  uint64_t start = 0; // in the system's clock ticks since boot; 0 when it could not be read
  bool operator==(const ProcessId&) const = default;
};

// This process.
ProcessId Current();
// Whether the process still runs (a process of another user counts as running).
bool Running(const ProcessId& id);
// "pid start", and back; nothing when the text is not that.
std::string Text(const ProcessId& id);
std::optional<ProcessId> FromText(std::string_view text);

} // namespace modProcess
