// branchwork-cli publish TREE SITEFOLDER [--menu-folder NAME] [--dry-run]
// [--insert-after ID | --replace-contents ID | --at-body-start] [--placement flow|page]
// [--look classic|site] [--keys disclosure|tree]: writes the tree's menu into the site's menu
// folder and, into every page of the site that holds the menu's markers, the menu for that page.
// Into the pages that have none, --insert-after puts markers after the element of that id,
// --replace-contents as the whole content of that element (its old content kept for undo),
// --at-body-start at the start of the body. --dry-run lists what would change and changes
// nothing. The menu stands in the flow of the element holding its markers; --placement page puts
// it at the tree's Left and Top of the page instead. --look and --keys draw the menu in that
// look and keyboard mode.
// branchwork-cli publish --undo SITEFOLDER [--menu-folder NAME] puts back what the last publish
// replaced.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"
#include "cli/LookOptions.h"
#include "cli/Printable.h"

#include "core/files/modTree.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "core/publish/modPublish.h"
#include "core/base/AppFolders.h"

#include <cstdio>
#include <vector>

namespace {

int Print(const modPublish::Report& report, bool dryRun, bool undo = false) {
  for (const modPublish::PageReport& p : report.pages)
    std::printf("%-12s %s: %s\n", modPublish::OutcomeWord(p.outcome, dryRun), Printable(p.page).c_str(), Printable(p.how).c_str());
  CliPrompts prompts;
  if (!report.outcome.ok() && report.pages.empty()) {
    for (const OutcomeDetail& d : report.outcome.details())
      std::fprintf(stderr, "%s: %s\n", Printable(d.entry).c_str(), Printable(d.reason).c_str());
    prompts.Message(report.outcome.reason(), PromptIcon::Critical);
    return 1;
  }
  std::printf("%s\n", (undo ? modPublish::UndoSummary(report) : modPublish::Summary(report, dryRun)).c_str());
  return report.outcome.ok() && report.Count(modPublish::PageOutcome::Failed) == 0 ? 0 : 1;
}

int Publish(const std::vector<std::string>& args, const AppFolders& folders) {
  std::vector<std::string> plain;
  modPublish::Options options;
  options.mediaPath = folders.MediaPath;
  bool undo = false;
  bool placed = false;
  LookOptions looks;
  using Where = modPublish::Insert::Where;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (looks.Take(args, i)) {
      if (looks.bad) return UsageError("publish");
    } else if (a == "--dry-run") {
      options.dryRun = true;
    } else if (a == "--undo") {
      undo = true;
    } else if (a == "--at-body-start") {
      if (options.insert.where != Where::Nowhere) return UsageError("publish");
      options.insert = {Where::BodyStart, {}};
    } else if (a == "--placement") {
      if (++i == args.size() || (args[i] != "flow" && args[i] != "page")) return UsageError("publish");
      options.inFlow = args[i] == "flow";
      placed = true;
    } else if (a == "--menu-folder" || a == "--insert-after" || a == "--replace-contents") {
      if (++i == args.size() || args[i].empty()) return UsageError("publish");
      if (a == "--menu-folder") options.menuFolder = args[i];
      else if (options.insert.where != Where::Nowhere) return UsageError("publish");
      else options.insert = {a == "--insert-after" ? Where::AfterId : Where::ContentsOf, args[i]};
    } else if (a.rfind("--", 0) == 0) {
      return UsageError("publish");
    } else {
      plain.push_back(a);
    }
  }
  if (undo) {
    if (plain.size() != 1 || options.dryRun || options.insert.where != Where::Nowhere || placed)
      return UsageError("publish");
    return Print(modPublish::UndoLastPublish(plain[0], options.menuFolder), false, true);
  }
  if (plain.size() != 2) return UsageError("publish");
  CliPrompts prompts;
  ItemPtr base = NewItem();
  if (!ShowOutcome(prompts, modTree::ReadTreeFile(plain[0], base, {.mediaPath = folders.MediaPath}))) return 1;
  // The editor names the tree after its file, as the menu folder's page shows it.
  const std::string label = modTree::TreeLabel(plain[0]);
  base->setValue(PropNames::Label, std::string_view(label));
  looks.Apply(*base);
  return Print(modPublish::Publish(*base, plain[1], options), options.dryRun);
}

const Command command("publish",
                      "publish TREE SITEFOLDER [--menu-folder NAME] [--dry-run] "
                      "[--insert-after ID | --replace-contents ID | --at-body-start] [--placement flow|page] "
                      "[--look classic|site] [--keys disclosure|tree] | "
                      "publish --undo SITEFOLDER [--menu-folder NAME]",
                      "write the menu into every page of a site that holds its markers, or undo the last publish",
                      Publish);

} // namespace
