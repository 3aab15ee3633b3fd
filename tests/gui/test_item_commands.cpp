/*
 * Runs the outline's item commands in a real main window on a small document and checks the items,
 * the selection, the changed mark in the caption and the undo step each leaves. Open writes the
 * document to disk and loads it, Select or Run picks an item by its label and triggers a menu
 * entry, and queued prompt answers stand in for the user. The tables of cases often share one
 * window, so a case either builds on the document the last one left or undoes its own step first.
 * Dialogs are handled by callbacks that must be in place before the command opens them.
 */
#include "DialogDriver.h"
#include "MainFixture.h"

#include "gui/app/clsItemCommands.h"
#include "gui/app/frmNew.h"
#include "core/app/modItems.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modScramble.h"
#include "support/WithDialog.h"
#include "gui/ui/ctlNav.h"
#include "gui/ui/frmItem.h"
#include "gui/ui/frmTree.h"

#include <QApplication>
#include <QClipboard>
#include <QWebEngineView>
#include <QDropEvent>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

using namespace guitest;

namespace {

const char* kRemoveLeaf = "Are you sure you want to remove the selected item?";
// Compared for equality with the prompt, line breaks included. It is asked when the item has
// sub-items; the shorter question is for an item without any.
const char* kRemoveBranch =
    "WARNING!!! All sub items under this item will be removed if you continue.\r\n\r\n"
    "Are you sure you want to remove the selected item?";

// Looks at the starting item first, then depth first in document order, and gives the first match
// or null. With two items of the same label the earlier one wins: after A is pasted under C, "A"
// still finds the one at the top level.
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
  // The base class comes first because the folders used here are set up there. The clipboard
  // belongs to the whole process, so text copied by an earlier test would otherwise still be
  // there.
  void SetUp() override {
    MainFixture::SetUp();
    folders.BlankItemFile = folders.TemplatePath + "Blank.item";
    fs::copy_file(InstalledTemplate("Blank.item"), folders.BlankItemFile);
    QGuiApplication::clipboard()->clear();
  }

  // The items built here are only the source of the file; the window holds the ones it loaded, so
  // tests must look them up again with Item. Extra templates come after C. The check is an EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  frmMain& Open(const std::vector<ItemPtr>& templates = {}) {
    ItemPtr base = BareBase(folders.MediaPath);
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
    w.OpenFile(Trees("doc.tree"));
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
    // The selection goes by key, since labels can repeat, and is read back so that a command is
    // not tried on the wrong item unnoticed.
    window->nTree()->setSelectedKey(item->Key());
    ASSERT_EQ(window->nTree()->SelectedKey(), item->Key());
  }
  ItemPtr Item(const std::string& label) { return Find(window->nBase(), label); }
  ItemPtr Base() { return window->nBase(); }
  // Empty when nothing is selected, so a comparison with a label fails instead of reading through
  // null.
  std::string Selected() {
    ItemPtr item = window->nTree()->SelectedItem();
    return item ? item->Text("Label") : "";
  }
  // The caption ends in a star while the document has unsaved changes. It must not be empty here,
  // as back() needs a character.
  bool Marked() { return Caption().back() == '*'; }
  // The labels of the rows the outline shows, a find's matches starred.
  std::vector<std::string> Shown() {
    ctlNav* nav = window->nTree();
    std::vector<std::string> out;
    // This goes by each row's own hidden flag and not by whether its parent is open, so the
    // sub-items of a collapsed branch count as shown: a fresh document gives doc, A, A1, A2, B, C
    // although A is closed. Bold type is what marks a match.
    for (QTreeWidgetItemIterator it(nav->nView()); *it; ++it)
      if (!(*it)->isHidden()) out.push_back(nav->ItemOf(*it)->Text("Label") + ((*it)->font(0).bold() ? "*" : ""));
    return out;
  }
  void SetTemplates(bool on) { window->Settings().setSetting("PromptForTemplate", on); }
};

} // namespace

TEST_F(ItemCommands, CopyThenPasteAddsTheCopyAsLastChildSelectedAndChanged) {
  frmMain& w = Open();
  Run(w.mnuCopyItem, "A");
  EXPECT_FALSE(Marked()) << "Copy changes nothing";
  // rfind with position 0 can match only at the start, so this tests for the prefix.
  EXPECT_EQ(Clipboard().rfind("Branchwork:", 0), 0u);
  // Taken before the paste, while there is a single A to find.
  const std::string keyA = Item("A")->Key();

  Run(w.mnuPasteItem, "C");
  ASSERT_EQ(Item("C")->SubItems().size(), 1u);
  // SubItem counts from one, so this is the first and only sub-item of C.
  ItemPtr pasted = Item("C")->SubItem(1);
  EXPECT_EQ(pasted->Text("Label"), "A");
  EXPECT_EQ(Labels(pasted), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_NE(pasted->Key(), keyA);
  EXPECT_EQ(w.nTree()->SelectedKey(), pasted->Key());
  EXPECT_TRUE(Marked());
  EXPECT_TRUE(prompts.shown.empty());

  // The same text pasted again gives an independent item.
  w.mnuPasteItem->trigger();
  // The first paste left its copy selected, so this second one goes below that copy, which then
  // has three sub-items: A1, A2 and the new A.
  ItemPtr second = w.nTree()->SelectedItem();
  ASSERT_TRUE(second);
  EXPECT_NE(second->Key(), pasted->Key());
  EXPECT_EQ(second->Text("Label"), "A");
  EXPECT_EQ(Item("C")->SubItems().size(), 1u) << "the second copy went under the first";
  EXPECT_EQ(pasted->SubItems().size(), 3u);
}

TEST_F(ItemCommands, CutTakesTheWholeBranchAndSelectsTheNextItem) {
  frmMain& w = Open();
  Run(w.mnuCutItem, "A");
  EXPECT_FALSE(Item("A"));
  EXPECT_FALSE(Item("A1"));
  EXPECT_EQ(Selected(), "B"); // the template between them is not shown
  EXPECT_TRUE(Marked());
  // The clipboard text is turned back into XML to show that the sub-items were cut along with A,
  // not just the row that was selected.
  std::string xml = modItems::ItemXMLOf(Clipboard()).value;
  EXPECT_NE(xml.find("A1"), std::string::npos);
  EXPECT_NE(xml.find("A2"), std::string::npos);

  Run(w.mnuPasteItem, "B");
  EXPECT_EQ(Labels(Item("B")), std::vector<std::string>{"A"});
  // The original A is gone, so the label now finds the pasted one below B, with its sub-items in
  // their old order.
  EXPECT_EQ(Labels(Item("A")), (std::vector<std::string>{"A1", "A2"}));
}

// The prefix must match exactly and at the very start: a small first letter or a leading space is
// enough to leave Paste disabled, and so is an empty clipboard.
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
    // Asked for after each change of the clipboard, so that the state checked belongs to this
    // case's text.
    w.EnableItemMenu();
    EXPECT_EQ(w.mnuPasteItem->isEnabled(), c.enabled) << c.text;
  }
  // A disabled Paste reached by its shortcut does nothing.
  QGuiApplication::clipboard()->setText("plain words");
  // The last case left Paste enabled, and EnableItemMenu is not called again after the text
  // changes. The result is checked in the document, so it holds whether the entry is disabled or
  // the command itself turns the text away.
  w.mnuPasteItem->trigger();
  EXPECT_TRUE(Item("B")->SubItems().empty());
  EXPECT_FALSE(Marked());
}

// All three texts carry the right prefix, so Paste is offered and the failure comes later: text
// that cannot be unscrambled, an item without a type, and unscrambled text that is no item.
TEST_F(ItemCommands, DamagedClipboardTextAddsNothingAndSaysSoOnce) {
  frmMain& w = Open();
  const std::string prefix = "Branchwork:";
  for (const std::string& text : {prefix + "zz", prefix + modScramble::Scramble("<Item><Label>x</Label></Item>"),
                                  prefix + modScramble::Scramble("nothing like an item")}) {
    prompts.shown.clear();
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    // The XML of the whole document is compared, so an item added anywhere, or half of one, would
    // show.
    const std::string before = Base()->XMLText();
    Run(w.mnuPasteItem, "B");
    EXPECT_EQ(Base()->XMLText(), before) << text;
    EXPECT_FALSE(Marked()) << text;
    ASSERT_EQ(prompts.shown.size(), 1u) << text;
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    // Only the start is fixed; the reason after it depends on what is wrong with the text.
    EXPECT_EQ(prompts.shown[0].text.rfind("Unable to paste the item.\r\nReason: ", 0), 0u) << prompts.shown[0].text;
  }
}

// The cases share one document, so their order matters. The two refusals leave it whole. Removing
// A2, the last of its branch, selects A1 before it; A still has A1 then, so the warning about
// sub-items is due, and the next row shown after A is B.
TEST_F(ItemCommands, RemoveAsksTheRightQuestionAndNoKeepsEverything) {
  frmMain& w = Open();
  struct Case {
    const char* label;
    const char* question;
    PromptAnswer answer;
    bool removed;
    const char* selected; // after a removal: the next item, else the previous one
  } cases[] = {{"A2", kRemoveLeaf, PromptAnswer::No, false, ""},
               {"A", kRemoveBranch, PromptAnswer::No, false, ""},
               {"A2", kRemoveLeaf, PromptAnswer::Yes, true, "A1"},
               {"A", kRemoveBranch, PromptAnswer::Yes, true, "B"}};
  for (const Case& c : cases) {
    prompts.shown.clear();
    prompts.answers = {c.answer};
    // Nothing has changed during the two refusals, so the mark must stay off there; comparing with
    // the earlier state keeps the check right wherever a refusal stands in the table.
    const bool wasMarked = Marked();
    Run(w.mnuRemoveItem, c.label);
    ASSERT_EQ(prompts.shown.size(), 1u) << c.label;
    EXPECT_EQ(prompts.shown[0].text, c.question);
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(!Item(c.label), c.removed) << c.label;
    if (c.removed) {
      EXPECT_EQ(Selected(), c.selected);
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
    // The order expected after this move, which starts from the order the case before left. A move
    // swaps the item with the nearest shown one and leaves hidden items in their places: from
    // A,T0,B,Z,C, B moving up gives B,T0,A,Z,C, with T0 still second.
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
    // With true, SelectedItem gives the parent of the selected item: the base item for A, B and C,
    // and A for A1. It is fetched before the move so that the same list is compared before and
    // after.
    ItemPtr parent = w.nTree()->SelectedItem(true);
    const std::vector<std::string> before = Labels(parent);
    (c.index == 0 ? w.mnuMoveUp : w.mnuMoveDown)->trigger();
    EXPECT_EQ(Labels(parent), c.order) << c.label << " " << c.index;
    EXPECT_EQ(Selected(), c.selected);
    // The mark is looked at only after a real change. The first two cases stop at an edge and
    // alter nothing.
    if (Labels(parent) != before) {
      EXPECT_TRUE(Marked());
    }
  }
  // A move takes the item itself, with its key and its sub-items.
  ItemPtr a = Item("A");
  const std::string keyA = a->Key();
  Select("A");
  w.mnuMoveDown->trigger();
  // The table left A,T0,C,Z,B, so moving down takes A past C into the third place, counted from
  // one. Comparing pointers shows that it is the same item and not a copy put in its place.
  EXPECT_EQ(Base()->SubItem(3), a);
  EXPECT_EQ(a->Key(), keyA);
  EXPECT_EQ(Labels(a), (std::vector<std::string>{"A2", "A1"}));
}

TEST_F(ItemCommands, ShiftArrowsInTheNavigatorMoveTheItem) {
  frmMain& w = Open();
  w.show();
  // C is the last row, so Shift+Up swaps it with B across the blank item, and Shift+Down swaps the
  // two back. Both keys go to the tree view, the widget that has to understand them.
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
  // QApplication::focusWidget is null while no window of the program is active, so the checks
  // below need the window to be active first.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  SetTemplates(false);
  // One answer is enough, because Remove is the only entry in the table that asks.
  prompts.answers = {PromptAnswer::Yes};
  // The entries run one after another on the same document, so each selects an item that is still
  // there: C is cut before the moves, which use B, and A1 goes last.
  struct Case {
    QAction* entry;
    const char* selected;
  } cases[] = {
      {w.mnuNewSubItem, "B"}, {w.mnuCopyItem, "B"}, {w.mnuPasteItem, "A"}, {w.mnuCutItem, "C"},
      {w.mnuMoveUp, "B"},    {w.mnuMoveDown, "B"},  {w.mnuRemoveItem, "A1"},
  };
  for (const Case& c : cases) {
    Select(c.selected);
    // The focus is moved away before each command. Otherwise it would still be in the outline from
    // the command before, and an entry that does nothing about it would pass.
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

// Two ways lead to the blank item: the setting is off although the document has a template, or the
// setting is on and no template is left.
TEST_F(ItemCommands, AddWithoutTemplatesUsesTheBlankItemOpenedAndSelected) {
  struct Case {
    bool promptForTemplate;
    std::vector<ItemPtr> templates;
  };
  std::vector<Case> cases = {{false, {MakeItem("Item Template", "T1")}}, {true, {}}};
  for (Case& c : cases) {
    // Run by hand to give each case a new window and new folders. The framework's own SetUp came
    // before the loop and its TearDown comes after it, so the calls stay in pairs.
    TearDown();
    SetUp();
    prompts.shown.clear();
    frmMain& w = Open();
    // The document's own template T0 counts only when asked for; drop it for the "none" case.
    if (c.promptForTemplate) Base()->ItemSet().TakeAt(Base()->ItemSet().IndexOf(Item("T0").get()));
    // Set before the command runs, since the command decides by this setting whether templates
    // matter at all.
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
  // Set on the open document and not in the file, so finding this text in the new item shows that
  // it was made from the template in memory.
  Item("T0")->setValue("Text", "from the template");
  Run(w.mnuNewSubItem, "C");
  ASSERT_EQ(Item("C")->SubItems().size(), 1u);
  ItemPtr added = Item("C")->SubItem(1);
  EXPECT_EQ(added->Text("Text"), "from the template");
  // The copy has to change its type. If it stayed an "Item Template" the outline would hide it, as
  // it hides T0.
  EXPECT_EQ(added->Text("Type"), "Item");
  EXPECT_TRUE(added->Bool("Opened"));
  EXPECT_EQ(Item("T0")->Text("Type"), "Item Template") << "the template itself stays";
  EXPECT_EQ(w.nTree()->SelectedKey(), added->Key());
}

TEST_F(ItemCommands, AddOnTheBaseMakesATopLevelItem) {
  frmMain& w = Open();
  SetTemplates(false);
  // Find begins with the base item itself, so its label picks the top row.
  Select("doc");
  w.mnuNewSubItem->trigger();
  // The new item goes to the end of the top level, after C, and not next to the selected row.
  EXPECT_EQ(Labels(Base()).back(), "New Item");
  EXPECT_EQ(w.nTree()->SelectedKey(), Base()->SubItems().back()->Key());
}

// The two templates have different types, "Item Template" and "Template", and both must be
// offered, in document order.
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
    // Registered before the command is triggered, because the command does not return until the
    // dialog is closed. The callback closes it on both paths, by Cancel or by OK, or the test
    // would wait without end.
    WhenShown<frmNew>([&](frmNew& dialog) {
      caption = dialog.windowTitle().toStdString();
      for (int i = 0; i < dialog.templateList->topLevelItemCount(); ++i)
        offered.push_back(dialog.templateList->topLevelItem(i)->text(0).toStdString());
      if (!c.choice) {
        dialog.cancelButton->click();
        return;
      }
      // The second row is T2. Taking a row other than the first shows that the choice is used and
      // not simply the top of the list.
      dialog.templateList->setCurrentItem(dialog.templateList->topLevelItem(1));
      dialog.okButton->click();
    });
    Run(w.mnuNewSubItem, "A1");
    EXPECT_EQ(caption, "New Item");
    EXPECT_EQ(offered, (std::vector<std::string>{"T0", "T2"}));
    if (c.added) {
      EXPECT_EQ(Labels(Item("A1")), std::vector<std::string>{c.added});
      EXPECT_TRUE(Marked());
    } else {
      // Cancel must leave no trace: no item, no mark, and the selection still on A1.
      EXPECT_TRUE(Item("A1")->SubItems().empty());
      EXPECT_FALSE(Marked());
      EXPECT_EQ(Selected(), "A1");
    }
  }
}

// The blank item file is missing, holds an item without a type, or is empty. The first has a
// message of its own; the other two share one, since there the file exists but gives no item.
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
    // SetUp has just put a good blank item there, so it is removed first; the case without content
    // then really has no file.
    fs::remove(folders.BlankItemFile);
    if (c.content) modAtomicFile::WriteFileText(folders.BlankItemFile, c.content);
    frmMain& w = Open();
    SetTemplates(false);
    const std::string before = Base()->XMLText();
    Run(w.mnuNewSubItem, "B");
    EXPECT_EQ(Base()->XMLText(), before);
    EXPECT_FALSE(Marked());
    ASSERT_EQ(prompts.shown.size(), 1u) << prompts.shown[0].text << "\n" << prompts.shown[1].text;
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    // Only the beginning is compared, because the path of the file follows it and differs with
    // each run's folders.
    EXPECT_EQ(prompts.shown[0].text.rfind(c.start, 0), 0u) << prompts.shown[0].text;
  }
}

namespace {

// The document's items as "label(sub,sub),label", in order.
std::string Outline(const ItemPtr& parent) {
  // Hidden items are included and the parent's own label is not, so the document from Open reads
  // "A(A1,A2),T0,B,Z,C". A comma goes only between siblings, and brackets appear only where there
  // are sub-items.
  std::string out;
  for (const ItemPtr& sub : parent->SubItems()) {
    if (!out.empty()) out += ",";
    out += sub->Text("Label");
    if (!sub->SubItems().empty()) out += "(" + Outline(sub) + ")";
  }
  return out;
}

// The text keeps the ampersand that marks the menu's access key, so expected texts must have it
// too, as in "&Undo Remove Item".
std::string Text(QAction* a) { return a->text().toStdString(); }

} // namespace

TEST_F(ItemCommands, UndoAndRedoNameTheStepAndFollowTheSavePoint) {
  frmMain& w = Open();
  w.EnableItemMenu();
  EXPECT_FALSE(w.mnuUndo->isEnabled());
  EXPECT_FALSE(w.mnuRedo->isEnabled());
  // Taken before the first edit; the undo has to bring back exactly this, with A1 and A2 in their
  // places below A.
  const std::string before = Outline(Base());

  prompts.answers = {PromptAnswer::Yes};
  Run(w.mnuRemoveItem, "A");
  w.EnableItemMenu();
  EXPECT_TRUE(w.mnuUndo->isEnabled());
  EXPECT_EQ(Text(w.mnuUndo), "&Undo Remove Item");
  EXPECT_TRUE(Marked());

  w.mnuUndo->trigger();
  // The removed branch must return as a whole and at its old position. The document then equals
  // the file again, which is why the mark goes off although two commands have run.
  EXPECT_EQ(Outline(Base()), before);
  EXPECT_FALSE(Marked()) << "back at the saved state";
  EXPECT_EQ(Selected(), "A") << "the restored item is selected";
  EXPECT_EQ(Text(w.mnuRedo), "&Redo Remove Item");
  EXPECT_FALSE(w.mnuUndo->isEnabled());

  w.mnuRedo->trigger();
  EXPECT_FALSE(Item("A"));
  EXPECT_TRUE(Marked());

  // Saving moves the save point: undoing past it marks the document again.
  w.SaveFile(false);
  EXPECT_FALSE(Marked());
  // The file now lacks A, so bringing A back makes the document differ from it. The mark follows
  // the distance from the save point and not the number of steps left to undo.
  w.mnuUndo->trigger();
  EXPECT_TRUE(Marked());

  // The keys of the standard undo and redo shortcuts.
  EXPECT_EQ(w.mnuUndo->shortcut(), QKeySequence("Ctrl+Z"));
  EXPECT_TRUE(w.mnuRedo->shortcuts().contains(QKeySequence("Ctrl+Y")));
  EXPECT_TRUE(w.mnuRedo->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));

  // New, Open and Close start with an empty stack.
  prompts.answers = {PromptAnswer::No};
  // The undo above left unsaved changes, and No is the answer waiting for a question about them.
  // Opening the same file again must drop both the step behind and the one ahead.
  w.OpenFile(Trees("doc.tree"));
  w.EnableItemMenu();
  EXPECT_FALSE(w.mnuUndo->isEnabled());
  EXPECT_FALSE(w.mnuRedo->isEnabled());
}

TEST_F(ItemCommands, SelectionAndOpenBranchesSurviveEditsAndUndo) {
  frmMain& w = Open();
  w.nTree()->NodeOf(Item("A")->Key())->setExpanded(true);
  Select("A2");
  // The row object is kept to compare its address later. A rebuilt outline would have a new row
  // for A, and the open state and the scroll position could go with the old one.
  QTreeWidgetItem* nodeA = w.nTree()->NodeOf(Item("A")->Key());
  Run(w.mnuMoveDown, "C"); // C cannot move down: nothing to undo
  Select("C");
  // This is the one step that the undo below takes back: C passes B, giving A,T0,C,Z,B.
  w.mnuMoveUp->trigger();
  // The selection is moved off C before the undo. Undoing a move must leave it on A2, unlike
  // undoing a removal, which selects the item that returns.
  Select("A2");
  w.mnuUndo->trigger();
  EXPECT_EQ(Outline(Base()), "A(A1,A2),T0,B,Z,C");
  EXPECT_EQ(Selected(), "A2");
  EXPECT_EQ(w.nTree()->NodeOf(Item("A")->Key()), nodeA) << "the outline was not rebuilt";
  EXPECT_TRUE(nodeA->isExpanded());
  EXPECT_FALSE(w.mnuUndo->isEnabled() && w.Document().CanUndo());
}

TEST_F(ItemCommands, ItemPropertiesOnAnItemWithoutTypeOpensTheDialog) {
  ItemPtr base = BareBase(folders.MediaPath);
  ItemPtr odd = MakeItem("Item", "Odd");
  // Taken out before the file is written, so the window loads an item that never had a type.
  odd->Props().Remove("Type");
  AddChild(base, odd);
  Write(Trees("odd.tree"), *base);
  frmMain& w = Window();
  w.OpenFile(Trees("odd.tree"));
  Select("Odd");
  // The window made its own items from the file, so the variable is pointed at the loaded one; the
  // one built above would not show the dialog's change.
  odd = Item("Odd");
  EXPECT_TRUE(WithDialog<frmItem>([&] { w.mnuItemProperties->trigger(); }, [](frmItem& d) {
    d.labelEdit->setText("Even");
    d.okButton->click();
  }));
  EXPECT_EQ(odd->Text("Label"), "Even");
  // The preview cannot show such an item and says so; nothing else is told.
  for (const auto& shown : prompts.shown)
    EXPECT_EQ(shown.text.rfind("WARNING!! Unable to write the preview", 0), 0u) << shown.text;
}

TEST_F(ItemCommands, EnterOpensPropertiesAndF2EditsTheTextInPlace) {
  frmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  NavView* view = w.nTree()->nView();
  Select("doc");
  // The same key opens a different dialog by row: the tree's properties on the top row and the
  // item's properties on the others.
  EXPECT_TRUE(WithDialog<frmTree>([&] { QTest::keyClick(view, Qt::Key_Return); }, [](frmTree& d) { d.close(); }));
  Select("B");
  EXPECT_TRUE(WithDialog<frmItem>([&] { QTest::keyClick(view, Qt::Key_Return); },
                                  [](frmItem& d) { d.cancelButton->click(); }));

  const ItemPtr b = Item("B");
  const std::string before = b->XMLText();
  struct Case {
    Qt::Key end;
    bool changed;
  } cases[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, true}};
  // Escape comes first because it must leave the text alone, so the case with Return still starts
  // from the original.
  for (const Case& c : cases) {
    w.nTree()->setSelectedKey(b->Key());
    QTest::keyClick(view, Qt::Key_F2);
    // The view creates the line edit as its child when editing starts, so it can be looked up only
    // after F2.
    auto* editor = view->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText("Bee");
    QTest::keyClick(editor, c.end);
    QCoreApplication::processEvents();
    // Qt deletes the finished editor through a posted event, which processEvents does not deliver
    // here. Without this line the lookup in the next round could find the old editor instead of
    // the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the editor goes
    EXPECT_EQ(b->Text("Text") == "Bee", c.changed);
    EXPECT_EQ(b->Text("Label") == "Bee", c.changed) << "the label follows the text";
    EXPECT_EQ(Marked(), c.changed);
  }
  EXPECT_EQ(Text(w.mnuUndo), "&Undo Edit Text");
  w.mnuUndo->trigger();
  // One undo must bring back both the text and the label that followed it; comparing the item's
  // XML covers the two at once.
  EXPECT_EQ(b->XMLText(), before);
}

TEST_F(ItemCommands, DropsMoveOrCopyInOneStepAndRefuseWhatCannotBe) {
  frmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  NavView* view = w.nTree()->nView();
  // Rows in a closed branch have no rectangle on the screen, and A1 and A2 serve as sources and
  // targets below.
  view->expandAll();
  const std::string start = Outline(Base());
  // The mime data the view itself gives for a dragged node.
  auto dragged = [&](const std::string& label) {
    Select(label);
    return view->model()->mimeData(view->selectionModel()->selectedIndexes());
  };
  // Several rows, selected as Ctrl+click selects them.
  auto draggedRows = [&](std::vector<std::string> labels) {
    std::vector<std::string> keys;
    for (const std::string& label : labels) keys.push_back(Item(label)->Key());
    // The keys are passed in the order given, which for C and A1 is not the document's order. The
    // drop has to put them in document order by itself.
    w.nTree()->setSelectedKeys(keys);
    return view->model()->mimeData(view->selectionModel()->selectedIndexes());
  };
  using Place = ctlNav::DropPlace;
  // Sends the drag move and the drop at the place beside the node; returns whether each was taken.
  auto drop = [&](QMimeData* data, const std::string& label, Place place, bool ctrl) {
    QTreeWidgetItem* node = w.nTree()->NodeOf(Item(label)->Key());
    QRect r = view->visualItemRect(node);
    // One pixel inside the top or bottom edge means before or after the row, and the middle means
    // onto it. A point right on the edge could already belong to the neighbouring row.
    QPoint at = place == Place::Before ? QPoint(r.center().x(), r.top() + 1)
                : place == Place::After ? QPoint(r.center().x(), r.bottom() - 1)
                                        : r.center();
    Qt::KeyboardModifiers keys = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    // The application hands moves and drops only to the widget that took the drag's entry.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
    // The drag's entry, a move and the drop are sent by hand in the order the toolkit sends them.
    // Move and drop must get the same answer, or the user would see a place offered that then
    // refuses.
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, keys);
    QApplication::sendEvent(view->viewport(), &dropped);
    EXPECT_EQ(move.isAccepted(), dropped.isAccepted()) << "the indicator tells what the drop does";
    return dropped.isAccepted();
  };
  // From another editor: the clipboard text alone.
  auto foreign = [] {
    // The text is all there is here; nothing in it says that it was dragged from this view. That
    // makes the drop add a new item F and not move one. The caller owns the returned data.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(modItems::ClipboardText(*MakeItem("Item", "F"))));
    return data;
  };
  auto plain = [] {
    auto* data = new QMimeData;
    data->setText("just words");
    return data;
  };
  // Each case starts from the same document. Onto makes the item the last sub-item, while before
  // and after make it a sibling, at the target's level. When A is copied into its own A2, the copy
  // is A as it was before the drop, so the branch does not contain itself without end. Hidden
  // items keep their order.
  struct Case {
    const char* what;
    // A function and not ready data, because making the data changes the selection and reads the
    // rows, which must happen when the case's turn comes.
    std::function<QMimeData*()> data;
    const char* target;
    Place place;
    bool ctrl;
    const char* outline; // nullptr: refused
    const char* step;    // the undo step's name
  } cases[] = {
      {"onto: last sub-item", [&] { return dragged("B"); }, "A", Place::Onto, false, "A(A1,A2,B),T0,Z,C", "Move Item"},
      {"before", [&] { return dragged("C"); }, "A", Place::Before, false, "C,A(A1,A2),T0,B,Z", "Move Item"},
      {"after, out of a branch", [&] { return dragged("A1"); }, "B", Place::After, false, "A(A2),T0,B,A1,Z,C",
       "Move Item"},
      {"after the last", [&] { return dragged("A"); }, "C", Place::After, false, "T0,B,Z,C,A(A1,A2)", "Move Item"},
      {"Ctrl copies", [&] { return dragged("B"); }, "A", Place::Onto, true, "A(A1,A2,B),T0,B,Z,C", "Copy Item"},
      {"several, in their order", [&] { return draggedRows({"C", "A1"}); }, "B", Place::Before, false,
       "A(A2),T0,A1,C,B,Z", "Move Items"},
      {"several copied", [&] { return draggedRows({"B", "C"}); }, "A2", Place::After, true,
       "A(A1,A2,B,C),T0,B,Z,C", "Copy Items"},
      {"Ctrl copies into its own branch", [&] { return dragged("A"); }, "A2", Place::Onto, true,
       "A(A1,A2(A(A1,A2))),T0,B,Z,C", "Copy Item"},
      {"from another editor", foreign, "B", Place::Before, false, "A(A1,A2),T0,F,B,Z,C", "Drop Item"},
      {"onto itself", [&] { return dragged("A"); }, "A", Place::Onto, false, nullptr, ""},
      {"into its own sub-item", [&] { return dragged("A"); }, "A1", Place::After, false, nullptr, ""},
      {"to where it is", [&] { return dragged("B"); }, "B", Place::Before, false, nullptr, ""},
      {"beside the base item", [&] { return dragged("B"); }, "doc", Place::Before, false, nullptr, ""},
      {"the base item", [&] { return dragged("doc"); }, "B", Place::Onto, false, nullptr, ""},
      {"text that is no item", plain, "B", Place::Onto, false, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read before the drop, so that a moved B can be told from a copy of B, which has the same
    // label and another key.
    const auto keyB = Item("B")->Key();
    std::unique_ptr<QMimeData> data(c.data());
    const std::string dropTarget = c.target;
    ASSERT_TRUE(data);
    EXPECT_EQ(drop(data.get(), dropTarget, c.place, c.ctrl), c.outline != nullptr);
    EXPECT_EQ(Outline(Base()), c.outline ? c.outline : start);
    if (!c.outline) {
      // A refused drop must not leave an empty step behind. The check holds because each accepted
      // case before it has undone its own step.
      EXPECT_FALSE(w.Document().CanUndo());
      continue;
    }
    EXPECT_TRUE(Marked());
    EXPECT_EQ(w.Document().UndoName(), c.step);
    // A move keeps the item; a copy is a new one.
    const std::string selectedKey = w.nTree()->SelectedKey();
    EXPECT_EQ(selectedKey == keyB, std::string(c.what) == "onto: last sub-item");
    // Undoing also restores the starting document for the next case.
    w.mnuUndo->trigger();
    EXPECT_EQ(Outline(Base()), start) << "one step undoes the drop";
    EXPECT_FALSE(w.Document().CanUndo());
    EXPECT_FALSE(Marked());
  }
  EXPECT_TRUE(prompts.shown.empty());
}

// Ctrl+click and Shift+click select several rows, and so do Ctrl+arrows with Ctrl+Space; Shift+Up
// stays Move Up and moves the selection.
TEST_F(ItemCommands, SeveralRowsAreSelectedByMouseAndKeys) {
  frmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  NavView* view = w.nTree()->nView();
  auto click = [&](const std::string& label, Qt::KeyboardModifiers keys) {
    // Clicks go to the viewport, since the rectangles of the rows are given in its coordinates.
    QRect r = view->visualItemRect(w.nTree()->NodeOf(Item(label)->Key()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, r.center());
  };
  auto selection = [&] {
    std::vector<std::string> out;
    for (const ItemPtr& item : w.nTree()->SelectedItems()) out.push_back(item->Text("Label"));
    return out;
  };
  click("A", Qt::NoModifier);
  click("C", Qt::ShiftModifier);
  // A range takes in the rows on view between its two ends: B is in it, while the template, the
  // blank item and the closed branch of A are not.
  EXPECT_EQ(selection(), (std::vector<std::string>{"A", "B", "C"}));
  click("A", Qt::NoModifier);
  click("C", Qt::ControlModifier);
  EXPECT_EQ(selection(), (std::vector<std::string>{"A", "C"}));
  click("A", Qt::NoModifier);
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
  // Ctrl+Down moves the current row without changing the selection. From A, two presses pass B and
  // reach C, and Ctrl+Space then adds C to the selection.
  QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(selection(), (std::vector<std::string>{"A", "C"}));
  QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(Outline(Base()), "A(A1,A2),T0,C,Z,B") << "A stops at the top, C passes B";
  EXPECT_EQ(selection(), (std::vector<std::string>{"A", "C"}));
  // The step's name follows the number of selected items and not how many really moved; here C
  // alone changed its place.
  EXPECT_EQ(Text(w.mnuUndo), "&Undo Move Items");
}

// Each command on a selection is one undo step and keeps the items' order; Indent and Outdent
// leave an item at an edge (a first sub-item, an item of the top level) where it is.
TEST_F(ItemCommands, CommandsOnASelectionAreOneStepEach) {
  frmMain& w = Open();
  w.nTree()->nView()->expandAll();
  // Each case must return to this, either because it changed nothing or because its single step
  // was undone.
  const std::string start = Outline(Base());
  struct Case {
    const char* what;
    // Some cases name the items out of document order, such as B before A1; the result must still
    // have A1 first. With B and C indented, both go below A, the shown item before them, so C does
    // not end up inside B. Outdented, A1 and A2 follow A directly, ahead of T0.
    std::vector<std::string> selected;
    std::function<void()> run;
    const char* outline;  // nullptr: nothing changes
    const char* undoName;
    std::vector<std::string> after; // the selection afterwards
  } cases[] = {
      {"Cut", {"A1", "B"}, [&] { w.mnuCutItem->trigger(); }, "A(A2),T0,Z,C", "Cut Items", {"A2"}},
      {"Remove", {"C", "A2"}, [&] { prompts.answers = {PromptAnswer::Yes}; w.mnuRemoveItem->trigger(); },
       "A(A1),T0,B,Z", "Remove Items", {"A1"}},
      {"Copy, Paste", {"B", "A1"}, [&] {
         w.mnuCopyItem->trigger();
         // Paste works on the selected item, so C has to replace the copied items as the selection
         // between the two commands.
         w.nTree()->setSelectedKey(Item("C")->Key());
         w.mnuPasteItem->trigger();
       }, "A(A1,A2),T0,B,Z,C(A1,B)", "Paste Items", {"A1", "B"}},
      {"Move Down", {"A1", "C"}, [&] { w.mnuMoveDown->trigger(); }, "A(A2,A1),T0,B,Z,C", "Move Items", {"A1", "C"}},
      {"Indent", {"B", "C"}, [&] { w.mnuIndent->trigger(); }, "A(A1,A2,B,C),T0,Z", "Indent", {"B", "C"}},
      {"Indent a first sub-item", {"A1", "A2"}, [&] { w.mnuIndent->trigger(); }, nullptr, "", {"A1", "A2"}},
      {"Outdent", {"A1", "A2"}, [&] { w.mnuOutdent->trigger(); }, "A,A1,A2,T0,B,Z,C", "Outdent", {"A1", "A2"}},
      {"Outdent the top level", {"B", "C"}, [&] { w.mnuOutdent->trigger(); }, nullptr, "", {"B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> keys;
    // Keys are looked up anew for each case from the labels, after the undo of the case before has
    // put the items back.
    for (const std::string& label : c.selected) keys.push_back(Item(label)->Key());
    w.nTree()->setSelectedKeys(keys);
    c.run();
    EXPECT_EQ(Outline(Base()), c.outline ? c.outline : start);
    std::vector<std::string> after;
    for (const ItemPtr& item : w.nTree()->SelectedItems()) after.push_back(item->Text("Label"));
    // The commands choose what is selected next: the neighbour of what was cut or removed, the
    // pasted copies, or the same items after a move, even when nothing changed.
    EXPECT_EQ(after, c.after);
    if (!c.outline) {
      EXPECT_FALSE(w.Document().CanUndo());
      continue;
    }
    EXPECT_EQ(w.Document().UndoName(), c.undoName);
    w.mnuUndo->trigger();
    EXPECT_EQ(Outline(Base()), start) << "one step undoes the command";
    EXPECT_FALSE(w.Document().CanUndo());
  }
}

// The tree's own row selected with its items (Shift+click from the top) leaves the tree alone:
// each command acts on the items below it, as one step; the top row alone offers none of them.
TEST_F(ItemCommands, ASelectionFromTheTopRowActsOnItsItems) {
  frmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  NavView* view = w.nTree()->nView();
  auto click = [&](QTreeWidgetItem* node, Qt::KeyboardModifiers keys) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualItemRect(node).center());
  };
  const std::string start = Outline(Base());
  struct Case {
    const char* what;
    QAction* entry;
    const char* outline;
    const char* undoName;
  } cases[] = {
      {"Cut", w.mnuCutItem, "T0,Z,C", "Cut Items"},
      {"Remove", w.mnuRemoveItem, "T0,Z,C", "Remove Items"},
      {"Move Down", w.mnuMoveDown, "C,T0,A(A1,A2),Z,B", "Move Items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    click(view->topLevelItem(0), Qt::NoModifier);
    // The range from the top row to B selects the tree's row, A and B. The later checks depend on
    // the tree's row being part of it, so that is asserted before the command runs.
    click(w.nTree()->NodeOf(Item("B")->Key()), Qt::ShiftModifier);
    ASSERT_TRUE(view->topLevelItem(0)->isSelected());
    ASSERT_TRUE(c.entry->isEnabled());
    prompts.answers = {PromptAnswer::Yes};
    c.entry->trigger();
    // Moving A and B down lets C pass both while the hidden items stay second and fourth:
    // A,T0,B,Z,C becomes C,T0,A,Z,B.
    EXPECT_EQ(Outline(Base()), c.outline);
    EXPECT_EQ(w.Document().UndoName(), c.undoName);
    w.mnuUndo->trigger();
    EXPECT_EQ(Outline(Base()), start) << "one step undoes the command";
    EXPECT_FALSE(w.Document().CanUndo());
  }
  // The clipboard still holds what the first case, Cut, put there, since neither Remove nor Move
  // Down writes to it.
  EXPECT_EQ(modItems::ItemXMLsOf(Clipboard()).value.size(), 2u) << "A and B, not the tree";
  // Ctrl+click makes the top row current beside A and B: Item Properties edits the two items.
  click(w.nTree()->NodeOf(Item("A")->Key()), Qt::NoModifier);
  click(w.nTree()->NodeOf(Item("B")->Key()), Qt::ControlModifier);
  click(view->topLevelItem(0), Qt::ControlModifier);
  // SelectedItem follows the current row, which is now the tree's. The dialog must go by the
  // selection instead, or it would show the tree's properties.
  ASSERT_EQ(w.nTree()->SelectedItem(), Base());
  EXPECT_TRUE(WithDialog<frmItem>([&] { w.mnuItemProperties->trigger(); }, [](frmItem& d) {
    EXPECT_EQ(d.labelEdit->placeholderText(), "(mixed)");
    d.reject();
  }));
  click(view->topLevelItem(0), Qt::NoModifier);
  for (QAction* entry : {w.mnuCutItem, w.mnuCopyItem, w.mnuRemoveItem, w.mnuMoveUp, w.mnuMoveDown, w.mnuIndent,
                         w.mnuOutdent})
    EXPECT_FALSE(entry->isEnabled()) << Text(entry);
  EXPECT_TRUE(w.mnuItemProperties->isEnabled()) << "the tree's properties";
}

// Selecting several items at once is one change of the selection, which the window hears once
// (each hearing walks the outline and marks the preview), with the first item current.
TEST_F(ItemCommands, SelectingSeveralItemsTellsTheChangeOnce) {
  frmMain& w = Open();
  QSignalSpy told(w.nTree(), &ctlNav::SelectionChanged);
  // The order of the keys matters for one thing: the first, C, becomes the current row.
  // SelectedItems gives the document's order, A, B, C, whatever order was asked for.
  w.nTree()->setSelectedKeys({Item("C")->Key(), Item("A")->Key(), Item("B")->Key()});
  EXPECT_EQ(told.count(), 1);
  EXPECT_EQ(Selected(), "C");
  std::vector<std::string> selected;
  for (const ItemPtr& item : w.nTree()->SelectedItems()) selected.push_back(item->Text("Label"));
  EXPECT_EQ(selected, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(w.statusSelection->text().toStdString(), "3 selected");
}

// Indent and Outdent are offered where they can act, and their shortcuts run them.
TEST_F(ItemCommands, IndentAndOutdentKeysFollowTheEdges) {
  frmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // A is first at the top level and can go neither way. A1 has no sibling before it to go under,
  // but has a level above. A2 has both, and B has a sibling before it but is already at the top
  // level.
  struct Case {
    const char* label;
    bool indent, outdent;
  } cases[] = {{"A", false, false}, {"A1", false, true}, {"A2", true, true}, {"B", true, false}};
  for (const Case& c : cases) {
    Select(c.label);
    w.EnableItemMenu();
    EXPECT_EQ(w.mnuIndent->isEnabled(), c.indent) << c.label;
    EXPECT_EQ(w.mnuOutdent->isEnabled(), c.outdent) << c.label;
  }
  Select("B");
  QTest::keyClick(w.nTree()->nView(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(Outline(Base()), "A(A1,A2,B),T0,Z,C");
  EXPECT_EQ(Selected(), "B");
  // Outdent puts an item directly after its old parent. B therefore comes to stand before T0 and
  // not back after it, so this is not the same as undoing the indent.
  QTest::keyClick(w.nTree()->nView(), Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(Outline(Base()), "A(A1,A2),B,T0,Z,C");
}

// Remove near the bottom of a long outline selects the next item and leaves the view where it was.
TEST_F(ItemCommands, RemoveKeepsThePlaceInALongOutline) {
  ItemPtr base = BareBase(folders.MediaPath);
  // Enough rows to need a scroll bar, so that a view jumping back to the top can be noticed.
  for (int i = 0; i < 200; ++i) AddChild(base, MakeItem("Item", "Item " + std::to_string(i)));
  Write(Trees("long.tree"), *base);
  frmMain& w = Window();
  w.OpenFile(Trees("long.tree"));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QScrollBar* scroll = w.nTree()->nView()->verticalScrollBar();
  // Item 151 follows the first one removed. Item 199 is the last row, so there the selection goes
  // to the one before it.
  struct Case {
    const char* removed;
    const char* selected;
  } cases[] = {{"Item 150", "Item 151"}, {"Item 199", "Item 198"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    Select(c.removed);
    // Read after the selection, because selecting a row scrolls it into view. It must be above
    // zero, or staying in place and jumping to the top would look the same.
    const int top = scroll->value();
    ASSERT_GT(top, 0);
    prompts.answers = {PromptAnswer::Yes};
    w.mnuRemoveItem->trigger();
    EXPECT_EQ(Selected(), c.selected);
    // At the bottom the outline is one row shorter, and can only show it.
    EXPECT_EQ(scroll->value(), std::min(top, scroll->maximum()));
  }
}

// Item Properties on several items: a field whose values differ shows as mixed and is left
// alone; a field the user changes is set on every item; OK is one undo step.
TEST_F(ItemCommands, PropertiesOfSeveralItemsSetOnlyTheChangedFields) {
  frmMain& w = Open();
  // B and C share a link target and differ in their links.
  for (const auto& [label, url] : {std::pair{"B", "b.html"}, std::pair{"C", "c.html"}}) {
    // The values go in through the document and not straight into the item, so they make steps
    // named "setup". A later check for that name tells whether the dialog added a step on top.
    clsPropSet props = Item(label)->Props();
    props.Item("LinkURL").setValue(std::string_view(url));
    props.Item("LinkTarget").setValue(std::string_view("main"));
    ASSERT_TRUE(w.Document().SetProps(Item(label), props, "setup"));
  }
  struct Case {
    const char* what;
    std::function<void(frmItem&)> edit;
    // What is expected afterwards, with B at index 0 and C at index 1 in each list.
    std::vector<std::string> urls, targets, tips, labels;
    bool changed;
  } cases[] = {
      {"nothing changed", [](frmItem&) {}, {"b.html", "c.html"}, {"main", "main"}, {"", ""}, {"B", "C"}, false},
      {"a shared field", [](frmItem& d) { QTest::keyClicks(d.linkToolTipEdit, "Go"); },
       {"b.html", "c.html"}, {"main", "main"}, {"Go", "Go"}, {"B", "C"}, true},
      {"a mixed field typed in", [](frmItem& d) { QTest::keyClicks(d.linkUrlEdit, "same.html"); },
       {"same.html", "same.html"}, {"main", "main"}, {"", ""}, {"B", "C"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.nTree()->setSelectedKeys({Item("B")->Key(), Item("C")->Key()});
    EXPECT_TRUE(WithDialog<frmItem>([&] { w.mnuItemProperties->trigger(); }, [&](frmItem& d) {
      // A mixed field is empty and says so by its placeholder only. Its text is therefore no value
      // to be written back, and an OK without typing must not clear the two links.
      EXPECT_EQ(d.labelEdit->text(), "");
      EXPECT_EQ(d.labelEdit->placeholderText(), "(mixed)");
      EXPECT_EQ(d.linkUrlEdit->placeholderText(), "(mixed)");
      // Both items have the same link target, so the field shows the value itself.
      EXPECT_EQ(d.linkTargetEdit->text(), "main");
      c.edit(d);
      QTest::mouseClick(d.okButton, Qt::LeftButton);
    }));
    for (size_t i = 0; i < 2; ++i) {
      const ItemPtr item = Item(c.labels[i]);
      ASSERT_TRUE(item);
      EXPECT_EQ(item->Text("LinkURL"), c.urls[i]);
      EXPECT_EQ(item->Text("LinkTarget"), c.targets[i]);
      EXPECT_EQ(item->Text("LinkToolTip"), c.tips[i]);
    }
    EXPECT_TRUE(prompts.shown.empty()) << "no label asked for";
    if (!c.changed) {
      // OK without a change adds no step, so the last one is still from the preparation above.
      EXPECT_EQ(w.Document().UndoName(), "setup");
      continue;
    }
    EXPECT_EQ(w.Document().UndoName(), "Item Properties");
    // A single undo must restore both items, which also gives the next case the values it starts
    // from.
    w.mnuUndo->trigger();
    EXPECT_EQ(Item("B")->Text("LinkURL"), "b.html");
    EXPECT_EQ(Item("C")->Text("LinkURL"), "c.html");
    EXPECT_EQ(Item("B")->Text("LinkToolTip"), "");
    EXPECT_EQ(w.Document().UndoName(), "setup");
  }
}

// Find shows the items whose text, label or link holds what was typed, with their ancestors open
// around them and the matches in bold; Enter and F3 go from match to match, Escape shows all
// again as the document has it, and the document's open branches never change.
TEST_F(ItemCommands, FindShowsMatchesWithTheirAncestors) {
  frmMain& w = Open();
  // B gets a link that contains none of its label, so a match on "about" can come from the link
  // alone.
  clsPropSet props = Item("B")->Props();
  props.Item("LinkURL").setValue(std::string_view("pages/about.html"));
  ASSERT_TRUE(w.Document().SetProps(Item("B"), props, "setup"));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ctlNav* nav = w.nTree();
  w.mnuFind->trigger();
  EXPECT_TRUE(nav->nFind()->hasFocus());
  struct Case {
    const char* typed;
    std::vector<std::string> rows; // shown, matches starred
  } cases[] = {
      {"a2", {"doc", "A", "A2*"}},
      {"ABOUT", {"doc", "B*"}},  // the link, in any case
      {"zzz", {}},
  };
  for (const Case& c : cases) {
    // Typed keys are added to what the field holds, so the text of the case before has to go
    // first.
    nav->nFind()->clear();
    QTest::keyClicks(nav->nFind(), c.typed);
    // A is listed without a star for "a2", because it is there only as the ancestor of a match.
    // With no match at all even the top row is hidden.
    EXPECT_EQ(Shown(), c.rows) << c.typed;
  }
  nav->nFind()->clear();
  QTest::keyClicks(nav->nFind(), "a");
  EXPECT_EQ(nav->MatchCount(), 4); // A, A1, A2, and B by its link
  QTest::keyClick(nav->nFind(), Qt::Key_Return);
  EXPECT_EQ(Selected(), "A");
  QTest::keyClick(nav->nFind(), Qt::Key_F3);
  EXPECT_EQ(Selected(), "A1");
  // The matches are A, A1, A2 and B. From A1 three steps lead to A2, then to B, then round to A.
  for (int i = 0; i < 3; ++i) w.mnuFindNext->trigger();
  EXPECT_EQ(Selected(), "A") << "from the top again";
  EXPECT_FALSE(Item("A")->Bool("Opened")) << "a find opens branches in the view only";
  nav->nFind()->setFocus();
  QTest::keyClick(nav->nFind(), Qt::Key_Escape);
  EXPECT_EQ(nav->nFind()->text(), "");
  // The rows are no longer hidden, but A is closed as it was before the find; the next check tells
  // these two apart.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc", "A", "A1", "A2", "B", "C"}));
  EXPECT_FALSE(nav->NodeOf(Item("A")->Key())->isExpanded());
  EXPECT_TRUE(nav->nView()->hasFocus());
  EXPECT_EQ(w.Document().UndoName(), "setup");
}

// With a find in progress, Move and Indent act among the rows shown: an item passes the shown
// row beside it, not the row the find hid, and the edges are those of the shown rows.
TEST_F(ItemCommands, MovesAndIndentDuringAFindActOnTheRowsShown) {
  frmMain& w = Open();
  // A and C get the same link and B gets none, so a search for it hides the row that lies between
  // them.
  for (const char* label : {"A", "C"}) {
    clsPropSet props = Item(label)->Props();
    props.Item("LinkURL").setValue(std::string_view("found.html"));
    ASSERT_TRUE(w.Document().SetProps(Item(label), props, "setup"));
  }
  ctlNav* nav = w.nTree();
  QTest::keyClicks(nav->nFind(), "found");
  ASSERT_EQ(Shown(), (std::vector<std::string>{"doc", "A*", "C*"}));
  const std::string start = Outline(Base());
  struct Case {
    QAction* entry;
    const char* outline;
  } cases[] = {
      {w.mnuMoveUp, "C,T0,B,Z,A(A1,A2)"},
      {w.mnuIndent, "A(A1,A2,C),T0,B,Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.entry));
    // Selected again for each entry, so that a case does not depend on what the undo before it
    // left selected.
    Select("C");
    w.EnableItemMenu();
    ASSERT_TRUE(c.entry->isEnabled());
    c.entry->trigger();
    // Move Up swaps C with A, the shown row above it, and B keeps the third place. Indent puts C
    // below A for the same reason, although B is the nearer sibling in the document.
    EXPECT_EQ(Outline(Base()), c.outline) << "B, hidden, stays where it was";
    w.mnuUndo->trigger();
    ASSERT_EQ(Outline(Base()), start);
  }
  // B alone shown among its siblings is at both edges.
  nav->nFind()->clear();
  QTest::keyClicks(nav->nFind(), "b");
  ASSERT_EQ(Shown(), (std::vector<std::string>{"doc", "B*"}));
  Select("B");
  w.EnableItemMenu();
  // In the full document B could move either way and be indented below A. The edges have to be
  // worked out from the rows that the find leaves.
  for (QAction* entry : {w.mnuMoveUp, w.mnuMoveDown, w.mnuIndent}) EXPECT_FALSE(entry->isEnabled()) << Text(entry);
}

// A find in progress filters the rows that an edit adds or changes as it filters the rest: a
// pasted branch that does not match stays out of sight, one that matches shows with its new
// parent, and an item renamed to match appears.
TEST_F(ItemCommands, FindFiltersRowsThatEditsAddOrChange) {
  frmMain& w = Open();
  ctlNav* nav = w.nTree();
  QTest::keyClicks(nav->nFind(), "a1");
  ASSERT_EQ(Shown(), (std::vector<std::string>{"doc", "A", "A1*"}));
  // C is hidden by the find at this point. It can still be selected, because Select goes by key
  // and not by what is on view.
  Run(w.mnuCopyItem, "C");
  Run(w.mnuPasteItem, "A1");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc", "A", "A1*"})) << "a pasted C does not match";
  Run(w.mnuCopyItem, "A1");
  Run(w.mnuPasteItem, "B");
  // The copied A1 matches, so it appears, and B with it, unstarred, as its parent. The C inside
  // the copy stays hidden like the one it was copied from.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc", "A", "A1*", "B", "A1*"}));
  ItemPtr hidden = Item("A1")->SubItem(1); // the pasted C
  clsPropSet props = hidden->Props();
  props.Item("Label").setValue(std::string_view("CA1"));
  // Changed through the document and not in the dialog, so the outline has to notice the edit by
  // itself. "CA1" contains the typed text, while the copy of C below B keeps its label and stays
  // hidden.
  ASSERT_TRUE(w.Document().SetProps(hidden, props, "Rename"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc", "A", "A1*", "CA1*", "B", "A1*"}));
  w.mnuUndo->trigger();
  // Taking the new label back must hide the row again; the filter follows an undo as it follows an
  // edit.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc", "A", "A1*", "B", "A1*"}));
}

// The link column is switched in the Options menu and kept in the settings; Expand All and
// Collapse All open and close every branch as the user would, which the document remembers.
TEST_F(ItemCommands, LinkColumnAndExpandAll) {
  frmMain& w = Open();
  clsPropSet props = Item("C")->Props();
  props.Item("LinkURL").setValue(std::string_view("c.html"));
  ASSERT_TRUE(w.Document().SetProps(Item("C"), props, "setup"));
  // The row is fetched before the column is switched on, and the same row must have the link's
  // text in column 1 afterwards.
  QTreeWidgetItem* c = w.nTree()->NodeOf(Item("C")->Key());
  EXPECT_FALSE(w.nTree()->LinksShown());
  w.mnuShowLinks->trigger();
  EXPECT_TRUE(w.nTree()->LinksShown());
  EXPECT_TRUE(w.mnuShowLinks->isChecked());
  EXPECT_EQ(c->text(1).toStdString(), "c.html");
  EXPECT_TRUE(w.Settings().SettingBool("ViewLinks", false));

  w.mnuExpandAll->trigger();
  EXPECT_TRUE(w.nTree()->NodeOf(Item("A")->Key())->isExpanded());
  // The open state is stored in the item itself, so it is checked there as well as in the view.
  EXPECT_TRUE(Item("A")->Bool("Opened"));
  w.mnuCollapseAll->trigger();
  EXPECT_FALSE(Item("A")->Bool("Opened"));
  // Opening and closing changes a stored property and still must not become something to undo; the
  // step on top is the one from the preparation.
  EXPECT_EQ(w.Document().UndoName(), "setup") << "no undo step";
}

// Pages and folders dropped from the file manager become the last sub-items of the item they
// are dropped on, named by their titles and linked from the tree's folder, as one step; a tree
// file dropped opens.
TEST_F(ItemCommands, FilesDroppedFromTheFileManagerBecomeItems) {
  frmMain& w = Open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Below the folder of the open tree, so the links can be written relative to it, as
  // "site/index.html".
  const std::string site = folders.TreesPath + "site/";
  fs::create_directories(site + "guide");
  std::ofstream(site + "index.html") << "<html><head><title>Welcome</title></head><body></body></html>";
  // This page has no title, so its heading has to name the item. The folder's item takes the
  // folder's name with a capital letter, and the pages in it become its sub-items.
  std::ofstream(site + "guide/intro.html") << "<html><body><h1>Getting started</h1></body></html>";
  std::ofstream(site + "notes.txt") << "not a page";
  auto* view = w.nTree()->nView();
  auto dropUrls = [&](const std::vector<std::string>& paths, const std::string& onto) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
    data.setUrls(urls);
    const QPoint at = view->visualItemRect(w.nTree()->NodeOf(Item(onto)->Key())).center();
    // As with dragged items, the drag's entry has to be sent before the drop, or the view would
    // not be handed the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &dropped);
    return dropped.isAccepted();
  };
  // A drop without a page or a folder is refused as a whole and must not leave an item behind.
  EXPECT_FALSE(dropUrls({site + "notes.txt"}, "B")) << "no page, no item";
  ASSERT_TRUE(dropUrls({site + "index.html", site + "guide"}, "B"));
  EXPECT_EQ(Labels(Item("B")), (std::vector<std::string>{"Welcome", "Guide"}));
  EXPECT_EQ(Item("Welcome")->Text("LinkURL"), "site/index.html");
  ASSERT_TRUE(Item("Guide"));
  EXPECT_EQ(Labels(Item("Guide")), std::vector<std::string>{"Getting started"});
  ASSERT_TRUE(Item("Getting started"));
  EXPECT_EQ(Item("Getting started")->Text("LinkURL"), "site/guide/intro.html");
  EXPECT_EQ(w.Document().UndoName(), "Drop Items");
  // One undo takes away the page and the folder together, and the document is back at its saved
  // state before the tree file is dropped.
  w.mnuUndo->trigger();
  EXPECT_TRUE(Labels(Item("B")).empty());

  Write(Trees("other.tree"), *MakeBase(folders.MediaPath));
  ASSERT_TRUE(dropUrls({Trees("other.tree")}, "B"));
  // Pending events are run before the caption is read, so the check also holds if the file is
  // opened only after the drop has returned.
  QApplication::processEvents();
  EXPECT_EQ(Caption(), "Branchwork - [other]");
}
