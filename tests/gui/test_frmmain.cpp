/*
 * Drives the whole main window: menu entries are triggered, keys and clicks are sent, and then the
 * caption, the page loaded in the preview, the files on disk and the recorded prompts are checked.
 * File dialogs and questions are answered from the queues fileResults and answers in prompts, so
 * an answer has to be pushed before the action that asks for it. NewDocument supplies a window
 * with a blank tree, Window one without a document. Menu states are worked out by the Enable
 * methods, which tests call where no menu is opened.
 */
#include "MainFixture.h"

#include "gui/app/ctlStartPage.h"

#include "gui/ui/ctlNav.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTest>
#include <QTreeWidgetItem>
#include <QWebEngineView>

#include <functional>

using namespace guitest;

namespace {

// Writes a menu as comparable text: a separator becomes a dash, and a shortcut follows its caption
// after a tab, so Save gives &Save, a tab and Ctrl+S. QKeySequence's toString uses its portable
// form by default, which keeps the expected texts the same on every platform.
std::vector<std::string> Captions(QMenu* menu) {
  std::vector<std::string> out;
  for (QAction* a : menu->actions()) {
    std::string c = a->isSeparator() ? "-" : a->text().toStdString();
    if (!a->shortcut().isEmpty()) c += "\t" + a->shortcut().toString().toStdString();
    out.push_back(c);
  }
  return out;
}

bool Enabled(QAction* a) { return a->isEnabled(); }

} // namespace

TEST_F(MainFixture, MenusAreLaidOutAsDesigned) {
  frmMain& w = Window();
  std::vector<std::string> bar;
  for (QAction* a : w.menuBar()->actions()) bar.push_back(a->text().toStdString());
  EXPECT_EQ(bar, (std::vector<std::string>{"&Tree", "&Item", "&Options", "&Help"}));
  EXPECT_EQ(Captions(w.mnuTree), (std::vector<std::string>{"&New..\tCtrl+N", "New from &Site\u2026", "&Open...\tCtrl+O", "&Close", "-",
                                                           "&Save\tCtrl+S", "Save &As..", "-", "Propert&ies..", "-",
                                                           "&Export..\tCtrl+E", "Chec&k Site\u2026", "&Publish to Site\u2026", "Undo &Last Publish", "-", "E&xit"}));
  EXPECT_EQ(Captions(w.mnuItem),
            (std::vector<std::string>{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "&Add\tCtrl+A", "&Import\u2026", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "-",
                                      "Move &Up", "Move &Down", "I&ndent\tAlt+Shift+Right", "&Outdent\tAlt+Shift+Left", "-", "&Remove\tDel", "-", "Propert&ies..\tCtrl+I",
                                      "-", "&Find\tCtrl+F", "Find Ne&xt\tF3", "&Expand All", "Co&llapse All"}));
  EXPECT_EQ(Captions(w.mnuOptions),
            (std::vector<std::string>{"&Graphical Editing", "&Preview Pane\tF5", "-", "&Force Dimensions", "-",
                                      "&Use Templates", "Use &Blank Tree", "-", "&Media Library..", "&Toolbar", "Show &Links"}));
  EXPECT_EQ(Captions(w.mnuHelp), (std::vector<std::string>{"&Examples", "-", "&Osterly..", "-", "&About.."}));
  EXPECT_EQ(Captions(w.mnuExamples), (std::vector<std::string>{"Explorer Style Tree", "Help Style Tree",
                                                               "Macintosh Style Tree", "Menu Style Tree"}));
}

TEST_F(MainFixture, StartUpShowsTheStartPageAndOnlyTheFileEntries) {
  frmMain w(prompts, folders, iniFile);
  EXPECT_EQ(w.windowTitle(), "Branchwork");
  // A twip is a fifteenth of a pixel at 96 dots per inch: 8745 / 15 = 583 and 6855 / 15 = 457.
  EXPECT_EQ(w.size(), QSize(583, 457)); // 8745 by 6855 twips
  EXPECT_EQ(w.LoadedPage(), folders.EnginePath + "About/About.html");
  EXPECT_FALSE(w.AboutShown());
  EXPECT_FALSE(fs::exists(folders.EnginePath + "tree.html"));
  w.EnableTreeMenu();
  for (QAction* a : {w.mnuNew, w.mnuOpen, w.mnuExit}) EXPECT_TRUE(Enabled(a)) << a->text().toStdString();
  for (QAction* a : {w.mnuClose, w.mnuSave, w.mnuSaveAs, w.mnuProperties, w.mnuExport, w.mnuPublish, w.mnuUndoPublish})
    EXPECT_FALSE(Enabled(a)) << a->text().toStdString();
  // With the prefix on the clipboard Paste would have something to take, so its being disabled can
  // come only from the missing document.
  QApplication::clipboard()->setText("Branchwork:abc");
  w.EnableItemMenu();
  for (QAction* a : w.mnuItem->actions()) EXPECT_FALSE(Enabled(a) && !a->isSeparator()) << a->text().toStdString();
  w.show();
  EXPECT_FALSE(w.nTree()->isVisible());
  EXPECT_FALSE(w.WebBrowser1()->isVisible());
  EXPECT_TRUE(w.StartPage()->isVisible()) << "the start page, not the About page";
}

TEST_F(MainFixture, NewWithoutTemplatesStartsFromTheBlankTree) {
  frmMain& w = NewDocument();
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]");
  ASSERT_TRUE(w.nBase());
  EXPECT_EQ(w.nBase()->Text("Label"), "Untitled");
  EXPECT_EQ(w.nTree()->SelectedKey(), w.nBase()->Key());
  for (const char* f : {"tree.html", "head.js", "custom.js", "body.js"})
    EXPECT_TRUE(fs::exists(folders.EnginePath + f)) << f;
  EXPECT_EQ(w.LoadedPage(), folders.EnginePath + "tree.html");
}

TEST_F(MainFixture, CaptionMarksChangesUntilSaved) {
  frmMain& w = NewDocument();
  w.Document().MarkChanged();
  w.RefreshForm();
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]*");
  // The name is chosen without an extension, and saving adds .tree to it; the caption shows the
  // name alone.
  prompts.fileResults.push_back(Chosen(Trees("Saved")));
  w.mnuSave->trigger();
  EXPECT_EQ(Caption(), "Branchwork - [Saved]");
  EXPECT_TRUE(fs::exists(Trees("Saved.tree")));
  EXPECT_EQ(prompts.fileRequests.back().title, "Save Tree");
}

// The label is made as the batch export makes it: the closing extension goes, in any case.
TEST_F(MainFixture, LabelIsTheFileNameWithoutTheExtension) {
  struct Case {
    const char* file;
    const char* caption;
  } cases[] = {{"Menu.tree", "Branchwork - [Menu]"}, {"menu.TREE", "Branchwork - [menu]"},
               {"a.tree.tree", "Branchwork - [a.tree]"}};
  for (const Case& c : cases) {
    Write(Trees(c.file), *MakeBase(folders.MediaPath));
    prompts.fileResults.push_back(Chosen(Trees(c.file)));
    Window().mnuOpen->trigger();
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(prompts.fileRequests.back().title, "Open Tree");
  }
}

TEST_F(MainFixture, SavePromptAroundOpenFromTheMenu) {
  frmMain& w = NewDocument();
  w.Document().MarkChanged();
  Write(Trees("Other.tree"), *MakeBase(folders.MediaPath));

  // No file result is queued for this round, because Cancel has to stop the action before the file
  // dialog. The asterisk still in the caption shows that the change is pending.
  prompts.answers.push_back(PromptAnswer::Cancel);
  w.mnuOpen->trigger();
  EXPECT_EQ(prompts.shown.back().text, "Do you want to save the current file?");
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]*");

  prompts.answers.push_back(PromptAnswer::No);
  prompts.fileResults.push_back(Chosen(Trees("Other.tree")));
  w.mnuOpen->trigger();
  EXPECT_EQ(Caption(), "Branchwork - [Other]");
}

// A tree file that cannot be read is told, and the tree that was open stays as it was.
TEST_F(MainFixture, FailedOpenWarnsAndKeepsTheOpenTree) {
  frmMain& w = NewDocument();
  // Kept to compare the pointer afterwards: the very same base item must still be open, not an
  // equal one loaded again.
  const ItemPtr base = w.nBase();
  const std::string caption = Caption();
  // The unnamed stream is destroyed at the end of the statement, which closes the file, so its
  // text is on disk before the window reads it.
  std::ofstream(Trees("Broken.tree")) << "<Tree><Item>";
  std::ofstream(Trees("NoTree.tree")) << "<Item><Type>Base</Type></Item>"; // parses, holds no tree
  for (const char* name : {"Missing.tree", "Broken.tree", "NoTree.tree"}) {
    prompts.fileResults.push_back(Chosen(Trees(name)));
    w.mnuOpen->trigger();
    ASSERT_FALSE(prompts.Messages().empty());
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text. The reason after it depends on the failure and is left open.
    EXPECT_EQ(prompts.Messages().back().rfind(std::string("WARNING!! Unable to open tree file - [") + name + "]\r\nReason: ", 0), 0u)
        << prompts.Messages().back();
    EXPECT_EQ(prompts.shown.back().icon, PromptIcon::Critical);
    EXPECT_EQ(Caption(), caption);
    EXPECT_TRUE(w.nForm().Loaded());
    EXPECT_EQ(w.nBase(), base);
    EXPECT_EQ(w.LoadedPage(), folders.PreviewPath + "tree.html");
    EXPECT_TRUE(w.Document().FileName().empty()); // a Save still asks for a name
  }
}

TEST_F(MainFixture, FailedSaveWarnsAndKeepsTheChangeMark) {
  frmMain& w = NewDocument();
  // The folder does not exist, so the write must fail. The new tree had no asterisk in its caption
  // until now; the failed save leaves it marked as changed.
  prompts.fileResults.push_back(Chosen(folders.TreesPath + "no such folder/x.tree"));
  w.mnuSaveAs->trigger();
  ASSERT_EQ(prompts.Messages().size(), 1u);
  EXPECT_EQ(prompts.Messages()[0].rfind("WARNING!! Unable to save tree file - [x.tree]\r\nReason: ", 0), 0u);
  // The caption keeps the name the document has: x.tree was never written.
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]*");
  EXPECT_TRUE(w.nForm().Changed());
}

TEST_F(MainFixture, OptionTogglesFlipTheirSettingAndCheckMark) {
  struct Case {
    QAction* frmMain::*entry;
    const char* key;
    bool initial;
  } cases[] = {
      {&frmMain::mnuPreviewPane, "ViewPreviewPane", true},
      {&frmMain::mnuGraphicalEditing, "ViewGraphicalEdit", false},
      {&frmMain::mnuForceDimensions, "ForceDimensions", false},
  };
  frmMain& w = Window();
  for (const Case& c : cases) {
    QAction* a = w.*c.entry;
    w.EnableOptionMenu();
    EXPECT_EQ(a->isChecked(), c.initial) << c.key;
    a->trigger();
    EXPECT_EQ(w.Settings().Setting(c.key), clsIniFile::Value(!c.initial)) << c.key;
    EXPECT_EQ(a->isChecked(), !c.initial) << c.key;
    a->trigger();
    EXPECT_EQ(a->isChecked(), c.initial) << c.key;
  }
  // These two entries share the setting PromptForTemplate, so ticking one has to clear the other;
  // the blank tree entry stores False there.
  w.mnuAlwaysUseBlank->trigger();
  EXPECT_EQ(w.Settings().Setting("PromptForTemplate"), clsIniFile::Value(false));
  EXPECT_TRUE(w.mnuAlwaysUseBlank->isChecked());
  EXPECT_FALSE(w.mnuPromptForTemplate->isChecked());
  w.mnuPromptForTemplate->trigger();
  EXPECT_TRUE(w.mnuPromptForTemplate->isChecked());
  EXPECT_FALSE(w.mnuAlwaysUseBlank->isChecked());
}

TEST_F(MainFixture, AnOptionHoldingOtherTextReadsAsItsDefault) {
  // Written before the window is asked for, so that its settings are read from this file. Neither
  // "maybe" nor "1" is taken as a switch: the preview falls back to on and graphical editing to
  // off, their defaults.
  std::ofstream(iniFile) << "ViewPreviewPane=maybe\r\nViewGraphicalEdit=1\r\n";
  frmMain& w = Window();
  w.EnableOptionMenu();
  EXPECT_TRUE(w.mnuPreviewPane->isChecked());
  EXPECT_FALSE(w.mnuGraphicalEditing->isChecked());
}

TEST_F(MainFixture, PreviewPaneSplitsTheWindowAndWritesOnlyWhenOn) {
  frmMain& w = NewDocument();
  w.show();
  QWidget* client = w.centralWidget();
  // Halves on either side of the splitter's handle.
  auto halves = [&] {
    // An odd number of pixels leaves the halves one apart, hence the tolerance. QRect's right is
    // the last pixel inside, left + width - 1, so further down it is compared with the client
    // width less one.
    EXPECT_LE(std::abs(w.nTree()->width() - w.WebBrowser1()->width()), 1);
    EXPECT_EQ(w.nTree()->x(), 0);
    EXPECT_EQ(w.WebBrowser1()->geometry().right(), client->width() - 1);
    EXPECT_EQ(w.WebBrowser1()->height(), client->height());
  };
  halves();

  w.mnuPreviewPane->trigger();
  EXPECT_EQ(w.nTree()->geometry(), client->rect());
  EXPECT_FALSE(w.WebBrowser1()->isVisible());
  // The page is removed so that a write would show: with the pane off, the refresh must not bring
  // it back. Turning the pane on again writes it at once, without another change.
  fs::remove(folders.EnginePath + "tree.html");
  w.Document().MarkChanged();
  w.RefreshForm();
  EXPECT_FALSE(fs::exists(folders.EnginePath + "tree.html"));

  w.mnuPreviewPane->trigger();
  EXPECT_TRUE(fs::exists(folders.EnginePath + "tree.html"));
  EXPECT_TRUE(w.WebBrowser1()->isVisible());
  halves();
}

TEST_F(MainFixture, PreviewFailureIsToldOnceAndKeepsTheLastPage) {
  frmMain& w = NewDocument();
  const std::string engine = folders.PreviewPath;
  // A folder where the page belongs: the preview cannot be written there.
  fs::remove(engine + "tree.html");
  // The folder can take this name only because the page that New wrote has been removed. Two
  // refreshes then fail on it, and just one message may come of them.
  fs::create_directory(engine + "tree.html");
  w.RefreshForm();
  w.RefreshForm();
  fs::remove(engine + "tree.html");
  ASSERT_EQ(prompts.Messages().size(), 1u);
  EXPECT_EQ(prompts.Messages()[0].rfind("WARNING!! Unable to write the preview\r\nReason: ", 0), 0u);
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
  EXPECT_EQ(w.LoadedPage(), engine + "tree.html");
}

TEST_F(MainFixture, TitleProtocolLeavesTheAboutView) {
  // The title is trimmed and compared as a whole without regard to case: " HIDE " leaves the About
  // page, "hide me" does not.
  struct Case {
    const char* title;
    bool leaves;
  } cases[] = {{" HIDE ", true}, {"hide", true}, {"Hide", true}, {"hide me", false}, {"About", false}};
  frmMain& w = NewDocument();
  for (const Case& c : cases) {
    w.setAboutShown(true);
    w.TitleChanged(c.title);
    EXPECT_EQ(w.AboutShown(), !c.leaves) << c.title;
    if (c.leaves) {
      EXPECT_EQ(w.LoadedPage(), folders.EnginePath + "tree.html") << c.title;
    }
  }
  // The preview of a tree labelled "hide" carries that title; it is not reloaded for it.
  w.setAboutShown(false);
  // Removing the page makes a rewrite visible: were the title acted on outside the About view,
  // tree.html would be back.
  fs::remove(folders.EnginePath + "tree.html");
  w.TitleChanged("hide");
  EXPECT_FALSE(w.AboutShown());
  EXPECT_FALSE(fs::exists(folders.EnginePath + "tree.html"));
}

TEST_F(MainFixture, AboutWithADocumentShowsUntilTheNextLayoutPass) {
  frmMain& w = NewDocument();
  w.show();
  w.mnuAbout->trigger();
  EXPECT_EQ(w.LoadedPage(), folders.EnginePath + "About/About.html");
  EXPECT_FALSE(w.nTree()->isVisible());
  // With a tree open, About hides the outline but leaves the flag unset that the title protocol
  // goes by. The next layout pass therefore brings the outline back, while the browser keeps the
  // About page.
  EXPECT_FALSE(w.AboutShown());
  w.EnableForm(); // a resize
  EXPECT_TRUE(w.nTree()->isVisible());
  EXPECT_EQ(w.LoadedPage(), folders.EnginePath + "About/About.html");
  w.mnuClose->trigger();
  EXPECT_FALSE(w.nTree()->isVisible());
  EXPECT_EQ(Caption(), "Branchwork");
}

TEST_F(MainFixture, ItemMenuFollowsTheSelection) {
  // The tree offers an item for each position: A is the first child, B the last, and Only the sole
  // child of A. The keys are looked up in the loaded tree, as the items made here serve just to
  // write the file.
  ItemPtr base = MakeBase(folders.MediaPath);
  ItemPtr a = MakeItem("Item", "A"), b = MakeItem("Item", "B"), only = MakeItem("Item", "Only");
  AddChild(base, a);
  AddChild(base, b);
  AddChild(a, only);
  Write(Trees("Menu.tree"), *base);
  frmMain& w = Window();
  prompts.fileResults.push_back(Chosen(Trees("Menu.tree")));
  w.mnuOpen->trigger();
  ASSERT_TRUE(w.nForm().Loaded());
  const ItemPtr& doc = w.nBase();
  auto byLabel = [](const ItemPtr& parent, const std::string& label) {
    for (const ItemPtr& sub : parent->SubItems())
      if (sub->Text("Label") == label) return sub;
    ADD_FAILURE() << "no item " << label;
    return parent;
  };
  QApplication::clipboard()->setText("Branchwork:xyz");

  // cut stands for Cut, Copy and Remove, which are refused for the base item. up and down follow
  // from the neighbours: A has only a next one, B only a previous one, and Only has neither.
  struct Case {
    std::string key;
    bool cut, up, down;
  } cases[] = {
      {doc->Key(), false, false, false},
      {byLabel(doc, "A")->Key(), true, false, true},
      {byLabel(doc, "B")->Key(), true, true, false},
      {byLabel(byLabel(doc, "A"), "Only")->Key(), true, false, false},
  };
  for (const Case& c : cases) {
    w.nTree()->setSelectedKey(c.key);
    w.EnableItemMenu();
    for (QAction* e : {w.mnuCutItem, w.mnuCopyItem, w.mnuRemoveItem}) EXPECT_EQ(Enabled(e), c.cut) << c.key;
    EXPECT_EQ(Enabled(w.mnuMoveUp), c.up) << c.key;
    EXPECT_EQ(Enabled(w.mnuMoveDown), c.down) << c.key;
    for (QAction* e : {w.mnuNewSubItem, w.mnuPasteItem, w.mnuItemProperties}) EXPECT_TRUE(Enabled(e)) << c.key;
  }
  QApplication::clipboard()->setText("branchwork:xyz"); // the prefix compares case and all
  // EnableItemMenu is not called after the clipboard has changed, so Paste has to follow the
  // clipboard by itself.
  EXPECT_FALSE(Enabled(w.mnuPasteItem));
}

TEST_F(MainFixture, RightClickOpensTheItemMenuWithFreshStates) {
  frmMain& w = NewDocument();
  w.show();
  QApplication::clipboard()->setText("Branchwork:xyz");
  // Puts a stale state in place: the menu must work its states out anew as it opens, or Paste
  // would still be grey.
  w.mnuPasteItem->setEnabled(false);
  QWidget* viewport = w.nTree()->nView()->viewport();
  QRect rootRect = w.nTree()->nView()->visualItemRect(w.nTree()->nView()->topLevelItem(0));
  // A Qt item view receives its mouse events in the viewport, and visualItemRect is given in the
  // viewport's coordinates, so the click lands on the base item.
  QTest::mouseClick(viewport, Qt::RightButton, {}, rootRect.center());
  EXPECT_TRUE(w.mnuItem->isVisible());
  EXPECT_TRUE(Enabled(w.mnuPasteItem));
  w.mnuItem->hide();
}

TEST_F(MainFixture, ClosingTheWindowAsksAndWritesTheSettings) {
  frmMain& w = NewDocument();
  w.Document().MarkChanged();
  prompts.answers.push_back(PromptAnswer::Cancel);
  w.mnuExit->trigger();
  EXPECT_EQ(prompts.shown.back().text, "Do you want to save the current file?");
  // The settings are written when the window really closes; a close that was cancelled must leave
  // no file.
  EXPECT_FALSE(fs::exists(iniFile));

  prompts.answers.push_back(PromptAnswer::No);
  QCloseEvent close;
  QApplication::sendEvent(&w, &close);
  EXPECT_TRUE(close.isAccepted());
  std::string text = modCommon::ReadFileText(iniFile);
  EXPECT_NE(text.find("promptfortemplate=False\r\n"), std::string::npos) << text;
  // Position 0 again asks for the start of the text: this key stands first in the file, and in
  // lower case although the code names it ViewPreviewPane.
  EXPECT_EQ(text.rfind("viewpreviewpane=True\r\n", 0), 0u) << text;
}

TEST_F(MainFixture, WebSiteFailuresAreTold) {
  struct Case {
    Outcome result;
    const char* message;
  } cases[] = {{Outcome::Failed("Could not find your default internet browser!"), "Could not find your default internet browser!"},
               {Outcome::Failed("Unable to open site."), "Unable to open site."},
               {Outcome::Done(), nullptr}};
  frmMain& w = Window();
  w.Settings().setSetting("WebSite", " http://example.invalid/home ");
  for (const Case& c : cases) {
    QUrl opened;
    // UrlOpener belongs to the class, not to one window. Replacing it keeps a browser from
    // starting, records the address and lets each case choose the result.
    frmMain::UrlOpener = [&](const QUrl& url) {
      opened = url;
      return c.result;
    };
    size_t before = prompts.Messages().size();
    w.mnuOsterly->trigger();
    EXPECT_EQ(opened, QUrl("http://example.invalid/home"));
    if (c.message) {
      ASSERT_EQ(prompts.Messages().size(), before + 1);
      EXPECT_EQ(prompts.Messages().back(), c.message);
      EXPECT_EQ(prompts.shown.back().icon, PromptIcon::Exclamation);
    } else {
      EXPECT_EQ(prompts.Messages().size(), before);
    }
  }
}

TEST_F(MainFixture, ShortcutOfADisabledEntryDoesNothingButAnEnabledOneActs) {
  frmMain& w = Window();
  w.show();
  // Shortcuts need an active window; without one the Ctrl+S check would pass simply because the
  // key never reached the menu entry.
  QApplication::setActiveWindow(&w);
  // Save with no document: disabled, so no dialog.
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(prompts.shown.empty());
  w.Settings().setSetting("PromptForTemplate", false);
  QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]");
}

// New and Open leave the keyboard in the outline, also when the preview (all the window shows
// while no document is open) had it; after Close the next New brings it back.
TEST_F(MainFixture, NewOpenAndCloseLeaveTheKeyboardInTheOutline) {
  frmMain& w = Window();
  w.Settings().setSetting("PromptForTemplate", false);
  w.show();
  QApplication::setActiveWindow(&w);
  // QApplication has no focus widget while no window is active, so the focus checks below depend
  // on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  Write(Trees("Menu.tree"), *MakeBase(folders.MediaPath));
  QWidget* outline = w.nTree()->nView();
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"New", [&] { w.mnuNew->trigger(); }},
      {"Open",
       [&] {
         prompts.fileResults.push_back(Chosen(Trees("Menu.tree")));
         w.mnuOpen->trigger();
       }},
      {"Example", [&] { w.mnuExplorerStyleTree->trigger(); }},
      {"Close, then New",
       [&] {
         w.mnuClose->trigger();
         EXPECT_FALSE(outline->isVisible());
         w.WebBrowser1()->setFocus();
         w.mnuNew->trigger();
       }},
  };
  // The Example step opens this tree, so it has to be in the examples folder before the loop runs
  // the steps listed above.
  fs::copy_file(InstalledTemplate("../../My Trees/Examples/Explorer Style.tree"),
                folders.ExamplesPath + "Explorer Style.tree");
  for (const auto& [name, step] : steps) {
    // Each step starts with the focus in the preview, so finding it in the outline afterwards is
    // the step's own work. The wait that follows gives the loading page time to take the focus
    // away, which would fail the check.
    w.WebBrowser1()->setFocus();
    step();
    QTest::qWait(50); // the preview loads in the meantime
    EXPECT_TRUE(outline->isVisible()) << name;
    EXPECT_EQ(QApplication::focusWidget(), outline) << name;
  }
}

// With no folder of its own (a new or a closed document) the file dialogs start in the user's
// trees, and Open offers the file last saved whole.
TEST_F(MainFixture, FileDialogsStartInMyTreesWithoutADocumentFolder) {
  frmMain& w = NewDocument();
  prompts.fileResults.push_back(Chosen(Trees("walk")));
  w.mnuSave->trigger();
  EXPECT_EQ(prompts.fileRequests.back().initialDir, folders.TreesPath);
  w.mnuClose->trigger();
  prompts.fileResults.push_back({});
  w.mnuOpen->trigger();
  EXPECT_EQ(prompts.fileRequests.back().initialDir, folders.TreesPath);
  EXPECT_EQ(prompts.fileRequests.back().fileName, Trees("walk.tree"));
  w.mnuNew->trigger();
  prompts.fileResults.push_back({});
  w.mnuSaveAs->trigger();
  EXPECT_EQ(prompts.fileRequests.back().initialDir, folders.TreesPath);
}

// With no tree open the window offers the recent trees, New, New from Site and Open; Help's About
// page shows over it, and the About page's way back brings the start page again.
TEST_F(MainFixture, StartPageOffersTheRecentTreesAndTheWaysToStart) {
  fs::create_directories(folders.TreesPath);
  Write(Trees("first.tree"), *MakeBase(folders.MediaPath));
  frmMain& w = Window();
  // Opening the tree and closing it again puts it into the list of recent trees and brings back
  // the start page.
  w.OpenFile(Trees("first.tree"));
  w.mnuClose->trigger();
  w.show();
  ctlStartPage* start = w.StartPage();
  ASSERT_TRUE(start->isVisible());
  ASSERT_EQ(start->recentList->count(), 1);
  EXPECT_NE(start->recentList->item(0)->text().indexOf("first"), -1);
  // Enter on a recent tree opens it.
  start->recentList->setFocus();
  QTest::keyClick(start->recentList, Qt::Key_Return);
  EXPECT_EQ(Caption(), "Branchwork - [first]");
  EXPECT_FALSE(start->isVisible());
  w.mnuClose->trigger();
  // New starts the blank tree, as the Tree menu's New does.
  w.Settings().setSetting("PromptForTemplate", false);
  QTest::mouseClick(start->newButton, Qt::LeftButton);
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]");
  w.mnuClose->trigger();
  prompts.fileResults.push_back({false, {}, 1});
  QTest::mouseClick(start->openButton, Qt::LeftButton);
  EXPECT_TRUE(prompts.fileResults.empty()) << "Open asked for a file";
  w.mnuAbout->trigger();
  EXPECT_FALSE(start->isVisible());
  EXPECT_TRUE(w.WebBrowser1()->isVisible());
  // The same title that reloads the preview for an open tree leads back to the start page when
  // none is open.
  w.TitleChanged("hide"); // the About page's "Back"
  EXPECT_TRUE(start->isVisible());
  EXPECT_TRUE(prompts.Messages().empty());
}

// The toolbar carries the most used entries with icons, and hides from the Options menu for the
// next start too; the status bar counts the items and the selection and shows the selected link.
TEST_F(MainFixture, ToolbarAndStatusBar) {
  frmMain& w = NewDocument();
  w.show();
  std::vector<std::string> tools;
  for (QAction* a : w.toolBar->actions()) {
    // Action texts carry the mnemonic's ampersand and may carry a shortcut after a tab; both are
    // taken off to leave the plain name.
    tools.push_back(a->isSeparator() ? "-" : QString(a->text()).remove('&').section('\t', 0, 0).toStdString());
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->icon().isNull()) << tools.back();
    }
  }
  EXPECT_EQ(tools, (std::vector<std::string>{"New..", "Open...", "Save", "-", "Undo", "Redo", "-", "Add", "Remove",
                                             "Move Up", "Move Down", "Indent", "Outdent", "Properties..", "-",
                                             "Export..", "Publish to Site\u2026"}));
  EXPECT_TRUE(w.toolBar->isVisible());
  w.mnuToolbar->trigger();
  EXPECT_FALSE(w.toolBar->isVisible());
  // The default passed is true, so false can come only from a stored setting.
  EXPECT_FALSE(w.Settings().SettingBool("ViewToolbar", true));

  ItemPtr first = MakeItem("Item", "First"), second = MakeItem("Item", "Second");
  ASSERT_TRUE(w.Document().InsertItems(w.nBase(), {first, second}, 0, "Add"));
  w.nTree()->setSelectedKeys({first->Key()});
  // The base item is not counted: the tree holds three items with it, and two are reported.
  EXPECT_EQ(w.statusItems->text(), "2 items");
  // A copy is edited and handed to SetProps, so the change goes through the document; selecting
  // the item again then shows the new link.
  clsPropSet props = first->Props();
  props.Item("LinkURL").setValue(std::string_view("pages/first.html"));
  ASSERT_TRUE(w.Document().SetProps(first, props, "Link"));
  w.nTree()->setSelectedKeys({first->Key()});
  EXPECT_EQ(w.statusLink->text(), "pages/first.html");
  EXPECT_EQ(w.statusSelection->text(), "");
  w.nTree()->setSelectedKeys({first->Key(), second->Key()});
  EXPECT_EQ(w.statusSelection->text(), "2 selected");
}
