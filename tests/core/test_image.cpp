/*
 * Feeds tiny hand-built GIF, BMP, PNG and JPEG files to GetImageInfo and checks the format, size
 * and texts that come back. The builders put the headers together field by field, the fixture
 * writes them into a fresh temporary folder and deletes it afterwards, and one table sends its
 * cases through the same assertions. Further tests cover names taken from a path, folders, fixture
 * files, the parsing of size texts and the command line tool. Expected texts put the height first,
 * whereas the GIF, BMP and PNG builders take the width first.
 */
#include "core/media/modImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using modImage::GetImageInfo;

namespace {

// Little builders for the headers the identification reads; every file is a few bytes.
std::string LE16(uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string LE32(uint32_t v) { return LE16(v & 0xFFFF) + LE16(v >> 16); }
std::string BE16(uint32_t v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
// 70000 is 0x00011170, so the bytes are 00 01 11 70, and a reader that keeps the last two gets
// 0x1170, which is 4464. The PNG case with that width relies on this.
std::string BE32(uint32_t v) { return BE16(v >> 16) + BE16(v & 0xFFFF); }

// Six signature bytes and two 16-bit sizes make ten bytes in all; nothing follows the height.
std::string Gif(uint32_t width, uint32_t height) { return "GIF89a" + LE16(width) + LE16(height); }
// The 14 bytes in front put the header size at offset 14, the width at 18 and the height at 22.
// The closing 28 zeros fill a 40-byte header (4 + 4 + 4 + 28); for 108 or 124 only the size field
// changes, not the number of bytes written.
std::string Bmp(uint32_t headerSize, uint32_t width, uint32_t height) {
  return "BM" + std::string(12, '\0') + LE32(headerSize) + LE32(width) + LE32(height) + std::string(28, '\0');
}
// The 12-byte header has 16-bit sizes, so width and height sit at offsets 18 and 20 here, not 18
// and 22.
std::string BmpCore(uint32_t width, uint32_t height) {
  return "BM" + std::string(12, '\0') + LE32(12) + LE16(width) + LE16(height) + LE16(1) + LE16(24);
}
// The width lands at offset 16 and the height at 20. The chunk announces 13 bytes but the text
// ends after 10 of them, without a checksum, so the identification has to manage with the sizes
// alone.
std::string Png(uint32_t width, uint32_t height) {
  return "\x89PNG\r\n\x1A\n" + BE32(13) + "IHDR" + BE32(width) + BE32(height) + "\x08\x02";
}
// A JPEG segment: marker, length (counting itself) and payload.
std::string Seg(int code, const std::string& payload) {
  // The braces make a string of two characters; parentheses would mean a repeat count and a
  // character. An empty payload gives the length 2, the smallest a segment can have.
  return std::string{char(0xFF), char(code)} + BE16(uint32_t(payload.size() + 2)) + payload;
}
// JPEG stores the height before the width, hence the parameter order. The explicit 4 keeps the
// closing zero byte, which would otherwise end the literal.
std::string Frame(int code, uint32_t height, uint32_t width) {
  return Seg(code, "\x08" + BE16(height) + BE16(width) + std::string("\x01\x01\x11\x00", 4));
}
std::string Jpeg(const std::string& segments) { return "\xFF\xD8" + segments; }
const std::string kApp0 = Seg(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
// The three bytes at the end are image data and lie outside the length of the segment.
const std::string kScan = Seg(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) + "\x12\x34\x56";

class ImageFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the X letters in place, so it needs a writable string, and the same
    // string then holds the real folder name.
    std::string tmpl = (fs::temp_directory_path() / "bw-image-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl + "/";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the caller gets the path. Binary mode keeps line-end bytes as given.
    std::ofstream(dir + name, std::ios::binary) << bytes;
    return dir + name;
  }
  std::string dir;
};

struct Case {
  const char* what;
  const char* file;
  std::string bytes;
  const char* format;
  int height, width;
  const char* description;
};

} // namespace

TEST_F(ImageFiles, HeadersGiveFormatSizeAndDescription) {
  // In the cut-off JPEG, eight bytes remain: FF D8 FF C0 00 0B 08 01. Only the high byte of the
  // height 0x0102 is left and the missing low byte counts as zero, so the height is 0x0100 = 256
  // and the width 0.
  const Case cases[] = {
      {"ten-byte GIF, height before width", "a.gif", Gif(16, 20), "GIF", 20, 16, "(GIF, 20x16)"},
      {"GIF sizes are unsigned", "a.gif", Gif(40000, 1), "GIF", 1, 40000, "(GIF, 1x40000)"},
      {"any GIF version letters", "a.gif", "GIF8zz" + LE16(3) + LE16(4), "GIF", 4, 3, "(GIF, 4x3)"},
      {"GIF signature cut short", "a.gif", "GIF", "GIF", 0, 0, "(Invalid Image File)"},
      {"3-byte BMP", "a.bmp", "BM\x01", "BMP", 0, 0, "(BMP, 0x0)"},
      {"BMP with the 40-byte header", "a.bmp", Bmp(40, 32, 16), "BMP", 16, 32, "(BMP, 16x32)"},
      {"BMP with the 12-byte header", "a.bmp", BmpCore(7, 9), "BMP", 9, 7, "(BMP, 9x7)"},
      {"BMP with a 108-byte header", "a.bmp", Bmp(108, 32, 16), "BMP", 0, 0, "(BMP, 0x0)"},
      {"BMP with a 124-byte header", "a.bmp", Bmp(124, 32, 16), "BMP", 0, 0, "(BMP, 0x0)"},
      {"top-down BMP keeps the width read before the error", "a.bmp", Bmp(40, 32, uint32_t(-16)), "BMP", 0,
       32, "(Invalid Image File)"},
      {"BMP width of 2^31", "a.bmp", Bmp(40, 0x80000000u, 16), "BMP", 0, 0, "(Invalid Image File)"},
      {"BMP width of 2^31 - 1", "a.bmp", Bmp(40, 0x7FFFFFFFu, 1), "BMP", 1, 2147483647,
       "(BMP, 1x2147483647)"},
      {"PNG keeps the low 16 bits", "a.png", Png(70000, 5), "PNG", 5, 4464, "(PNG, 5x4464)"},
      {"PNG", "a.png", Png(300, 200), "PNG", 200, 300, "(PNG, 200x300)"},
      {"baseline JPEG", "a.jpg", Jpeg(kApp0 + Frame(0xC0, 16, 20) + kScan), "JPG", 16, 20, "(JPG, 16x20)"},
      {"progressive JPEG", "a.jpg", Jpeg(kApp0 + Frame(0xC2, 16, 20) + kScan), "JPG", 0, 0, "(JPG, 0x0)"},
      {"extended JPEG", "a.jpg", Jpeg(Frame(0xC1, 16, 20)), "JPG", 0, 0, "(JPG, 0x0)"},
      {"later frame header replaces the size", "a.jpg", Jpeg(Frame(0xC0, 1, 2) + Frame(0xC0, 3, 4)), "JPG", 3,
       4, "(JPG, 3x4)"},
      {"segment of length 2 has an empty payload", "a.jpg", Jpeg(Seg(0xFE, "") + Frame(0xC0, 5, 6)), "JPG", 5,
       6, "(JPG, 5x6)"},
      {"segment length below 2 ends the walk", "a.jpg",
       Jpeg(std::string("\xFF\xFE\x00\x01", 4) + Frame(0xC0, 5, 6)), "JPG", 0, 0, "(JPG, 0x0)"},
      {"frame header too short for a size", "a.jpg",
       Jpeg(Seg(0xC0, std::string("\x08\x00\x05", 3)) + Frame(0xC0, 5, 6)), "JPG", 0, 0, "(JPG, 0x0)"},
      {"walk stops at bytes that are no marker", "a.jpg", Jpeg(std::string(2, '\0') + Frame(0xC0, 5, 6)), "JPG",
       0, 0, "(JPG, 0x0)"},
      {"bare start-of-image marker", "a.jpg", "\xFF\xD8", "JPG", 0, 0, "(JPG, 0x0)"},
      {"frame header cut by the end of the file", "a.jpg", Jpeg(Frame(0xC0, 0x0102, 9)).substr(0, 8), "JPG",
       0x0100, 0, "(JPG, 256x0)"},
      {"frame header beyond the first 256 bytes and beyond one read", "a.jpg",
       Jpeg(kApp0 + Seg(0xE1, std::string(5000, 'e')) + Seg(0xE2, std::string(30000, 'f')) +
            Frame(0xC0, 480, 640) + kScan),
       "JPG", 480, 640, "(JPG, 480x640)"},
      {"content decides over the extension", "x.txt", Gif(1, 2), "GIF", 2, 1, "(GIF, 2x1)"},
      {"jpeg extension with JPEG content", "photo.jpeg", Jpeg(Frame(0xC0, 8, 8)), "JPG", 8, 8, "(JPG, 8x8)"},
      {"unknown content keeps the extension as format", "a.png", "hello", "PNG", 0, 0, "(Invalid Image File)"},
      {"empty file", "empty.gif", "", "GIF", 0, 0, "(Invalid Image File)"},
      {"extension trimmed and upper-cased", "odd.Gi f ", "nothing", "GI F", 0, 0, "(Invalid Image File)"},
  };
  for (const Case& c : cases) {
    std::string path = Write(c.file, c.bytes);
    modImage::ImageInfo info = GetImageInfo(path);
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(info.Exists);
    // Only this one description means invalid. A progressive JPEG or a BMP with a long header is
    // still valid, with a size of 0x0. The std::string makes the comparison one of text, not of
    // pointers.
    EXPECT_EQ(info.IsValid, c.description != std::string("(Invalid Image File)"));
    EXPECT_EQ(info.Format, c.format);
    EXPECT_EQ(info.Height, c.height);
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Dimensions, std::to_string(c.height) + "x" + std::to_string(c.width));
    EXPECT_EQ(info.Description, c.description);
    fs::remove(path);
  }
}

TEST_F(ImageFiles, NamesComeFromThePath) {
  // None of these files exists, so all the fields come from the path text. The name ends at the
  // first dot and the format starts after the last: "my.icon.gif" gives "my" and "GIF".
  struct {
    std::string path;
    const char *fileName, *name, *format;
  } cases[] = {
      {dir + "arrow.png", "arrow.png", "arrow", "PNG"},
      {dir + "my.icon.gif", "my.icon.gif", "my", "GIF"},
      {dir + "noext", "noext", "noext", ""},
      {"Bullet Icons\\arrow.gif", "arrow.gif", "arrow", "GIF"}, // backslashes only: split at them
      {"a\\b/c.gif", "c.gif", "c", "GIF"},                       // any "/" makes "/" the separator
      {"plain.jpg", "plain.jpg", "plain", "JPG"},
  };
  for (const auto& c : cases) {
    modImage::ImageInfo info = GetImageInfo(c.path);
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(info.Exists);
    EXPECT_FALSE(info.IsValid);
    EXPECT_EQ(info.FileName, c.fileName);
    EXPECT_EQ(info.Name, c.name);
    EXPECT_EQ(info.Format, c.format);
    EXPECT_EQ(info.Dimensions, "0x0");
    EXPECT_EQ(info.Description, "(Image Not Found)");
  }
}

TEST_F(ImageFiles, FolderIsNotAnImageFile) {
  fs::create_directory(dir + "folder.gif");
  modImage::ImageInfo info = GetImageInfo(dir + "folder.gif");
  EXPECT_FALSE(info.Exists);
  EXPECT_EQ(info.Description, "(Image Not Found)");
}

// Files written by an ordinary image encoder, with all the segments it puts before the data.
TEST(ImageFixtures, EncodedFilesAreIdentified) {
  const std::string dir = BW_FIXTURES "/images/";
  struct {
    const char *file, *description;
  } cases[] = {
      {"real.jpg", "(JPG, 16x20)"},
      {"real.png", "(PNG, 16x20)"},
      {"real.bmp", "(BMP, 16x20)"},
      {"real.gif", "(GIF, 1x1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetImageInfo(dir + c.file).Description, c.description) << c.file;
}

// The text is split at the first x, and a part that is not wholly a number in the int range,
// blanks around it aside, counts as 0. So "1x2x3" has the height 1, but its width part "2x3" gives
// 0.
TEST(Dimensions, PartsAroundTheFirstX) {
  struct {
    const char* text;
    int height, width;
  } cases[] = {
      {"16x20", 16, 20}, {" 16 x 20 ", 16, 20}, {"20x0", 20, 0}, {"0x0", 0, 0},
      {"x", 0, 0},        // the requirement of a tree without an item height
      {"", 0, 0},         {"20", 20, 0},       {"x7", 0, 7},   {"abcx5", 0, 5},
      {"1x2x3", 1, 0},    {"12ax3", 0, 3},     {"99999999999x1", 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(modImage::DimensionHeight(c.text), c.height) << c.text;
    EXPECT_EQ(modImage::DimensionWidth(c.text), c.width) << c.text;
  }
}

// The command line prints what the library list shows.
TEST(IdentifyCommand, PrintsNameTabDescription) {
  std::string cli = BW_APP_DIR "/branchwork-cli";
  std::string fixture = BW_FIXTURES "/images/real.jpg";
  std::string cmd = "'" + cli + "' identify '" + fixture + "' /nonexistent/arrow.png";
  FILE* out = ::popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
  // The exit code stays 0 although the second file does not exist; a missing image is reported in
  // the output only.
  EXPECT_EQ(::pclose(out), 0);
  EXPECT_EQ(text, "real.jpg\t(JPG, 16x20)\narrow.png\t(Image Not Found)\n");
}
