// branchwork-cli: batch commands on the core alone, with the folders the editor uses: the
// application folder beside the executable, or, installed, the user's own folders.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"

#include "core/app/modMain.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
std::vector<const Command*>& Registry() {
  static std::vector<const Command*> commands;
  return commands;
}

void PrintHelp(FILE* out) {
  std::fprintf(out, "Usage: branchwork-cli COMMAND [ARGS...]\n\nCommands:\n");
  for (const Command* c : Registry()) std::fprintf(out, "  %-48s %s\n", c->usage, c->summary);
  std::fprintf(out, "\nbranchwork-cli COMMAND --help shows one command's usage.\n");
}
} // namespace

Command::Command(const char* n, const char* u, const char* s, Run r) : name(n), usage(u), summary(s), run(r) {
  Registry().push_back(this);
}

Command::Command(const char* n, const char* u, const char* s, const char* d, Run r) : Command(n, u, s, r) { details = d; }

int UsageError(const char* name) {
  for (const Command* c : Registry())
    if (std::strcmp(c->name, name) == 0) std::fprintf(stderr, "Usage: branchwork-cli %s\n", c->usage);
  return 2;
}

int main(int argc, char* argv[]) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintHelp(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command* c : Registry()) {
    if (std::strcmp(c->name, argv[1]) != 0) continue;
    for (const std::string& a : args)
      if (a == "--help" || a == "-h") {
        std::printf("Usage: branchwork-cli %s\n  %s\n", c->usage, c->summary);
        if (c->details) std::printf("\n%s", c->details);
        return 0;
      }
    // Folders that cannot be set up are told; commands that need them fail on their own.
    CliPrompts prompts;
    const Made<AppFolders> folders = modMain::InitPaths();
    ShowOutcome(prompts, folders.outcome);
    return c->run(args, folders.value);
  }
  std::fprintf(stderr, "branchwork-cli: unknown command '%s'\n", argv[1]);
  PrintHelp(stderr);
  return 2;
}
