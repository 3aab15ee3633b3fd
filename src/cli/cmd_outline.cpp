// branchwork-cli outline FILE.tree: the document's outline as the editor's navigator shows it.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"

#include "core/files/modTree.h"

#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace {

int Outline(const std::vector<std::string>& args, const AppFolders&) {
  if (args.size() != 1) return UsageError("outline");
  CliPrompts prompts;
  ItemPtr base = NewItem();
  // Looking at a tree writes nothing: its images are not restored into the media library.
  if (!ShowOutcome(prompts, modTree::ReadTreeFile(args[0], base))) return 1;
  try {
    // The root, then every item below it but templates and blank items, which are left out
    // together with everything under them.
    std::string out;
    std::vector<std::pair<const clsItem*, size_t>> pending{{base.get(), 0}};
    while (!pending.empty()) {
      auto [item, depth] = pending.back();
      pending.pop_back();
      out.append(depth * 2, ' ');
      out += item->Display();
      out += '\n';
      const auto& subs = item->SubItems();
      for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (!(*it)->IsBlank() && !(*it)->IsTemplate()) pending.emplace_back(it->get(), depth + 1);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "branchwork-cli: %s: %s\n", args[0].c_str(), e.what());
    return 1;
  }
}

const Command command("outline", "outline FILE.tree",
                      "print the tree's outline, one item a line, two spaces a level", Outline);

} // namespace
