// The installation content: the media library's pictures, the templates and the example trees
// that a new user meets first. The pictures are checked in the source's engine folder (what the
// build copies); the trees are read the way the editor reads them, from the application folder.
#include "core/app/modMain.h"
#include "core/files/modTree.h"
#include "core/media/modImage.h"
#include "core/model/clsItem.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "core/model/modMedia.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace modCommon;

namespace {

const fs::path kEngine = fs::path(BW_FIXTURES).parent_path().parent_path() / "engine";
const fs::path kMedia = kEngine / "Engine" / "Media";

// --- GIF headers ------------------------------------------------------------------------------

struct GifInfo {
  int width = 0;
  int height = 0;
  bool transparent = false; // a graphic control block marks a transparent colour
};

// Reads the logical screen size and whether the first picture has a transparent colour.
// Nothing when the file is not a GIF.
std::optional<GifInfo> ReadGif(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 13 || (std::string(b.begin(), b.begin() + 6) != "GIF89a" &&
                        std::string(b.begin(), b.begin() + 6) != "GIF87a"))
    return std::nullopt;
  GifInfo info;
  info.width = b[6] | (b[7] << 8);
  info.height = b[8] | (b[9] << 8);
  size_t at = 13;
  if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
  while (at < b.size() && b[at] == 0x21) { // extensions before the first picture
    if (at + 6 < b.size() && b[at + 1] == 0xF9 && b[at + 2] == 4) info.transparent = (b[at + 3] & 1) != 0;
    at += 2;
    while (at < b.size() && b[at] != 0) at += b[at] + 1u;
    ++at;
  }
  if (at >= b.size() || b[at] != 0x2C) return std::nullopt; // no picture follows
  return info;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<fs::path> FoldersIn(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_directory()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// "folder_open_20" -> 20; nothing without a size suffix.
std::optional<int> SizeSuffix(const std::string& stem) {
  size_t u = stem.rfind('_');
  if (u == std::string::npos || u + 1 >= stem.size()) return std::nullopt;
  std::string digits = stem.substr(u + 1);
  if (!std::all_of(digits.begin(), digits.end(), ::isdigit)) return std::nullopt;
  return std::stoi(digits);
}

// The colour folders and the files each must hold, with their sizes: joints fill a row of the
// default height, line pieces and the sign box are half a row across.
const std::map<std::string, std::map<std::string, std::pair<int, int>>> kColourSets = {
    {"PlusMinus", {{"plus.gif", {10, 10}}, {"minus.gif", {10, 10}}}},
    {"Treelines",
     {{"top.gif", {20, 20}}, {"mid.gif", {20, 20}}, {"btm.gif", {20, 20}}, {"hline.gif", {20, 10}},
      {"vline.gif", {10, 20}}}},
};

} // namespace

TEST(ContentImages, EveryImageIsAGifOfTheSizeItsPlacePromises) {
  ASSERT_TRUE(fs::is_directory(kMedia)) << kMedia;
  struct Fixed {
    const char* name;
    int width, height;
  } fixed[] = {{"202.gif", 2, 2}, {"404.gif", 16, 16}};
  for (const Fixed& f : fixed) {
    auto gif = ReadGif(kMedia / f.name);
    ASSERT_TRUE(gif) << f.name;
    EXPECT_EQ(gif->width, f.width) << f.name;
    EXPECT_EQ(gif->height, f.height) << f.name;
    EXPECT_TRUE(gif->transparent) << f.name;
  }
  EXPECT_EQ(FilesIn(kMedia).size(), 2u) << "only the two fixed pictures lie in the library's root";

  const std::set<int> heights = {16, 20, 24};
  for (const fs::path& p : FilesIn(kMedia / "Bullet Icons")) {
    if (p.extension() == ".svg") continue; // drawn at any size; see SvgBulletsAreTakenByTheLibrary
    auto gif = ReadGif(p);
    ASSERT_TRUE(gif) << p;
    auto size = SizeSuffix(p.stem().string());
    ASSERT_TRUE(size && heights.count(*size)) << p << ": bullets are named for an item height";
    EXPECT_EQ(gif->width, *size) << p;
    EXPECT_EQ(gif->height, *size) << p;
    EXPECT_TRUE(gif->transparent) << p;
  }
  for (const fs::path& p : FilesIn(kMedia / "Menu Pictures")) {
    auto gif = ReadGif(p);
    ASSERT_TRUE(gif) << p;
    EXPECT_EQ(gif->height, 20) << p;
  }
  std::vector<fs::path> backgrounds = FilesIn(kMedia / "Backgrounds");
  EXPECT_GE(backgrounds.size(), 3u);
  for (const fs::path& p : backgrounds) {
    auto gif = ReadGif(p);
    ASSERT_TRUE(gif) << p;
    EXPECT_FALSE(gif->transparent) << p << ": a tile with holes shows the page colour through";
  }
  for (const auto& [folder, files] : kColourSets)
    for (const fs::path& colour : FoldersIn(kMedia / folder))
      for (const auto& [name, size] : files) {
        auto gif = ReadGif(colour / name);
        ASSERT_TRUE(gif) << colour / name;
        EXPECT_EQ(gif->width, size.first) << colour / name;
        EXPECT_EQ(gif->height, size.second) << colour / name;
        EXPECT_TRUE(gif->transparent) << colour / name;
      }
}

// A bullet offered at one item height is offered at every height, and a state pair (closed and
// open, a picture and its mouse-over) comes complete, at one size.
TEST(ContentImages, BulletsComeInEverySizeAndPairsComplete) {
  std::map<std::string, std::set<int>> sizes; // bullet name -> sizes
  for (const fs::path& p : FilesIn(kMedia / "Bullet Icons")) {
    if (p.extension() == ".svg") continue;
    std::string stem = p.stem().string();
    auto size = SizeSuffix(stem);
    ASSERT_TRUE(size) << p;
    sizes[stem.substr(0, stem.rfind('_'))].insert(*size);
  }
  ASSERT_FALSE(sizes.empty());
  for (const auto& [name, set] : sizes) {
    EXPECT_EQ(set, (std::set<int>{16, 20, 24})) << name;
    for (const auto& [one, other] : {std::pair{"_closed", "_open"}, std::pair{"_open", "_closed"}}) {
      size_t at = name.rfind(one);
      if (at != std::string::npos && at + std::string(one).size() == name.size()) {
        EXPECT_TRUE(sizes.count(name.substr(0, at) + other)) << name << " has no partner";
      }
    }
  }

  std::vector<fs::path> pictures = FilesIn(kMedia / "Menu Pictures");
  ASSERT_FALSE(pictures.empty());
  for (const fs::path& p : pictures) {
    std::string stem = p.stem().string();
    if (stem.size() > 5 && stem.substr(stem.size() - 5) == "_over") continue;
    fs::path over = p.parent_path() / (stem + "_over.gif");
    auto normal = ReadGif(p), hovered = ReadGif(over);
    ASSERT_TRUE(normal && hovered) << p << " has no mouse-over picture";
    EXPECT_EQ(normal->width, hovered->width) << p;
  }
}

// The shipped SVG bullets: the set the templates draw on, each one the library takes (no script,
// nothing from outside) at the 16 pixels of the smallest item height.
TEST(ContentImages, SvgBulletsAreTakenByTheLibrary) {
  std::set<std::string> names;
  for (const fs::path& p : FilesIn(kMedia / "Bullet Icons")) {
    if (p.extension() != ".svg") continue;
    names.insert(p.stem().string());
    modImage::ImageInfo info = modImage::GetImageInfo(p.string());
    EXPECT_EQ(info.Description, "(SVG, 16x16)") << p << ": " << info.Problem;
  }
  for (const char* name :
       {"page", "folder_closed", "folder_open", "home", "mail", "link", "document", "download"})
    EXPECT_TRUE(names.count(name)) << name;
}

// The Tree Properties dialog stores a colour folder's name with only its first letter upper
// case, and the export uses the stored name as a folder name: folders named otherwise would be
// missed on a file system that tells case apart.
TEST(ContentImages, ColourFoldersHoldTheirCompleteSetUnderTheirStoredName) {
  for (const auto& [folder, files] : kColourSets) {
    std::vector<fs::path> colours = FoldersIn(kMedia / folder);
    EXPECT_GE(colours.size(), 5u) << folder;
    EXPECT_TRUE(FilesIn(kMedia / folder).empty()) << folder << " holds loose files";
    for (const fs::path& colour : colours) {
      std::string name = colour.filename().string();
      // Stored proper-case: the first letter capital, the rest small.
      std::string proper = LCase(name);
      if (!proper.empty()) proper[0] = char(std::toupper(static_cast<unsigned char>(proper[0])));
      EXPECT_EQ(name, proper) << colour;
      EXPECT_EQ(name.find('.'), std::string::npos) << colour;
      std::set<std::string> present;
      for (const fs::path& f : FilesIn(colour)) present.insert(f.filename().string());
      std::set<std::string> expected;
      for (const auto& [file, size] : files) expected.insert(file);
      EXPECT_EQ(present, expected) << colour;
    }
  }
}

// --- templates and examples -------------------------------------------------------------------

namespace {

// The names are the program's own constants: a constant that misspells a name the shipped
// files hold shows here as a missing property.
struct PropRule {
  std::string_view name;
  const char* casts; // the type letters the property may hold
};

const PropRule kItemProps[] = {
    {PropNames::Type, "s"}, {PropNames::Label, "s"}, {PropNames::Opened, "b"},
    {PropNames::UseCollapsed, "b"}, {PropNames::Collapsed, "i"}, {PropNames::UseExpanded, "b"},
    {PropNames::Expanded, "i"}, {PropNames::UseMouseOut, "b"}, {PropNames::MouseOut, "i"},
    {PropNames::UseMouseOver, "b"}, {PropNames::MouseOver, "i"}, {PropNames::UseText, "b"},
    {PropNames::Text, "s"}, {PropNames::UseFont, "bd"}, {PropNames::FontFamily, "s"},
    {PropNames::FontColor, "s"}, {PropNames::FontSize, "s"}, {PropNames::LinkURL, "s"},
    {PropNames::LinkToolTip, "s"}, {PropNames::UseLinkTarget, "bd"}, {PropNames::LinkTarget, "s"},
};

const PropRule kBaseProps[] = {
    {PropNames::Type, "s"}, {PropNames::Label, "s"}, {PropNames::Opened, "b"},
    {PropNames::UseCollapsed, "b"}, {PropNames::Collapsed, "i"}, {PropNames::UseExpanded, "b"},
    {PropNames::Expanded, "i"}, {PropNames::Left, "s"}, {PropNames::Top, "s"},
    {PropNames::Height, "s"}, {PropNames::StaticView, "b"}, {PropNames::StretchBullets, "b"},
    {PropNames::SaveImages, "b"}, {PropNames::UseTreelines, "b"}, {PropNames::TreelineColor, "s"},
    {PropNames::UsePlusMinus, "b"}, {PropNames::PlusMinusColor, "s"}, {PropNames::BackColor, "s"},
    {PropNames::BackImage, "i"}, {PropNames::LinkTarget, "s"}, {PropNames::FontFamily, "s"},
    {PropNames::FontColor, "s"}, {PropNames::FontSize, "s"},
};

// The folders of the built application folder (the test binary lives elsewhere), its media
// library among them.
class ContentTrees : public testing::Test {
protected:
  void SetUp() override { folders = modMain::FoldersFor(std::string(BW_APP_DIR) + "/"); }

  AppFolders folders;

  // Every failure of one item, as text, so one test run names all of them.
  void CheckProps(const clsItem& item, const PropRule* begin, const PropRule* end, const std::string& where,
                  std::vector<std::string>& faults) const {
    for (const PropRule* r = begin; r != end; ++r) {
      if (!item.Props().Exists(r->name)) {
        faults.push_back(where + ": no " + std::string(r->name));
        continue;
      }
      if (std::string(r->casts).find(item.Cast(r->name)) == std::string::npos)
        faults.push_back(where + ": " + std::string(r->name) + " has type " + item.Cast(r->name));
    }
    for (const std::string& name : item.Images()) {
      std::string value = item.Text(name);
      if (value.empty()) continue;
      std::optional<std::string> file = modMedia::MediaFile(folders.MediaPath, value);
      if (!file || !FileExists(*file, true)) faults.push_back(where + ": " + name + " names a missing image " + value);
    }
  }

  void CheckTree(const clsItem& item, const std::string& where, std::vector<std::string>& faults) const {
    for (const ItemPtr& sub : item.SubItems()) {
      std::string here = where + " > " + sub->Text("Label");
      CheckProps(*sub, std::begin(kItemProps), std::end(kItemProps), here, faults);
      if (sub->IsBase()) faults.push_back(here + ": a base item below the base");
      CheckTree(*sub, here, faults);
    }
  }

  std::set<std::string> LibraryFiles() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folders.MediaPath))
      if (e.is_regular_file()) out.insert(e.path().string());
    return out;
  }
};

size_t CountItems(const clsItem& item) {
  size_t n = 0;
  for (const ItemPtr& sub : item.SubItems())
    if (!sub->IsTemplate()) n += 1 + CountItems(*sub);
  return n;
}

} // namespace

// Every tree the program offers (the templates of New, the examples of the Help menu) opens
// without a message, holds every property the dialogs, the preview and the export read, names
// only images and colour sets the library has, and restores nothing into the library (each
// image it embeds is already there).
TEST_F(ContentTrees, TemplatesAndExamplesOpenCompleteAndSelfContained) {
  std::vector<std::string> files;
  for (const fs::path& p : FilesIn(folders.TemplatePath))
    if (EqualsNoCase(p.extension().string(), ".tree")) files.push_back(p.string());
  ASSERT_GE(files.size(), 4u) << "the blank tree and at least three styles";
  EXPECT_TRUE(std::count(files.begin(), files.end(), folders.TemplatePath + "Blank Tree.tree"));
  for (const char* name : {"Explorer Style.tree", "Help Style.tree", "Macintosh Style.tree", "Menu Style.tree"})
    files.push_back(folders.ExamplesPath + name);

  const std::set<std::string> before = LibraryFiles();
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    FakePrompts prompts;
    prompts.messagesExpected = false;
    ItemPtr base = NewItem();
    ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(file, base)));
    ASSERT_TRUE(base->IsBase());
    std::vector<std::string> faults;
    CheckProps(*base, std::begin(kBaseProps), std::end(kBaseProps), "(base)", faults);
    CheckTree(*base, "(base)", faults);
    for (const char* colour : {"TreelineColor", "PlusMinusColor"}) {
      const char* folder = colour[0] == 'T' ? "Treelines" : "PlusMinus";
      if (!fs::is_directory(fs::path(folders.MediaPath) / folder / base->Text(colour)))
        faults.push_back(std::string(colour) + " names no colour folder: " + base->Text(colour));
    }
    size_t templates = std::count_if(base->SubItems().begin(), base->SubItems().end(),
                                     [](const ItemPtr& i) { return i->IsTemplate(); });
    if (templates < 2) faults.push_back("fewer than two item templates for Add to offer");
    for (const std::string& f : faults) ADD_FAILURE() << f;

    if (file.find("/Examples/") != std::string::npos) {
      size_t n = CountItems(*base);
      EXPECT_TRUE(n >= 10 && n <= 30) << n << " menu items";
    }
  }
  EXPECT_EQ(LibraryFiles(), before);
}

// The templates made for the Site look set it, and draw only with the SVG bullets, which stay
// sharp on every screen.
TEST_F(ContentTrees, SiteTemplatesUseTheSiteLookAndSvgBullets) {
  for (const char* name : {"Site Sidebar.tree", "Documentation Menu.tree"}) {
    SCOPED_TRACE(name);
    ItemPtr base = NewItem();
    FakePrompts prompts;
    ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(folders.TemplatePath + name, base)));
    EXPECT_EQ(base->Text("Look"), "Site");
    std::vector<std::string> images = modTree::ImageValues(*base);
    EXPECT_GE(images.size(), 3u);
    for (const std::string& value : images)
      EXPECT_TRUE(value.size() > 4 && EqualsNoCase(value.substr(value.size() - 4), ".svg")) << value;
  }
}

// Add without a template takes the blank item whole: it must hold every item property, show a
// text, and carry no key of its own to clash with.
TEST_F(ContentTrees, BlankItemHoldsEveryItemProperty) {
  std::string text = ReadFileText(folders.TemplatePath + "Blank.item");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.rfind("<Item>", 0), 0u) << "an item file starts with the Item start tag";
  ItemPtr item = NewItem();
  item->setXMLText(text);
  std::vector<std::string> faults;
  ContentTrees::CheckProps(*item, std::begin(kItemProps), std::end(kItemProps), "Blank.item", faults);
  for (const std::string& f : faults) ADD_FAILURE() << f;
  EXPECT_EQ(item->Props().Count(), std::size(kItemProps));
  EXPECT_EQ(item->Text("Label"), "New Item");
  EXPECT_TRUE(item->Bool("UseText"));
  EXPECT_FALSE(item->Text("Text").empty());
  EXPECT_TRUE(item->SubItems().empty());
}
