// branchwork-cli publish TREE SITEFOLDER [--menu-folder NAME] [--dry-run]
// [--insert-after ID | --replace-contents ID | --at-body-start] [--placement flow|page]
// [--look classic|site] [--keys disclosure|tree] [--sitemap ADDRESS] [--trail-data]: writes the
// tree's menu into the site's menu folder and, into every page of the site that holds the menu's
// markers, the menu for that page.
// Into the pages that have none, --insert-after puts markers after the element of that id,
// --replace-contents as the whole content of that element (its old content kept for undo),
// --at-body-start at the start of the body. --dry-run lists what would change and changes
// nothing, and tells what check finds. The menu stands in the flow of the element holding its
// markers; --placement page puts it at the tree's Left and Top of the page instead. --look and
// --keys draw the menu in that look and keyboard mode. Pages with trail or pager markers get the
// page's trail and its links to the pages before and after it. --sitemap writes sitemap.xml at
// the site's root, its pages addressed from ADDRESS (the tree's own site address otherwise);
// --trail-data gives each trail its BreadcrumbList data.
// branchwork-cli publish --undo SITEFOLDER [--menu-folder NAME] puts back what the last publish
// replaced.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"
#include "cli/LookOptions.h"
#include "cli/Printable.h"
#include "cli/SiteReport.h"

#include "core/files/modTree.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "core/publish/modPublish.h"
#include "core/base/AppFolders.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Print(const modPublish::Report& report, bool dryRun, bool undo = false) {
  for (const modPublish::PageReport& p : report.pages)
    std::printf("%-12s %s: %s\n", modPublish::OutcomeWord(p.outcome, dryRun), Printable(p.page).c_str(), Printable(p.how).c_str());
  for (const modPublish::PageReport& f : report.siteFiles)
    std::printf("%-12s %s: %s\n", modPublish::OutcomeWord(f.outcome, dryRun), Printable(f.page).c_str(), Printable(f.how).c_str());
  CliPrompts prompts;
  if (!report.outcome.ok() && report.pages.empty()) {
    for (const OutcomeDetail& d : report.outcome.details())
      std::fprintf(stderr, "%s: %s\n", Printable(d.entry).c_str(), Printable(d.reason).c_str());
    prompts.Message(report.outcome.reason(), PromptIcon::Critical);
    return 1;
  }
  std::printf("%s\n", (undo ? modPublish::UndoSummary(report) : modPublish::Summary(report, dryRun)).c_str());
  const bool fileFailed = std::any_of(report.siteFiles.begin(), report.siteFiles.end(),
                                      [](const modPublish::PageReport& f) { return f.outcome == modPublish::PageOutcome::Failed; });
  return report.outcome.ok() && report.Count(modPublish::PageOutcome::Failed) == 0 && !fileFailed ? 0 : 1;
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
    } else if (a == "--trail-data") {
      options.trailData = true;
    } else if (a == "--undo") {
      undo = true;
    } else if (a == "--at-body-start") {
      if (options.insert.where != Where::Nowhere) return UsageError("publish");
      options.insert = {Where::BodyStart, {}};
    } else if (a == "--placement") {
      if (++i == args.size() || (args[i] != "flow" && args[i] != "page")) return UsageError("publish");
      options.inFlow = args[i] == "flow";
      placed = true;
    } else if (a == "--menu-folder" || a == "--insert-after" || a == "--replace-contents" || a == "--sitemap") {
      if (++i == args.size() || args[i].empty()) return UsageError("publish");
      if (a == "--menu-folder") options.menuFolder = args[i];
      else if (a == "--sitemap") options.siteAddress = args[i];
      else if (options.insert.where != Where::Nowhere) return UsageError("publish");
      else options.insert = {a == "--insert-after" ? Where::AfterId : Where::ContentsOf, args[i]};
    } else if (a.rfind("--", 0) == 0) {
      return UsageError("publish");
    } else {
      plain.push_back(a);
    }
  }
  if (undo) {
    if (plain.size() != 1 || options.dryRun || options.insert.where != Where::Nowhere || placed || options.siteAddress || options.trailData)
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
  int code = Print(modPublish::Publish(*base, plain[1], options), options.dryRun);
  // The dry run also tells what the site's check finds, the exit code unchanged.
  if (options.dryRun) {
    modSiteCheck::Options check;
    check.menuFolder = options.menuFolder;
    PrintSiteReport(modSiteCheck::CheckSite(*base, plain[1], check), false);
  }
  return code;
}

const Command command("publish",
                      "publish TREE SITEFOLDER [--menu-folder NAME] [--dry-run] "
                      "[--insert-after ID | --replace-contents ID | --at-body-start] [--placement flow|page] "
                      "[--look classic|site] [--keys disclosure|tree] [--sitemap ADDRESS] [--trail-data] | "
                      "publish --undo SITEFOLDER [--menu-folder NAME]",
                      "write the menu, each page's trail and pager, and a sitemap into a site, or undo the last publish",
                      "  Pages carry the menu between <!-- branchwork menu --><!-- /branchwork menu -->, their\n"
                      "  trail between <!-- branchwork trail --><!-- /branchwork trail --> and links to the\n"
                      "  pages before and after them between <!-- branchwork pager --><!-- /branchwork pager -->.\n"
                      "  --menu-folder NAME     the folder of the menu's files inside the site (default: menu)\n"
                      "  --dry-run              list what would change, and change nothing\n"
                      "  --insert-after ID      markers into pages without them, after the element of that id\n"
                      "  --replace-contents ID  markers as the whole content of the element of that id\n"
                      "  --at-body-start        markers at the start of the body\n"
                      "  --placement flow|page  the menu in the flow of its element, or at the tree's Left and Top\n"
                      "  --look, --keys         draw the menu in that look and keyboard mode\n"
                      "  --sitemap ADDRESS      write sitemap.xml at the site's root, the pages addressed from\n"
                      "                         ADDRESS (http or https; default: the tree's own address, if any)\n"
                      "  --trail-data           each trail also with its schema.org BreadcrumbList data\n"
                      "  --undo                 put back what the last publish changed\n",
                      Publish);

} // namespace
