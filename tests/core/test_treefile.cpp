#include "core/app/modMain.h"
#include "core/files/modScramble.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "support/FakePrompts.h"
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using modScramble::Scramble;
using modCommon::URLEncode;
using modScramble::Unscramble;

namespace {

// A small document: tree-wide settings and a background on the base item, an item with a
// sub-item that uses the same bullet under another spelling, a template, a blank item, an empty
// image value and an image missing from the library.
const char* const kDocument =
    "<Item><Type>Base</Type><Label>Menu</Label><imgBackImage>Backgrounds\\paper.gif</imgBackImage>"
    "<UseTreelines>True</UseTreelines><UsePlusMinus>No</UsePlusMinus><Bold>default</Bold>"
    "<FontFamily>Arial</FontFamily>"
    "<Item><Type>Item</Type><Label>One</Label><Text>50%25%20%26%20%3Cmore%3E%20caf%E9</Text><UseText>True</UseText>"
    "<imgCollapsed>Bullet%20Icons\\arrow.gif</imgCollapsed><imgExpanded></imgExpanded>"
    "<Item><Type>Item</Type><Label>One.One</Label><Text></Text><UseText>False</UseText>"
    "<imgCollapsed>bullet%20icons\\ARROW.GIF</imgCollapsed><imgExpanded>Bullet%20Icons\\open.gif</imgExpanded></Item>"
    "</Item>"
    "<Item><Type>Template</Type><Label>Tpl</Label><Text></Text><UseText>False</UseText>"
    "<imgCollapsed>Bullet%20Icons\\dot.gif</imgCollapsed><imgExpanded>Bullet%20Icons\\missing.gif</imgExpanded></Item>"
    "<Item><Type>Blank</Type><Label>Gap</Label><Text></Text><UseText>False</UseText></Item>"
    "</Item>";

ItemPtr Document(const char* xml = kDocument) {
  ItemPtr base = NewItem();
  base->setXMLText(xml);
  return base;
}

const std::string kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"><path d=\"M0 0h9\"/></svg>\n";
const std::string kScriptedSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"><script/></svg>";

class TreeFile : public ::testing::Test {
protected:
  void SetUp() override {
    media.Put("Media/Backgrounds/paper.gif", std::string("GIF89a paper\0\xff", 15));
    media.Put("Media/Bullet Icons/arrow.gif", "GIF89a arrow");
    media.Put("Media/Bullet Icons/open.gif", "GIF89a open");
    media.Put("Media/Bullet Icons/dot.gif", std::string(70000, '\x81'));
  }
  std::string Path(const std::string& name) const { return media.Root() + name; }

  // Image entries of a written tree file: (name, unscrambled data), in file order.
  static std::vector<std::pair<std::string, std::string>> Entries(const std::string& text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str()));
    std::vector<std::pair<std::string, std::string>> out;
    for (pugi::xml_node image : doc.child("Tree").children("Image"))
      out.emplace_back(modCommon::URLDecode(image.child_value("Name")), Unscramble(image.child_value("Data")));
    return out;
  }
  // The text with every Data element emptied: what must not change from one save to the next.
  static std::string WithoutData(std::string text) {
    for (size_t at = 0; (at = text.find("<Data>", at)) != std::string::npos;) {
      size_t end = text.find("</Data>", at);
      text.erase(at + 6, end - at - 6);
      at += 6;
    }
    return text;
  }

  // Reading as the editor does: the embedded images the scratch library lacks are restored into it.
  modTree::ReadContext Library() const { return {.mediaPath = media.Media()}; }

  ScratchLibrary media;
  FakePrompts prompts;
};

void ExpectSameItem(const clsItem& a, const clsItem& b, const std::string& where) {
  ASSERT_EQ(a.Props().Count(), b.Props().Count()) << where;
  for (size_t i = 0; i < a.Props().Count(); ++i) {
    const clsProp& pa = a.Props().Items()[i];
    const clsProp& pb = b.Props().Items()[i];
    EXPECT_TRUE(modCommon::EqualsNoCase(pa.Name(), pb.Name())) << where << ": " << pa.Name() << " / " << pb.Name();
    EXPECT_EQ(pa.Cast(), pb.Cast()) << where << "." << pa.Name();
    EXPECT_EQ(pa.Text(), pb.Text()) << where << "." << pa.Name();
  }
  EXPECT_NE(a.Key(), b.Key()) << where;
  ASSERT_EQ(a.SubItems().size(), b.SubItems().size()) << where;
  for (size_t i = 0; i < a.SubItems().size(); ++i)
    ExpectSameItem(*a.SubItems()[i], *b.SubItems()[i], where + "/" + std::to_string(i + 1));
}

} // namespace

TEST_F(TreeFile, RoundTripKeepsPropertiesTypesOrderAndStructure) {
  ItemPtr written = Document();
  ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(Path("doc.tree"), *written, media.Media())));
  ItemPtr read;
  ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(Path("doc.tree"), read, Library())));
  ASSERT_TRUE(read);
  ExpectSameItem(*written, *read, "base");
  EXPECT_EQ(read->SubItem(1)->Text("Text"), "50% & <more> caf\xE9");
  EXPECT_TRUE(prompts.Messages().empty());

  // Writing is deterministic outside the scrambled data, also after a round trip.
  std::string first = media.Get("doc.tree");
  ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(Path("again.tree"), *read, media.Media())));
  EXPECT_EQ(WithoutData(media.Get("again.tree")), WithoutData(first));
}

TEST_F(TreeFile, PlainFormLayout) {
  ItemPtr base = Document("<Item><Type>Base</Type><Label>Bare</Label><Item><Type>Item</Type><Label>A</Label></Item></Item>");
  ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(Path("bare.tree"), *base, media.Media())));
  EXPECT_EQ(media.Get("bare.tree"),
            "<Tree>\r\n\t<Item>\r\n\t\t<Type>Base</Type>\r\n\t\t<Label>Bare</Label>\r\n"
            "\t\t<Item>\r\n\t\t\t<Type>Item</Type>\r\n\t\t\t<Label>A</Label>\r\n\t\t</Item>\r\n"
            "\t</Item>\r\n</Tree>");
}

TEST_F(TreeFile, EachImageEmbeddedOnceAtItsFirstUse) {
  ItemPtr base = Document();
  ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(Path("doc.tree"), *base, media.Media())));
  std::string text = media.Get("doc.tree");
  auto entries = Entries(text);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"Backgrounds\\paper.gif", media.Get("Media/Backgrounds/paper.gif")},
      {"Bullet Icons\\arrow.gif", "GIF89a arrow"},
      {"Bullet Icons\\open.gif", "GIF89a open"},
      {"Bullet Icons\\dot.gif", std::string(70000, '\x81')}, // templates count
      {"Bullet Icons\\missing.gif", ""},                     // missing: still an entry, empty data
  };
  EXPECT_EQ(entries, expected);
  // The entry's exact shape, with the backslash kept in the name on every system.
  std::string name = URLEncode("Bullet Icons\\arrow.gif");
  EXPECT_NE(text.find("\t<Image>\r\n\t\t<Name>" + name + "</Name>\r\n\t\t<Data>"), std::string::npos);
  EXPECT_NE(text.find("</Data>\r\n\t</Image>\r\n</Tree>"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), "</Tree>");
}

TEST_F(TreeFile, ScrambledFormIsReadWithTheMarkerInAnyCase) {
  ItemPtr written = Document();
  ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(Path("plain.tree"), *written, media.Media())));
  std::string plain = media.Get("plain.tree");
  for (const char* marker : {"QZ", "qz", "Qz"}) {
    media.Put("scrambled.tree", marker + Scramble(plain));
    ItemPtr read = NewItem();
    ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(Path("scrambled.tree"), read, Library()))) << marker;
    ExpectSameItem(*written, *read, marker);
  }
  EXPECT_TRUE(prompts.Messages().empty());
}

// A file larger than the pieces it is read in, with tabs and line breaks anywhere (inside names,
// between the digits of image data, across the pieces' edges): they are all removed before the
// text is read, in the plain and in the scrambled form.
TEST_F(TreeFile, LargeFilesReadWholeWithBreaksAnywhere) {
  std::string image(700000, '\0');
  unsigned state = 1;
  for (char& c : image) c = char((state = state * 1103515245u + 12345u) >> 16);
  media.Put("Media/Bullet Icons/big.gif", image);
  ItemPtr written = Document("<Item><Type>Base</Type><Label>Big</Label><imgBackImage>Bullet%20Icons\\big.gif"
                             "</imgBackImage><Item><Type>Item</Type><Label>Sub</Label></Item></Item>");
  ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(Path("big.tree"), *written, media.Media())));
  std::string text = media.Get("big.tree");
  ASSERT_GT(text.size(), 1000000u);
  std::string broken;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i % 997 == 0) broken += "\t\r\n"[i % 3];
    broken += text[i];
  }
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled ? "scrambled" : "plain");
    media.Put("big.tree", scrambled ? "QZ" + Scramble(broken) : broken);
    std::filesystem::remove(media.Media() + "Bullet Icons/big.gif");
    ItemPtr read;
    ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(Path("big.tree"), read, Library())));
    ExpectSameItem(*written, *read, "big");
    EXPECT_EQ(media.Get("Media/Bullet Icons/big.gif"), image); // restored whole
  }
  EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(TreeFile, RestoresMissingImagesAndKeepsTheLibrarysOwn) {
  auto entry = [](const std::string& name, const std::string& data) {
    return "<Image><Name>" + URLEncode(name) + "</Name><Data>" + Scramble(data) + "</Data></Image>";
  };
  const std::string split = Scramble("SPLIT");
  media.Put("in.tree", "<Tree>\r\n<Item><Type>Base</Type><Label>x</Label></Item>\r\n" +
                           entry("New Category\\Deeper\\new.gif", "NEW") +         // folders are made
                           entry("  Bullet Icons\\arrow.gif  ", "OTHER BYTES") +   // present: kept
                           entry("Bullet Icons\\OPEN.GIF", "OTHER BYTES") +        // present in another case
                           entry("Bullet Icons\\was-missing.gif", "") +            // nothing to restore
                           entry("Bullet Icons\\page.svg", kSvg) +
                           entry("Bullet Icons\\run.svg", kScriptedSvg) +           // refused by the library
                           entry("Bullet Icons\\run.gif", kScriptedSvg) +           // under another name too
                           "<Image><Data>" + Scramble("ORPHAN") + "</Data><Name>orphan.gif</Name></Image>" +
                           // names and data split by comments and CDATA sections read whole
                           "<Image><Name>Split<!-- c -->%20Name\\<![CDATA[split.gif]]></Name><Data><![CDATA[" +
                           split.substr(0, 6) + "]]><!-- c -->" + split.substr(6) +
                           "</Data></Image>" +
                           "</Tree>");
  ItemPtr base;
  // Read without a library, as the batch commands that only look at a tree do: nothing is written.
  ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(Path("in.tree"), base)));
  EXPECT_FALSE(std::filesystem::exists(media.Media() + "New Category"));
  base.reset();
  ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(Path("in.tree"), base, Library())));
  EXPECT_EQ(media.Get("Media/New Category/Deeper/new.gif"), "NEW");
  EXPECT_EQ(media.Get("Media/Bullet Icons/arrow.gif"), "GIF89a arrow");
  EXPECT_EQ(media.Get("Media/Bullet Icons/open.gif"), "GIF89a open");
  EXPECT_FALSE(std::filesystem::exists(media.Media() + "Bullet Icons/OPEN.GIF"));
  EXPECT_FALSE(std::filesystem::exists(media.Media() + "Bullet Icons/was-missing.gif"));
  EXPECT_FALSE(std::filesystem::exists(media.Media() + "orphan.gif"));
  EXPECT_EQ(media.Get("Media/Split Name/split.gif"), "SPLIT");
  EXPECT_EQ(media.Get("Media/Bullet Icons/page.svg"), kSvg);
  EXPECT_FALSE(std::filesystem::exists(media.Media() + "Bullet Icons/run.svg"));
  EXPECT_FALSE(std::filesystem::exists(media.Media() + "Bullet Icons/run.gif"));
  EXPECT_EQ(base->Text("Label"), "x");
}

// Image names and values come from files anyone may have written: none of these may read or
// write anything outside the library.
TEST_F(TreeFile, HostileImageNamesNeverLeaveTheLibrary) {
  media.Put("x.gif", "SECRET");
  media.Put("outside.gif", "SECRET");
  const std::string hostile[] = {
      "../x.gif", "..\\x.gif", "..\\..\\x.gif", "/etc/x", "C:\\x.gif", "\\\\server\\x",
      "Bullet Icons\\..\\..\\x.gif", "Bullet Icons\\\\..\\x.gif", media.Root() + "outside.gif", "",
  };
  const bool etcHadX = std::filesystem::exists("/etc/x");
  for (const std::string& name : hostile) {
    SCOPED_TRACE(name);
    // Reading: nothing is written anywhere.
    media.Put("hostile.tree", "<Tree><Item><Type>Base</Type><Label>x</Label></Item><Image><Name>" + URLEncode(name) +
                                  "</Name><Data>" + Scramble("PAYLOAD") + "</Data></Image></Tree>");
    ItemPtr base;
    EXPECT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(Path("hostile.tree"), base, Library())));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(media.Root()))
      if (entry.is_regular_file()) {
        EXPECT_NE(modCommon::ReadFileText(entry.path().string()), "PAYLOAD") << entry.path();
      }
    EXPECT_EQ(std::filesystem::exists("/etc/x"), etcHadX);

    // Writing: a value that leaves the library embeds nothing.
    ItemPtr doc = NewItem();
    doc->setXMLText("<Item><Type>Base</Type><Label>x</Label><imgBackImage>" + URLEncode(name) + "</imgBackImage></Item>");
    modTree::ImageEntries entries;
    modTree::CollectImages(*doc, entries, media.Media());
    ASSERT_EQ(entries.texts.size(), name.empty() ? 0u : 1u);
    if (!name.empty()) {
      std::string text = entries.texts[0];
      size_t from = text.find("<Data>") + 6;
      EXPECT_EQ(Unscramble(text.substr(from, text.find("</Data>") - from)), "");
    }
  }
  EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(TreeFile, FileElementsAreReadRelativeToTheTreeFolder) {
  media.Put("trees/parts/sub.item", "<Item><Type>Item</Type><Label>From file</Label></Item>");
  media.Put("trees/doc.tree", "<Tree><Item><Type>Base</Type><Label>x</Label><Item><Type>Item</Type><Label>Host</Label>"
                              "<File>parts/sub.item</File><File>parts/absent.item</File></Item></Item></Tree>");
  ItemPtr base;
  ASSERT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(Path("trees/doc.tree"), base, Library())));
  ItemPtr host = base->SubItem(1);
  ASSERT_EQ(host->SubItems().size(), 1u);
  EXPECT_EQ(host->SubItem(1)->Text("Label"), "From file");
  EXPECT_TRUE(prompts.Messages().empty());
}

// Item files that take in one another are read without a call per level, up to a depth far
// beyond any real menu; past it, and past a bound on all the items they add, the open fails with
// the reason instead of crashing or filling the memory.
TEST_F(TreeFile, ItemFilesTakenInByItemFilesAreBounded) {
  const std::string item = "<Item><Type>Item</Type><Label>x</Label>";
  auto tree = [](const std::string& first) {
    return "<Tree><Item><Type>Base</Type><Label>x</Label><File>" + first + "</File></Item></Tree>";
  };
  // A chain: each file takes in the next.
  const size_t depth = clsItem::kMaxFileDepth;
  for (size_t i = 0; i <= depth; ++i)
    media.Put("chain/" + std::to_string(i) + ".item", item + "<File>" + std::to_string(i + 1) + ".item</File></Item>");
  // Twice over: each of the files takes in the next two times, so the items double at each step.
  int doublings = 0;
  while ((size_t(2) << doublings) <= clsItem::kMaxFileItems) ++doublings;
  for (int i = 0; i <= doublings; ++i) {
    std::string next = "<File>" + std::to_string(i + 1) + ".item</File>";
    media.Put("bomb/" + std::to_string(i) + ".item", "<Item>" + (i < doublings ? next + next : "") + "</Item>");
  }
  // From 1.item the chain holds exactly the files allowed (depth + 1 names no file); from 0.item
  // one more.
  media.Put("chain/at.tree", tree("1.item"));
  media.Put("chain/past.tree", tree("0.item"));
  media.Put("bomb/past.tree", tree("0.item"));
  struct Case {
    const char* tree;
    std::string reason; // empty: the open succeeds
  } cases[] = {
      {"chain/at.tree", ""},
      {"chain/past.tree", "Item files take in one another more than " + std::to_string(depth) + " deep"},
      {"bomb/past.tree", "Item files add more than " + std::to_string(clsItem::kMaxFileItems) + " items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tree);
    FakePrompts fake;
    ItemPtr base;
    bool opened = ShowOutcome(fake, modTree::ReadTreeFile(Path(c.tree), base, Library()));
    if (c.reason.empty()) {
      EXPECT_TRUE(opened);
      EXPECT_TRUE(fake.shown.empty());
      size_t levels = 0;
      for (const clsItem* at = base.get(); !at->SubItems().empty(); at = at->SubItems()[0].get()) ++levels;
      EXPECT_EQ(levels, depth);
    } else {
      EXPECT_FALSE(opened);
      ASSERT_EQ(fake.shown.size(), 1u);
      EXPECT_EQ(fake.shown[0].text, "WARNING!! Unable to open tree file - [" + modCommon::FileNameOf(c.tree) +
                                        "]\r\nReason: " + c.reason);
    }
  }
}

TEST_F(TreeFile, ReadFailuresShowTheOpenMessage) {
  media.Put("Media/Blocked", "a file where a category folder should be");
  struct Case {
    const char* name;
    std::string content; // empty: no file at all
    std::string reason;  // empty: only the start of the message is checked
  } cases[] = {
      {"missing.tree", "", "No document element found"},
      {"broken.tree", "<Tree><Item>", "Start-end tags mismatch"},
      {"short.tree", "QZ12345678", ""},
      {"scrambled-garbage.tree", "qz" + std::string(200, 'A'), ""},
      {"duplicate.tree", "<Tree><Item><Type>Base</Type><Label>a</Label><Label>b</Label></Item></Tree>", ""},
      {"bad-data.tree", "<Tree><Image><Name>Bullet%20Icons\\new.gif</Name><Data>ABCD</Data></Image></Tree>", ""},
      {"unwritable.tree", "<Tree><Image><Name>Blocked\\new.gif</Name><Data>" + Scramble("x") + "</Data></Image></Tree>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.content.empty()) media.Put(c.name, c.content);
    FakePrompts fake;
    ItemPtr base = NewItem();
    EXPECT_FALSE(ShowOutcome(fake, modTree::ReadTreeFile(Path(c.name), base, Library())));
    ASSERT_EQ(fake.shown.size(), 1u);
    EXPECT_EQ(fake.shown[0].icon, PromptIcon::Critical);
    std::string start = std::string("WARNING!! Unable to open tree file - [") + c.name + "]\r\nReason: ";
    EXPECT_EQ(fake.shown[0].text.substr(0, start.size()), start);
    EXPECT_GT(fake.shown[0].text.size(), start.size());
    if (!c.reason.empty()) {
      EXPECT_EQ(fake.shown[0].text, start + c.reason);
    }
  }
}

// The blank item that new items are made from is read whole, or refused with the reason.
TEST_F(TreeFile, ItemFilesReadAnItemOrSayWhyNot) {
  media.Put("good.item", "<Item><Type>Item</Type><Label>Blank</Label></Item>");
  media.Put("typeless.item", "<Item><Label>Blank</Label></Item>");
  media.Put("twice.item", "<Item><Type>Item</Type><Type>Item</Type></Item>");
  struct Case {
    const char* name;
    std::string reason; // empty: read
  } cases[] = {
      {"good.item", ""},
      {"missing.item", "*"},
      {"typeless.item", "The file holds no item."},
      {"twice.item", "This key is already associated with an element of this collection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Made<ItemPtr> read = modTree::ReadItemFile(Path(c.name));
    EXPECT_EQ(read.outcome.ok(), c.reason.empty()) << read.outcome.reason();
    if (c.reason.empty()) {
      ASSERT_TRUE(read.value);
      EXPECT_EQ(read.value->Text("Label"), "Blank");
      continue;
    }
    EXPECT_FALSE(read.value);
    const std::string start = std::string("WARNING!! Unable to read item file - [") + c.name + "]\r\nReason: ";
    EXPECT_EQ(read.outcome.reason().rfind(start, 0), 0u) << read.outcome.reason();
    if (c.reason != "*") {
      EXPECT_EQ(read.outcome.reason(), start + c.reason);
    }
  }
}

// A named pipe would block the reader until something writes to it; a folder holds no text.
TEST_F(TreeFile, OnlyRegularFilesAreOpened) {
  ASSERT_EQ(::mkfifo(Path("pipe.tree").c_str(), 0600), 0);
  std::filesystem::create_directory(Path("folder.tree"));
  for (const char* name : {"pipe.tree", "folder.tree"}) {
    SCOPED_TRACE(name);
    FakePrompts fake;
    ItemPtr base = NewItem();
    EXPECT_FALSE(ShowOutcome(fake, modTree::ReadTreeFile(Path(name), base, Library())));
    ASSERT_EQ(fake.shown.size(), 1u);
    EXPECT_EQ(fake.shown[0].text,
              std::string("WARNING!! Unable to open tree file - [") + name + "]\r\nReason: Not a regular file");
  }
}

TEST_F(TreeFile, NotATreeFileReadsAsNothing) {
  media.Put("item-root.tree", "<Item><Type>Base</Type><Label>x</Label></Item>");
  ItemPtr base = NewItem();
  EXPECT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(Path("item-root.tree"), base, Library())));
  EXPECT_EQ(base->Props().Count(), 0u);
  EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(TreeFile, FailedSaveLeavesThePreviousFileAndSaysSo) {
  ItemPtr base = Document();
  const std::string previous = "<Tree>previous bytes</Tree>";
  media.Put("kept.tree", previous);
  // A read-only file is refused, as the system would refuse writing it in place.
  std::filesystem::permissions(Path("kept.tree"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  struct Case {
    std::string path;
    std::string name;
    std::string reason; // empty: only the start of the message is checked
  } cases[] = {{Path("kept.tree"), "kept.tree", "Permission denied [" + Path("kept.tree") + "]"},
               {Path("no/such/folder/x.tree"), "x.tree", ""},
               {Path(""), "", ""}};
  for (const Case& c : cases) {
    FakePrompts fake;
    EXPECT_FALSE(ShowOutcome(fake, modTree::SaveTreeFile(c.path, *base, media.Media()))) << c.path;
    ASSERT_EQ(fake.shown.size(), 1u) << c.path;
    EXPECT_EQ(fake.shown[0].icon, PromptIcon::Critical);
    std::string start = "WARNING!! Unable to save tree file - [" + c.name + "]\r\nReason: ";
    EXPECT_EQ(fake.shown[0].text.substr(0, start.size()), start) << c.path;
    if (!c.reason.empty()) {
      EXPECT_EQ(fake.shown[0].text, start + c.reason);
    }
  }
  EXPECT_EQ(media.Get("kept.tree"), previous);
  EXPECT_FALSE(std::filesystem::exists(Path("no/such/folder")));
}

// The editor's caption, the tree's label and the export's folder all come from this one name.
TEST(TreeLabel, TheFileNameWithoutFolderAndClosingTreeExtension) {
  struct Case {
    const char* file;
    const char* label;
  } cases[] = {
      {"/trees/Menu.tree", "Menu"},         {"/trees/Menu.TREE", "Menu"},
      {"Menu.tree", "Menu"},                {"/trees/a.tree.tree", "a.tree"},
      {"/trees/notes", "notes"},            {"/trees/notes.txt", "notes.txt"},
      {"/trees/...tree", ".."},             {"/trees/.tree", ""},
      {"/my.tree/Untitled.tree", "Untitled"},
      {"/trees/Caf\xC3\xA9 \xE2\x82\xAC.tree", "Caf\xE9 \x80"}, // a name in UTF-8 becomes text
  };
  modMain::InitPaths();
  for (const Case& c : cases) EXPECT_EQ(modTree::TreeLabel(c.file), c.label) << c.file;
}
