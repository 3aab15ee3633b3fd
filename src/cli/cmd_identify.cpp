// branchwork-cli identify FILE...: the file name and the description the media library shows.
#include "cli/Commands.h"

#include "core/media/modImage.h"

#include <cstdio>

namespace {
int Identify(const std::vector<std::string>& args, const AppFolders&) {
  if (args.empty()) return UsageError("identify");
  for (const std::string& path : args) {
    modImage::ImageInfo info = modImage::GetImageInfo(path);
    std::printf("%s\t%s\n", info.FileName.c_str(), info.Description.c_str());
  }
  return 0;
}

const Command identify("identify", "identify FILE...",
                       "print each file's name and its format and size (height x width)", Identify);
} // namespace
