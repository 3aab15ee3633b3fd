/*
 * Follows tree items through the clipboard, through adding from a template and through the two
 * template lists. ClipboardText turns items into prefixed text, ItemXMLOf or ItemXMLsOf turns that
 * back into XML, and ItemFromXML builds the item that AddTo appends to a parent. The reading and
 * building steps return a Made, which holds either a value or an outcome with a reason, and the
 * helpers hand that reason on to the assertions. The template tests check which items or files are
 * picked, in what order and under what name.
 */
#include "core/app/modItems.h"
#include "core/files/modScramble.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace modItems;

namespace {

// Opened is stored as the text "True" or "False", as the other properties are text, and read back
// with Bool. Nothing is attached to a parent here; the caller appends the item.
ItemPtr Item(const std::string& type, const std::string& label, bool opened = false) {
  ItemPtr item = NewItem();
  item->Props().Add("Type", type);
  item->Props().Add("Label", label);
  item->Props().Add("Opened", opened ? "True" : "False");
  return item;
}

std::vector<std::string> Labels(const clsItem& parent) {
  std::vector<std::string> out;
  for (const ItemPtr& sub : parent.SubItems()) out.push_back(sub->Text("Label"));
  return out;
}

// Adds the item a text builds as parent's last sub-item, as Paste and Add put it in the document.
ItemPtr AddTo(clsItem& parent, std::string_view itemXML, bool open, std::string& reason) {
  // On failure the parent stays untouched, reason is overwritten and the returned pointer is null.
  // On success reason keeps whatever it held before, so it means something only after a null
  // result.
  Made<ItemPtr> item = ItemFromXML(itemXML, open);
  if (item) parent.ItemSet().Append(item.value);
  else reason = item.outcome.reason();
  return item.value;
}

// The item XML of a clipboard text; reason says why there is none.
std::string XMLOf(std::string_view text, std::string& reason) {
  Made<std::string> xml = ItemXMLOf(text);
  if (!xml) reason = xml.outcome.reason();
  return xml.value;
}

} // namespace

// Only the beginning is looked at: "Branchwork:" alone counts as pasteable although reading it
// later yields no item, and one leading space is enough to be refused.
TEST(ItemClipboard, OnlyTextsBeginningWithThePrefixInItsCaseArePasteable) {
  struct Case {
    const char* text;
    bool pasteable;
  } cases[] = {{"Branchwork:0011", true}, {"Branchwork:", true},  {"branchwork:0011", false},
               {" Branchwork:0011", false}, {"Branchwork", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsClipboardText(c.text), c.pasteable) << c.text;
}

TEST(ItemClipboard, CopiedBranchPastesWholeWithFreshKeysAndItsOpenedState) {
  ItemPtr branch = Item("Item", "Branch", true);
  // The label holds a single byte above ASCII and characters that XML reserves, so it comes back
  // unchanged only if both the escaping and the scrambling are undone exactly.
  branch->ItemSet().Append(Item("Item", "Leaf \xE9 & <x>"));
  std::string text = ClipboardText(*branch);
  ASSERT_TRUE(IsClipboardText(text));

  ItemPtr target = Item("Item", "Target");
  std::string reason;
  for (int i = 0; i < 2; ++i) {
    // With open false the pasted item keeps the state in the text, which is why Opened is still
    // True below: it comes from the copied branch, not from the paste.
    ItemPtr pasted = AddTo(*target, XMLOf(text, reason), false, reason);
    ASSERT_TRUE(pasted) << reason;
    EXPECT_NE(pasted->Key(), branch->Key());
    EXPECT_TRUE(pasted->Bool("Opened"));
    EXPECT_EQ(Labels(*pasted), std::vector<std::string>{"Leaf \xE9 & <x>"});
  }
  // Pasting twice gives two independent items.
  ASSERT_EQ(target->SubItems().size(), 2u);
  // SubItem counts from 1, so these are the first and second of the two pasted items, not the
  // second and a missing third.
  EXPECT_NE(target->SubItem(1)->Key(), target->SubItem(2)->Key());
  target->SubItem(1)->setValue("Label", "changed");
  EXPECT_EQ(target->SubItem(2)->Text("Label"), "Branch");
}

TEST(ItemClipboard, TextsThatCarryNoItemAddNothing) {
  const std::string prefix(kClipboardPrefix);
  const std::string cases[] = {
      prefix,                                                                   // nothing after the prefix
      prefix + "not scrambled at all",                                          // no digits
      prefix + modScramble::Scramble("plain words"),                              // no XML
      prefix + modScramble::Scramble("<Tree><Item><Type>Item</Type></Item></Tree>"), // no Item root
      prefix + modScramble::Scramble("<Item><Label>x</Label></Item>"),            // no Type
      prefix + modScramble::Scramble("<Item><Type>a</Type><Type>b</Type></Item>"), // a property twice
      prefix + modScramble::Scramble("<Item><Type>Item</Type>"),                  // cut short
  };
  // A text can fall at either step: ItemXMLOf refuses some, ItemFromXML others. The result of the
  // first goes into the second even after a failure, so the empty XML must be refused there as
  // well and nothing may reach the parent.
  for (const std::string& text : cases) {
    ItemPtr parent = Item("Item", "Parent");
    std::string reason;
    std::string xml = XMLOf(text, reason);
    ItemPtr added = AddTo(*parent, xml, false, reason);
    EXPECT_FALSE(added) << text;
    EXPECT_FALSE(reason.empty()) << text;
    EXPECT_TRUE(parent->SubItems().empty()) << text;
  }
}

// The template has the type "Item Template" and Opened False. Adding it with open true turns these
// into "Item" and True, and the new item goes behind "First".
TEST(ItemAdd, TemplateBecomesAnOrdinaryOpenedItemAtTheEnd) {
  ItemPtr parent = Item("Item", "Parent");
  parent->ItemSet().Append(Item("Item", "First"));
  ItemPtr tmpl = Item("Item Template", "Template");
  std::string reason;
  ItemPtr added = AddTo(*parent, tmpl->XMLText(), true, reason);
  ASSERT_TRUE(added) << reason;
  EXPECT_EQ(added->Text("Type"), "Item");
  EXPECT_TRUE(added->Bool("Opened"));
  EXPECT_EQ(Labels(*parent), (std::vector<std::string>{"First", "Template"}));

  // An item text without Opened still opens.
  added = AddTo(*parent, "<Item><Type>Item</Type><Label>Bare</Label></Item>", true, reason);
  ASSERT_TRUE(added) << reason;
  EXPECT_TRUE(added->Bool("Opened"));
}

// The word is found in any case and anywhere in the type, so "Item TEMPLATE" and "template" both
// count. "Deep" is left out because it sits below "Holder", and the item without a Type property
// must be passed over without an error.
TEST(ItemTemplatesOfBase, OnlyDirectSubItemsWhoseTypeSaysTemplateInOrder) {
  ItemPtr base = Item("Base", "Doc");
  ItemPtr deep = Item("Item", "Holder");
  deep->ItemSet().Append(Item("Template", "Deep"));
  for (ItemPtr sub : {Item("Item", "Plain"), Item("Item TEMPLATE", "One"), deep, Item("template", "Two")})
    base->ItemSet().Append(sub);
  ItemPtr untyped = NewItem();
  base->ItemSet().Append(untyped);
  std::vector<std::string> labels;
  for (const ItemPtr& t : ItemTemplates(*base)) labels.push_back(t->Text("Label"));
  EXPECT_EQ(labels, (std::vector<std::string>{"One", "Two"}));
}

TEST(TreeTemplateList, NamesDropTheExtensionInAnyCaseAndKeepTheirFiles) {
  fs::path dir = fs::temp_directory_path() / ("bw_templates_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Folder.tree");
  // "tree" has no dot and so no extension, and "Folder.tree" is a folder; both must stay out of
  // the list. "Double.tree.Tree" loses both endings and is named "Double", while its file name
  // stays whole.
  for (const char* f : {"Simple.TREE", "corporate.tree", "notes.txt", "Double.tree.Tree", "tree"})
    std::ofstream(dir / f) << "x";
  // Starts as true so that the check after the call proves the flag was cleared, not merely left
  // alone.
  bool missing = true;
  std::vector<TreeTemplate> list = TreeTemplates(dir.string() + "/", ".tree", &missing);
  EXPECT_FALSE(missing);
  std::vector<std::string> names, files;
  for (const TreeTemplate& t : list) {
    names.push_back(t.name);
    files.push_back(fs::path(t.file).filename().string());
  }
  // Sorted without regard to case: in plain byte order the capitals of "Double" and "Simple" would
  // come before "corporate".
  EXPECT_EQ(names, (std::vector<std::string>{"corporate", "Double", "Simple"}));
  EXPECT_EQ(files, (std::vector<std::string>{"corporate.tree", "Double.tree.Tree", "Simple.TREE"}));

  fs::remove_all(dir);
  EXPECT_TRUE(TreeTemplates(dir.string() + "/", ".tree", &missing).empty());
  EXPECT_TRUE(missing);
}

// Several items copied together paste as several, in their order; a text with one damaged line
// pastes none, and one item's text is what older copies of the program put on the clipboard.
TEST(ItemClipboard, SeveralItemsPasteInTheirOrderOrNotAtAll) {
  std::vector<ItemPtr> items{Item("Item", "First"), Item("Item", "Second"), Item("Item", "Third")};
  const std::string text = ClipboardText(items);
  // A list of one must give text that the single-item reader accepts, with the same XML as the
  // item itself.
  EXPECT_EQ(ItemXMLOf(ClipboardText(std::vector<ItemPtr>{items[0]})).value, items[0]->XMLText());
  Made<std::vector<std::string>> xmls = ItemXMLsOf(text);
  ASSERT_TRUE(xmls) << xmls.outcome.reason();
  ASSERT_EQ(xmls.value.size(), 3u);
  std::string reason;
  ItemPtr target = Item("Item", "Target");
  for (const std::string& xml : xmls.value) ASSERT_TRUE(AddTo(*target, xml, false, reason)) << reason;
  EXPECT_EQ(Labels(*target), (std::vector<std::string>{"First", "Second", "Third"}));

  // A line break after the last item is not a damaged line, so three items remain three. One bad
  // second line refuses the good first one too, whether it lacks the prefix or has the prefix with
  // no item behind it.
  struct Case {
    std::string text;
    size_t items; // 0: refused
  } cases[] = {
      {ClipboardText(*items[0]), 1},
      {text + "\r\n", 3},
      {ClipboardText(*items[0]) + "\r\nBranchwork:00", 0},
      {ClipboardText(*items[0]) + "\r\nnot an item", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    Made<std::vector<std::string>> read = ItemXMLsOf(c.text);
    // A refused text is counted as 0 items, so one number in the table covers both the outcome and
    // the size.
    EXPECT_EQ(read ? read.value.size() : 0u, c.items) << c.text;
  }
}
