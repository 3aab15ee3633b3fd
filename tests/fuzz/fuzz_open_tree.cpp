// OpenTreeFile reads files from anyone. The first input byte picks the plain or the scrambled
// form; the rest is the file. Restored images go to a scratch media library that is emptied after
// every run.
#include "FuzzSupport.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modScramble.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"
#include "core/base/Prompts.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string root = Scratch();
  modPaths::MediaPath = root + "Media/";
  std::filesystem::create_directories(modPaths::MediaPath);
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) text = "QZ" + modScramble::Scramble(text);
  modAtomicFile::WriteFileText(root + "in.tree", text, false);

  SilentPrompts prompts;
  ItemPtr base;
  ShowOutcome(prompts, modTree::ReadTreeFile(root + "in.tree", base, {.mediaPath = modPaths::MediaPath}));
  if (!base) std::abort();
  // Whatever was read must write back.
  ShowOutcome(prompts, modTree::SaveTreeFile(root + "out.tree", *base, modPaths::MediaPath));

  std::error_code ec;
  std::filesystem::remove_all(modPaths::MediaPath, ec);
  return 0;
}
