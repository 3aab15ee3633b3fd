/*
 * Exercises the item tree's data model, from single properties up to whole documents. The property
 * tests call Setup and setValue directly, while most item tests go through ItemFrom, which parses
 * XML into a new item, and then check what the item reports or writes back. Two fixtures build a
 * scratch folder, one holding a picture and one holding item files, and remove it after each test.
 * Many tests are tables walked by one loop, so a new case is a new row, and the text streamed into
 * an expectation tells which row failed.
 */
#include "core/files/modAtomicFile.h"
#include "core/model/ModelError.h"
#include "core/model/clsItem.h"
#include "core/model/modCommon.h"
#include "core/model/modGUID.h"
#include "core/model/modXml.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// An item XML with the given property lines between the Item tags.
std::string ItemXML(const std::string& body) { return "<Item>\r\n" + body + "</Item>\r\n"; }

// Uses setXMLText without a folder, so File elements in the text take in nothing. A text that is
// no item gives back the new item still empty, while a duplicate property lets a ModelError out of
// here.
ItemPtr ItemFrom(const std::string& xml) {
  ItemPtr item = NewItem();
  item->setXMLText(xml);
  return item;
}

} // namespace

// The type comes from name and value together. A lower-case img prefix gives 'i' and is cut from
// the stored name, so imgCollapsed is kept as Collapsed, and even the value True stays text there.
// The prefix is matched by case: ImgX keeps its name and becomes 'b' through its value yes. Switch
// words are recognised in any case and with blanks around them, " YES " giving true, whereas a
// default keeps its text as given, blanks included.
TEST(Prop, TypeInferenceFromNameAndValue) {
  struct Case {
    const char *name, *value;
    char type;
    const char* storedName;
    PropValue value_;
  } cases[] = {
      {"imgCollapsed", "Bullets\\Dot.gif", 'i', "Collapsed", std::string("Bullets\\Dot.gif")},
      {"Image", "x", 's', "Image", std::string("x")},
      {"ImgX", "yes", 'b', "ImgX", true},
      {"UseText", " YES ", 'b', "UseText", true},
      {"UseText", "no", 'b', "UseText", false},
      {"UseText", "False", 'b', "UseText", false},
      {"UseFont", " Default ", 'd', "UseFont", std::string(" Default ")},
      {"UseFont", "Arial", 's', "UseFont", std::string("Arial")},
      {"Unknown", "true", 'b', "Unknown", true},
      {"imgMouseOver", "", 'i', "MouseOver", std::string("")},
      {"imgMouseOver", "True", 'i', "MouseOver", std::string("True")},
  };
  for (const Case& c : cases) {
    clsProp p;
    p.Setup(c.name, c.value);
    EXPECT_EQ(p.Cast(), c.type) << c.name << "=" << c.value;
    EXPECT_EQ(p.Name(), c.storedName);
    EXPECT_EQ(p.Value(), c.value_) << c.name << "=" << c.value;
  }
}

// Texts such as a label "Yes" keep their type, so they read back as the same text.
TEST(Prop, PlainTextPropertiesKeepSwitchWordsAsText) {
  // These names are exempt from the inference: the word true makes Unknown a 'b' in the table
  // above, but leaves Label an 's'.
  for (const char* name : {"Text", "Label", "LinkURL", "Type", "FontColor", "LinkToolTip", "Height"}) {
    for (const char* word : {"No", "Yes", "Default", "TRUE", "false"}) {
      clsProp p;
      p.Setup(name, word);
      EXPECT_EQ(p.Cast(), 's') << name << "=" << word;
      EXPECT_EQ(p.Text(), word);
      // A second guard on the type: a 'b' or 'd' property ignores a word such as Other and would
      // still hold its old value here.
      p.setValue("Other");
      EXPECT_EQ(p.Text(), "Other");
    }
  }
}

// The type a property already has decides what an assignment does. A 'b' or 'd' property changes
// between these two types when given a switch word or default, and ignores other text: UseText at
// true stays true when given maybe. An 's' or 'i' property takes what it gets as text, so the bool
// true becomes True in Label, and yes in an image is just a file name.
TEST(Prop, AssignmentFollowsTheTypeRules) {
  struct Case {
    const char *name, *initial;
    PropValue assigned;
    char type;
    PropValue result;
  } cases[] = {
      {"UseFont", "Default", std::string("Arial"), 'd', std::string("Default")},
      {"UseFont", "Default", std::string("false"), 'b', false},
      {"UseFont", "Default", true, 'b', true},
      {"UseText", "true", std::string("DEFAULT"), 'd', std::string("Default")},
      {"UseText", "true", std::string(" No "), 'b', false},
      {"UseText", "true", std::string("maybe"), 'b', true},
      {"Label", "x", true, 's', std::string("True")},
      {"imgCollapsed", "a.gif", std::string("yes"), 'i', std::string("yes")},
  };
  for (const Case& c : cases) {
    clsProp p;
    p.Setup(c.name, c.initial);
    p.setValue(c.assigned);
    EXPECT_EQ(p.Cast(), c.type) << c.name;
    EXPECT_EQ(p.Value(), c.result) << c.name;
  }
}

TEST(Prop, XMLTextAndMediaKey) {
  struct Case {
    const char *name, *value, *xml, *mediaKey;
  } cases[] = {
      {"LinkURL", "index.html", "<Linkurl>index%2Ehtml</Linkurl>", "index46html"},
      {"UseText", "yes", "<Usetext>True</Usetext>", "true"},
      {"imgMouseOver", "", "<imgMouseover></imgMouseover>", "none"},
      {"imgCollapsed", "Bullet Icons\\Dot.gif", "<imgCollapsed>Bullet+Icons%5CDot%2Egif</imgCollapsed>",
       "bullet32icons92dot46gif"},
      {"UseFont", "Default", "<Usefont>Default</Usefont>", "default"},
  };
  for (const Case& c : cases) {
    clsProp p;
    p.Setup(c.name, c.value);
    EXPECT_EQ(p.XMLText(), c.xml);
    EXPECT_EQ(p.Key(true), c.mediaKey);
    EXPECT_EQ(p.Key(false), p.Name());
  }
}

// A string can be a name or a position counted from 1, so Item("2") and Item(2) both find Label.
// Names are matched without regard to case or outer blanks. A position past the end, even one too
// large for a 32-bit number such as 99999999999, makes Exists answer false rather than fail.
TEST(PropSet, KeysPositionsAndErrors) {
  clsPropSet set;
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_FALSE(set.Exists("x"));
  EXPECT_FALSE(set.Exists("1"));
  set.Add("UseTreelines", "true");
  set.Add("Label", "Home");
  set.Add("imgBackImage", "");
  EXPECT_EQ(set.Count(), 3u);
  EXPECT_EQ(set.Item("2").Name(), "Label");
  EXPECT_EQ(set.Item(2).Name(), "Label");
  EXPECT_EQ(set.Item("USETREELINES").Name(), "UseTreelines");
  EXPECT_EQ(set.Item(" usetreelines ").Name(), "UseTreelines");
  EXPECT_TRUE(set.Exists("BackImage"));
  // The set knows the property by its stored name, so the element name with its prefix finds
  // nothing.
  EXPECT_FALSE(set.Exists("imgBackImage"));
  EXPECT_FALSE(set.Exists("4"));
  EXPECT_FALSE(set.Exists("99999999999"));

  // Names that differ only in case are duplicates. The refused Add must leave the set as it was,
  // which the count after it checks.
  EXPECT_THROW(set.Add("label", "again"), ModelError);
  EXPECT_EQ(set.Count(), 3u);
  EXPECT_THROW(set.Item("Missing"), ModelError);
  EXPECT_THROW(set.Item(0), ModelError);
  EXPECT_THROW(set.Remove("Missing"), ModelError);
  set.Remove("label");
  EXPECT_EQ(set.Count(), 2u);
  // Removing closes the gap: BackImage moves from position 3 to 2, so a position remembered from
  // before a Remove may name another property.
  EXPECT_EQ(set.Item(2).Name(), "BackImage");
  set.Add("Label", "again"); // appended at the end once the old one is gone
  EXPECT_EQ(set.Item(3).Text(), "again");
}

// Display puts the label in brackets after the text when the two differ, and here case counts:
// Home with home gives Home - [home]. With the text switched off or empty only the bracketed label
// is left. A base shows its label in parentheses and leaves out its text.
TEST(Item, DisplayLabels) {
  struct Case {
    const char *type, *useText, *text, *label, *expected;
  } cases[] = {
      {"Item", "True", "Home", "Home", "Home"},
      {"Item", "True", "Home", "Start", "Home - [Start]"},
      {"Item", "True", "Home", "home", "Home - [home]"},
      {"Item", "False", "Home", "Start", "[Start]"},
      {"Item", "True", "", "Start", "[Start]"},
      {"Base", "True", "Home", "Site", "(Site)"},
  };
  for (const Case& c : cases) {
    ItemPtr item = ItemFrom(ItemXML(std::string("<Type>") + c.type + "</Type><Usetext>" + c.useText +
                                    "</Usetext><Text>" + c.text + "</Text><Label>" + c.label + "</Label>"));
    EXPECT_EQ(item->Display(), c.expected);
  }
}

// The kind is read loosely from the Type text: Tree Base counts as a base, Item Template as a
// template, and blank in lower case as a blank. Called with a key, the Is methods answer for the
// sub-item under that key, and an unknown key throws instead of answering false.
TEST(Item, KindsAndKeys) {
  ItemPtr base = ItemFrom(ItemXML("<Type>Tree Base</Type>"
                                  "<Item><Type>Item Template</Type></Item>"
                                  "<Item><Type>blank</Type></Item>"
                                  "<Item><Type>Item</Type></Item>"));
  EXPECT_TRUE(base->IsBase());
  ASSERT_EQ(base->SubItems().size(), 3u);
  std::string k1 = base->SubItem(1)->Key(), k2 = base->SubItem(2)->Key();
  EXPECT_TRUE(base->IsTemplate(k1));
  EXPECT_FALSE(base->IsBlank(k1));
  EXPECT_TRUE(base->IsBlank(k2));
  EXPECT_FALSE(base->IsBase(k2));
  EXPECT_THROW(base->IsBase("nosuchkey"), ModelError);
  // Compares addresses, so key and position must lead to the very same object and not to an equal
  // copy.
  EXPECT_EQ(base->SubItem(k2).get(), base->SubItem(2).get());
  // A key has 32 characters, comes back unchanged from SafeKey followed by KeyText, and must not
  // read as a number, because strings that do are taken as positions in lookups such as the
  // property set's.
  for (const ItemPtr& item : base->SubItems()) {
    EXPECT_EQ(item->Key().size(), 32u);
    EXPECT_EQ(modCommon::KeyText(modCommon::SafeKey(item->Key())), item->Key());
    EXPECT_FALSE(modCommon::ReadsAsNumber(item->Key()));
  }
  EXPECT_NE(k1, k2);
  EXPECT_THROW(base->Value("Missing"), ModelError);
  EXPECT_THROW(base->Cast("Missing"), ModelError);
  EXPECT_THROW(base->Key("Missing"), ModelError);
}

// Images lists the 'i' properties in the order they were read and passes over Label. The stored
// name is Mouseover, spelled as in the XML, and the lookup of MouseOver still finds it because
// case does not count.
TEST(Item, ImagesInPropertyOrderEvenWhenEmpty) {
  ItemPtr item = ItemFrom(ItemXML("<imgMouseover></imgMouseover><Label>x</Label><imgCollapsed>a.gif</imgCollapsed>"));
  EXPECT_EQ(item->Images(), (std::vector<std::string>{"Mouseover", "Collapsed"}));
  EXPECT_EQ(item->Key("MouseOver", true), "none");
}

// Provides a media library with one picture on disk, since Bullet answers error for a value whose
// file is not there. The process id in the folder name keeps test programs that run at the same
// time apart.
class ItemWithMedia : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("bw-media-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Bullet Icons");
    // The stream is a temporary, so the file is written and closed when this statement ends,
    // before a test looks for it.
    std::ofstream(dir / "Bullet Icons" / "dot.gif") << "GIF89a";
    media = dir.string() + "/";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
  }
  std::string media;
  std::filesystem::path dir;
};

// Bullet gives the value as the item spells it, blank for an empty value and error when the
// library has no such file. BulletKey turns that into a key, and both spellings of dot.gif share
// one because keys are lower case. The fallback to the collapsed picture is in the key alone: with
// UseExpanded off, Bullet still answers blank for the expanded state while BulletKey answers with
// the collapsed key.
TEST_F(ItemWithMedia, BulletsAndTheirKeys) {
  struct Case {
    const char *useExpanded, *collapsed, *expanded;
    const char *bulletC, *bulletE, *keyC, *keyE;
  } cases[] = {
      {"True", "", "", "blank", "blank", "blank", "blank"},
      {"True", "Bullet Icons\\dot.gif", "Bullet Icons\\none.gif", "Bullet Icons\\dot.gif", "error",
       "bullet32icons92dot46gif", "error"},
      // Another spelling of the same file, as written by a system that ignores case.
      {"True", "bullet icons\\DOT.GIF", "", "bullet icons\\DOT.GIF", "blank", "bullet32icons92dot46gif", "blank"},
      // Without an expanded bullet the collapsed one serves both states.
      {"False", "Bullet Icons\\dot.gif", "", "Bullet Icons\\dot.gif", "blank", "bullet32icons92dot46gif",
       "bullet32icons92dot46gif"},
      // A value that would leave the library is never looked at.
      {"True", "..\\..\\etc\\passwd", "/etc/passwd", "error", "error", "error", "error"},
  };
  for (const Case& c : cases) {
    ItemPtr item = NewItem();
    // Values added this way are taken as they stand; percent codes are decoded only when reading
    // XML.
    item->Props().Add("UseCollapsed", "True");
    item->Props().Add("imgCollapsed", c.collapsed);
    item->Props().Add("UseExpanded", c.useExpanded);
    item->Props().Add("imgExpanded", c.expanded);
    EXPECT_EQ(item->Bullet(media, false), c.bulletC) << c.collapsed;
    EXPECT_EQ(item->Bullet(media, true), c.bulletE) << c.expanded;
    EXPECT_EQ(item->BulletKey(media, false), c.keyC) << c.collapsed;
    EXPECT_EQ(item->BulletKey(media, true), c.keyE) << c.expanded;
    EXPECT_EQ(item->BulletUse(true), c.useExpanded[0] == 'T');
  }
}

// The argument of XMLText is the depth in tabs: at 1 the item's own tags get one tab, its
// properties and the tags of its sub-item two, and the sub-item's properties three. An item
// without content still writes both tags on lines of their own.
TEST(ItemXML, WritesIndentedLinesInOrder) {
  ItemPtr item = NewItem();
  EXPECT_EQ(item->XMLText(), "<Item>\r\n</Item>\r\n");
  item->Props().Add("Type", "Item");
  item->Props().Add("Label", "A b");
  item->ItemSet().Append(ItemFrom(ItemXML("<Type>Item</Type>")));
  EXPECT_EQ(item->XMLText(1),
            "\t<Item>\r\n"
            "\t\t<Type>Item</Type>\r\n"
            "\t\t<Label>A+b</Label>\r\n"
            "\t\t<Item>\r\n"
            "\t\t\t<Type>Item</Type>\r\n"
            "\t\t</Item>\r\n"
            "\t</Item>\r\n");
}

// The second writing is compared with the first and not with the input, because writing changes
// the form: yes becomes True, and line breaks and tabs are added. Keys are not part of the XML, so
// the two readings must end up with different ones.
TEST(ItemXML, RoundTripKeepsPropertiesTypesOrderAndStructure) {
  std::string xml = ItemXML(
      "<Type>Base</Type><Label>No</Label><Text>Default</Text><Usefont>Default</Usefont>"
      "<Usetext>yes</Usetext><imgCollapsed>Bullet+Icons%5Ca%2Egif</imgCollapsed>"
      "<Custom>%3C%2Fscript%3E+%26+%22q%22</Custom>"
      "<Item><Type>Item</Type><Label>c1</Label><Item><Type>Item</Type><Label>c11</Label></Item></Item>"
      "<Item><Type>Item</Type><Label>Yes</Label></Item>");
  ItemPtr first = ItemFrom(xml);
  ItemPtr second = ItemFrom(first->XMLText());
  EXPECT_EQ(second->XMLText(), first->XMLText());
  EXPECT_NE(second->Key(), first->Key());
  EXPECT_EQ(second->Text("Label"), "No");
  EXPECT_EQ(second->Cast("Label"), 's');
  EXPECT_EQ(second->Text("Text"), "Default");
  EXPECT_EQ(second->Cast("UseFont"), 'd');
  EXPECT_EQ(second->Value("UseText"), PropValue(true));
  EXPECT_EQ(second->Text("Collapsed"), "Bullet Icons\\a.gif");
  EXPECT_EQ(second->Text("Custom"), "</script> & \"q\"");
  ASSERT_EQ(second->SubItems().size(), 2u);
  EXPECT_EQ(second->SubItem(1)->SubItem(1)->Text("Label"), "c11");
  EXPECT_EQ(second->SubItem(2)->Text("Label"), "Yes");
  std::vector<std::string> names;
  for (const clsProp& p : second->Props().Items()) names.push_back(p.Name());
  // The names keep the spelling of the elements, so UseFont is now Usefont, and imgCollapsed has
  // lost its prefix.
  EXPECT_EQ(names, (std::vector<std::string>{"Type", "Label", "Text", "Usefont", "Usetext", "Collapsed", "Custom"}));
}

// Element names that could not be written back as they were read are skipped, so what is read
// always writes back to a text that reads the same; a prefix is dropped as always.
TEST(ItemXML, NamesWithoutABaseNameAreSkipped) {
  // What remains without the prefix must be a name in its own right. Ite: leaves nothing, a:-x and
  // b:9 would start with a character no XML name may start with, and a:b:c is skipped as a whole,
  // while c:_ok is kept as _ok.
  struct Case {
    const char* xml;
    std::vector<std::string> names;
  } cases[] = {
      {"<Item><Ite:/><Label>a</Label></Item>", {"Label"}},
      {"<Item><a:b:c>v</a:b:c><x:Text>t</x:Text></Item>", {"Text"}},
      {"<Item><Type>Item</Type><:Label>x</:Label></Item>", {"Type", "Label"}},
      {"<Item><a:-x>1</a:-x><b:9>2</b:9><c:_ok>3</c:_ok></Item>", {"_ok"}},
  };
  for (const Case& c : cases) {
    ItemPtr first = ItemFrom(c.xml);
    std::vector<std::string> names;
    for (const clsProp& p : first->Props().Items()) names.push_back(p.Name());
    EXPECT_EQ(names, c.names) << c.xml;
    ItemPtr second = ItemFrom(first->XMLText());
    EXPECT_EQ(second->XMLText(), first->XMLText()) << c.xml;
  }
}

// A wrong root, broken or unclosed XML, and text beside the root are ignored without an exception.
// The text therefore has to be parsed and judged before the old content is cleared.
TEST(ItemXML, TextsThatAreNotItemsLeaveTheItemUnchanged) {
  const char* texts[] = {"", "not xml", "<Tree><Type>x</Type></Tree>", "<Item><Type>x</Type>",
                         "<Item><a></b></Item>", "plain text <Item/>"};
  for (const char* text : texts) {
    ItemPtr item = ItemFrom(ItemXML("<Type>Keep</Type><Item><Type>Child</Type></Item>"));
    // Kept as a pointer, so that replacing the child by an equal new one would fail the test too.
    ItemPtr child = item->SubItem(1);
    std::string key = item->Key();
    item->setXMLText(text);
    EXPECT_EQ(item->Text("Type"), "Keep") << text;
    EXPECT_EQ(item->SubItem(1), child) << text;
    EXPECT_EQ(item->Key(), key);
  }
  // Another case of the root name, a namespace prefix, or a declaration are still items.
  for (const char* text : {"<ITEM><Type>y</Type></ITEM>", "<x:Item xmlns:x='u'><x:Type>y</x:Type></x:Item>",
                           "<?xml version='1.0'?>\r\n<Item><Type>y</Type></Item>"}) {
    ItemPtr item = ItemFrom(text);
    EXPECT_EQ(item->Text("Type"), "y") << text;
  }
}

// Parsing in place keeps every refusal of the copying parse, with the same reason.
TEST(ItemXML, ParsingInPlaceRefusesWhatParsingACopyRefuses) {
  // The reasons of the two loaders are compared with each other, so their wording is not fixed
  // here. In the last row the length is given because a plain literal would end at the zero byte
  // and repeat the <Item> row.
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {"<Item><Type>x</Type></Item>", true},
      {"<?xml version='1.0'?><!-- a --><Item/>", true},
      {"", false},
      {"   ", false},
      {"<!-- only a comment -->", false},
      {"text<Item/>", false},
      {"<Item/>text", false},
      {"<Item/><Item/>", false},
      {"<![CDATA[x]]><Item/>", false},
      {"<Item><a></b></Item>", false},
      {"<Item>", false},
      {std::string("<Item>\0</Item>", 15), false},
  };
  for (const Case& c : cases) {
    pugi::xml_document copied, inPlace;
    // Parsing in place writes into its buffer, and the nodes then point into it, so it needs a
    // copy of its own that stays alive while inPlace is read.
    std::string buffer = c.text;
    const Outcome expected = modXml::Load(copied, c.text);
    EXPECT_EQ(modXml::LoadInPlace(inPlace, buffer.data(), buffer.size()).reason(), expected.reason()) << c.text;
    EXPECT_EQ(expected.ok(), c.ok) << c.text << ": " << expected.reason();
    if (c.ok) {
      EXPECT_STREQ(inPlace.document_element().name(), "Item");
    }
  }
}

// A property's value is all the text inside its element, in document order, whatever shape
// the text takes: one text, split by comments or CDATA sections, or around elements within.
TEST(ItemXML, ValuesAreAllTheTextInsideInDocumentOrder) {
  // Outer blanks are trimmed before percent codes are decoded, so "  padded%20  " keeps the one
  // blank that was encoded. Nested elements add their text where they stand: a<x>b<y>c</y>d</x>e
  // reads abcde, which takes a walk into each element before going on to its next sibling.
  struct Case {
    const char* element;
    const char* value;
  } cases[] = {
      {"<Label>plain</Label>", "plain"},
      {"<Label></Label>", ""},
      {"<Label/>", ""},
      {"<Label>  padded%20  </Label>", "padded "},
      {"<Label><![CDATA[a<b]]></Label>", "a<b"},
      {"<Label>a<![CDATA[b]]>c</Label>", "abc"},
      {"<Label><![CDATA[a]]>b</Label>", "ab"},
      {"<Label>a<!-- note -->b</Label>", "ab"},
      {"<Label><!-- note -->a</Label>", "a"},
      {"<Label>a<x>b<y>c</y>d</x>e</Label>", "abcde"},
      {"<Label><x>b</x>c</Label>", "bc"},
      {"<Label>%41<x>%42</x>%43</Label>", "ABC"},
      {"<Label>&lt;&amp;&#65;</Label>", "<&A"},
  };
  for (const Case& c : cases) {
    ItemPtr item = ItemFrom(std::string("<Item><Type>Item</Type>") + c.element + "</Item>");
    EXPECT_EQ(item->Text("Label"), c.value) << c.element;
  }
}

// A reading that succeeds replaces and does not merge: Type is gone and only Label is counted. The
// key belongs to the item and not to its content, so what refers to the item by key still finds
// it.
TEST(ItemXML, ReadingReplacesContentButKeepsTheKey) {
  ItemPtr item = ItemFrom(ItemXML("<Type>a</Type><Item><Type>old</Type></Item>"));
  std::string key = item->Key();
  item->setXMLText(ItemXML("<Label>b</Label>"));
  EXPECT_EQ(item->Key(), key);
  EXPECT_EQ(item->Props().Count(), 1u);
  EXPECT_FALSE(item->Props().Exists("Type"));
  EXPECT_TRUE(item->SubItems().empty());
}

// Unlike a text that does not parse, a duplicate is noticed only while the item is being filled.
// Label keeps 1, the sub-item read before stays and Text is never reached, so whoever catches the
// error holds a partly filled item.
TEST(ItemXML, DuplicatePropertyFailsAtTheSecondAndKeepsWhatWasRead) {
  ItemPtr item = NewItem();
  EXPECT_THROW(item->setXMLText(ItemXML("<Type>a</Type><Item><Type>sub</Type></Item><Label>1</Label>"
                                        "<LABEL>2</LABEL><Text>after</Text>")),
               ModelError);
  EXPECT_EQ(item->Text("Label"), "1");
  EXPECT_EQ(item->SubItems().size(), 1u);
  EXPECT_FALSE(item->Props().Exists("Text"));

  // Inside a sub-item: the sub-item is not added, what came before it stays.
  ItemPtr outer = NewItem();
  EXPECT_THROW(outer->setXMLText(ItemXML("<Type>a</Type><Item><Type>ok</Type></Item>"
                                         "<Item><Type>b</Type><Type>c</Type></Item><Label>x</Label>")),
               ModelError);
  EXPECT_EQ(outer->SubItems().size(), 1u);
  EXPECT_FALSE(outer->Props().Exists("Label"));
}

// Lays out what File elements can name: an ordinary item file, one that names itself, and a named
// pipe. Opening a pipe to read normally waits for a writer, and none ever comes here, so a reader
// that does not check the kind of file first would hang the test.
class ItemFiles : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("bw-itemfiles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "parts");
    modAtomicFile::WriteFileText((dir / "parts" / "a.item").string(), ItemXML("<Type>Item</Type><Label>from+file</Label>"));
    modAtomicFile::WriteFileText((dir / "self.item").string(), ItemXML("<Type>Item</Type><File>self%2Eitem</File>"));
    ::mkfifo((dir / "parts" / "pipe").c_str(), 0600); // neither read nor waited for
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The item read with the fixture's folder as its document's folder.
  ItemPtr Read(const std::string& xml) {
    ItemPtr item = NewItem();
    item->setXMLText(xml, dir.string());
    return item;
  }
  std::filesystem::path dir;
};

// An item file takes the place of its File element, so from file lands between before and after.
// The name parts%5Ca%2Eitem decodes to one with a backslash, which works as a folder separator. A
// missing file, a folder, a pipe and a path leading upwards are passed over without an error,
// which leaves three sub-items.
TEST_F(ItemFiles, FileElementsTakeInItemFilesBelowTheTreeFolder) {
  ItemPtr item = Read(ItemXML("<Type>Base</Type>"
                                  "<Item><Type>Item</Type><Label>before</Label></Item>"
                                  "<File>parts%5Ca%2Eitem</File>"
                                  "<File>parts/missing.item</File>"
                                  "<File>parts</File>"
                                  "<File>parts/pipe</File>"
                                  "<File>..%2Fetc%2Fpasswd</File>"
                                  "<Item><Type>Item</Type><Label>after</Label></Item>"));
  ASSERT_EQ(item->SubItems().size(), 3u);
  EXPECT_EQ(item->SubItem(2)->Text("Label"), "from file");
  EXPECT_EQ(item->SubItem(3)->Text("Label"), "after");
}

TEST_F(ItemFiles, AFileThatTakesItselfInEnds) {
  ItemPtr item = Read(ItemXML("<Type>Base</Type><File>self%2Eitem</File>"));
  // Without a folder of its own, a document takes in no files.
  EXPECT_TRUE(ItemFrom(ItemXML("<Type>Base</Type><File>self%2Eitem</File>"))->SubItems().empty());
  // The file is taken in once. Its own File element names the file being read and adds nothing, so
  // the chain stops after one level.
  ASSERT_EQ(item->SubItems().size(), 1u);
  EXPECT_TRUE(item->SubItem(1)->SubItems().empty());
}

// Deep documents must neither exhaust the stack when read, written or released.
TEST(ItemXML, TenThousandLevelsDeep) {
  const int depth = 10000;
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<Item><Type>Item</Type>";
  for (int i = 0; i < depth; ++i) xml += "</Item>";
  ItemPtr item = ItemFrom(xml);
  int levels = 1;
  // Goes down by a loop for the same reason. Counting starts at 1 for the outermost item, so the
  // total equals depth.
  for (const clsItem* at = item.get(); !at->SubItems().empty(); at = at->SubItems()[0].get()) ++levels;
  EXPECT_EQ(levels, depth);
  std::string written = item->XMLText();
  ItemPtr again = ItemFrom(written);
  EXPECT_EQ(again->XMLText(), written);
}
