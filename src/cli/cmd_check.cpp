// branchwork-cli check TREE SITEFOLDER [--strict] [--exclude PATTERN]...: the tree's links read
// against the site's folder and the site's pages against the tree, one line a finding and a
// summary; with --strict the command fails when a link is broken or a page orphaned, so that a
// site's build can stop on it.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"
#include "cli/SiteReport.h"

#include "core/base/AppFolders.h"
#include "core/files/modTree.h"
#include "core/publish/modSiteCheck.h"

#include <vector>

namespace {

int Check(const std::vector<std::string>& args, const AppFolders& folders) {
  std::vector<std::string> plain;
  modSiteCheck::Options options;
  bool strict = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--strict") {
      strict = true;
    } else if (args[i] == "--exclude") {
      if (++i == args.size() || args[i].empty()) return UsageError("check");
      options.exclude.push_back(args[i]);
    } else if (args[i].rfind("--", 0) == 0) {
      return UsageError("check");
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2) return UsageError("check");
  CliPrompts prompts;
  ItemPtr base = NewItem();
  if (!ShowOutcome(prompts, modTree::ReadTreeFile(plain[0], base, {.mediaPath = folders.MediaPath}))) return 1;
  modSiteCheck::Report report = modSiteCheck::CheckSite(*base, plain[1], options);
  if (!report.outcome) {
    prompts.Message(report.outcome.reason(), PromptIcon::Critical);
    return 1;
  }
  PrintSiteReport(report);
  return strict && report.Fails() ? 1 : 0;
}

const Command command("check", "check TREE SITEFOLDER [--strict] [--exclude PATTERN]...",
                      "list the tree's broken links and the site's pages no item links to",
                      "  --strict           exit with 1 when a link is broken or a page has no item\n"
                      "                     linking to it (else 0 whatever is found)\n"
                      "  --exclude PATTERN  leave out the files and folders that match, as import-site\n"
                      "                     does (drafts, *.php, shared/templates); may be given many\n"
                      "                     times. Fragments and redirect stubs are no pages of the menu.\n"
                      "Also listed: placeholder links (#, javascript:), two items linking to one page,\n"
                      "pages without the menu's markers and links out of the site, which are not\n"
                      "fetched.\n",
                      Check);

} // namespace
