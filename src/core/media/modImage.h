#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Identifies an image file from its header bytes alone: existence, format, pixel size and the
// short texts that the media library and the media fields show and compare.
namespace modImage {

struct ImageInfo {
  bool Exists = false;
  bool IsValid = false;
  std::string FileName;   // after the last separator, extension included
  std::string Name;       // FileName up to its first "."
  std::string Format;     // "JPG", "GIF", "BMP", "PNG", "SVG", or the path's extension upper-cased
  int32_t Height = 0;
  int32_t Width = 0;
  std::string Dimensions = "0x0"; // height "x" width
  std::string Description;        // "(GIF, 16x20)", "(Image Not Found)", "(Invalid Image File)"
  std::string Problem;            // why an SVG file was refused, in the program's words
};

// Never fails: every problem is reported inside the record.
ImageInfo GetImageInfo(const std::string& path);
// The record of a path that names no file, built from the path's text without touching the disk.
ImageInfo NotFoundInfo(const std::string& path);

// The dimension text: height, "x", width (0 in a requirement means any).
std::string DimensionText(int32_t height, int32_t width);
// The number before / after the first "x", blanks ignored; 0 for an empty or non-numeric part.
int32_t DimensionHeight(std::string_view text);
int32_t DimensionWidth(std::string_view text);

} // namespace modImage
