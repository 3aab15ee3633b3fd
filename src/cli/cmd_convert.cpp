// branchwork-cli convert IN.tree OUT.tree: reads a plain or scrambled tree file, restoring its
// embedded images into the media library as the editor does, and writes it in the plain form.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"

#include "core/files/modTree.h"

#include <vector>

namespace {

int Convert(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("convert");
  CliPrompts prompts;
  ItemPtr base = NewItem();
  if (!modTree::OpenTreeFile(args[0], base, prompts)) return 1;
  return modTree::SaveTreeFile(args[1], *base, prompts) ? 0 : 1;
}

const Command command("convert", "convert IN.tree OUT.tree",
                      "rewrite a plain or scrambled tree file in the plain form with its images", Convert);

} // namespace
