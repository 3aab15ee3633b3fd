// branchwork-cli export FILE.tree FOLDER [--include-code] [--include-custom] [--placement page|flow]
// [--classic-page] [--look classic|site] [--keys disclosure|tree]: reads a tree file and writes its
// export folder, as the Export dialog does; --placement places the menu for this export at Left and
// Top of the page or in the flow, whatever the tree says; --classic-page writes tree.html as the
// program always wrote it; --look and --keys draw the menu in that look and keyboard mode.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"
#include "cli/LookOptions.h"

#include "core/files/modTree.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"
#include "core/web/modExport.h"

#include <vector>

namespace {

int Export(const std::vector<std::string>& args, const AppFolders& folders) {
  std::vector<std::string> paths;
  bool includeCode = false, includeCustom = false, classicPage = false;
  std::string placement;
  LookOptions looks;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (looks.Take(args, i)) continue;
    if (a == "--include-code") includeCode = true;
    else if (a == "--include-custom") includeCustom = true;
    else if (a == "--classic-page") classicPage = true;
    else if (a == "--placement" && i + 1 < args.size() && (args[i + 1] == "page" || args[i + 1] == "flow"))
      placement = args[++i] == "flow" ? "Flow" : "Page";
    else if (a.rfind("--", 0) == 0) return UsageError("export");
    else paths.push_back(a);
  }
  if (paths.size() != 2 || looks.bad) return UsageError("export");
  CliPrompts prompts;
  ItemPtr base = NewItem();
  if (!ShowOutcome(prompts, modTree::ReadTreeFile(paths[0], base, {.mediaPath = folders.MediaPath}))) return 1;
  // The editor names the tree after its file before every refresh and export.
  const std::string label = modTree::TreeLabel(paths[0]);
  try {
    base->setValue(PropNames::Label, std::string_view(label));
    if (!placement.empty()) {
      if (base->Props().Exists(PropNames::Placement)) base->setValue(PropNames::Placement, std::string_view(placement));
      else base->Props().Add(PropNames::Placement, placement);
    }
    looks.Apply(*base);
  } catch (const std::exception& e) {
    prompts.Message(FailureText("export tree.", e.what()), PromptIcon::Critical);
    return 1;
  }
  modPage::PageKind kind = classicPage ? modPage::PageKind::Classic : modPage::PageKind::Modern;
  return ShowOutcome(prompts, modExport::ExportTree(*base, paths[1], folders.MediaPath, includeCustom, includeCode, kind)) ? 0 : 1;
}

const Command command("export",
                      "export FILE.tree FOLDER [--include-code] [--include-custom] [--placement page|flow] [--classic-page] "
                      "[--look classic|site] [--keys disclosure|tree]",
                      "write the export folder of a tree: the page, its scripts and its images", Export);

} // namespace
