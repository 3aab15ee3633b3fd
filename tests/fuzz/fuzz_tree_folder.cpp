// A tree file with the item files its File elements take in, all from anyone: chains, files that
// take in one another or themselves, files taken in many times over, broken ones. The input is the
// tree file and then up to five item files, separated by zero bytes; the item files are a.item,
// b.item, c.item, d.item and sub/e.item in a scratch folder beside the tree file, which is emptied
// before every run.
#include "FuzzSupport.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"
#include "core/base/Prompts.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kFiles[] = {"in.tree", "a.item", "b.item", "c.item", "d.item", "sub/e.item"};
  const std::string folder = Scratch() + "tree/";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder + "sub");
  modPaths::MediaPath = Scratch() + "Media/";
  std::filesystem::create_directories(modPaths::MediaPath);

  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const char* name : kFiles) {
    size_t end = input.find('\0');
    modAtomicFile::WriteFileText(folder + name, input.substr(0, end), false);
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }

  SilentPrompts prompts;
  ItemPtr base;
  ShowOutcome(prompts, modTree::ReadTreeFile(folder + "in.tree", base, {.mediaPath = modPaths::MediaPath}));
  if (!base) std::abort();
  // Whatever was read must write back.
  ShowOutcome(prompts, modTree::SaveTreeFile(Scratch() + "out.tree", *base, modPaths::MediaPath));
  std::filesystem::remove_all(modPaths::MediaPath, ec);
  return 0;
}
