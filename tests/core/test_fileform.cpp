#include "core/app/clsFileForm.h"
#include "core/app/modMain.h"
#include "core/model/modPaths.h"
#include "support/FakePrompts.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An owner that records the events it gets and reads or writes as it is told.
struct RecordingOwner : clsFileForm::Owner {
  std::vector<std::string> events;
  bool cancelNew = false;
  bool readOk = true;
  bool writeOk = true;
  std::vector<std::string> savedAs;

  ItemPtr NewFile() override {
    events.push_back("new");
    return cancelNew ? nullptr : TreeBuilder::Base();
  }
  ItemPtr OpenFile(const std::string&) override {
    events.push_back("open");
    return readOk ? TreeBuilder::Base() : nullptr;
  }
  bool SaveFile(const std::string& file) override {
    events.push_back("save");
    savedAs.push_back(file);
    return writeOk;
  }
  void CloseFile(bool&) override { events.push_back("close"); }
  void Refresh() override { events.push_back("refresh"); }
};

FileDialogResult Chosen(const std::string& path) { return {true, {path}, 1}; }
FileDialogResult Cancelled() { return {false, {}, 1}; }

class FileFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    modMain::InitPaths();
    dir = fs::temp_directory_path() / ("bw_form_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    existing = (dir / "Menu.tree").string();
    std::ofstream(existing) << "x";
    form.setFileExt(".tree");
    form.setFilter("Branchwork (*.tree)|*.tree|" + form.Filter());
    form.setDefaultPath(modPaths::TreesPath);
    form.setCaption("Tree");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A loaded document with unsaved changes, opened from the existing file.
  void OpenChanged() {
    document.Close(); // whatever was open goes unasked
    form.OpenFile(existing);
    document.MarkChanged();
    owner.events.clear();
  }

  fs::path dir;
  std::string existing;
  FakePrompts prompts;
  RecordingOwner owner;
  clsDocument document;
  clsFileForm form{prompts, document, &owner};
};

} // namespace

TEST(FileForm, FreshControllerDefaults) {
  modMain::InitPaths();
  FakePrompts prompts;
  clsDocument document;
  clsFileForm form(prompts, document);
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(form.Changed());
  EXPECT_FALSE(form.Exists());
  EXPECT_EQ(form.Filter(), "All Files (*.*)|*.*");
  EXPECT_EQ(form.FileName(), "");
}

TEST_F(FileFormTest, NewStartsAnUntitledDocument) {
  form.NewFile();
  EXPECT_EQ(owner.events, (std::vector<std::string>{"new", "refresh"}));
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(form.FileName(), "Untitled.tree");
}

TEST_F(FileFormTest, NewCancelledByTheOwnerKeepsTheOpenDocument) {
  form.OpenFile(existing);
  owner.events.clear();
  owner.cancelNew = true;
  form.NewFile();
  EXPECT_EQ(owner.events, (std::vector<std::string>{"new"}));
  EXPECT_EQ(form.FileName(), existing);
}

// The first Save of an untitled document asks for a name; the extension is added only when the
// chosen path holds no dot anywhere.
TEST_F(FileFormTest, SaveAsNaming) {
  struct Case {
    std::string chosen;
    std::string saved;
  } cases[] = {
      {"/trees/notes", "/trees/notes.tree"},
      {"/trees/notes.txt", "/trees/notes.txt"},
      {"/my.trees/notes", "/my.trees/notes"},
      {"/trees/Menu.TREE", "/trees/Menu.TREE"},
  };
  for (const Case& c : cases) {
    form.NewFile();
    prompts.fileResults.push_back(Chosen(c.chosen));
    owner.savedAs.clear();
    EXPECT_TRUE(form.SaveFile(false));
    ASSERT_EQ(owner.savedAs.size(), 1u);
    EXPECT_EQ(owner.savedAs[0], c.saved);
    const FileDialogRequest& request = prompts.fileRequests.back();
    EXPECT_EQ(request.title, "Save Tree");
    EXPECT_EQ(request.initialDir, modPaths::TreesPath); // the untitled document has no folder of its own
    EXPECT_EQ(request.filter, "Branchwork (*.tree)|*.tree|All Files (*.*)|*.*");
  }
  EXPECT_EQ(prompts.shown.back().kind, "save");
}

TEST_F(FileFormTest, SaveOfAnExistingFileWritesWithoutADialog) {
  form.OpenFile(existing);
  document.MarkChanged();
  EXPECT_TRUE(form.SaveFile(false));
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(form.Changed());
  EXPECT_EQ(owner.savedAs, (std::vector<std::string>{existing}));
  // Save As still asks, and a cancelled dialog changes nothing.
  document.MarkChanged();
  prompts.fileResults.push_back(Cancelled());
  EXPECT_FALSE(form.SaveFile(true));
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(form.FileName(), existing);
}

TEST_F(FileFormTest, FailedWriteLeavesTheDocumentChanged) {
  form.OpenFile(existing);
  owner.writeOk = false;
  EXPECT_FALSE(form.SaveFile(false));
  EXPECT_TRUE(form.Changed());
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(owner.events.back(), "refresh"); // the caption shows it
}

// The document takes a new name only once it was written there.
TEST_F(FileFormTest, FailedSaveAsKeepsTheOldName) {
  form.OpenFile(existing);
  owner.writeOk = false;
  const std::string other = (dir / "Other.tree").string();
  prompts.fileResults.push_back(Chosen(other));
  EXPECT_FALSE(form.SaveFile(true));
  EXPECT_EQ(owner.savedAs, (std::vector<std::string>{other}));
  EXPECT_EQ(form.FileName(), existing);
  EXPECT_EQ(document.FileName(), existing);
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(owner.events.back(), "refresh");
}

TEST_F(FileFormTest, OpenDialogStartsInFilePathAndTakesTheChosenFile) {
  prompts.fileResults.push_back(Chosen(existing));
  form.OpenFile();
  const FileDialogRequest& request = prompts.fileRequests.back();
  EXPECT_EQ(request.title, "Open Tree");
  EXPECT_EQ(request.initialDir, modPaths::TreesPath);
  EXPECT_FALSE(request.multiSelect);
  EXPECT_EQ(form.FileName(), existing);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"open", "refresh"}));

  // Close, then Open: the dialog starts in the default folder and offers the last file whole.
  form.CloseFile();
  prompts.fileResults.push_back(Cancelled());
  form.OpenFile();
  EXPECT_EQ(prompts.fileRequests.back().initialDir, modPaths::TreesPath);
  EXPECT_EQ(prompts.fileRequests.back().fileName, existing);
}

// A name saved without its extension is offered again as the file that was written.
TEST_F(FileFormTest, OpenAfterCloseOffersTheSavedFileWithItsExtension) {
  form.NewFile();
  const std::string typed = (dir / "walk").string();
  prompts.fileResults.push_back(Chosen(typed));
  ASSERT_TRUE(form.SaveFile(false));
  form.CloseFile();
  prompts.fileResults.push_back(Cancelled());
  form.OpenFile();
  EXPECT_EQ(prompts.fileRequests.back().fileName, typed + ".tree");
  EXPECT_EQ(prompts.fileRequests.back().initialDir, modPaths::TreesPath);
}

// The save prompt's three answers in front of Open.
TEST_F(FileFormTest, SavePromptAroundOpen) {
  // Cancel: nothing happens, no dialog.
  OpenChanged();
  prompts.answers.push_back(PromptAnswer::Cancel);
  form.OpenFile();
  EXPECT_TRUE(owner.events.empty());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, "Do you want to save the current file?");
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Question);
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNoCancel);

  // Yes, then Cancel in the save dialog: the open is abandoned too.
  prompts.shown.clear();
  prompts.answers.push_back(PromptAnswer::Yes);
  prompts.fileResults.push_back(Cancelled());
  form.OpenFile(); // Save As forced by nothing, but the document has an existing file...
  // ...so Yes saved it without a dialog and the open went on to its own dialog.
  EXPECT_EQ(owner.events, (std::vector<std::string>{"save", "refresh"}));
  EXPECT_EQ(prompts.shown.back().kind, "open");
  EXPECT_TRUE(form.Loaded());
  EXPECT_FALSE(form.Changed());

  // No: the open dialog is shown; cancelled, the document stays loaded and changed.
  document.MarkChanged();
  owner.events.clear();
  prompts.answers.push_back(PromptAnswer::No);
  prompts.fileResults.push_back(Cancelled());
  form.OpenFile();
  EXPECT_TRUE(owner.events.empty());
  EXPECT_TRUE(form.Loaded());
  EXPECT_TRUE(form.Changed());
}

TEST_F(FileFormTest, SavePromptYesOnAnUntitledDocument) {
  form.NewFile();
  document.MarkChanged();
  owner.events.clear();
  // Yes, then Cancel in the save dialog: the open stops before its own dialog.
  prompts.answers.push_back(PromptAnswer::Yes);
  prompts.fileResults.push_back(Cancelled());
  form.OpenFile();
  EXPECT_TRUE(owner.events.empty());
  EXPECT_EQ(prompts.fileRequests.size(), 1u);
  EXPECT_TRUE(form.Changed());
}

TEST_F(FileFormTest, SavePromptYesStopsWhenTheWriteFails) {
  OpenChanged();
  owner.writeOk = false;
  prompts.answers.push_back(PromptAnswer::Yes);
  form.CloseFile();
  EXPECT_EQ(owner.events, (std::vector<std::string>{"save", "refresh"}));
  EXPECT_TRUE(form.Loaded());
  EXPECT_TRUE(form.Changed());

  prompts.answers.push_back(PromptAnswer::Yes);
  EXPECT_TRUE(form.QueryUnload()); // the window stays open
}

TEST_F(FileFormTest, SavePromptAroundClose) {
  struct Case {
    PromptAnswer answer;
    bool closed;
  } cases[] = {{PromptAnswer::Cancel, false}, {PromptAnswer::No, true}, {PromptAnswer::Yes, true}};
  for (const Case& c : cases) {
    OpenChanged();
    prompts.answers.push_back(c.answer);
    form.CloseFile();
    EXPECT_EQ(form.Loaded(), !c.closed);
    if (c.closed) {
      EXPECT_EQ(owner.events.back(), "refresh");
      EXPECT_EQ(form.FileName(), "");
      EXPECT_FALSE(form.Changed());
    }
  }
}

TEST_F(FileFormTest, WindowCloseAsksOnlyForAChangedDocument) {
  form.OpenFile(existing);
  EXPECT_FALSE(form.QueryUnload());
  document.MarkChanged();
  prompts.answers.push_back(PromptAnswer::Cancel);
  EXPECT_TRUE(form.QueryUnload());
  prompts.answers.push_back(PromptAnswer::No);
  EXPECT_FALSE(form.QueryUnload());
}

// A read that fails must not leave the document under the unread file's name, where a later
// Save would overwrite that file.
TEST_F(FileFormTest, FailedReadClosesTheDocument) {
  owner.readOk = false;
  form.OpenFile(existing);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"open", "close", "refresh"}));
  EXPECT_FALSE(form.Loaded());
  EXPECT_FALSE(form.Changed());
  EXPECT_NE(form.FileName(), existing);
  EXPECT_FALSE(form.Exists());
}
