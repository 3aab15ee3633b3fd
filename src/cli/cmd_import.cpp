// branchwork-cli import CATEGORY IMAGE...: copies images into a category of the media library,
// as the Media Library dialog's Import does.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"

#include "core/media/modLibrary.h"

#include <algorithm>
#include <vector>

namespace {

int Import(const std::vector<std::string>& args, const AppFolders& folders) {
  if (args.size() < 2) return UsageError("import");
  const std::vector<std::string>& categories = modLibrary::Categories();
  // The name must match exactly, and it is checked before the first import, so a mistyped category
  // ends with 2 and no image is handled.
  if (std::find(categories.begin(), categories.end(), args[0]) == categories.end()) {
    std::string names;
    for (const std::string& c : categories) names += (names.empty() ? "" : ", ") + c;
    CliPrompts().Message("Unknown category '" + args[0] + "'; the categories are " + names + ".", PromptIcon::Critical);
    return 2;
  }
  std::string problems;
  // Starts at 1 because args[0] is the category. A problem with one image is gathered and the loop
  // goes on to the next.
  for (size_t i = 1; i < args.size(); ++i) problems += modLibrary::ImportFile(folders.MediaPath, args[i], args[0]);
  if (problems.empty()) return 0;
  // The count leaves out the category: four arguments mean three images.
  CliPrompts().Message(modLibrary::ImportReport(args.size() - 1, problems), PromptIcon::Exclamation);
  return 1;
}

const Command command("import", "import CATEGORY IMAGE...",
                      "copy GIF, JPEG, PNG or BMP images into a category of the media library", Import);

} // namespace
