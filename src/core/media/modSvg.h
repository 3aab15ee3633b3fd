#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads an SVG picture's pixel size and decides whether the library may take it. An SVG is a
// page of its own: opened directly it could run script or fetch other files, so a picture with
// script, event attributes, references to outside files or a document type is refused, with
// the reason in the program's words.
namespace modSvg {

// Files larger than this are not read as SVG; a bullet or a picture of a menu is a few kilobytes.
constexpr size_t kMaxBytes = 1024 * 1024;
// The largest width or height taken, in pixels.
constexpr int32_t kMaxSide = 16384;

struct SvgInfo {
  bool IsSvg = false;   // its root is an svg element, whether it is taken or not
  bool IsValid = false;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Problem; // why the file was refused, when it was
};

// Whether the bytes may be an SVG file at all (after a byte order mark and blanks, a "<"), so
// that they are worth reading as one.
bool LooksLikeSvg(std::string_view bytes);

// Never fails: every problem is reported in the record.
SvgInfo ReadSvg(std::string_view bytes);

} // namespace modSvg
