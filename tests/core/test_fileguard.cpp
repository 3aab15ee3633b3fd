// The file controller guards its file: against another editor that has it open, against a save
// over a file that another program changed, and it offers a changed file for reloading.
#include "core/app/clsFileForm.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modFileMark.h"
#include "core/files/modRecovery.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "support/FakePrompts.h"
#include "support/Processes.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text of a tree file whose base item's LinkTarget says who wrote it.
std::string TreeBy(const std::string& writer) {
  return modTree::TreeText(TreeBuilder::Base({{"LinkTarget", writer}})->XMLText(1), "");
}

// Who wrote the tree file at path; "(unreadable)" when it is none.
std::string WriterOf(const std::string& path) {
  ItemPtr base;
  if (!modTree::ReadTreeFile(path, base)) return "(unreadable)";
  return base->TextOr("LinkTarget");
}

class FileGuard : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("bw_guard_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Trees");
    marks = (root / "Marks").string() + "/";
    tree = (root / "Trees" / "menu.tree").string();
    modAtomicFile::WriteFileText(tree, TreeBy("as opened"));
    modAtomicFile::WriteFileText(Other("before.tree"), TreeBy("before"));
    form.setFileExt(".tree");
    form.setCaption("Tree");
    form.Guard().setMarksFolder(marks);
  }
  void TearDown() override { fs::remove_all(root); }

  bool Marked(const std::string& file) const {
    return fs::exists(modFileMark::MarkPath(marks, file, modProcess::Current()));
  }
  void PlantMark(const modProcess::ProcessId& editor, const std::string& file) {
    fs::create_directories(marks);
    modAtomicFile::WriteFileText(modFileMark::MarkPath(marks, file, editor), modProcess::Text(editor) + "\r\n" + file + "\r\n");
  }
  std::string Other(const std::string& name) const { return (root / "Trees" / name).string(); }
  // The document as it was last read or written.
  void Unchanged() { document.Saved(document.FileName()); }
  // Who wrote the document now open.
  std::string Opened() const { return document.IsOpen() ? document.Base()->TextOr("LinkTarget") : "(none)"; }

  fs::path root;
  std::string marks, tree;
  FakePrompts prompts;
  clsDocument document;
  clsFileForm form{prompts, document, ""}; // its trees embed no image to restore
};

} // namespace

// Open, Save, Close: the file is marked while it is open here, and only then.
TEST_F(FileGuard, AnOpenTreeIsMarkedUntilItIsClosed) {
  form.OpenFile(tree);
  EXPECT_TRUE(Marked(tree));
  EXPECT_FALSE(form.ReadOnly());
  form.NewFile(TreeBuilder::Base());
  EXPECT_FALSE(Marked(tree));
  form.OpenFile(tree);
  prompts.fileResults.push_back({true, {Other("renamed.tree")}, 1});
  ASSERT_TRUE(form.SaveFile(true));
  EXPECT_FALSE(Marked(tree)); // the mark follows the file the document now belongs to
  EXPECT_TRUE(Marked(Other("renamed.tree")));
  form.CloseFile();
  EXPECT_FALSE(Marked(Other("renamed.tree")));
  {
    clsDocument secondDocument;
    clsFileForm second(prompts, secondDocument, "");
    second.Guard().setMarksFolder(marks);
    second.OpenFile(tree);
    EXPECT_TRUE(Marked(tree));
  } // an editor that ends takes its marks with it
  EXPECT_FALSE(Marked(tree));
  for (const FakePrompts::Shown& shown : prompts.shown) EXPECT_EQ(shown.kind, "save") << shown.text;
}

TEST_F(FileGuard, ATreeOpenInAnotherEditorIsOpenedAsTheUserChooses) {
  OtherProcess other;
  PlantMark(other.Id(), tree);
  form.OpenFile(Other("before.tree")); // the document open before

  // Cancel: the document open before stays, under its own name.
  prompts.chosen = {"Cancel"};
  form.OpenFile(tree);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, "choice");
  EXPECT_EQ(prompts.shown[0].choices, (std::vector<std::string>{"Open Read-Only", "Open Anyway", "Cancel"}));
  EXPECT_NE(prompts.shown[0].text.find("[menu.tree] is open in another Branchwork window"), std::string::npos);
  EXPECT_EQ(Opened(), "before");
  EXPECT_EQ(form.FileName(), Other("before.tree"));

  // Read-only: not marked, and Save asks for a new name (Save As is what is left).
  prompts.chosen = {"Open Read-Only"};
  form.OpenFile(tree);
  EXPECT_EQ(Opened(), "as opened");
  EXPECT_TRUE(form.ReadOnly());
  EXPECT_FALSE(Marked(tree));
  document.MarkChanged();
  prompts.fileResults.push_back({true, {Other("mine.tree")}, 1});
  ASSERT_TRUE(form.SaveFile(false));
  EXPECT_EQ(prompts.shown.back().kind, "save");
  EXPECT_EQ(WriterOf(tree), "as opened");
  EXPECT_EQ(WriterOf(Other("mine.tree")), "as opened");
  EXPECT_FALSE(form.ReadOnly());
  EXPECT_TRUE(Marked(Other("mine.tree")));

  // Anyway: opened and marked beside the other editor's mark.
  prompts.chosen = {"Open Anyway"};
  form.OpenFile(tree);
  EXPECT_FALSE(form.ReadOnly());
  EXPECT_TRUE(Marked(tree));
  EXPECT_TRUE(fs::exists(modFileMark::MarkPath(marks, tree, other.Id())));
}

// A mark left by an editor that was killed warns nobody and gives way to this editor's.
TEST_F(FileGuard, AStaleMarkIsIgnoredAndReplaced) {
  const modProcess::ProcessId dead = DeadProcess();
  PlantMark(dead, tree);
  form.OpenFile(tree);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_FALSE(fs::exists(modFileMark::MarkPath(marks, tree, dead)));
  EXPECT_TRUE(Marked(tree));
}

TEST_F(FileGuard, SaveOverAFileChangedOnDiskAsksFirst) {
  struct Case {
    const char* answer; // empty: no question expected
    bool changeOnDisk;
    bool saved;
    std::string onDisk;
  } cases[] = {
      {"", false, true, "this editor"},
      {"Overwrite", true, true, "this editor"},
      {"Save As\x85", true, true, "another program"},
      {"Cancel", true, false, "another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    modAtomicFile::WriteFileText(tree, TreeBy("as opened"));
    form.OpenFile(tree);
    document.Base()->setValue("LinkTarget", "this editor");
    document.MarkChanged();
    prompts.shown.clear();
    if (c.changeOnDisk) modAtomicFile::WriteFileText(tree, TreeBy("another program"));
    if (*c.answer) prompts.chosen = {c.answer};
    if (std::string(c.answer) == "Save As\x85") prompts.fileResults.push_back({true, {Other("copy.tree")}, 1});
    EXPECT_EQ(form.SaveFile(false).ok(), c.saved);
    EXPECT_EQ(WriterOf(tree), c.onDisk);
    EXPECT_EQ(form.Changed(), !c.saved);
    if (*c.answer) {
      ASSERT_FALSE(prompts.shown.empty());
      EXPECT_EQ(prompts.shown[0].choices, (std::vector<std::string>{"Overwrite", "Save As\x85", "Cancel"}));
      EXPECT_NE(prompts.shown[0].text.find("[menu.tree] was changed on disk"), std::string::npos);
    }
    // What was written is the new state: the next save asks nothing.
    if (c.saved) {
      prompts.shown.clear();
      document.MarkChanged();
      EXPECT_TRUE(form.SaveFile(false));
      EXPECT_TRUE(prompts.shown.empty());
    }
    Unchanged();
    form.CloseFile();
  }
}

// A file changed behind an unchanged document is offered once for reloading; a document with
// changes is left alone (its Save asks instead).
TEST_F(FileGuard, AChangedFileIsOfferedForReloading) {
  form.OpenFile(tree);
  form.ReloadIfChanged();
  EXPECT_TRUE(prompts.shown.empty());

  modAtomicFile::WriteFileText(tree, TreeBy("changed once"));
  prompts.answers = {PromptAnswer::No};
  form.ReloadIfChanged();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, "The file [menu.tree] was changed on disk by another program.\r\nReload it?");
  form.ReloadIfChanged(); // the same change is not offered twice
  EXPECT_EQ(prompts.shown.size(), 1u);

  modAtomicFile::WriteFileText(tree, TreeBy("changed twice"));
  prompts.answers = {PromptAnswer::Yes};
  EXPECT_TRUE(form.ReloadIfChanged());
  EXPECT_EQ(Opened(), "changed twice");
  form.ReloadIfChanged(); // read again: nothing to offer
  EXPECT_EQ(prompts.shown.size(), 2u);

  modAtomicFile::WriteFileText(tree, TreeBy("changed with edits open"));
  document.MarkChanged();
  form.ReloadIfChanged();
  fs::remove(tree);
  Unchanged();
  form.ReloadIfChanged(); // gone: nothing to read
  EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST_F(FileGuard, ARecoveredDocumentIsChangedUnderItsOwnName) {
  struct Case {
    std::string fileName;
    std::string expected;
  } cases[] = {{tree, tree}, {"", "Untitled.tree"}};
  const std::string copy = Other("copy.tree");
  ASSERT_TRUE(modRecovery::Write(copy, modRecovery::Text(modRecovery::Take(*TreeBuilder::Base({{"LinkTarget", "recovered"}}), "", ""))));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Unchanged();
    form.CloseFile();
    EXPECT_TRUE(form.Recover(copy, c.fileName));
    EXPECT_EQ(Opened(), "recovered");
    EXPECT_EQ(form.FileName(), c.expected);
    EXPECT_TRUE(form.Loaded());
    EXPECT_TRUE(form.Changed());
    EXPECT_EQ(Marked(tree), !c.fileName.empty());
    EXPECT_EQ(WriterOf(tree), "as opened");
  }
  // The document open now is asked about first; Cancel keeps it.
  prompts.answers = {PromptAnswer::Cancel};
  EXPECT_TRUE(form.Recover(copy, tree).cancelled());
  EXPECT_EQ(form.FileName(), "Untitled.tree");
}
