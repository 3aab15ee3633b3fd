/*
 * Checks how SVG bytes are measured, accepted or refused, first in memory through modSvg::ReadSvg
 * and then on disk through modImage::GetImageInfo. Small builders put together the markup, and
 * tables of rows pair each input with its whole expected outcome. One loop per table runs the rows
 * with EXPECT checks that print the row's name, so a failing row is identified and the later ones
 * still run. The disk test works in a temporary folder of its own and removes it at the end.
 */
#include "core/media/modImage.h"
#include "core/media/modSvg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Kept as a complete attribute so that a row can put it on another root, as the html row does, or
// leave it out. An svg root without it is expected to be refused.
const std::string kNs = "xmlns=\"http://www.w3.org/2000/svg\"";
// A picture whose svg element carries attrs and holds body.
std::string Svg(const std::string& attrs, const std::string& body = "<path d=\"M0 0h4v4z\"/>") {
  // Both arguments are pasted in unescaped, so callers supply quoted attributes and well-formed
  // markup unless the row is about broken input.
  return "<svg " + kNs + " " + attrs + ">" + body + "</svg>";
}

// Widens ASCII to little-endian UTF-16 behind its byte order mark: "<" becomes the bytes 3C 00.
// Text beyond ASCII would come out wrong, because each byte is turned into one code unit.
std::string Utf16LE(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  // The braced list appends exactly two characters. A string literal would stop at the zero byte
  // and lose it.
  for (char c : ascii) out += {c, '\0'};
  return out;
}

struct Case {
  const char* what;
  // A std::string rather than a pointer, because the UTF-16 rows contain zero bytes that would cut
  // a C string short.
  std::string bytes;
  int width, height;   // 0 x 0 when refused
  const char* problem; // the start of the reason, or "" when taken
};

} // namespace

TEST(SvgReader, SizesAndRefusals) {
  // Rows about forbidden content also give a valid size, so a missing size cannot be what refuses
  // them. Some sizes worked out: 12pt is 12 * 96 / 72 = 16 px, and width 16 with a 32 by 64
  // viewBox gives height 16 * 64 / 32 = 32. 1e308 still fits a double and is refused as too large,
  // while 1e999 does not fit, so the width comes from the height and the square viewBox. In the 1
  // MB row the body alone fills kMaxBytes, and the svg tags take it over.
  const Case cases[] = {
      {"width and height in px", Svg("width=\"16px\" height=\"20px\""), 16, 20, ""},
      {"unitless", Svg("width=\"16\" height=\"20.4\""), 16, 20, ""},
      {"in em, at the browser's 16 px", Svg("width=\"1em\" height=\"1.5em\""), 16, 24, ""},
      {"in pt", Svg("width=\"12pt\" height=\"24pt\""), 16, 32, ""},
      {"viewBox only", Svg("viewBox=\"0 0 24 32\""), 24, 32, ""},
      {"viewBox with commas", Svg("viewBox=\"-2,-2,24,32\""), 24, 32, ""},
      {"both: width and height win", Svg("width=\"16\" height=\"16\" viewBox=\"0 0 24 24\""), 16, 16, ""},
      {"width and viewBox: height by proportion", Svg("width=\"16\" viewBox=\"0 0 32 64\""), 16, 32, ""},
      {"percentages follow the viewBox", Svg("width=\"100%\" height=\"100%\" viewBox=\"0 0 24 12\""), 24, 12, ""},
      {"tiny rounds to one pixel", Svg("width=\"0.1\" height=\"0.1\""), 1, 1, ""},
      {"neither", Svg(""), 0, 0, "The SVG image gives no size"},
      {"width only", Svg("width=\"16\""), 0, 0, "The SVG image gives no size"},
      {"negative and zero sizes", Svg("width=\"-16\" height=\"0\""), 0, 0, "The SVG image gives no size"},
      {"broken viewBox", Svg("viewBox=\"0 0 24\""), 0, 0, "The SVG image gives no size"},
      {"a huge number", Svg("width=\"1e308\" height=\"16\""), 0, 0, "The SVG image is too large"},
      {"an overflowing number", Svg("width=\"1e999\" height=\"16\" viewBox=\"0 0 1 1\""), 16, 16, ""},
      {"one pixel too wide", Svg("width=\"16385\" height=\"16\""), 0, 0, "The SVG image is too large"},
      {"not SVG at all", "GIF89a", 0, 0, "The file is not an SVG image."},
      {"another XML root", "<html " + kNs + "/>", 0, 0, "The file is not an SVG image."},
      {"svg without its namespace", "<svg width=\"16\" height=\"16\"/>", 0, 0, "The file is not an SVG image."},
      {"prefixed svg", "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>", 8, 8, ""},
      {"not well-formed", "<svg " + kNs + " width=\"8\" height=\"8\">", 0, 0, "The file is not an SVG image."},
      {"script", Svg("width=\"8\" height=\"8\"", "<script>alert(1)</script>"), 0, 0, "The SVG image holds a script"},
      {"script in another namespace", Svg("width=\"8\" height=\"8\"", "<h:script xmlns:h=\"x\"/>"), 0, 0,
       "The SVG image holds a script"},
      {"foreignObject", Svg("width=\"8\" height=\"8\"", "<foreignObject><p>x</p></foreignObject>"), 0, 0,
       "The SVG image holds content of another kind"},
      {"an event attribute", Svg("width=\"8\" height=\"8\"", "<rect onclick=\"x()\"/>"), 0, 0,
       "The SVG image has an event attribute"},
      {"an event attribute on the root", Svg("width=\"8\" height=\"8\" onload=\"x()\""), 0, 0,
       "The SVG image has an event attribute"},
      {"an animation setting a link", Svg("width=\"8\" height=\"8\"", "<a><set attributeName=\"href\" to=\"x\"/></a>"),
       0, 0, "The SVG image holds a script"},
      {"external href", Svg("width=\"8\" height=\"8\"", "<image href=\"http://example.com/a.png\"/>"), 0, 0,
       "The SVG image refers to another file"},
      {"external xlink:href", Svg("xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"8\" height=\"8\"",
                                  "<use xlink:href=\"other.svg#a\"/>"),
       0, 0, "The SVG image refers to another file"},
      {"javascript: link", Svg("width=\"8\" height=\"8\"", "<a href=\" javascript:x()\"><rect/></a>"), 0, 0,
       "The SVG image refers to another file"},
      {"local #href", Svg("width=\"8\" height=\"8\"", "<defs><path id=\"a\"/></defs><use href=\"#a\"/>"), 8, 8, ""},
      {"data:image href", Svg("width=\"8\" height=\"8\"", "<image href=\"data:image/png;base64,iVBORw0KGgo=\"/>"), 8, 8,
       ""},
      {"data:image/svg+xml href", Svg("width=\"8\" height=\"8\"", "<image href=\"data:image/svg+xml,&lt;svg/&gt;\"/>"),
       0, 0, "The SVG image refers to another file"},
      {"@import in a style", Svg("width=\"8\" height=\"8\"", "<style>@import 'a.css';</style>"), 0, 0,
       "The SVG image refers to another file"},
      {"url() of a file in a style", Svg("width=\"8\" height=\"8\"", "<style><![CDATA[a{fill:url( 'x.svg#g')}]]></style>"),
       0, 0, "The SVG image refers to another file"},
      {"url() of a file in an attribute", Svg("width=\"8\" height=\"8\"", "<rect style=\"fill:URL(x.svg#g)\"/>"), 0, 0,
       "The SVG image refers to another file"},
      {"image-set() of a file", Svg("width=\"8\" height=\"8\"", "<rect style=\"mask-image:-webkit-image-set('m.png' 1x)\"/>"),
       0, 0, "The SVG image refers to another file"},
      {"url() of a local gradient", Svg("width=\"8\" height=\"8\"", "<rect fill=\"url(#g)\" style=\"stroke:url('#g')\"/>"),
       8, 8, ""},
      {"an escaped url()", Svg("width=\"8\" height=\"8\"", "<style>a{fill:\\75rl(x.svg)}</style>"), 0, 0,
       "The SVG image writes a style with escapes"},
      {"xml-stylesheet", "<?xml-stylesheet href=\"a.css\"?>" + Svg("width=\"8\" height=\"8\""), 0, 0,
       "The SVG image refers to another file"},
      {"DOCTYPE", "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\">" + Svg("width=\"8\" height=\"8\""), 0,
       0, "The SVG image has a document type declaration"},
      {"entities", "<!DOCTYPE svg [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>" + Svg("width=\"8\" height=\"8\"", "&b;"),
       0, 0, "The SVG image has a document type declaration"},
      {"a declaration and a comment", "<?xml version=\"1.0\"?><!-- a bullet -->" + Svg("width=\"8\" height=\"8\""), 8, 8,
       ""},
      {"a UTF-8 byte order mark", "\xEF\xBB\xBF" + Svg("width=\"8\" height=\"9\""), 8, 9, ""},
      {"UTF-16 with its mark", Utf16LE("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Svg("width=\"8\" height=\"9\"")), 8,
       9, ""},
      {"UTF-16 with script", Utf16LE(Svg("width=\"8\" height=\"9\"", "<script/>")), 0, 0, "The SVG image holds a script"},
      {"larger than 1 MB", Svg("width=\"8\" height=\"8\"", std::string(modSvg::kMaxBytes, ' ')), 0, 0,
       "The SVG image is larger than 1 MB."},
  };
  for (const Case& c : cases) {
    modSvg::SvgInfo info = modSvg::ReadSvg(c.bytes);
    // An empty expected reason is what marks a row as accepted.
    EXPECT_EQ(info.IsValid, *c.problem == '\0') << c.what;
    EXPECT_EQ(info.Width, c.width) << c.what;
    EXPECT_EQ(info.Height, c.height) << c.what;
    // rfind with position 0 can match only at the start, which makes this a prefix test. An empty
    // prefix matches any text, so for accepted rows the IsValid check above decides.
    EXPECT_EQ(info.Problem.rfind(c.problem, 0), 0u) << c.what << ": " << info.Problem;
  }
}

// A reader that called itself for each level could exhaust the stack here. The body is 300,000 + 9
// + 400,000 = 700,009 bytes; at 7 bytes a level, 150,000 levels would pass 1 MB and be refused for
// size instead.
TEST(SvgReader, DeepNestingIsReadWithoutRecursion) {
  std::string body;
  for (int i = 0; i < 100000; ++i) body += "<g>";
  // Placed at the innermost level, so the script reason is reported only if the reader gets all
  // the way down.
  body += "<script/>";
  for (int i = 0; i < 100000; ++i) body += "</g>";
  EXPECT_EQ(modSvg::ReadSvg(Svg("width=\"8\" height=\"8\"", body)).Problem.rfind("The SVG image holds a script", 0), 0u);
}

// The identification of files reads a file as SVG by its name or by its text.
TEST(SvgFiles, IdentifiedByTextOrName) {
  // mkdtemp needs the six X characters at the end and overwrites them in place, hence a writable
  // string.
  std::string tmpl = (fs::temp_directory_path() / "bw-svg-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  // Taken after mkdtemp, when tmpl holds the real folder name.
  std::string dir = tmpl + "/";
  struct {
    const char* file;
    // The GIF row passes its length, 6 + 4 = 10, to keep its zero bytes.
    std::string bytes;
    // Stays "SVG" for refused pictures too, as the rows with a script or too many bytes show.
    const char* format;
    // Height comes before width: 16 wide and 20 high reads "20x16".
    const char* description;
    // Whether a reason is expected. The HTML page has an invalid description but no reason, unlike
    // the refused SVG files.
    bool problem;
  } cases[] = {
      {"a.svg", Svg("width=\"16\" height=\"20\""), "SVG", "(SVG, 20x16)", false},
      {"a-svg.txt", "  \r\n" + Svg("viewBox=\"0 0 16 20\""), "SVG", "(SVG, 20x16)", false}, // the content decides
      {"b.svg", "just some text", "SVG", "(Invalid Image File)", true},
      {"gif.svg", std::string("GIF89a\x10\x00\x14\x00", 10), "GIF", "(GIF, 20x16)", false}, // the content decides
      {"c.svg", Svg("width=\"16\" height=\"20\"", "<script/>"), "SVG", "(Invalid Image File)", true},
      {"page.html", "<html><body>x</body></html>", "HTML", "(Invalid Image File)", false},
      {"big.svg", Svg("width=\"8\" height=\"8\"", std::string(modSvg::kMaxBytes + 9000, ' ')), "SVG",
       "(Invalid Image File)", true},
  };
  for (const auto& c : cases) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // GetImageInfo reads them. Binary mode keeps line breaks and zero bytes as given.
    std::ofstream(dir + c.file, std::ios::binary) << c.bytes;
    modImage::ImageInfo info = modImage::GetImageInfo(dir + c.file);
    EXPECT_EQ(info.Format, c.format) << c.file;
    EXPECT_EQ(info.Description, c.description) << c.file;
    EXPECT_EQ(!info.Problem.empty(), c.problem) << c.file << ": " << info.Problem;
  }
  // Failed EXPECT checks do not leave the test, so the folder is removed after them as well.
  fs::remove_all(dir);
}
