// Feeds arbitrary file contents to the identification: it must never fail, never read out of
// bounds, end every JPEG walk, and keep its texts consistent with the sizes it reports.
#include "core/media/modImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
char gPath[] = "/tmp/bw-fuzz-image-XXXXXX";
void RemoveTempFile() { ::unlink(gPath); }
std::string TempFile() {
  int fd = ::mkstemp(gPath);
  if (fd < 0) std::abort();
  ::close(fd);
  std::atexit(RemoveTempFile);
  return gPath;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = TempFile();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  modImage::ImageInfo info = modImage::GetImageInfo(path);
  if (!info.Exists) std::abort();
  if (info.Dimensions != modImage::DimensionText(info.Height, info.Width)) std::abort();
  if (info.Height < 0 || info.Width < 0) std::abort();
  if (modImage::DimensionHeight(info.Dimensions) != info.Height) std::abort();
  if (modImage::DimensionWidth(info.Dimensions) != info.Width) std::abort();
  if (info.IsValid != (info.Description != "(Invalid Image File)")) std::abort();

  // The dimension parser gets the raw bytes too.
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)modImage::DimensionHeight(text);
  (void)modImage::DimensionWidth(text);
  return 0;
}
