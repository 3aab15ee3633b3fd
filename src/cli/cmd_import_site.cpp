// branchwork-cli import-site SOURCE OUT.tree [--template NAME] [--list ID] [--keep-titles]
// [--exclude PATTERN]...: a new tree from a site's folder, its sitemap, a page's navigation list
// or an OPML or JSON outline, its items dressed as the template's. Only reads the source.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"
#include "cli/Printable.h"

#include "core/files/modTree.h"
#include "core/import/modImport.h"
#include "core/base/AppFolders.h"

#include <cstdio>
#include <vector>

namespace {

// Returns 2 for wrong arguments or an unusable template, 1 when the source cannot be read or the
// tree cannot be saved, and 0 otherwise. The template is loaded before the source is read, so a
// bad one ends the command early.
int ImportSite(const std::vector<std::string>& args, const AppFolders& folders) {
  std::vector<std::string> plain;
  // Set before the loop, so that a --template among the arguments replaces it.
  std::string templateName = modImport::DefaultTemplateName(folders.TemplatePath, AppFolders::TreeExt);
  modImport::ReadOptions options;
  options.exportFolder = folders.ExportPath;
  bool keepTitles = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--template" || args[i] == "--list" || args[i] == "--exclude") {
      if (i + 1 == args.size()) return UsageError("import-site");
      const std::string& value = args[++i];
      // The index already stands on the value here, so the option's own name is one place back. A
      // repeated --template or --list keeps the last value, while each --exclude adds a pattern.
      if (args[i - 1] == "--template") templateName = value;
      else if (args[i - 1] == "--list") options.list.key = value;
      else options.exclude.push_back(value);
    } else if (args[i] == "--keep-titles") {
      keepTitles = true;
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2) return UsageError("import-site");
  CliPrompts prompts;
  // A template's name is a file in the template folder, never a path elsewhere.
  if (templateName.empty() || templateName.find_first_of("/\\") != std::string::npos || templateName[0] == '.') {
    // Turned away before the name is joined to the template folder: an empty name, one with a
    // slash or backslash such as a/b, and one starting with a dot, such as "..".
    prompts.Message("Unknown template '" + templateName + "'.", PromptIcon::Critical);
    return 2;
  }
  Made<modImport::Template> loaded =
      modImport::LoadTemplate(folders.TemplatePath + templateName + AppFolders::TreeExt, folders.BlankItemFile);
  if (!loaded) {
    prompts.Message("Unable to use the template '" + templateName + "': " + loaded.outcome.reason(), PromptIcon::Critical);
    return 2;
  }
  // The loaded template's root becomes the new tree: the imported items are appended to it and it
  // is the tree that gets saved.
  const ItemPtr& base = loaded.value.base;
  ImportResult result = modImport::ReadSource(plain[0], options);
  // Told before the result is tested, so that the entries left out are listed even when the import
  // as a whole fails.
  for (const OutcomeDetail& p : result.outcome.details())
    std::fprintf(stderr, "Left out: %s: %s\n", Printable(p.entry).c_str(), Printable(p.reason).c_str());
  for (const OutcomeDetail& w : modImport::Warnings(result.value))
    std::fprintf(stderr, "Warning: %s: %s\n", Printable(w.entry).c_str(), Printable(w.reason).c_str());
  if (!result) {
    prompts.Message("Unable to import [" + plain[0] + "]: " + result.outcome.reason(), PromptIcon::Critical);
    return 1;
  }
  if (modImport::TitleAffix affix = modImport::SharedTitleAffix(result.value); !affix.empty()) {
    // With only a prefix "Site - " this gives 'Site - '; with a prefix "A" and a suffix "B" it
    // gives 'A' and 'B'.
    std::string shared = affix.prefix.empty() ? "'" + affix.suffix + "'"
                         : affix.suffix.empty() ? "'" + affix.prefix + "'"
                                                : "'" + affix.prefix + "' and '" + affix.suffix + "'";
    if (keepTitles) {
      std::fprintf(stderr, "Titles kept whole: they all share %s\n", Printable(shared).c_str());
    } else {
      // Changes the outline in place, so it has to come before BuildItems makes the items from it.
      modImport::TrimTitles(result.value, affix);
      std::fprintf(stderr, "Titles: %s, which they all share, taken off (--keep-titles keeps it)\n", Printable(shared).c_str());
    }
  }
  for (const ItemPtr& item : modImport::BuildItems(result.value, loaded.value.styles)) base->ItemSet().Append(item);
  if (!ShowOutcome(prompts, modTree::SaveTreeFile(plain[1], *base, folders.MediaPath))) return 1;
  // Counts the outline's nodes, not the tree's items, so anything the template's root already held
  // is not included. The notes above go to standard error, apart from this line.
  std::printf("%zu items\n", CountNodes(result.value));
  return 0;
}

// Constructed before main looks a command up by name; the registry is a static inside a function,
// so it exists whichever source file is initialised first.
const Command command("import-site",
                      "import-site SOURCE OUT.tree [--template NAME] [--list ID|.CLASS] [--keep-titles] [--exclude PATTERN]...",
                      "make a tree from a site's folder, sitemap, page's navigation list, OPML or JSON",
                      "  --template NAME    dress the items as this template's (default: Site Sidebar)\n"
                      "  --list ID|.CLASS   on a page, read the list of this id or class (default: the\n"
                      "                     likeliest navigation: the most links in a nav, an aside or a\n"
                      "                     sidebar or menu)\n"
                      "  --keep-titles      keep the text every page's title shares (\"Site - \")\n"
                      "  --exclude PATTERN  leave out the files and folders that match, a glob on the\n"
                      "                     path from the site's folder (drafts, *.php, shared/templates);\n"
                      "                     may be given many times. Fragments and redirect stubs are\n"
                      "                     left out too; what is left out is told on standard error.\n",
                      ImportSite);

} // namespace
