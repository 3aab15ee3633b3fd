/*
 * Tests the media library on real files: listing a category, importing, deleting, describing a
 * stored value and checking an image's size. The fixture builds a temporary root with a Media
 * folder and its categories inside, which leaves room beside Media for source files and for files
 * that library calls must not reach. Values name images with backslashes, as in "Bullet
 * Icons\arrow.gif", while the tests build disk paths with slashes. Problems come back as text, and
 * an empty text means there was none.
 */
#include "core/media/modLibrary.h"
#include "core/model/modCommon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The length is given because the header contains zero bytes, at which a plain C string would end.
// After the six signature bytes come width and height, two bytes each with the low byte first: 10
// 00 is 16 and 14 00 is 20. Descriptions name the height first, hence "20x16".
const std::string kGif = std::string("GIF89a\x10\x00\x14\x00", 10); // 16 wide, 20 high
const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 20\"/>";

// A media folder of its own in a temporary folder, with the three categories.
class Library : public ::testing::Test {
protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "bw-library-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in the string's own buffer, so the path
    // is read from tmpl only after the call.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    // Both root and media end in a slash, because paths are formed by appending names directly.
    root = tmpl + "/";
    media = root + "Media/";
    for (const std::string& c : modLibrary::Categories()) fs::create_directories(media + c);
  }
  void TearDown() override {
    fs::remove_all(root);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Icons() const { return media + "Bullet Icons/"; }
  // Joins file name, description and row key into one string per image, so a single comparison
  // covers the order and all three parts.
  std::vector<std::string> Listed(const std::string& category) const {
    std::vector<std::string> out;
    for (const auto& image : modLibrary::ListImages(media, category))
      out.push_back(image.Info.FileName + " " + image.Info.Description + " " + image.Key);
    return out;
  }
  std::string root, media;
};

} // namespace

TEST_F(Library, ListsByExtensionOrderThenName) {
  // The same GIF bytes go under each of these names, which separates two rules: the extension
  // decides whether and where a file is listed, the content decides the description. "m.jpg"
  // therefore reads as a GIF, and "x.jpeg" and "readme.txt" are missing.
  for (const char* name : {"b.png", "a.png", "z.gif", "m.jpg", "c.bmp", "x.jpeg", "readme.txt", "UP.GIF"})
    Write(Icons() + name, kGif);
  Write(Icons() + "bad.gif", "not an image");
  Write(Icons() + "page.svg", kSvg);
  fs::create_directory(Icons() + "folder.gif");
  // The groups run gif, jpg, bmp, png, svg, with the extension's case ignored. Within a group
  // names sort by byte, so "UP.GIF" precedes "bad.gif". A file with unreadable content is still
  // listed, marked as invalid, but a folder named like an image is not.
  EXPECT_EQ(Listed("Bullet Icons"), (std::vector<std::string>{
                                        "UP.GIF (GIF, 20x16) up",
                                        "bad.gif (Invalid Image File) bad",
                                        "z.gif (GIF, 20x16) z",
                                        "m.jpg (GIF, 20x16) m",
                                        "c.bmp (GIF, 20x16) c",
                                        "a.png (GIF, 20x16) a",
                                        "b.png (GIF, 20x16) b",
                                        "page.svg (SVG, 20x16) page",
                                    }));
}

// The key is the lower-case name without its extension, so the two arrows share one and it cannot
// serve as a unique id. A name made of digits gets a "#" in front, so that it cannot be taken for
// a position in the list.
TEST_F(Library, SameNameDifferentExtensionAndDigitNamesAreListed) {
  Write(Icons() + "arrow.gif", kGif);
  Write(Icons() + "arrow.png", kGif);
  Write(Icons() + "2024.gif", kGif);
  EXPECT_EQ(Listed("Bullet Icons"),
            (std::vector<std::string>{"2024.gif (GIF, 20x16) #2024", "arrow.gif (GIF, 20x16) arrow",
                                      "arrow.png (GIF, 20x16) arrow"}));
  EXPECT_EQ(modLibrary::RowKey("99999999999999"), "#99999999999999"); // too large for a position
}

TEST_F(Library, MissingCategoryFolderAndNoCategory) {
  fs::remove_all(media + "Backgrounds");
  EXPECT_TRUE(modLibrary::ListImages(media, "Backgrounds").empty());
  // An empty category means the media folder itself: the file placed directly in it is listed, and
  // the category folders beside it are not.
  Write(media + "202.gif", kGif);
  EXPECT_EQ(Listed(""), (std::vector<std::string>{"202.gif (GIF, 20x16) #202"}));
  fs::remove_all(media);
  EXPECT_TRUE(modLibrary::ListImages(media, "Bullet Icons").empty());
}

TEST_F(Library, ImportChecksContentAndNeverOverwrites) {
  const std::string src = root + "src/";
  fs::create_directory(src);
  Write(src + "new.gif", kGif);
  Write(src + "x.txt", kGif);
  Write(src + "notes.gif", "hello");
  Write(src + "old.gif", kGif);
  // Different bytes from the source of the same name, so an overwrite would show when the file is
  // read back.
  Write(Icons() + "old.gif", "the library's own copy");
  // Here the backslashes are ordinary characters of one file name in the source folder. In library
  // values they separate folders, which is why the import refuses the name.
  Write(src + "a\\..\\..\\evil.gif", kGif); // a name that would lead out of the library
  Write(src + "page.svg", kSvg);
  Write(src + "run.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\" onload=\"x()\"/>");

  // An empty problem stands for a successful import. A source that does not exist gets the same
  // message as one with unrecognised content.
  struct {
    std::string source, problem;
  } cases[] = {
      {src + "new.gif", ""},
      {src + "x.txt", ""}, // the content decides
      {src + "notes.gif", "notes.gif - Unrecognized or invalid image file.\r\n"},
      {src + "gone.gif", "gone.gif - Unrecognized or invalid image file.\r\n"},
      {src + "old.gif", "old.gif - Image already exists in media library.\r\n"},
      {src + "page.svg", ""},
      {src + "run.svg", "run.svg - The SVG image has an event attribute (on...), which would run script when it is "
                        "opened as a page.\r\n"},
      {src + "a\\..\\..\\evil.gif",
       "a\\..\\..\\evil.gif - Error copying image: the file name cannot be used in the media library\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(modLibrary::ImportFile(media, c.source, "Bullet Icons"), c.problem) << c.source;
  EXPECT_EQ(modCommon::ReadFileText(Icons() + "new.gif"), kGif);
  // The file keeps its own name, extension included, although it was accepted for its GIF content.
  EXPECT_EQ(modCommon::ReadFileText(Icons() + "x.txt"), kGif);
  EXPECT_EQ(modCommon::ReadFileText(Icons() + "old.gif"), "the library's own copy");
  EXPECT_FALSE(fs::exists(root + "evil.gif"));
  EXPECT_FALSE(fs::exists(Icons() + "notes.gif"));
  EXPECT_EQ(modCommon::ReadFileText(Icons() + "page.svg"), kSvg);
  EXPECT_FALSE(fs::exists(Icons() + "run.svg"));

  // A missing category folder is not created: the copy fails with the system's reason.
  fs::remove_all(media + "Backgrounds");
  std::string problem = modLibrary::ImportFile(media, src + "new.gif", "Backgrounds");
  EXPECT_EQ(problem.rfind("new.gif - Error copying image: ", 0), 0u) << problem;
  EXPECT_FALSE(fs::exists(media + "Backgrounds"));
}

// The number is that of the files chosen, not of the problems: two files with one problem line
// still give the plural. Without problem text the report is empty whatever the number.
TEST(ImportReport, SingularForOneFilePluralOtherwise) {
  EXPECT_EQ(modLibrary::ImportReport(1, ""), "");
  EXPECT_EQ(modLibrary::ImportReport(3, ""), "");
  EXPECT_EQ(modLibrary::ImportReport(1, "a.gif - x\r\n"), "There was a problem importing the image.\r\na.gif - x\r\n");
  EXPECT_EQ(modLibrary::ImportReport(2, "a.gif - x\r\n"),
            "There was problems importing the images.\r\na.gif - x\r\n");
}

TEST_F(Library, DeleteStaysInsideTheLibrary) {
  Write(Icons() + "arrow.gif", kGif);
  Write(root + "outside.gif", kGif);
  modLibrary::DeleteImage(media, "..\\outside.gif");
  modLibrary::DeleteImage(media, "Bullet Icons\\missing.gif"); // ignored
  EXPECT_TRUE(fs::exists(root + "outside.gif"));
  // The value differs in case from the file on disk, and still the file must be found and deleted.
  modLibrary::DeleteImage(media, "Bullet Icons\\ARROW.GIF");
  EXPECT_FALSE(fs::exists(Icons() + "arrow.gif"));
}

TEST_F(Library, ValueInfoNeverLeavesTheLibrary) {
  Write(Icons() + "arrow.gif", kGif);
  Write(root + "outside.gif", kGif);
  EXPECT_EQ(modLibrary::ValueInfo(media, "Bullet Icons\\arrow.gif").Description, "(GIF, 20x16)");
  modImage::ImageInfo outside = modLibrary::ValueInfo(media, "..\\outside.gif");
  EXPECT_EQ(outside.Description, "(Image Not Found)");
  // The name is taken from the value alone, so it is filled in even when the image is reported as
  // not found. An empty value gives an empty name, hence the leading space expected below.
  EXPECT_EQ(outside.Name, "outside");
  modImage::ImageInfo blank = modLibrary::ValueInfo(media, "");
  EXPECT_EQ(blank.Name + " " + blank.Description, " (Image Not Found)");
}

TEST(SizeProblem, HeightFirstAndZeroMeansAny) {
  const std::string tail =
      " pixels for the current tree.\r\nThis is defined by the 'Height of Each Item' value in the main tree "
      "properties.";
  const std::string height = "The height of the image you whish to select must be ";
  const std::string width = "The width of the image you whish to select must be ";
  // Sizes are written height first. For "20x16" against "20x20" the height fits and the width 16
  // does not, so the width is named. Against "20x0" the zero lifts the width rule and nothing is
  // reported. Without force even "5x5" passes.
  struct {
    bool force;
    const char *dims, *required;
    std::string problem;
  } cases[] = {
      {false, "5x5", "20x20", ""},
      {true, "20x20", "20x20", ""},
      {true, "20x16", "20x20", width + "20" + tail},
      {true, "20x16", "20x0", ""},
      {true, "0x0", "20x0", height + "20" + tail},
      {true, "16x16", "20x20", height + "20" + tail}, // both wrong: only the height is named
      {true, "16x16", "0x0", ""},
      {true, "16x16", "x", ""}, // a tree without an item height requires nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(modLibrary::SizeProblem(c.force, c.dims, c.required), c.problem) << c.dims << " " << c.required;
}
