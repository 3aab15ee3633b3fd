// What the main window carries from one run to the next (recent files, its place and split) and
// the tree named on the command line.
#include "MainFixture.h"

#include "gui/app/clsRecentFiles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSplitter>

using namespace guitest;

namespace {

// A separator is given as "-", so one comparison of vectors checks the entries, the dividing lines
// and their order. The "&" marks of the keyboard shortcuts stay in the text.
std::vector<std::string> Captions(QMenu* menu) {
  std::vector<std::string> out;
  for (QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return out;
}

class Session : public MainFixture {
protected:
  // A readable tree in My Trees.
  std::string Tree(const std::string& name) {
    // An existing folder is no error here, so one test may make many trees.
    fs::create_directories(folders.TreesPath);
    Write(Trees(name), *MakeBase(folders.MediaPath));
    return Trees(name);
  }
  // Closes the window as its close box does (nothing to save) and opens the next run's.
  frmMain& Restart() {
    // sendEvent returns only after the window has handled the event, so isAccepted holds its
    // answer. The old window is destroyed before the next is built on the same iniFile; a
    // reference taken before Restart is dead afterwards, and callers go on with the returned one.
    QCloseEvent close;
    QApplication::sendEvent(window.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    window.reset();
    window = std::make_unique<frmMain>(prompts, folders, iniFile);
    return *window;
  }
};

} // namespace

TEST_F(Session, RecentFilesAreTheLastEightOpenedOrSavedNumberedAboveExit) {
  frmMain& w = Window();
  // Opening t0 to t9 leaves eight names, t9 down to t2. Opening t5 again moves it to the front and
  // drops nothing; the Save As below adds a ninth name at the front, which pushes t2 off the end.
  for (int i = 0; i < 10; ++i) w.OpenFile(Tree("t" + std::to_string(i) + ".tree"));
  w.OpenFile(Trees("t5.tree")); // again: moves to the top, listed once
  // The name is chosen without an extension and listed with ".tree". Its "&" must be doubled in
  // the menu text, where a single one would mark a shortcut key.
  prompts.fileResults.push_back(Chosen(Trees("Saved & Sound")));
  w.mnuSaveAs->trigger();
  EXPECT_EQ(w.RecentFiles().Files(),
            (std::vector<std::string>{Trees("Saved & Sound.tree"), Trees("t5.tree"), Trees("t9.tree"), Trees("t8.tree"),
                                      Trees("t7.tree"), Trees("t6.tree"), Trees("t4.tree"), Trees("t3.tree")}));
  std::vector<std::string> menu = Captions(w.mnuTree);
  // Eleven entries from the end: a separator, eight files, a separator and Exit. The twelfth from
  // the end is then the last fixed command above the list.
  std::vector<std::string> tail(menu.end() - 11, menu.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"-", "&1 Saved && Sound.tree", "&2 t5.tree", "&3 t9.tree", "&4 t8.tree",
                                            "&5 t7.tree", "&6 t6.tree", "&7 t4.tree", "&8 t3.tree", "-", "E&xit"}));
  EXPECT_EQ(menu[menu.size() - 12], "Undo &Last Publish");
  EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(Session, RecentFilesOnlyForTreesThatWereReadOrWritten) {
  frmMain& w = Window();
  fs::create_directories(folders.TreesPath);
  // The elements are never closed, so the file exists but is no well-formed XML, while
  // missing.tree is never written. Each of the two gives one message.
  std::ofstream(Trees("broken.tree")) << "<Tree><Item>";
  w.OpenFile(Trees("broken.tree"));
  w.OpenFile(Trees("missing.tree"));
  EXPECT_EQ(prompts.Messages().size(), 2u);
  EXPECT_TRUE(w.RecentFiles().Files().empty());
  EXPECT_EQ(Captions(w.mnuTree).back(), "E&xit");
  // With no recent files a single separator stands between the last command and Exit, not one
  // above and one below an empty list.
  EXPECT_EQ(Captions(w.mnuTree)[Captions(w.mnuTree).size() - 2], "-");
  EXPECT_EQ(Captions(w.mnuTree)[Captions(w.mnuTree).size() - 3], "Undo &Last Publish");
}

// The caption and the recent files name only a file that was written.
TEST_F(Session, FailedSaveAsKeepsTheOldNameInTheCaptionAndTheRecentFiles) {
  frmMain& w = Window();
  w.OpenFile(Tree("kept.tree"));
  // The folder in this path does not exist, so the write must fail after the name was chosen.
  prompts.fileResults.push_back(Chosen(Trees("no such folder/moved.tree")));
  w.mnuSaveAs->trigger();
  ASSERT_EQ(prompts.Messages().size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with" and
  // anything else is npos.
  EXPECT_EQ(prompts.Messages()[0].rfind("WARNING!! Unable to", 0), 0u) << prompts.Messages()[0];
  EXPECT_EQ(Caption(), "Branchwork - [kept]*");
  EXPECT_EQ(w.RecentFiles().Files(), std::vector<std::string>{Trees("kept.tree")});
  EXPECT_EQ(w.Document().FileName(), Trees("kept.tree"));
  // The base item's label is checked too: a failed save must not leave "moved" in the document
  // itself.
  EXPECT_EQ(w.nBase()->Text("Label"), "kept");
  // Save writes the file the document came from, without asking for a name.
  w.mnuSave->trigger();
  // The star is gone after the save, and the count below is still the one message of the failed
  // Save As.
  EXPECT_EQ(Caption(), "Branchwork - [kept]");
  EXPECT_EQ(prompts.Messages().size(), 1u);
}

TEST_F(Session, RecentFilesAreKeptInTheSettings) {
  frmMain& w = Window();
  w.OpenFile(Tree("a.tree"));
  w.OpenFile(Tree("b.tree"));
  frmMain& next = Restart();
  EXPECT_EQ(next.RecentFiles().Files(), (std::vector<std::string>{Trees("b.tree"), Trees("a.tree")}));
  ASSERT_EQ(next.RecentFiles().Entries().size(), 2u);
  EXPECT_EQ(next.RecentFiles().Entries()[0]->text(), "&1 b.tree");
  // The raw settings text is searched with the line end included, so the value must stop right
  // after the path. Numbering starts at 1 with the newest file.
  EXPECT_NE(modCommon::ReadFileText(iniFile).find("recentfile1=" + Trees("b.tree") + "\r\n"), std::string::npos);
}

TEST_F(Session, ChoosingARecentFileOpensItOrDropsAMissingOne) {
  frmMain& w = Window();
  w.OpenFile(Tree("gone.tree"));
  w.OpenFile(Tree("here.tree"));
  // With the document closed first, Loaded() being false further down shows that choosing the
  // missing file opened nothing.
  w.mnuClose->trigger();
  fs::remove(Trees("gone.tree"));

  // The newest file comes first, so index 0 is here.tree and index 1 is gone.tree.
  w.RecentFiles().Entries()[1]->trigger(); // gone.tree
  ASSERT_EQ(prompts.Messages().size(), 1u);
  EXPECT_EQ(prompts.Messages()[0], "The tree file [" + Trees("gone.tree") +
                                       "] no longer exists.\r\nIt is removed from the list of recent files.");
  EXPECT_EQ(w.RecentFiles().Files(), std::vector<std::string>{Trees("here.tree")});
  EXPECT_FALSE(w.nForm().Loaded());
  QApplication::processEvents(); // the old entries go

  // The entries are asked for again because the list changed; here.tree, the only one left, is
  // still at index 0.
  w.RecentFiles().Entries()[0]->trigger();
  EXPECT_EQ(Caption(), "Branchwork - [here]");
}

TEST_F(Session, TreeOnTheCommandLineOpensAtStart) {
  Tree("menu.tree");
  // The current folder belongs to the whole process, so it is put back at the end; otherwise
  // relative paths in later tests would start from this one.
  const QString saved = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(folders.TreesPath));
  struct Case {
    std::string argument;
    std::string caption;
    // Also tells whether a document is expected: 0 messages means the tree is loaded.
    size_t messages;
  } cases[] = {
      {"menu.tree", "Branchwork - [menu]", 0},         // relative to the folder it was started in
      {Trees("menu.tree"), "Branchwork - [menu]", 0},  // absolute
      {"nothing.tree", "Branchwork", 1},               // the usual warning, no document
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    prompts.shown.clear();
    // A failed open keeps the tree that was open, so without a new window the nothing.tree case
    // would still find menu.tree loaded.
    window.reset();
    frmMain& w = Window();
    w.OpenAtStart(c.argument);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(w.nForm().Loaded(), c.messages == 0);
    ASSERT_EQ(prompts.Messages().size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(prompts.Messages()[0].rfind("WARNING!! Unable to", 0), 0u) << prompts.Messages()[0];
      EXPECT_NE(prompts.Messages()[0].find("nothing.tree"), std::string::npos);
    }
  }
  QDir::setCurrent(saved);
}

TEST_F(Session, FirstStartIsCentredThenPlaceSizeAndSplitAreRemembered) {
  window = std::make_unique<frmMain>(prompts, folders, iniFile);
  frmMain& w = *window;
  EXPECT_EQ(w.size(), QSize(583, 457));
  // primaryScreen is null where there is no screen, and the centring is then not checked.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    EXPECT_EQ(w.geometry().center(), screen->availableGeometry().center());
  }

  w.Settings().setSetting("PromptForTemplate", false);
  w.mnuNew->trigger();
  w.show();
  w.setGeometry(40, 50, 700, 520);
  // Lets the new geometry reach the layout before the split is set, so that a late resize does not
  // shift it.
  QApplication::processEvents();
  w.Splitter()->setSizes({200, 400});
  // The sizes are read back because QSplitter fits the requested 200 and 400 to the width it
  // really has. Both values are copies, as the window is gone after Restart.
  const QList<int> split = w.Splitter()->sizes();
  const QRect place = w.geometry();

  frmMain& next = Restart();
  EXPECT_EQ(next.geometry(), place);
  next.Settings().setSetting("PromptForTemplate", false);
  next.mnuNew->trigger();
  next.show();
  QApplication::processEvents();
  EXPECT_EQ(next.Splitter()->sizes(), split);
}

// A tree file that cannot be read leaves the tree that was open in the window as it was.
TEST_F(Session, FailedOpenKeepsTheOpenTree) {
  frmMain& w = Window();
  w.OpenFile(Tree("kept.tree"));
  // The whole document is compared as XML, so a partly read broken.tree would show even if caption
  // and file name were right.
  const std::string xml = w.nBase()->XMLText();
  std::ofstream(Trees("broken.tree")) << "<Tree><Item>";
  w.OpenFile(Trees("broken.tree"));
  ASSERT_EQ(prompts.Messages().size(), 1u);
  EXPECT_EQ(prompts.Messages()[0].rfind("WARNING!! Unable to open tree file", 0), 0u) << prompts.Messages()[0];
  EXPECT_EQ(Caption(), "Branchwork - [kept]");
  ASSERT_TRUE(w.nForm().Loaded());
  EXPECT_EQ(w.nBase()->XMLText(), xml);
  EXPECT_EQ(w.Document().FileName(), Trees("kept.tree"));
  // isVisibleTo asks whether the tree is hidden within the window, which has an answer even while
  // the window itself is not shown.
  EXPECT_TRUE(w.nTree()->isVisibleTo(&w));
  EXPECT_EQ(w.RecentFiles().Files(), std::vector<std::string>{Trees("kept.tree")});
}
