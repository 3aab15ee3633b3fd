/*
 * Checks what an export leaves on disk, first the page and its scripts through
 * modPage::WriteTreePage, then the whole folder through modExport::ExportTree. Trees are built in
 * memory, written below a temporary folder and read back, so expected texts are spelled out with
 * their \r\n line ends. The export fixture adds a media library to copy from and fake prompts that
 * collect messages. Its Export writes to the member folder, which some tests point elsewhere
 * before they call it.
 */
#include "core/files/modTree.h"
#include "core/web/modExport.h"
#include "core/web/modPage.h"
#include "core/web/modScript.h"

#include "core/model/modCommon.h"
#include "support/FakePrompts.h"
#include "support/MediaLibrary.h"
#include "support/TreeBuilder.h"
#include "core/web/RuntimeScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace TreeBuilder;
using modCommon::FileExists;
using modCommon::ReadFileText;

namespace {

// Everything up to the title, after which the script lines follow. The title is Test because trees
// from Base carry that label unless a test sets another.
const std::string kHead = "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                          "<title>Test</title>\r\n";

// A line end is added only where the text has none, so the closing tag starts a line either way
// without an empty line before it.
std::string Inline(std::string_view text) {
  return "<script>\r\n" + std::string(text) + (text.ends_with("\n") ? "" : "\r\n") + "</script>\r\n";
}

std::string FileLine(const char* file) {
  return std::string("<script src=\"") + file + "\" charset=\"windows-1252\"></script>\r\n";
}

// Every file below a folder, relative and with slashes, sorted.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  // Folders themselves are not listed, so an empty one goes unnoticed, and linked folders are not
  // entered.
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), folder).string());
  // A folder is walked in no fixed order, so the list is sorted to be comparable. The order is by
  // bytes, with capitals first: Media/bullet icons comes after Media/Treelines but before body.js.
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace

// With both flags off the page holds no script and names three files: head.js and custom.js in the
// head, in this order, and body.js at the very end of the body. Two of them are the fixed runtime,
// while custom.js is generated from this tree.
TEST(WriteTreePage, PageWithScriptFiles) {
  TempFolder folder;
  ItemPtr base = Base({{"BackColor", "White"}});
  Add(base, Item({{"Text", "Home"}}));
  modPage::WriteTreePage(*base, folder.Path(), "", false, false);
  std::string page = ReadFileText(folder.Path() + "tree.html");
  EXPECT_EQ(page.substr(0, page.find("<body")), kHead + FileLine("head.js") + FileLine("custom.js") + "</head>\r\n");
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the rest of the page begins with this tag.
  EXPECT_EQ(page.substr(page.find("<body")).rfind("<body bgcolor=\"White\">\r\n", 0), 0u) << page;
  EXPECT_TRUE(page.ends_with(FileLine("body.js") + "</body>\r\n</html>\r\n")) << page;
  EXPECT_EQ(ReadFileText(folder.Path() + "head.js"), RuntimeScripts::HeadJs);
  EXPECT_EQ(ReadFileText(folder.Path() + "body.js"), RuntimeScripts::BodyJs);
  EXPECT_EQ(ReadFileText(folder.Path() + "custom.js"), modScript::TreeScript(*base, ""));
  // Nothing that a policy against inline scripts and styles would stop.
  for (const char* inlineCode : {"<script>", "style", " on", "javascript:"})
    EXPECT_EQ(page.find(inlineCode), std::string::npos) << inlineCode;
}

// The body part is the look's: a tree of the Site look gets the Site runtime, any other the
// Classic one.
TEST(WriteTreePage, BodyPartOfTheLook) {
  // A null look stands for a tree without the property. That tree and one with an unknown look
  // such as Sideways both fall back to the Classic body.
  struct Case {
    const char* look;
    std::string_view body;
  } cases[] = {{nullptr, RuntimeScripts::BodyJs}, {"Classic", RuntimeScripts::BodyJs}, {"Site", RuntimeScripts::SiteBodyJs},
               {"Sideways", RuntimeScripts::BodyJs}};
  for (const Case& c : cases) {
    TempFolder folder;
    ItemPtr base = c.look ? Base({{"Look", c.look}}) : Base();
    modPage::WriteTreePage(*base, folder.Path(), "", false, false);
    EXPECT_EQ(ReadFileText(folder.Path() + "body.js"), c.body) << (c.look ? c.look : "none");
  }
  // The Site runtime takes the functions it shares with the Classic one from it when it is built.
  EXPECT_EQ(RuntimeScripts::SiteBodyJs.find("//@ body.js"), std::string_view::npos);
  // Finding one of the shared functions shows that they were really put in, and not merely that
  // their marker is gone.
  EXPECT_NE(RuntimeScripts::SiteBodyJs.find("function menuFindCurrent(items)"), std::string_view::npos);
}

// The fourth argument puts the tree's own script into the page, the fifth both parts of the
// runtime, each independently of the other. A script that goes inline has its file deleted, since
// an earlier export's copy would otherwise stay beside the page. With custom off and code on,
// custom.js and tree.html remain.
TEST(WriteTreePage, InlineBlocksReplaceAndDeleteScriptFiles) {
  struct Case {
    bool custom, code;
    std::vector<std::string> files;
  } cases[] = {
      {true, true, {"tree.html"}},
      {false, true, {"custom.js", "tree.html"}},
      {true, false, {"body.js", "head.js", "tree.html"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ItemPtr base = Base();
    Add(base, Item({{"Text", "Home"}}));
    modPage::WriteTreePage(*base, folder.Path(), "", false, false); // an earlier export with three files
    modPage::WriteTreePage(*base, folder.Path(), "", c.custom, c.code);
    EXPECT_EQ(FilesBelow(folder.Path()), c.files) << c.custom << c.code;
    std::string script = modScript::TreeScript(*base, "");
    std::string page = ReadFileText(folder.Path() + "tree.html");
    std::string head = kHead;
    // Built in the page's order, the runtime's head part before the tree's script, with each flag
    // choosing between a block and a file line.
    head += c.code ? Inline(RuntimeScripts::HeadJs) : FileLine("head.js");
    head += c.custom ? Inline(script) : FileLine("custom.js");
    head += "</head>\r\n<body>\r\n";
    EXPECT_EQ(page.substr(0, head.size()), head);
    std::string end = (c.code ? Inline(RuntimeScripts::BodyJs) : FileLine("body.js")) + "</body>\r\n</html>\r\n";
    EXPECT_TRUE(page.ends_with(end)) << c.custom << c.code;
  }
}

// What the page says of itself, written so that no value can add markup, in ASCII whatever
// the characters of the tree.
TEST(WriteTreePage, TitleAndBodyEscaped) {
  // Bytes are read as windows-1252: \xE9 becomes &#233; and \x80, the euro sign there, becomes
  // &#8364;. A character reference already in the label passes unchanged, while a lone & becomes
  // &amp;. The quote in the back colour turns into &quot;, so the onload text stays inside the
  // attribute's value. Empty values leave their attribute out, and the picture's path gets Media/
  // in front and slashes for backslashes.
  struct Case {
    const char *label, *backColor, *backImage, *fontColor, *title, *tag;
  } cases[] = {
      {"Test", "", "", "", "<title>Test</title>", "<body>"},
      {"Test", "", "", "Black", "<title>Test</title>", "<body text=\"Black\">"},
      {"Test", "White", "", "Black", "<title>Test</title>", "<body bgcolor=\"White\" text=\"Black\">"},
      {"Site map", "#FFEECC", "Backgrounds\\paper 1.gif", "", "<title>Site map</title>",
       "<body bgcolor=\"#FFEECC\" background=\"Media/Backgrounds/paper 1.gif\">"},
      {"Caf\xE9 <b> & \"\x80\" &#8364;", "red\" onload=\"alert(1)", "A&B\\x\".gif", "", 
       "<title>Caf&#233; &lt;b&gt; &amp; &quot;&#8364;&quot; &#8364;</title>",
       "<body bgcolor=\"red&quot; onload=&quot;alert(1)\" background=\"Media/A&amp;B/x&quot;.gif\">"},
  };
  for (const Case& c : cases) {
    ItemPtr base = Base({{"Label", c.label}, {"BackColor", c.backColor}, {"BackImage", c.backImage}, {"FontColor", c.fontColor}});
    TempFolder folder;
    modPage::WriteTreePage(*base, folder.Path(), "", false, false);
    std::string page = modCommon::ReadFileText(folder.Path() + "tree.html");
    // The line ends on both sides make the title match only as a whole line, so nothing extra can
    // stand before or after it.
    EXPECT_NE(page.find(std::string("\r\n") + c.title + "\r\n"), std::string::npos) << c.title << "\n" << page;
    EXPECT_NE(page.find(std::string("\r\n") + c.tag + "\r\n"), std::string::npos) << c.tag << "\n" << page;
  }
}

// The runtime is written into the page as it is; none of these may end or re-open its block.
TEST(RuntimeScripts, SafeToInline) {
  for (std::string_view text : {RuntimeScripts::HeadJs, RuntimeScripts::BodyJs, RuntimeScripts::SiteBodyJs}) {
    // HTML matches tag names in any case, so the search is done on lower-case text.
    std::string lower = modCommon::LCase(text);
    // An empty text would pass every search below, so this makes sure there is something to
    // search.
    EXPECT_GT(lower.size(), 100u);
    for (const char* bad : {"</script", "<script", "<!--", "-->"}) EXPECT_EQ(lower.find(bad), std::string::npos) << bad;
  }
}

class ExportTreeTest : public testing::Test {
protected:
  MediaLibrary media;
  TempFolder parent;
  FakePrompts prompts;
  // Built from parent, which must stay declared above it: members are initialised in the order of
  // their declaration.
  std::string folder = parent.Path() + "Out/";

  void SetUp() override {
    media.Image("Bullet Icons/ball.gif", 10, 10);
    media.Image("Bullet Icons/open.gif", 10, 10);
    media.Image("Menu Pictures/home.gif", 40, 20);
    media.Image("Menu Pictures/over.gif", 40, 20);
    media.Image("Backgrounds/paper.gif", 8, 8);
  }
  // A failed export returns false and leaves its message in prompts.shown. The flags are those of
  // WriteTreePage: custom puts the tree's script into the page, code the runtime.
  bool Export(const clsItem& base, bool custom = false, bool code = false) {
    return ShowOutcome(prompts, modExport::ExportTree(base, folder, media.Path(), custom, code));
  }
};

// A picture counts only when its Use property is on: over.gif is switched off on the first item
// and comes along through the template. ball.gif is used twice and copied once. The plus, minus
// and treeline pictures come from the two switches on the base. OPEN.gif is written under the
// tree's spelling, although the library has Bullet Icons/open.gif, so the copy has the name the
// tree uses even where case matters; hence the second folder, bullet icons.
TEST_F(ExportTreeTest, CopiesEveryUsedImageOnce) {
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}, {"BackImage", "Backgrounds\\paper.gif"}});
  ItemPtr a = Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"},
                              {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"},
                              {"UseMouseOver", "False"}, {"MouseOver", "Menu Pictures\\over.gif"}}));
  Add(a, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"},
               {"UseExpanded", "True"}, {"Expanded", "bullet icons\\OPEN.gif"}}));
  Add(base, Item({{"Type", "Template"}, {"UseMouseOver", "True"}, {"MouseOver", "Menu Pictures\\over.gif"}}));
  ASSERT_TRUE(Export(*base));
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(FilesBelow(folder),
            (std::vector<std::string>{"Media/202.gif", "Media/Backgrounds/paper.gif", "Media/Bullet Icons/ball.gif",
                                      "Media/Menu Pictures/home.gif",
                                      "Media/Menu Pictures/over.gif", "Media/PlusMinus/Black/minus.gif",
                                      "Media/PlusMinus/Black/plus.gif", "Media/Treelines/Black/btm.gif",
                                      "Media/Treelines/Black/hline.gif", "Media/Treelines/Black/mid.gif",
                                      "Media/Treelines/Black/top.gif", "Media/Treelines/Black/vline.gif",
                                      "Media/bullet icons/OPEN.gif", "body.js", "custom.js", "head.js", "snippet.html", "tree.html"}));
  EXPECT_EQ(ReadFileText(folder + "Media/Bullet Icons/ball.gif"), MakeGif(10, 10, 0x0000FF));
}

// An SVG bullet travels like the others: embedded in the tree file, restored from it into a
// library that lost it, and exported to Media/ byte for byte (its blanks and line ends too).
TEST_F(ExportTreeTest, SvgBulletSavedReopenedAndExported) {
  // The line ends are mixed on purpose, \r\n and then \n, so that any step handling the picture as
  // text and evening them out would show.
  const std::string svg = "<?xml version=\"1.0\"?>\r\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\">\r\n"
                          "  <path d=\"M3 2h7l3 3v9H3z\" fill=\"#808080\"/>\n</svg>\n";
  media.Write("Bullet Icons/page.svg", svg);
  ItemPtr base = Base({{"Look", "Site"}});
  Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\page.svg"}}));
  ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(parent.Path() + "svg.tree", *base, media.Path())));
  // With the file gone from the library, only the copy embedded in the tree file can bring it
  // back. The reading below gets the library's path to restore it there.
  std::filesystem::remove(media.Path() + "Bullet Icons/page.svg");
  ItemPtr read;
  ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(parent.Path() + "svg.tree", read, {.mediaPath = media.Path()})));
  EXPECT_EQ(ReadFileText(media.Path() + "Bullet Icons/page.svg"), svg);
  ASSERT_TRUE(Export(*read));
  EXPECT_EQ(ReadFileText(folder + "Media/Bullet Icons/page.svg"), svg);
}

// In the Site look, a picture with a twice-as-large file beside it in the library takes that file
// along, and the script data names it for dense screens; the Classic look has no use for it.
TEST_F(ExportTreeTest, TwiceAsLargePicturesTravelInTheSiteLook) {
  // The larger picture is found by its name, @2x before the extension. open.gif gets none here, so
  // it must be missing from both the copies and the script's list.
  media.Image("Bullet Icons/ball@2x.gif", 20, 20);
  media.Image("Menu Pictures/home@2x.gif", 80, 40);
  for (const char* look : {"Classic", "Site"}) {
    SCOPED_TRACE(look);
    // Both looks export to the same folder, so it is emptied first and each look is judged by its
    // own files.
    std::filesystem::remove_all(folder);
    ItemPtr base = Base({{"Look", look}});
    ItemPtr a = Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"},
                                {"UseExpanded", "True"}, {"Expanded", "Bullet Icons\\open.gif"}}));
    Add(a, Item({{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}));
    Add(a, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
    // An image the item does not show does not count.
    Add(base, Item({{"UseMouseOut", "False"}, {"MouseOut", "Menu Pictures\\home.gif"}}));
    ASSERT_TRUE(Export(*base));
    const bool site = std::string(look) == "Site";
    EXPECT_EQ(modCommon::FileExists(folder + "Media/Bullet Icons/ball@2x.gif", true), site);
    EXPECT_EQ(modCommon::FileExists(folder + "Media/Menu Pictures/home@2x.gif", true), site);
    EXPECT_FALSE(modCommon::FileExists(folder + "Media/Bullet Icons/open@2x.gif", true));
    const std::string custom = ReadFileText(folder + "custom.js");
    // ball.gif is shown by two items and listed once. open.gif is shown too but has no larger
    // file, so it is not in the list. In the Classic look this line must be absent.
    EXPECT_EQ(custom.find("menuBase.dense = [\"Media/Bullet Icons/ball.gif\",\"Media/Menu Pictures/home.gif\"];\r\n") !=
                  std::string::npos,
              site) << custom;
  }
  EXPECT_EQ(modScript::DenseValue("Bullet Icons\\ball.png"), "Bullet Icons\\ball@2x.png");
  EXPECT_EQ(modScript::DenseValue("a.b\\ball"), "a.b\\ball@2x");
}

TEST_F(ExportTreeTest, ExportsAgainOverAnEarlierExport) {
  ItemPtr base = Base();
  Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"},
                  {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}));
  ASSERT_TRUE(Export(*base));
  // A copy cut short (a full disk, an export killed while copying) or changed since is replaced
  // by the library's; one that holds the library's bytes is left as it is.
  const std::string ball = MakeGif(10, 10, 0x0000FF), home = folder + "Media/Menu Pictures/home.gif";
  // Half of the bytes, as a copy that was cut short would leave them.
  parent.Write("Out/Media/Bullet Icons/ball.gif", ball.substr(0, ball.size() / 2));
  // This one has the right size and the wrong bytes, so comparing sizes alone would keep it; the
  // contents have to be compared.
  parent.Write("Out/Media/202.gif", std::string(MakeGif(2, 2, 0xFFFFFF, true).size(), 'x'));
  parent.Write("Out/notes.txt", "mine");
  struct stat before {};
  ASSERT_EQ(::stat(home.c_str(), &before), 0);
  ASSERT_TRUE(Export(*base, true, true));
  EXPECT_EQ(ReadFileText(folder + "Media/Bullet Icons/ball.gif"), ball);
  EXPECT_EQ(ReadFileText(folder + "Media/202.gif"), MakeGif(2, 2, 0xFFFFFF, true));
  struct stat after {};
  ASSERT_EQ(::stat(home.c_str(), &after), 0);
  // The same inode as before means that home.gif was not swapped for a new file, while the two
  // damaged copies above were put right.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadFileText(folder + "notes.txt"), "mine");
  // The second export puts all scripts into the page, so the three script files of the first are
  // gone. notes.txt is not the export's own and stays.
  EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"Media/202.gif", "Media/Bullet Icons/ball.gif",
                                                          "Media/Menu Pictures/home.gif", "notes.txt", "snippet.html", "tree.html"}));
  EXPECT_FALSE(FileExists(folder + "Media/PlusMinus"));
  EXPECT_FALSE(FileExists(folder + "Media/Treelines"));
}

// Links planted in the export folder would send what the export writes elsewhere: each is
// replaced by a real file or folder, and what it named stays as it was.
TEST_F(ExportTreeTest, LinksInTheExportFolderAreReplacedNotWrittenThrough) {
  // The rows cover a linked folder at two depths, a picture that belongs to the runtime, one from
  // the library, the page, a script and the snippet, because each of these is a separate place
  // where a link could be followed.
  struct Case {
    const char* link; // below the export folder
    bool folder;      // the link names a folder, else a file
  } cases[] = {{"Media", true}, {"Media/Bullet Icons", true}, {"Media/202.gif", false},
               {"Media/Bullet Icons/ball.gif", false}, {"tree.html", false}, {"custom.js", false},
               {"snippet.html", false}};
  ItemPtr base = Base();
  Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    TempFolder root;
    // Each case gets a fresh root, so that a link replaced in one does not hide the next.
    folder = root.Path() + "Out/";
    root.Write("elsewhere/kept.txt", "not the export's");
    // A folder link names elsewhere itself and a file link the text in it. Writing through the
    // first would add a file there, writing through the second would change the text, and the
    // checks below look for both.
    std::string outside = root.Path() + (c.folder ? "elsewhere" : "elsewhere/kept.txt");
    // Makes only the folders above the link. Its own name must stay free, as create_symlink fails
    // when the name is taken.
    std::filesystem::create_directories(std::filesystem::path(folder + c.link).parent_path());
    std::filesystem::create_symlink(outside, folder + c.link);
    ASSERT_TRUE(Export(*base));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(std::filesystem::is_symlink(folder + c.link));
    EXPECT_EQ(FilesBelow(root.Path() + "elsewhere"), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(ReadFileText(root.Path() + "elsewhere/kept.txt"), "not the export's");
    EXPECT_EQ(ReadFileText(folder + "Media/Bullet Icons/ball.gif"), MakeGif(10, 10, 0x0000FF));
  }
}

// A picture that cannot be copied makes the export fail with a single message, yet the page, the
// scripts and the other pictures are there afterwards. A path leading out of the library is
// reported the same way as a missing file. Without the parent folder nothing is written at all,
// hence the empty list.
TEST_F(ExportTreeTest, FailuresShowTheMessageAndKeepWhatWasWritten) {
  struct Case {
    const char* name;
    Values item;
    bool parentMissing;
    const char* reasonHas;
    std::vector<std::string> files;
  } cases[] = {
      {"image missing from the library",
       {{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\gone.gif"}}, false, "gone.gif",
       {"Media/202.gif", "body.js", "custom.js", "head.js", "snippet.html", "tree.html"}},
      {"image outside the library",
       {{"UseCollapsed", "True"}, {"Collapsed", "..\\..\\secret.gif"}}, false, "secret.gif",
       {"Media/202.gif", "body.js", "custom.js", "head.js", "snippet.html", "tree.html"}},
      {"absolute image path",
       {{"UseCollapsed", "True"}, {"Collapsed", "/etc/passwd"}}, false, "passwd",
       {"Media/202.gif", "body.js", "custom.js", "head.js", "snippet.html", "tree.html"}},
      {"parent folder missing", {}, true, "Out", {}},
  };
  for (const Case& c : cases) {
    TempFolder root;
    // The prompts outlive a case, so they are cleared for the count of one below to hold.
    prompts.shown.clear();
    folder = c.parentMissing ? root.Path() + "Missing/Out/" : root.Path() + "Out/";
    ItemPtr base = Base();
    // A picture that can be copied, next to the one that cannot, shows that the failure does not
    // cost the others.
    Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
    Add(base, Item(c.item));
    EXPECT_FALSE(Export(*base)) << c.name;
    ASSERT_EQ(prompts.shown.size(), 1u) << c.name;
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);
    const std::string& text = prompts.shown[0].text;
    EXPECT_EQ(text.rfind("WARNING!! Unable to export tree.\r\nReason: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.reasonHas), std::string::npos) << text;
    std::vector<std::string> files = FilesBelow(root.Path());
    // Cuts off the export folder's own name: Out/Media/202.gif becomes Media/202.gif, as the table
    // has it.
    for (auto& f : files) f = f.substr(f.find('/') + 1);
    std::vector<std::string> expected = c.files;
    // ball.gif belongs to every case that writes files and is therefore not repeated in the table.
    // It sorts directly after Media/202.gif, digits coming before letters, so it goes in at index
    // 1.
    if (!expected.empty()) expected.insert(expected.begin() + 1, "Media/Bullet Icons/ball.gif");
    EXPECT_EQ(files, expected) << c.name;
  }
}

TEST(MakeFolder, OneLevelAndTrailingSeparator) {
  TempFolder root;
  modExport::MakeFolder(root.Path() + "a/");
  EXPECT_TRUE(std::filesystem::is_directory(root.Path() + "a"));
  modExport::MakeFolder(root.Path() + "a"); // already there
  // Only the last level is made: b does not exist, so b/c throws instead of creating both. A
  // folder that is already there is no error, which an export over an earlier one relies on.
  EXPECT_THROW(modExport::MakeFolder(root.Path() + "b/c"), std::runtime_error);
}

// A label is usable only if it names one folder directly below another. Empty, a single dot, two
// dots and anything with a slash are refused, since they would name the same folder, its parent or
// another level. Dots are otherwise ordinary characters, so ..menu and even three dots pass.
TEST(ExportFolderName, OnlyASingleFolderNameNamesTheTreesFolder) {
  struct Case {
    const char* label;
    bool usable;
  } cases[] = {
      {"Menu", true}, {"My Menu", true}, {"..menu", true}, {"a.b", true}, {"...", true},
      {"", false},    {".", false},      {"..", false},    {"a/b", false}, {"../x", false}, {"/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(modExport::IsFolderName(c.label), c.usable) << c.label;
}
