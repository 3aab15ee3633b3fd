#include "DialogDriver.h"
#include "MainFixture.h"

#include "app/clsItemCommands.h"
#include "app/frmNew.h"
#include "app/modItems.h"
#include "files/modScramble.h"
#include "support/WithDialog.h"
#include "ui/ctlNav.h"
#include "ui/frmItem.h"

#include <QApplication>
#include <QClipboard>
#include <QWebEngineView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

using namespace guitest;

namespace {

const char* kRemoveLeaf = "Are you sure you want to remove the selected item?";
const char* kRemoveBranch =
    "WARNING!!! All sub items under this item will be removed if you continue.\r\n\r\n"
    "Are you sure you want to remove the selected item?";

ItemPtr Find(const ItemPtr& from, const std::string& label) {
  if (from->Text("Label") == label) return from;
  for (const ItemPtr& sub : from->SubItems())
    if (ItemPtr found = Find(sub, label)) return found;
  return nullptr;
}

std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

// A document whose top level holds A (with A1 and A2), a template, B, a blank item and C, so that
// B's visible neighbours lie across hidden items.
class ItemCommands : public MainFixture {
protected:
  void SetUp() override {
    MainFixture::SetUp();
    modMain::BlankItemFile = modMain::TemplatePath + "Blank.item";
    fs::copy_file(InstalledTemplate("Blank.item"), modMain::BlankItemFile);
    QGuiApplication::clipboard()->clear();
  }

  frmMain& Open(const std::vector<ItemPtr>& templates = {}) {
    ItemPtr base = BareBase();
    ItemPtr a = MakeItem("Item", "A");
    AddChild(a, MakeItem("Item", "A1"));
    AddChild(a, MakeItem("Item", "A2"));
    AddChild(base, a);
    AddChild(base, MakeItem("Item Template", "T0"));
    AddChild(base, MakeItem("Item", "B"));
    AddChild(base, MakeItem("Blank", "Z"));
    AddChild(base, MakeItem("Item", "C"));
    for (const ItemPtr& t : templates) AddChild(base, t);
    Write(Trees("doc.tree"), *base);
    frmMain& w = Window();
    w.nForm().OpenFile(Trees("doc.tree"));
    EXPECT_TRUE(w.nBase());
    return w;
  }
  // Selects the item with the label in the outline and runs the menu entry.
  void Run(QAction* entry, const std::string& label) {
    Select(label);
    entry->trigger();
  }
  void Select(const std::string& label) {
    ItemPtr item = Item(label);
    ASSERT_TRUE(item) << label;
    window->nTree()->setSelectedKey(item->Key());
    ASSERT_EQ(window->nTree()->SelectedKey(), item->Key());
  }
  ItemPtr Item(const std::string& label) { return Find(window->nBase(), label); }
  ItemPtr Base() { return window->nBase(); }
  std::string Selected() {
    ItemPtr item = window->nTree()->SelectedItem();
    return item ? item->Text("Label") : "";
  }
  bool Marked() { return Caption().back() == '*'; }
  void SetTemplates(bool on) { window->Settings().setSetting("PromptForTemplate", on); }
};

} // namespace

TEST_F(ItemCommands, CopyThenPasteAddsTheCopyAsLastChildSelectedAndChanged) {
  frmMain& w = Open();
  Run(w.mnuCopyItem, "A");
  EXPECT_FALSE(Marked()) << "Copy changes nothing";
  EXPECT_EQ(Clipboard().rfind("Branchwork:", 0), 0u);
  const std::string keyA = Item("A")->Key();

  Run(w.mnuPasteItem, "C");
  ASSERT_EQ(Item("C")->SubItems().size(), 1u);
  ItemPtr pasted = Item("C")->SubItem(1);
  EXPECT_EQ(pasted->Text("Label"), "A");
  EXPECT_EQ(Labels(pasted), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_NE(pasted->Key(), keyA);
  EXPECT_EQ(w.nTree()->SelectedKey(), pasted->Key());
  EXPECT_TRUE(Marked());
  EXPECT_TRUE(prompts.shown.empty());

  // The same text pasted again gives an independent item.
  w.mnuPasteItem->trigger();
  ItemPtr second = w.nTree()->SelectedItem();
  ASSERT_TRUE(second);
  EXPECT_NE(second->Key(), pasted->Key());
  EXPECT_EQ(second->Text("Label"), "A");
  EXPECT_EQ(Item("C")->SubItems().size(), 1u) << "the second copy went under the first";
  EXPECT_EQ(pasted->SubItems().size(), 3u);
}

TEST_F(ItemCommands, CutTakesTheWholeBranchAndSelectsTheBase) {
  frmMain& w = Open();
  Run(w.mnuCutItem, "A");
  EXPECT_FALSE(Item("A"));
  EXPECT_FALSE(Item("A1"));
  EXPECT_EQ(w.nTree()->SelectedKey(), Base()->Key());
  EXPECT_TRUE(Marked());
  std::string reason;
  std::string xml = modItems::ItemXMLOf(Clipboard(), reason);
  EXPECT_NE(xml.find("A1"), std::string::npos);
  EXPECT_NE(xml.find("A2"), std::string::npos);

  Run(w.mnuPasteItem, "B");
  EXPECT_EQ(Labels(Item("B")), std::vector<std::string>{"A"});
  EXPECT_EQ(Labels(Item("A")), (std::vector<std::string>{"A1", "A2"}));
}

TEST_F(ItemCommands, PasteIsOfferedOnlyForTheProgramsClipboardText) {
  frmMain& w = Open();
  Select("B");
  struct Case {
    const char* text;
    bool enabled;
  } cases[] = {{"", false}, {"plain words", false}, {"branchwork:0011", false}, {" Branchwork:", false},
               {"Branchwork:0011", true}};
  for (const Case& c : cases) {
    if (*c.text)
      QGuiApplication::clipboard()->setText(c.text);
    else
      QGuiApplication::clipboard()->clear();
    w.EnableItemMenu();
    EXPECT_EQ(w.mnuPasteItem->isEnabled(), c.enabled) << c.text;
    EXPECT_EQ(clsItemCommands::Pasteable(), c.enabled) << c.text;
  }
  // A disabled Paste reached by its shortcut does nothing.
  QGuiApplication::clipboard()->setText("plain words");
  w.mnuPasteItem->trigger();
  EXPECT_TRUE(Item("B")->SubItems().empty());
  EXPECT_FALSE(Marked());
}

TEST_F(ItemCommands, DamagedClipboardTextAddsNothingAndSaysSoOnce) {
  frmMain& w = Open();
  const std::string prefix = "Branchwork:";
  for (const std::string& text : {prefix + "zz", prefix + modCommon::Scramble("<Item><Label>x</Label></Item>"),
                                  prefix + modCommon::Scramble("nothing like an item")}) {
    prompts.shown.clear();
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    const std::string before = Base()->XMLText();
    Run(w.mnuPasteItem, "B");
    EXPECT_EQ(Base()->XMLText(), before) << text;
    EXPECT_FALSE(Marked()) << text;
    ASSERT_EQ(prompts.shown.size(), 1u) << text;
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompts.shown[0].text.rfind("Unable to paste the item.\r\nReason: ", 0), 0u) << prompts.shown[0].text;
  }
}

TEST_F(ItemCommands, RemoveAsksTheRightQuestionAndNoKeepsEverything) {
  frmMain& w = Open();
  struct Case {
    const char* label;
    const char* question;
    PromptAnswer answer;
    bool removed;
  } cases[] = {{"A2", kRemoveLeaf, PromptAnswer::No, false},
               {"A", kRemoveBranch, PromptAnswer::No, false},
               {"A2", kRemoveLeaf, PromptAnswer::Yes, true},
               {"A", kRemoveBranch, PromptAnswer::Yes, true}};
  for (const Case& c : cases) {
    prompts.shown.clear();
    prompts.answers = {c.answer};
    const bool wasMarked = Marked();
    Run(w.mnuRemoveItem, c.label);
    ASSERT_EQ(prompts.shown.size(), 1u) << c.label;
    EXPECT_EQ(prompts.shown[0].text, c.question);
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(!Item(c.label), c.removed) << c.label;
    if (c.removed) {
      EXPECT_EQ(w.nTree()->SelectedKey(), Base()->Key());
      EXPECT_TRUE(Marked());
    } else {
      EXPECT_EQ(Selected(), c.label);
      EXPECT_EQ(Marked(), wasMarked);
    }
  }
  EXPECT_FALSE(Item("A1")) << "the branch went with its item";
}

TEST_F(ItemCommands, MovesStepOverHiddenItemsAndStopAtTheEnds) {
  frmMain& w = Open();
  struct Case {
    const char* label;
    int index; // 0 up, 1 down
    std::vector<std::string> order;
    const char* selected;
  } cases[] = {
      {"A", 0, {"A", "T0", "B", "Z", "C"}, "A"},  // first cannot move up
      {"C", 1, {"A", "T0", "B", "Z", "C"}, "C"},  // last cannot move down
      {"B", 0, {"B", "T0", "A", "Z", "C"}, "B"},  // across the template
      {"B", 1, {"A", "T0", "B", "Z", "C"}, "B"},  // and back
      {"B", 1, {"A", "T0", "C", "Z", "B"}, "B"},  // across the blank item to the end
      {"A1", 1, {"A2", "A1"}, "A1"},              // among sub-items
  };
  for (const Case& c : cases) {
    Select(c.label);
    ItemPtr parent = w.nTree()->SelectedItem(true);
    const std::string keyBefore = Item(c.label)->Key();
    w.mnuMove[c.index]->trigger();
    EXPECT_EQ(Labels(parent), c.order) << c.label << " " << c.index;
    EXPECT_EQ(Selected(), c.selected);
    if (Item(c.label)->Key() != keyBefore) {
      EXPECT_TRUE(Marked());
    }
  }
  // The moved content keeps its sub-items; the places keep their keys.
  const std::string firstKey = Base()->SubItem(1)->Key();
  Select("A");
  w.mnuMove[1]->trigger();
  EXPECT_EQ(Base()->SubItem(1)->Key(), firstKey);
  EXPECT_EQ(Labels(Item("A")), (std::vector<std::string>{"A2", "A1"}));
}

TEST_F(ItemCommands, ShiftArrowsInTheNavigatorMoveTheItem) {
  frmMain& w = Open();
  w.show();
  Select("C");
  QTest::keyClick(w.nTree()->nView(), Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(Labels(Base()), (std::vector<std::string>{"A", "T0", "C", "Z", "B"}));
  EXPECT_EQ(Selected(), "C");
  QTest::keyClick(w.nTree()->nView(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Labels(Base()), (std::vector<std::string>{"A", "T0", "B", "Z", "C"}));
  EXPECT_EQ(Selected(), "C");
}

// Whatever had the keyboard before (the preview, say), each command leaves it in the outline.
TEST_F(ItemCommands, EveryCommandLeavesTheKeyboardInTheOutline) {
  frmMain& w = Open();
  w.show();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  SetTemplates(false);
  prompts.answers = {PromptAnswer::Yes};
  struct Case {
    QAction* entry;
    const char* selected;
  } cases[] = {
      {w.mnuNewSubItem, "B"}, {w.mnuCopyItem, "B"}, {w.mnuPasteItem, "A"}, {w.mnuCutItem, "C"},
      {w.mnuMove[0], "B"},    {w.mnuMove[1], "B"},  {w.mnuRemoveItem, "A1"},
  };
  for (const Case& c : cases) {
    Select(c.selected);
    w.WebBrowser1()->setFocus();
    c.entry->trigger();
    EXPECT_EQ(QApplication::focusWidget(), w.nTree()->nView()) << c.entry->text().toStdString();
  }
  // Properties, closed with Cancel.
  Select("B");
  w.WebBrowser1()->setFocus();
  EXPECT_TRUE(WithDialog<frmItem>([&] { w.mnuItemProperties->trigger(); }, [](frmItem& d) { d.reject(); }));
  // The window gets the keyboard back when it is active again, in the outline.
  EXPECT_EQ(w.focusWidget(), w.nTree()->nView()) << "Properties";
}

TEST_F(ItemCommands, AddWithoutTemplatesUsesTheBlankItemOpenedAndSelected) {
  struct Case {
    bool promptForTemplate;
    std::vector<ItemPtr> templates;
  };
  std::vector<Case> cases = {{false, {MakeItem("Item Template", "T1")}}, {true, {}}};
  for (Case& c : cases) {
    TearDown();
    SetUp();
    prompts.shown.clear();
    frmMain& w = Open();
    // The document's own template T0 counts only when asked for; drop it for the "none" case.
    if (c.promptForTemplate) Base()->RemoveItem(Item("T0")->Key());
    SetTemplates(c.promptForTemplate);
    Run(w.mnuNewSubItem, "B");
    ASSERT_EQ(Item("B")->SubItems().size(), 1u);
    ItemPtr added = Item("B")->SubItem(1);
    EXPECT_EQ(added->Text("Label"), "New Item");
    EXPECT_EQ(added->Text("Type"), "Item");
    EXPECT_TRUE(added->Bool("Opened"));
    EXPECT_EQ(w.nTree()->SelectedKey(), added->Key());
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(prompts.shown.empty());
  }
}

TEST_F(ItemCommands, AddWithOneTemplateUsesItAtOnceAsAnOrdinaryItem) {
  frmMain& w = Open();
  SetTemplates(true);
  Item("T0")->setValue("Text", "from the template");
  Run(w.mnuNewSubItem, "C");
  ASSERT_EQ(Item("C")->SubItems().size(), 1u);
  ItemPtr added = Item("C")->SubItem(1);
  EXPECT_EQ(added->Text("Text"), "from the template");
  EXPECT_EQ(added->Text("Type"), "Item");
  EXPECT_TRUE(added->Bool("Opened"));
  EXPECT_EQ(Item("T0")->Text("Type"), "Item Template") << "the template itself stays";
  EXPECT_EQ(w.nTree()->SelectedKey(), added->Key());
}

TEST_F(ItemCommands, AddOnTheBaseMakesATopLevelItem) {
  frmMain& w = Open();
  SetTemplates(false);
  Select("doc");
  w.mnuNewSubItem->trigger();
  EXPECT_EQ(Labels(Base()).back(), "New Item");
  EXPECT_EQ(w.nTree()->SelectedKey(), Base()->SubItems().back()->Key());
}

TEST_F(ItemCommands, AddWithSeveralTemplatesAsksAndTakesTheChoiceOrNothing) {
  struct Case {
    const char* choice; // nullptr cancels
    const char* added;
  } cases[] = {{"T2", "T2"}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    prompts.shown.clear();
    frmMain& w = Open({MakeItem("Template", "T2")});
    SetTemplates(true);
    std::vector<std::string> offered;
    std::string caption;
    WhenShown<frmNew>([&](frmNew& dialog) {
      caption = dialog.windowTitle().toStdString();
      for (int i = 0; i < dialog.ListView1->topLevelItemCount(); ++i)
        offered.push_back(dialog.ListView1->topLevelItem(i)->text(0).toStdString());
      if (!c.choice) {
        dialog.cmdCancel->click();
        return;
      }
      dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(1));
      dialog.cmdOK->click();
    });
    Run(w.mnuNewSubItem, "A1");
    EXPECT_EQ(caption, "New Item");
    EXPECT_EQ(offered, (std::vector<std::string>{"T0", "T2"}));
    if (c.added) {
      EXPECT_EQ(Labels(Item("A1")), std::vector<std::string>{c.added});
      EXPECT_TRUE(Marked());
    } else {
      EXPECT_TRUE(Item("A1")->SubItems().empty());
      EXPECT_FALSE(Marked());
      EXPECT_EQ(Selected(), "A1");
    }
  }
}

TEST_F(ItemCommands, MissingOrDamagedBlankItemAddsNothingAndSaysWhatIsWrong) {
  struct Case {
    const char* content; // nullptr: no file
    const char* start;
  } cases[] = {{nullptr, "Unable to add an item: the blank item file ["},
               {"<Item><Label>no type</Label></Item>", "Unable to add an item from the blank item file ["},
               {"", "Unable to add an item from the blank item file ["}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    prompts.shown.clear();
    fs::remove(modMain::BlankItemFile);
    if (c.content) modCommon::WriteFileText(modMain::BlankItemFile, c.content);
    frmMain& w = Open();
    SetTemplates(false);
    const std::string before = Base()->XMLText();
    Run(w.mnuNewSubItem, "B");
    EXPECT_EQ(Base()->XMLText(), before);
    EXPECT_FALSE(Marked());
    ASSERT_EQ(prompts.shown.size(), 1u) << prompts.shown[0].text << "\n" << prompts.shown[1].text;
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompts.shown[0].text.rfind(c.start, 0), 0u) << prompts.shown[0].text;
  }
}
