// The file controller's part of a document's life, on real files and without a window: new,
// open, save, save as, a failed save, recovery and reloading.
#include "core/app/clsFileForm.h"
#include "core/app/modMain.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modRecovery.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "support/FakePrompts.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

FileDialogResult Chosen(const std::string& path) { return {true, {path}, 1}; }
FileDialogResult Cancelled() { return {false, {}, 1}; }

// The text of a tree file whose base item's LinkTarget says who wrote it.
std::string TreeBy(const std::string& writer) {
  return modTree::TreeText(TreeBuilder::Base({{"LinkTarget", writer}})->XMLText(1), "");
}

// Counts what the document tells its listeners: the window refreshes from these alone.
struct Told : clsDocument::Listener {
  int resets = 0, states = 0;
  void DocumentChanged(const clsDocument::Change& change) override {
    if (change.kind == clsDocument::Change::Kind::Reset) ++resets;
  }
  void DocumentStateChanged() override { ++states; }
};

class FileFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    folders = modMain::InitPaths().value;
    dir = fs::temp_directory_path() / ("bw_form_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    existing = Path("Menu.tree");
    modAtomicFile::WriteFileText(existing, TreeBy("as opened"));
    blank = Path("Blank Tree.tree");
    modAtomicFile::WriteFileText(blank, TreeBy("the template"));
    form.setFileExt(".tree");
    form.setFilter("Branchwork (*.tree)|*.tree|" + form.Filter());
    form.setDefaultPath(folders.TreesPath);
    form.setCaption("Tree");
    document.AddListener(&told);
  }
  void TearDown() override {
    document.RemoveListener(&told);
    fs::remove_all(dir);
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Who wrote the tree file at path; "(unreadable)" when it is none.
  static std::string WriterOf(const std::string& path) {
    ItemPtr base;
    if (!modTree::ReadTreeFile(path, base)) return "(unreadable)";
    return base->TextOr("LinkTarget");
  }
  // A change that the document's undo stack records, as an edit in the window makes it.
  void Edit(const std::string& writer) {
    clsPropSet props = document.Base()->Props();
    props.Item("LinkTarget").setValue(std::string_view(writer));
    ASSERT_TRUE(document.SetProps(document.Base(), props, "Tree Properties"));
  }
  // A loaded document with unsaved changes, opened from the existing file.
  void OpenChanged() {
    document.Close(); // whatever was open goes unasked
    ASSERT_TRUE(form.OpenFile(existing));
    Edit("this editor");
  }

  fs::path dir;
  std::string existing, blank;
  FakePrompts prompts;
  AppFolders folders; // built for the test, as start-up builds them
  Told told;
  clsDocument document;
  clsFileForm form{prompts, document, ""}; // its trees embed no image to restore
};

} // namespace

TEST(FileForm, FreshControllerDefaults) {
  modMain::InitPaths();
  FakePrompts prompts;
  clsDocument document;
  clsFileForm form(prompts, document, "");
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(form.Changed());
  EXPECT_FALSE(form.Exists());
  EXPECT_EQ(form.Filter(), "All Files (*.*)|*.*");
  EXPECT_EQ(form.FileName(), "");
}

TEST_F(FileFormTest, NewStartsAnUntitledDocumentFromTheTemplate) {
  ASSERT_TRUE(form.NewFile(blank));
  EXPECT_TRUE(form.Loaded());
  EXPECT_FALSE(form.Changed());
  EXPECT_EQ(form.FileName(), "Untitled.tree");
  EXPECT_EQ(document.FileName(), "");
  EXPECT_EQ(document.Base()->Text("Label"), "Untitled");
  EXPECT_EQ(document.Base()->Text("LinkTarget"), "the template");
  EXPECT_EQ(told.resets, 1);
  // A made base item is taken as it is, untitled too.
  form.NewFile(TreeBuilder::Base({{"LinkTarget", "made"}}));
  EXPECT_EQ(document.Base()->Text("LinkTarget"), "made");
  EXPECT_EQ(form.FileName(), "Untitled.tree");
}

TEST_F(FileFormTest, NewFromATemplateThatCannotBeReadKeepsTheOpenDocument) {
  ASSERT_TRUE(form.OpenFile(existing));
  modAtomicFile::WriteFileText(Path("holds no tree.tree"), "<Tree></Tree>");
  struct Case {
    std::string file, reason;
  } cases[] = {{Path("missing.tree"), "No document element found"},
               {Path("holds no tree.tree"), "The file holds no tree."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Outcome made = form.NewFile(c.file);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.reason(), "WARNING!! Unable to open tree file - [" + modCommon::FileNameOf(c.file) +
                                 "]\r\nReason: " + c.reason);
    EXPECT_EQ(form.FileName(), existing);
  }
}

// The first Save of an untitled document asks for a name; the extension is added only when the
// chosen path holds no dot anywhere.
TEST_F(FileFormTest, SaveAsNaming) {
  fs::create_directories(Path("my.trees"));
  struct Case {
    std::string chosen;
    std::string saved;
  } cases[] = {
      {Path("notes"), Path("notes.tree")},
      {Path("notes.txt"), Path("notes.txt")},
      {Path("my.trees/notes"), Path("my.trees/notes")},
      {Path("Menu2.TREE"), Path("Menu2.TREE")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    ASSERT_TRUE(form.NewFile(blank));
    prompts.fileResults.push_back(Chosen(c.chosen));
    EXPECT_TRUE(form.SaveFile(false));
    EXPECT_EQ(document.FileName(), c.saved);
    EXPECT_EQ(WriterOf(c.saved), "the template");
    const FileDialogRequest& request = prompts.fileRequests.back();
    EXPECT_EQ(request.title, "Save Tree");
    EXPECT_EQ(request.initialDir, folders.TreesPath); // the untitled document has no folder of its own
    EXPECT_EQ(request.filter, "Branchwork (*.tree)|*.tree|All Files (*.*)|*.*");
  }
  EXPECT_EQ(prompts.shown.back().kind, "save");
  // The base item's label follows the file's name.
  EXPECT_EQ(document.Base()->Text("Label"), "Menu2");
}

TEST_F(FileFormTest, SaveOfAnExistingFileWritesWithoutADialog) {
  OpenChanged();
  EXPECT_TRUE(form.SaveFile(false));
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(form.Changed());
  EXPECT_EQ(WriterOf(existing), "this editor");
  // Save As still asks, and a cancelled dialog changes nothing.
  Edit("again");
  prompts.fileResults.push_back(Cancelled());
  EXPECT_TRUE(form.SaveFile(true).cancelled());
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(form.FileName(), existing);
  EXPECT_EQ(WriterOf(existing), "this editor");
}

// A save that fails says why, and the document keeps its old name and its changes: a Save As
// of a file, and the first save of an untitled document.
TEST_F(FileFormTest, FailedSaveKeepsTheOldNameAndTheChanges) {
  struct Case {
    bool untitled;
    std::string expectedName;
  } cases[] = {{false, existing}, {true, "Untitled.tree"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedName);
    if (c.untitled) {
      ASSERT_TRUE(form.NewFile(blank));
      Edit("unsaved");
    } else {
      OpenChanged();
    }
    const int states = told.states;
    prompts.fileResults.push_back(Chosen(Path("no/such/folder/Other.tree")));
    const Outcome saved = form.SaveFile(true);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.cancelled());
    EXPECT_EQ(saved.reason().rfind("WARNING!! Unable to save tree file - [Other.tree]\r\nReason: ", 0), 0u) << saved.reason();
    EXPECT_EQ(form.FileName(), c.expectedName);
    EXPECT_TRUE(form.Changed());
    EXPECT_TRUE(form.Loaded());
    EXPECT_GT(told.states, states); // the caption shows it
    EXPECT_FALSE(fs::exists(Path("no")));
  }
  EXPECT_EQ(WriterOf(existing), "as opened");
}

TEST_F(FileFormTest, OpenDialogStartsInFilePathAndTakesTheChosenFile) {
  prompts.fileResults.push_back(Chosen(existing));
  ASSERT_TRUE(form.OpenFile());
  const FileDialogRequest& request = prompts.fileRequests.back();
  EXPECT_EQ(request.title, "Open Tree");
  EXPECT_EQ(request.initialDir, folders.TreesPath);
  EXPECT_FALSE(request.multiSelect);
  EXPECT_EQ(form.FileName(), existing);
  EXPECT_EQ(document.Base()->Text("Label"), "Menu");
  EXPECT_EQ(document.Base()->Text("LinkTarget"), "as opened");

  // Close, then Open: the dialog starts in the default folder and offers the last file whole.
  ASSERT_TRUE(form.CloseFile());
  prompts.fileResults.push_back(Cancelled());
  EXPECT_TRUE(form.OpenFile().cancelled());
  EXPECT_EQ(prompts.fileRequests.back().initialDir, folders.TreesPath);
  EXPECT_EQ(prompts.fileRequests.back().fileName, existing);
}

// A name saved without its extension is offered again as the file that was written.
TEST_F(FileFormTest, OpenAfterCloseOffersTheSavedFileWithItsExtension) {
  ASSERT_TRUE(form.NewFile(blank));
  const std::string typed = Path("walk");
  prompts.fileResults.push_back(Chosen(typed));
  ASSERT_TRUE(form.SaveFile(false));
  ASSERT_TRUE(form.CloseFile());
  prompts.fileResults.push_back(Cancelled());
  form.OpenFile();
  EXPECT_EQ(prompts.fileRequests.back().fileName, typed + ".tree");
  EXPECT_EQ(prompts.fileRequests.back().initialDir, folders.TreesPath);
}

// The save prompt's three answers in front of Open.
TEST_F(FileFormTest, SavePromptAroundOpen) {
  // Cancel: nothing happens, no dialog.
  OpenChanged();
  prompts.answers.push_back(PromptAnswer::Cancel);
  EXPECT_TRUE(form.OpenFile().cancelled());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, "Do you want to save the current file?");
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Question);
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNoCancel);
  EXPECT_EQ(WriterOf(existing), "as opened");

  // Yes: the document has an existing file, so it is saved without a dialog and the open goes
  // on to its own dialog; cancelled there, the saved document stays.
  prompts.shown.clear();
  prompts.answers.push_back(PromptAnswer::Yes);
  prompts.fileResults.push_back(Cancelled());
  form.OpenFile();
  EXPECT_EQ(WriterOf(existing), "this editor");
  EXPECT_EQ(prompts.shown.back().kind, "open");
  EXPECT_TRUE(form.Loaded());
  EXPECT_FALSE(form.Changed());

  // No: the open dialog is shown; cancelled, the document stays loaded and changed.
  Edit("not saved");
  prompts.answers.push_back(PromptAnswer::No);
  prompts.fileResults.push_back(Cancelled());
  form.OpenFile();
  EXPECT_TRUE(form.Loaded());
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(WriterOf(existing), "this editor");
}

TEST_F(FileFormTest, SavePromptYesOnAnUntitledDocument) {
  ASSERT_TRUE(form.NewFile(blank));
  Edit("unsaved");
  // Yes, then Cancel in the save dialog: the open stops before its own dialog.
  prompts.answers.push_back(PromptAnswer::Yes);
  prompts.fileResults.push_back(Cancelled());
  EXPECT_TRUE(form.OpenFile().cancelled());
  EXPECT_EQ(prompts.fileRequests.size(), 1u);
  EXPECT_TRUE(form.Changed());
}

// Yes to the save prompt whose save fails stops the close, and the failure comes back to be told.
TEST_F(FileFormTest, SavePromptYesStopsWhenTheWriteFails) {
  ASSERT_TRUE(form.NewFile(blank));
  Edit("unsaved");
  prompts.answers.push_back(PromptAnswer::Yes);
  prompts.fileResults.push_back(Chosen(Path("no/such/folder/x.tree")));
  const Outcome closed = form.CloseFile();
  EXPECT_FALSE(closed);
  EXPECT_FALSE(closed.cancelled());
  EXPECT_EQ(closed.reason().rfind("WARNING!! Unable to save tree file - [x.tree]", 0), 0u) << closed.reason();
  EXPECT_TRUE(form.Loaded());
  EXPECT_TRUE(form.Changed());

  prompts.answers.push_back(PromptAnswer::Yes);
  prompts.fileResults.push_back(Chosen(Path("no/such/folder/x.tree")));
  EXPECT_FALSE(form.QueryUnload()); // the window stays open
}

TEST_F(FileFormTest, SavePromptAroundClose) {
  struct Case {
    PromptAnswer answer;
    bool closed;
    std::string onDisk;
  } cases[] = {{PromptAnswer::Cancel, false, "as opened"}, {PromptAnswer::No, true, "as opened"},
               {PromptAnswer::Yes, true, "this editor"}};
  for (const Case& c : cases) {
    modAtomicFile::WriteFileText(existing, TreeBy("as opened"));
    OpenChanged();
    prompts.answers.push_back(c.answer);
    EXPECT_EQ(form.CloseFile().ok(), c.closed);
    EXPECT_EQ(form.Loaded(), !c.closed);
    EXPECT_EQ(WriterOf(existing), c.onDisk);
    if (c.closed) {
      EXPECT_EQ(form.FileName(), "");
      EXPECT_FALSE(form.Changed());
    }
  }
}

TEST_F(FileFormTest, WindowCloseAsksOnlyForAChangedDocument) {
  ASSERT_TRUE(form.OpenFile(existing));
  EXPECT_TRUE(form.QueryUnload());
  Edit("this editor");
  prompts.answers.push_back(PromptAnswer::Cancel);
  EXPECT_TRUE(form.QueryUnload().cancelled());
  prompts.answers.push_back(PromptAnswer::No);
  EXPECT_TRUE(form.QueryUnload());
}

// A read that fails keeps the open document as it was, changes and all, under its own name: a
// later Save goes to the file it came from, never to the one that could not be read.
TEST_F(FileFormTest, FailedReadKeepsTheOpenDocument) {
  ASSERT_TRUE(form.OpenFile(existing));
  Edit("unsaved work");
  const std::string xml = document.Base()->XMLText();
  const std::string broken = Path("broken.tree");
  modAtomicFile::WriteFileText(broken, "<Tree><Item>");
  prompts.answers.push_back(PromptAnswer::No); // not saved before the open
  const Outcome opened = form.OpenFile(broken);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.reason(), "WARNING!! Unable to open tree file - [broken.tree]\r\nReason: Start-end tags mismatch");
  EXPECT_TRUE(form.Loaded());
  EXPECT_TRUE(form.Changed());
  EXPECT_TRUE(document.CanUndo());
  EXPECT_EQ(form.FileName(), existing);
  EXPECT_EQ(document.Base()->XMLText(), xml);
  EXPECT_EQ(form.Guard().File(), existing);
  EXPECT_EQ(told.resets, 1);
  ASSERT_TRUE(form.SaveFile());
  EXPECT_EQ(modCommon::ReadFileText(broken), "<Tree><Item>");
}

// A document put back from a recovery copy is changed and belongs to its file, which is not
// touched until it is saved; a copy that cannot be read keeps the document open now.
TEST_F(FileFormTest, RecoveryPutsBackTheCopyAsUnsavedWork) {
  ASSERT_TRUE(form.OpenFile(existing));
  Edit("recovered work");
  const std::string copy = Path("Recovery/copy.tree");
  ASSERT_TRUE(modRecovery::Write(copy, modRecovery::Text(modRecovery::Take(*document.Base(), existing, ""))));
  document.Close();

  ASSERT_TRUE(form.Recover(copy, existing));
  EXPECT_EQ(form.FileName(), existing);
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(document.Base()->Text("LinkTarget"), "recovered work");
  EXPECT_EQ(WriterOf(existing), "as opened");
  ASSERT_TRUE(form.SaveFile(false));
  EXPECT_EQ(WriterOf(existing), "recovered work");

  modAtomicFile::WriteFileText(Path("Recovery/damaged.tree"), "<Tree>");
  const Outcome damaged = form.Recover(Path("Recovery/damaged.tree"), existing);
  EXPECT_FALSE(damaged);
  EXPECT_EQ(damaged.reason().rfind("WARNING!! Unable to open tree file - [damaged.tree]", 0), 0u) << damaged.reason();
  EXPECT_EQ(document.Base()->Text("LinkTarget"), "recovered work");
  EXPECT_FALSE(form.Changed());
}

// Reloading reads the file as another program left it; an untitled recovery is "Untitled".
TEST_F(FileFormTest, ReloadReadsWhatAnotherProgramWrote) {
  ASSERT_TRUE(form.OpenFile(existing));
  EXPECT_TRUE(form.ReloadIfChanged().cancelled()); // nothing changed: nothing asked
  EXPECT_TRUE(prompts.shown.empty());
  modAtomicFile::WriteFileText(existing, TreeBy("another program"));
  prompts.answers.push_back(PromptAnswer::Yes);
  EXPECT_TRUE(form.ReloadIfChanged());
  EXPECT_EQ(document.Base()->Text("LinkTarget"), "another program");
  EXPECT_FALSE(form.Changed());
  modAtomicFile::WriteFileText(existing, "<Tree>");
  prompts.answers.push_back(PromptAnswer::Yes);
  EXPECT_FALSE(form.ReloadIfChanged()); // unreadable now: it fails as any open, keeping the document
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(document.Base()->Text("LinkTarget"), "another program");
}
