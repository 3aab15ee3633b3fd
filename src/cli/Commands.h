#pragma once
#include "core/base/AppFolders.h"

#include <string>
#include <vector>

// The batch commands of branchwork-cli. Each command lives in its own source file and registers
// itself with a static Command object, so adding one touches no other file.
struct Command {
  // Runs with the application's folders, as set up at start.
  using Run = int (*)(const std::vector<std::string>& args, const AppFolders& folders);
  Command(const char* name, const char* usage, const char* summary, Run run);
  // details: what each option does, shown by COMMAND --help under the summary.
  Command(const char* name, const char* usage, const char* summary, const char* details, Run run);
  const char* name;
  const char* usage;
  const char* summary;
  Run run;
  const char* details = nullptr;
};

// Prints a command's usage to standard error and returns the exit code for wrong arguments.
int UsageError(const char* name);
