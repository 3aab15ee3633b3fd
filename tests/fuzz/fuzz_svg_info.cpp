// Feeds arbitrary text to the SVG reader: it must never fail or read out of bounds, take only
// pictures with a size in bounds, and give a reason for every picture it refuses.
#include "core/media/modSvg.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  modSvg::SvgInfo info = modSvg::ReadSvg(bytes);
  if (info.IsValid == !info.Problem.empty()) std::abort();
  if (info.IsValid && !info.IsSvg) std::abort();
  if (info.IsValid && (info.Width < 1 || info.Height < 1 || info.Width > modSvg::kMaxSide ||
                       info.Height > modSvg::kMaxSide))
    std::abort();
  if (!info.IsValid && (info.Width != 0 || info.Height != 0)) std::abort();
  if (info.IsValid && !modSvg::LooksLikeSvg(bytes)) std::abort();
  return 0;
}
