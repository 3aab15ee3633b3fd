// branchwork-cli convert IN OUT: between tree files and OPML or JSON outlines, by the files'
// extensions. A tree read is rewritten in the plain form with its images restored into the media
// library, as the editor does; an outline becomes a tree dressed as the blank tree template.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"

#include "core/files/modAtomicFile.h"
#include "core/files/modTree.h"
#include "core/import/modImport.h"
#include "core/import/modOutlineFile.h"
#include "core/model/modCommon.h"

#include <exception>
#include <vector>

namespace {

enum class Form { Tree, Opml, Json };

Form FormOf(const std::string& path) {
  std::string ext = modCommon::ExtensionOf(path, true);
  if (ext == ".opml") return Form::Opml;
  if (ext == ".json") return Form::Json;
  return Form::Tree;
}

int Convert(const std::vector<std::string>& args, const AppFolders& folders) {
  if (args.size() != 2) return UsageError("convert");
  CliPrompts prompts;
  Form in = FormOf(args[0]), out = FormOf(args[1]);
  ItemPtr base = NewItem();
  if (in == Form::Tree) {
    // Only a tree that stays a tree needs its images in the library.
    if (!ShowOutcome(prompts, modTree::ReadTreeFile(args[0], base, {.mediaPath = out == Form::Tree ? folders.MediaPath : ""}))) return 1;
  } else {
    Made<modImport::Template> blank = modImport::LoadTemplate(folders.BlankTreeFile, folders.BlankItemFile);
    if (!blank) {
      prompts.Message("Unable to use the blank tree: " + blank.outcome.reason(), PromptIcon::Critical);
      return 1;
    }
    base = blank.value.base;
    ImportResult result = modImport::ReadSource(args[0]);
    if (!result) {
      prompts.Message("Unable to read [" + args[0] + "]: " + result.outcome.reason(), PromptIcon::Critical);
      return 1;
    }
    for (const ItemPtr& item : modImport::BuildItems(result.value, blank.value.styles)) base->ItemSet().Append(item);
  }
  if (out == Form::Tree) return ShowOutcome(prompts, modTree::SaveTreeFile(args[1], *base, folders.MediaPath)) ? 0 : 1;
  std::string title = modCommon::BaseName(args[0]);
  ImportNode outline = modImport::OutlineOf(*base);
  std::string text = out == Form::Opml ? modOutlineFile::OpmlText(outline, title) : modOutlineFile::JsonText(outline, title);
  try {
    modAtomicFile::WriteFileText(args[1], text);
  } catch (const std::exception& e) {
    prompts.Message("WARNING!! Unable to save [" + args[1] + "]\r\nReason: " + e.what(), PromptIcon::Critical);
    return 1;
  }
  return 0;
}

const Command command("convert", "convert IN OUT",
                      "rewrite a tree file in the plain form with its images, or convert between tree "
                      "files and .opml or .json outlines by the files' extensions",
                      Convert);

} // namespace
