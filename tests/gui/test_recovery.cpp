// The editor never loses a user's work: a killed editor's changes are offered at the next start,
// a tree open in another editor is not overwritten unasked, and neither is a file that another
// program changed. Where another editor is needed, it is a process of its own: this test binary
// running the editor (so that it can be made to edit), or the built editor itself.
#include "MainFixture.h"

#include "core/app/clsRecoveryKeeper.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modFileMark.h"
#include "core/files/modRecovery.h"
#include "gui/base/QtPrompts.h"
#include "support/Processes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace guitest;

namespace {

// The sub-item labels of a recovery copy, or nothing when it does not read.
std::vector<std::string> CopyLabels(const std::string& path) {
  ItemPtr base;
  if (!modRecovery::Read(path, base, "").outcome) return {};
  return Labels(base);
}

std::vector<std::string> Copies(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (modCommon::ExtensionOf(e.path().string()) == extension) out.push_back(e.path().string());
  return out;
}

class Recovery : public MainFixture {
protected:
  void SetUp() override {
    MainFixture::SetUp();
    clsRecoveryOffer::Delay = 50;
    tree = Trees("menu.tree");
    fs::create_directories(folders.TreesPath);
    ItemPtr base = MakeBase(folders.MediaPath);
    AddChild(base, MakeItem("Item", "On Disk"));
    Write(tree, *base);
    onDisk = modCommon::ReadFileText(tree);
  }
  void TearDown() override {
    clsRecoveryOffer::Delay = 2000;
    MainFixture::TearDown();
  }
  // One edit, as the Item menu makes it.
  static void Add(frmMain& w, const std::string& label) {
    w.Document().Insert(w.nBase(), MakeItem("Item", label), 0, "Add");
  }
  // Waits until the window's copy holds label first.
  static bool CopyHolds(frmMain& w, const std::string& label) {
    return QTest::qWaitFor([&] {
      w.Recovery().Wait();
      std::vector<std::string> labels = CopyLabels(w.Recovery().Path());
      return !labels.empty() && labels.front() == label;
    }, 20000);
  }
  // A copy left by an editor that is gone.
  std::string PlantCopy(const ItemPtr& base, const std::string& fileName, int number = 1) {
    const modProcess::ProcessId dead = DeadProcess();
    modRecovery::Snapshot snapshot = modRecovery::Take(*base, fileName, folders.MediaPath);
    snapshot.editor = dead;
    const std::string path = folders.RecoveryPath + "recovery-" + std::to_string(dead.pid) + "-" +
                             std::to_string(dead.start) + "-" + std::to_string(number) + ".tree";
    modRecovery::Write(path, modRecovery::Text(snapshot));
    return path;
  }
  // Another editor: this test binary running the editor in the given mode (see RecoveryChild).
  void StartChild(QProcess& child, const std::string& mode, const std::string& file) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BW_CHILD_APP", QString::fromStdString(app.string() + "/"));
    env.insert("BW_CHILD_MODE", QString::fromStdString(mode));
    env.insert("BW_CHILD_FILE", QString::fromStdString(file));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=RecoveryChild.*", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted(30000));
  }
  bool ChildReady(QProcess& child) {
    return QTest::qWaitFor([&] { return fs::exists(app / "ready") || child.state() == QProcess::NotRunning; }, 120000) &&
           fs::exists(app / "ready");
  }

  std::string tree, onDisk;
};

} // namespace

// The editor that the tests above start as a process of its own: it opens a tree (or starts an
// untitled one), makes two changes and waits until its recovery copy holds the last, then either
// waits to be killed or closes as the user would, answering No to saving.
TEST(RecoveryChild, DISABLED_Editor) {
  const QByteArray appFolder = qgetenv("BW_CHILD_APP");
  if (appFolder.isEmpty()) GTEST_SKIP() << "run by the recovery tests only";
  const std::string app = appFolder.toStdString();
  const std::string file = qgetenv("BW_CHILD_FILE").toStdString();
  const AppFolders folders = modMain::InitPathsFor(app).value;
  clsRecoveryOffer::Delay = 100;
  FakePrompts prompts;
  frmMain w(prompts, folders, app + "Branchwork.ini");
  w.Settings().setSetting("PromptForTemplate", false);
  if (file.empty()) w.mnuNew->trigger();
  else w.OpenFile(file);
  ASSERT_TRUE(w.Document().IsOpen());
  for (const char* label : {"First Change", "Last Change"}) {
    w.Document().Insert(w.nBase(), MakeItem("Item", label), 0, "Add");
    ASSERT_TRUE(QTest::qWaitFor([&] {
      w.Recovery().Wait();
      std::vector<std::string> labels = CopyLabels(w.Recovery().Path());
      return !labels.empty() && labels.front() == label;
    }, 60000));
  }
  modAtomicFile::WriteFileText(app + "expected.xml", w.nBase()->XMLText());
  modAtomicFile::WriteFileText(app + "ready", "");
  if (qgetenv("BW_CHILD_MODE") == "kill")
    for (;;) QTest::qWait(1000);
  prompts.answers = {PromptAnswer::No};
  QCloseEvent close;
  QApplication::sendEvent(&w, &close);
  EXPECT_TRUE(close.isAccepted());
}

// Killed with unsaved changes, the editor's work comes back at the next start exactly as it was
// at the last change, under its own file's name, marked changed, with nothing to undo; the file
// itself is untouched until Save. The killed editor's mark is stale and gives way.
TEST_F(Recovery, KilledEditorsWorkIsOfferedAndRecoveredAsItWas) {
  struct Case {
    const char* what;
    std::string file;
    std::string caption;
  } cases[] = {{"titled", tree, "Branchwork - [menu]*"}, {"untitled", "", "Branchwork - [Untitled]*"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(app / "ready");
    window.reset();
    onDisk = modCommon::ReadFileText(tree);
    QProcess child;
    StartChild(child, "kill", c.file);
    ASSERT_TRUE(ChildReady(child));
    child.kill(); // SIGKILL: nothing of the editor's own runs any more
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(Copies(folders.RecoveryPath, ".open").size(), c.file.empty() ? 0u : 1u); // the killed editor's mark

    frmMain& w = Window();
    prompts.shown.clear();
    prompts.chosen = {"&Recover"};
    w.OfferRecovery();
    ASSERT_EQ(prompts.shown.size(), 1u);
    const std::string name = c.file.empty() ? "Untitled" : c.file;
    EXPECT_EQ(prompts.shown[0].text.rfind("Branchwork ended without saving the changes to [" + name + "]. They were last changed on ", 0), 0u)
        << prompts.shown[0].text;
    EXPECT_EQ(prompts.shown[0].choices, (std::vector<std::string>{"&Recover", "&Discard", "&Later"}));
    ASSERT_TRUE(w.Document().IsOpen());
    EXPECT_EQ(w.nBase()->XMLText(), modCommon::ReadFileText((app / "expected.xml").string()));
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_FALSE(w.Document().CanUndo());
    EXPECT_EQ(modCommon::ReadFileText(tree), onDisk);
    // The killed editor's copy gave way to this one's, and its mark to this one's.
    EXPECT_EQ(Copies(folders.RecoveryPath, ".tree"), std::vector<std::string>{w.Recovery().Path()});
    EXPECT_FALSE(modFileMark::OtherEditor(folders.RecoveryPath, tree));
    EXPECT_EQ(Copies(folders.RecoveryPath, ".open").size(), c.file.empty() ? 0u : 1u);

    // Saved, nothing is left to recover.
    if (c.file.empty()) prompts.fileResults.push_back(Chosen(Trees("saved.tree")));
    w.mnuSave->trigger();
    w.Recovery().Wait();
    EXPECT_TRUE(Copies(folders.RecoveryPath, ".tree").empty());
    EXPECT_EQ(Labels(w.nBase()).front(), "Last Change");
    prompts.shown.clear();
    w.OfferRecovery();
    EXPECT_TRUE(prompts.shown.empty());
  }
}

// An editor closed normally leaves nothing to recover, and no mark.
TEST_F(Recovery, NothingIsOfferedAfterANormalClose) {
  QProcess child;
  StartChild(child, "close", tree);
  ASSERT_TRUE(ChildReady(child));
  ASSERT_TRUE(child.waitForFinished(120000));
  EXPECT_EQ(child.exitCode(), 0);
  EXPECT_TRUE(Copies(folders.RecoveryPath, ".tree").empty());
  EXPECT_TRUE(Copies(folders.RecoveryPath, ".open").empty());
  Window().OfferRecovery(); // any prompt would fail the test
  EXPECT_TRUE(prompts.shown.empty());
}

// The copy follows the changes and goes when nothing is unsaved: Save, No to saving, undo back.
TEST_F(Recovery, CopyFollowsTheChangesAndGoesWhenNothingIsUnsaved) {
  frmMain& w = NewDocument();
  EXPECT_FALSE(w.Recovery().Kept());
  struct Case {
    const char* what;
    std::function<void()> drop;
  } cases[] = {
      {"saved", [&] {
         prompts.fileResults.push_back(Chosen(Trees("new.tree")));
         w.mnuSave->trigger();
       }},
      {"undone", [&] { w.mnuUndo->trigger(); }},
      {"closed, No to saving", [&] {
         prompts.answers.push_back(PromptAnswer::No);
         w.mnuClose->trigger();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!w.Document().IsOpen()) w.mnuNew->trigger();
    Add(w, "Unsaved");
    ASSERT_TRUE(CopyHolds(w, "Unsaved"));
    c.drop();
    w.Recovery().Wait();
    EXPECT_FALSE(fs::exists(w.Recovery().Path()));
  }
  EXPECT_TRUE(prompts.answers.empty());
}

// The editor's copy of unsaved work is the user's alone, under the common umask too.
TEST_F(Recovery, TheEditorsCopyAndItsFolderAreTheUsersAlone) {
  const mode_t mask = ::umask(022);
  frmMain& w = NewDocument();
  Add(w, "Private");
  ASSERT_TRUE(CopyHolds(w, "Private"));
  ::umask(mask);
  struct stat copy {}, folder {};
  ASSERT_EQ(::stat(w.Recovery().Path().c_str(), &copy), 0);
  ASSERT_EQ(::stat(folders.RecoveryPath.c_str(), &folder), 0);
  EXPECT_EQ(copy.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(Recovery, OfferedCopiesCanWaitOrBeDiscarded) {
  ItemPtr base = MakeBase(folders.MediaPath);
  AddChild(base, MakeItem("Item", "Kept For Later"));
  const std::string copy = PlantCopy(base, tree);
  frmMain& w = Window();
  prompts.chosen = {"&Later"};
  w.OfferRecovery();
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_FALSE(w.Document().IsOpen());
  prompts.chosen = {"&Discard"};
  w.OfferRecovery();
  EXPECT_FALSE(fs::exists(copy));
  prompts.shown.clear();
  w.OfferRecovery();
  EXPECT_TRUE(prompts.shown.empty());
}

// A copy that cannot be read is told, with where it is kept, and not offered again.
TEST_F(Recovery, ADamagedCopyIsToldAndKept) {
  const std::string copy = PlantCopy(MakeBase(folders.MediaPath), "");
  modAtomicFile::WriteFileText(copy, "<Tree>\r\n\t<Item>\r\n\t\t<Type>Ba");
  frmMain& w = Window();
  w.OfferRecovery();
  ASSERT_EQ(prompts.Messages().size(), 1u);
  const std::string message = prompts.Messages()[0];
  EXPECT_EQ(message.rfind("WARNING!! Unable to open tree file - [" + modCommon::FileNameOf(copy) + "]", 0), 0u) << message;
  EXPECT_NE(message.find("The recovery copy is kept as [" + copy + ".damaged]."), std::string::npos) << message;
  EXPECT_EQ(modCommon::ReadFileText(copy + ".damaged"), "<Tree>\r\n\t<Item>\r\n\t\t<Type>Ba");
  prompts.shown.clear();
  w.OfferRecovery();
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(w.Document().IsOpen());
}

// The built editor has the tree open: this one warns, and read-only it saves under a new name
// only. Once that editor is killed its mark is stale, and the tree opens without a word.
TEST_F(Recovery, ATreeOpenInAnotherEditorIsNotOverwrittenUnasked) {
  fs::copy_file(std::string(BW_APP_DIR) + "/branchwork", app / "branchwork");
  QProcess editor;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(app.string()));
  editor.setProcessEnvironment(env);
  editor.start(QString::fromStdString((app / "branchwork").string()), {QString::fromStdString(tree)});
  ASSERT_TRUE(editor.waitForStarted(30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return modFileMark::OtherEditor(folders.RecoveryPath, tree).has_value(); }, 120000));

  frmMain& w = Window();
  prompts.chosen = {"Open Read-Only"};
  w.OpenFile(tree);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text.rfind("The tree [menu.tree] is open in another Branchwork window", 0), 0u);
  EXPECT_EQ(Caption(), "Branchwork - [menu] (Read-Only)");
  Add(w, "Mine");
  prompts.fileResults.push_back(Chosen(Trees("mine.tree")));
  w.mnuSave->trigger();
  EXPECT_EQ(prompts.shown.back().kind, "save");
  EXPECT_EQ(modCommon::ReadFileText(tree), onDisk);
  EXPECT_EQ(Caption(), "Branchwork - [mine]");

  editor.kill();
  ASSERT_TRUE(editor.waitForFinished(30000));
  prompts.shown.clear();
  w.OpenFile(tree);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(Caption(), "Branchwork - [menu]");
}

// Another program replaced the tree: Save asks, and coming back to the window offers to reload
// an unchanged document.
TEST_F(Recovery, AFileChangedOnDiskIsNotOverwrittenUnasked) {
  frmMain& w = Window();
  w.OpenFile(tree);
  ItemPtr elsewhere = MakeBase(folders.MediaPath);
  AddChild(elsewhere, MakeItem("Item", "From Elsewhere"));

  // Changed while the document has unsaved changes: Save asks.
  Add(w, "Mine");
  Write(tree, *elsewhere);
  const std::string theirs = modCommon::ReadFileText(tree);
  prompts.chosen = {"Cancel"};
  w.mnuSave->trigger();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].choices, (std::vector<std::string>{"Overwrite", "Save As\x85", "Cancel"}));
  EXPECT_EQ(modCommon::ReadFileText(tree), theirs);
  EXPECT_EQ(Caption(), "Branchwork - [menu]*");
  prompts.chosen = {"Overwrite"};
  w.mnuSave->trigger();
  EXPECT_EQ(Caption(), "Branchwork - [menu]");
  EXPECT_NE(modCommon::ReadFileText(tree), theirs);

  // Changed while the editor was in the background, nothing unsaved: offered for reloading.
  Write(tree, *elsewhere);
  prompts.shown.clear();
  prompts.answers = {PromptAnswer::Yes};
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&w, &activate);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.shown.empty(); }, 5000));
  EXPECT_EQ(prompts.shown[0].text, "The file [menu.tree] was changed on disk by another program.\r\nReload it?");
  EXPECT_EQ(Labels(w.nBase()), Labels(elsewhere));
  EXPECT_EQ(Caption(), "Branchwork - [menu]");
}

// The recovery prompt's buttons answer to their mnemonics in the real message box: Alt+R
// recovers, Alt+L leaves the copy for later.
TEST(RecoveryPrompt, ButtonsAnswerToTheirMnemonics) {
  for (const auto& [key, expected] : {std::pair{Qt::Key_R, 0}, std::pair{Qt::Key_L, 2}}) {
    QtPrompts real;
    QTimer::singleShot(0, [key] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      box->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(box));
      QTest::keyClick(box, key, Qt::AltModifier);
      // A mnemonic clicks its button a moment later; a key that pressed nothing must not leave
      // the test waiting on the box.
      QTimer::singleShot(2000, box, [box] {
        ADD_FAILURE() << "no button answered the key";
        box->close();
      });
    });
    EXPECT_EQ(real.Choose("Recover them now?", {"&Recover", "&Discard", "&Later"}, 0, 2, PromptIcon::Question), expected);
  }
}
