// The recovery folder holds files anyone could have put or damaged: recovery copies and the marks
// of open trees. The first input byte picks which one the rest of the input is; a recovery copy
// is listed and read, a mark is looked at for the file it would name.
#include "FuzzSupport.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modFileMark.h"
#include "core/files/modRecovery.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string root = Scratch();
  const std::string folder = root + "Recovery/";
  modPaths::MediaPath = root + "Media/";
  std::filesystem::create_directories(modPaths::MediaPath);
  std::filesystem::create_directories(folder);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string file = root + "menu.tree";
  if (data[0] & 1) {
    // A mark of an editor that is gone (the id of no process), or whatever the text says.
    modAtomicFile::WriteFileText(folder + "0123456789abcdef-1.open", text, false);
    modAtomicFile::WriteFileText(modFileMark::MarkPath(folder, file, {1, 0}), text, false);
    modFileMark::OtherEditor(folder, file);
  } else {
    // A copy whose name gives an editor that cannot run: process ids are never this high.
    modAtomicFile::WriteFileText(folder + "recovery-2147483647-1-1.tree", text, false);
    for (const modRecovery::Copy& copy : modRecovery::Orphans(folder)) {
      ItemPtr base;
      modRecovery::Copy again = modRecovery::Read(copy.path, base, modPaths::MediaPath);
      if (!base || again.outcome.ok() != copy.outcome.ok()) std::abort();
      (void)modRecovery::TimeText(again.made);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::remove_all(modPaths::MediaPath, ec);
  return 0;
}
