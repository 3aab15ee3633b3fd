// Recovery copies, the marks of open trees and the stamps that tell a file changed on disk.
#include "core/app/clsRecoveryKeeper.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modFileMark.h"
#include "core/files/modFileStamp.h"
#include "core/files/modProcess.h"
#include "core/files/modRecovery.h"
#include "core/files/modScramble.h"
#include "core/model/modCommon.h"
#include "support/Processes.h"
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using modProcess::ProcessId;

namespace {

const char* const kDocument =
    "<Item><Type>Base</Type><Label>Menu</Label><imgBackImage>Backgrounds\\paper.gif</imgBackImage>"
    "<Item><Type>Item</Type><Label>One</Label><Text>caf%E9%20%26%20more</Text><UseText>True</UseText>"
    "<imgCollapsed>Bullet%20Icons\\arrow.gif</imgCollapsed></Item>"
    "<Item><Type>Item</Type><Label>Two</Label><imgCollapsed>bullet%20icons\\ARROW.GIF</imgCollapsed></Item>"
    "</Item>";

ItemPtr Document() {
  ItemPtr base = NewItem();
  base->setXMLText(kDocument);
  return base;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class Recovery : public ::testing::Test {
protected:
  void SetUp() override {
    media.Put("Media/Backgrounds/paper.gif", std::string("GIF89a paper\0\xff", 15));
    media.Put("Media/Bullet Icons/arrow.gif", "GIF89a arrow");
    folder = media.Root() + "Recovery/";
  }
  // A copy written as an editor would, by the editor given.
  std::string WriteCopy(const std::string& name, const std::string& fileName, int64_t made, const ProcessId& editor) {
    modRecovery::Snapshot snapshot = modRecovery::Take(*Document(), fileName, media.Media());
    snapshot.made = made;
    snapshot.editor = editor;
    std::string path = folder + name;
    modRecovery::Write(path, modRecovery::Text(snapshot));
    return path;
  }
  static std::string CopyName(const ProcessId& editor, int n) {
    return "recovery-" + std::to_string(editor.pid) + "-" + std::to_string(editor.start) + "-" + std::to_string(n) +
           ".tree";
  }

  ScratchLibrary media;
  std::string folder;
};

} // namespace

TEST(Process, TellsRunningFromEndedAndFromAReusedId) {
  const ProcessId self = modProcess::Current();
  EXPECT_EQ(self.pid, static_cast<long>(::getpid()));
  EXPECT_NE(self.start, 0u);
  EXPECT_TRUE(modProcess::Running(self));
  EXPECT_FALSE(modProcess::Running(DeadProcess()));
  // The same id with another start time is another program that got the id later.
  EXPECT_FALSE(modProcess::Running({self.pid, self.start + 1}));
  EXPECT_FALSE(modProcess::Running({0, 0}));

  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"12 345", true}, {"12 0", true},   {"", false},      {"12", false},
               {"-3 4", false},  {"12 x", false}, {"12 34 5", false}, {"0 1", false}};
  for (const Case& c : cases) EXPECT_EQ(modProcess::FromText(c.text).has_value(), c.ok) << c.text;
  EXPECT_EQ(modProcess::FromText(modProcess::Text(self)), self);
}

// The copy is the document as it was when the snapshot was taken, whatever changed after.
TEST_F(Recovery, CopyReadsBackAsTheDocumentWithItsFileTimeAndEditor) {
  struct Case {
    const char* what;
    std::string fileName;
  } cases[] = {{"titled", media.Root() + "My Trees/caf\xE9 & 100%.tree"}, {"untitled", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemPtr document = Document();
    const std::string taken = document->XMLText();
    modRecovery::Snapshot snapshot = modRecovery::Take(*document, c.fileName, media.Media());
    document->SubItem(1)->setValue("Label", "changed later");
    document->ItemSet().TakeAt(1);
    const std::string path = modRecovery::CopyPath(folder, 1);
    modRecovery::Write(path, modRecovery::Text(snapshot)); // the folder is made
    ItemPtr read;
    modRecovery::Copy copy = modRecovery::Read(path, read, "");
    ASSERT_TRUE(copy.outcome) << copy.outcome.reason();
    EXPECT_EQ(copy.path, path);
    EXPECT_EQ(copy.fileName, c.fileName);
    EXPECT_EQ(copy.made, snapshot.made);
    EXPECT_EQ(copy.editor, modProcess::Current());
    EXPECT_EQ(read->XMLText(), taken);
  }
}

// The copy carries the images the way a tree file does: a library that lost one gets it back.
TEST_F(Recovery, CopyEmbedsImagesAndRestoresTheMissingOnes) {
  const std::string path = WriteCopy("a.tree", "", 1, modProcess::Current());
  fs::remove(media.Media() + "Bullet Icons/arrow.gif");
  ItemPtr read;
  ASSERT_TRUE(modRecovery::Read(path, read, media.Media()).outcome);
  EXPECT_EQ(media.Get("Media/Bullet Icons/arrow.gif"), "GIF89a arrow");
}

TEST_F(Recovery, DamagedCopiesAreToldWithTheirReason) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not XML", "\x01\x02 garbage <<"},
      {"cut short", "<Tree>\r\n\t<Item><Type>Base</Type>"},
      {"a plain tree file", "<Tree>\r\n\t<Item><Type>Base</Type></Item>\r\n</Tree>"},
      {"no time", "<Tree><Item><Type>Base</Type></Item><Recovery><File></File><Editor>1 2</Editor></Recovery></Tree>"},
      {"no editor", "<Tree><Item><Type>Base</Type></Item><Recovery><File></File><Made>5</Made></Recovery></Tree>"},
      {"bad time", "<Tree><Recovery><File></File><Made>soon</Made><Editor>1 2</Editor></Recovery></Tree>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    media.Put("Recovery/bad.tree", c.text);
    ItemPtr read;
    modRecovery::Copy copy = modRecovery::Read(folder + "bad.tree", read, "");
    EXPECT_FALSE(copy.outcome);
    const std::string& reason = copy.outcome.reason();
    EXPECT_EQ(reason.rfind("WARNING!! Unable to ", 0), 0u) << reason;
    EXPECT_NE(reason.find("bad.tree"), std::string::npos) << reason;
  }
}

// Only the copies of editors that are gone are offered; a running editor's copy is its own.
TEST_F(Recovery, OrphansAreTheCopiesOfEndedEditorsOldestFirst) {
  OtherProcess running;
  const ProcessId dead = DeadProcess();
  WriteCopy(CopyName(modProcess::Current(), 1), "mine.tree", 10, modProcess::Current());
  WriteCopy(CopyName(running.Id(), 1), "theirs.tree", 10, running.Id());
  const std::string newer = WriteCopy(CopyName(dead, 2), "/t/newer.tree", 300, dead);
  const std::string older = WriteCopy(CopyName(dead, 1), "/t/older.tree", 200, dead);
  media.Put("Recovery/" + CopyName(dead, 3), "<Tree><Item>");               // damaged
  media.Put("Recovery/.~bw1-0.tmp", "half a copy");                         // a write in progress
  media.Put("Recovery/notes.tree", "<Tree></Tree>");                        // not a copy's name
  media.Put("Recovery/" + CopyName(dead, 4) + ".damaged", "set aside");    // told before

  std::vector<modRecovery::Copy> found = modRecovery::Orphans(folder);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_FALSE(found[0].outcome); // no time: first
  EXPECT_EQ(found[0].path, folder + CopyName(dead, 3));
  EXPECT_EQ(found[1].path, older);
  EXPECT_EQ(found[1].fileName, "/t/older.tree");
  EXPECT_EQ(found[2].path, newer);

  // A damaged copy set aside is kept, but not offered again.
  const std::string aside = modRecovery::SetAside(found[0].path).value;
  EXPECT_EQ(modCommon::ReadFileText(aside), "<Tree><Item>");
  EXPECT_EQ(modRecovery::Orphans(folder).size(), 2u);
  modRecovery::Discard(older);
  modRecovery::Discard(older); // already gone: no failure
  EXPECT_EQ(modRecovery::Orphans(folder).size(), 1u);
  EXPECT_TRUE(modRecovery::Orphans(media.Root() + "none/").empty());
}

// Writing a copy fails as a save fails: the previous copy stays whole and nothing else is left,
// and the failure is told.
TEST_F(Recovery, FailedWritesKeepThePreviousCopy) {
  struct Case {
    const char* what;
    std::string path;
    mode_t folderMode;
    mode_t copyMode;
    rlim_t sizeLimit;
  } cases[] = {
      {"read-only folder", folder + "copy.tree", 0555, 0644, RLIM_INFINITY},
      {"read-only copy", folder + "copy.tree", 0755, 0444, RLIM_INFINITY},
      {"disk full", folder + "copy.tree", 0755, 0644, 64},
      {"folder blocked by a file", folder + "copy.tree/copy.tree", 0755, 0644, RLIM_INFINITY},
  };
  std::signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (::geteuid() == 0 && c.folderMode == 0555) continue; // the superuser writes into any folder
    const std::string previous = folder + "copy.tree";
    fs::create_directories(folder);
    ::chmod(previous.c_str(), 0644);
    modRecovery::Write(previous, "previous copy");
    ASSERT_EQ(::chmod(previous.c_str(), c.copyMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = c.sizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string outcome = "none";
    {
      clsRecoveryKeeper keeper(c.path, [&outcome](const Outcome& written) { outcome = written.reason(); });
      keeper.Keep(modRecovery::Take(*Document(), "", media.Media()));
      keeper.Wait();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(outcome.rfind("WARNING!! Unable to keep the recovery copy - [" + c.path + "]\r\nReason: ", 0), 0u)
        << outcome;
    EXPECT_EQ(modCommon::ReadFileText(previous), "previous copy");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"copy.tree"});
  }
  std::signal(SIGXFSZ, SIG_DFL);
}

// Requests run in the order made; a removal is never undone by a copy asked for before it.
TEST_F(Recovery, KeeperWritesTheNewestAndRemovesInOrder) {
  const std::string path = folder + "copy.tree";
  auto labelOnDisk = [&] {
    ItemPtr read;
    modRecovery::Copy copy = modRecovery::Read(path, read, "");
    return copy.outcome ? read->Text("Label") : std::string("(none)");
  };
  auto snapshot = [this](const std::string& label) {
    ItemPtr base = Document();
    base->setValue("Label", std::string_view(label));
    return modRecovery::Take(*base, "", media.Media());
  };
  {
    clsRecoveryKeeper keeper(path);
    for (int i = 1; i <= 20; ++i) keeper.Keep(snapshot("v" + std::to_string(i)));
    keeper.Wait();
    EXPECT_EQ(labelOnDisk(), "v20");
    EXPECT_TRUE(keeper.Kept());
    keeper.Keep(snapshot("late"));
    keeper.Discard();
    keeper.Wait();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(keeper.Kept());
    keeper.Discard();
    keeper.Keep(snapshot("after"));
    keeper.Wait();
    EXPECT_EQ(labelOnDisk(), "after");
    keeper.Keep(snapshot("at the end"));
  } // the last request is finished before the keeper goes
  EXPECT_EQ(labelOnDisk(), "at the end");
}

// Entries kept between writes must never hide a picture that changed in the library.
TEST_F(Recovery, KeeperTakesChangedImagesAgain) {
  const std::string path = folder + "copy.tree";
  clsRecoveryKeeper keeper(path);
  auto arrowInCopy = [&] {
    fs::remove(media.Media() + "Bullet Icons/arrow.gif");
    ItemPtr read;
    EXPECT_TRUE(modRecovery::Read(path, read, media.Media()).outcome);
    return media.Get("Media/Bullet Icons/arrow.gif");
  };
  const modRecovery::Snapshot snapshot = modRecovery::Take(*Document(), "", media.Media());
  keeper.Keep(snapshot);
  keeper.Wait();
  // Written from its pieces, the copy is the text of the snapshot (the scrambled data differ from
  // one scrambling to the next; what they hold is read back below).
  auto withoutData = [](std::string text) {
    for (size_t at = 0; (at = text.find("<Data>", at)) != std::string::npos; at += 6)
      text.erase(at + 6, text.find("</Data>", at) - at - 6);
    return text;
  };
  EXPECT_EQ(withoutData(modCommon::ReadFileText(path)), withoutData(modRecovery::Text(snapshot)));
  EXPECT_EQ(arrowInCopy(), "GIF89a arrow");
  media.Put("Media/Bullet Icons/arrow.gif", "GIF89a a new arrow");
  keeper.Keep(modRecovery::Take(*Document(), "", media.Media()));
  keeper.Wait();
  EXPECT_EQ(arrowInCopy(), "GIF89a a new arrow");
}

TEST_F(Recovery, MarksTellOtherRunningEditorsAndDropStaleOnes) {
  media.Put("Trees/menu.tree", "<Tree></Tree>");
  const std::string file = media.Root() + "Trees/menu.tree";
  const std::string marks = media.Root() + "Marks/";
  // This editor's own mark is no other editor.
  modFileMark::Place(marks, file);
  EXPECT_FALSE(modFileMark::OtherEditor(marks, file));

  OtherProcess running;
  const ProcessId dead = DeadProcess();
  auto plant = [&](const ProcessId& editor, const std::string& path) {
    modAtomicFile::WriteFileText(modFileMark::MarkPath(marks, path, editor),
                             modProcess::Text(editor) + "\r\n" + path + "\r\n");
  };
  // A stale mark is ignored and removed.
  plant(dead, file);
  EXPECT_FALSE(modFileMark::OtherEditor(marks, file));
  EXPECT_FALSE(fs::exists(modFileMark::MarkPath(marks, file, dead)));
  // A running editor's mark is found under any spelling of the path.
  plant(running.Id(), file);
  for (const std::string& spelling : {file, media.Root() + "Trees/../Trees/./menu.tree"}) {
    std::optional<ProcessId> other = modFileMark::OtherEditor(marks, spelling);
    ASSERT_TRUE(other) << spelling;
    EXPECT_EQ(*other, running.Id());
  }
  // Through a link to the file too.
  fs::create_symlink(file, media.Root() + "link.tree");
  EXPECT_TRUE(modFileMark::OtherEditor(marks, media.Root() + "link.tree"));
  // Another file is not marked.
  EXPECT_FALSE(modFileMark::OtherEditor(marks, media.Root() + "Trees/other.tree"));

  modFileMark::Remove(marks, file);
  EXPECT_FALSE(fs::exists(modFileMark::MarkPath(marks, file, modProcess::Current())));
  modFileMark::Remove(marks, file); // already gone
  EXPECT_FALSE(modFileMark::OtherEditor(media.Root() + "no marks/", file));
}

TEST_F(Recovery, StampsTellEveryChangeOfTheFile) {
  const std::string file = media.Root() + "stamped.tree";
  modAtomicFile::WriteFileText(file, "twelve bytes");
  const modFileStamp::FileStamp first = modFileStamp::StampOf(file);
  ASSERT_TRUE(first.exists);
  EXPECT_EQ(modFileStamp::StampOf(file), first); // read again, unchanged

  // Puts back the time of change the file had before (as copying tools and archivers do).
  modFileStamp::FileStamp before;
  auto keepTime = [&](const std::string& path) {
    timespec times[2] = {{before.seconds, before.nanoseconds}, {before.seconds, before.nanoseconds}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"rewritten in place, same size, time put back",
       [&] {
         std::FILE* f = std::fopen(file.c_str(), "r+b");
         std::fputs("TWELVE", f);
         std::fclose(f);
         keepTime(file);
       }},
      {"replaced by another file of the same size and time",
       [&] {
         modAtomicFile::WriteFileText(file, "twelve BYTES");
         keepTime(file);
       }},
      {"grown", [&] { modAtomicFile::WriteFileText(file, "thirteen byte"); }},
      {"removed", [&] { fs::remove(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modAtomicFile::WriteFileText(file, "twelve bytes");
    before = modFileStamp::StampOf(file);
    c.change();
    EXPECT_FALSE(modFileStamp::StampOf(file) == before);
  }
  EXPECT_FALSE(modFileStamp::StampOf(media.Root() + "none.tree").exists);
}

// Copies and marks hold the user's work and the trees' paths: no other user may read them, under
// the common umask too, and a link planted where a copy goes is replaced, never written through.
TEST_F(Recovery, CopiesTheirFolderAndMarksAreTheUsersAloneAndNeverWrittenThroughALink) {
  const mode_t umask = ::umask(022);
  struct Restore {
    mode_t mask;
    ~Restore() { ::umask(mask); }
  } restore{umask};
  auto mode = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  };
  const std::string copy = WriteCopy("a.tree", "", 1, modProcess::Current());
  modRecovery::Write(folder + "b.tree", modRecovery::Take(*Document(), "", media.Media()), {});
  const std::string marks = media.Root() + "Marks/";
  modFileMark::Place(marks, media.Root() + "menu.tree");
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(mode(marks), 0700u);
  EXPECT_EQ(mode(copy), 0600u);
  EXPECT_EQ(mode(folder + "b.tree"), 0600u);
  EXPECT_EQ(mode(modFileMark::MarkPath(marks, media.Root() + "menu.tree", modProcess::Current())), 0600u);

  // A folder an earlier version left open is closed when a copy is written into it.
  ::chmod(folder.c_str(), 0755);
  WriteCopy("a.tree", "", 2, modProcess::Current());
  EXPECT_EQ(mode(folder), 0700u);

  const std::string target = media.Root() + "target.txt";
  media.Put("target.txt", "not a copy");
  fs::remove(copy);
  fs::create_symlink(target, copy);
  WriteCopy("a.tree", "", 3, modProcess::Current());
  EXPECT_FALSE(fs::is_symlink(copy));
  EXPECT_EQ(modCommon::ReadFileText(target), "not a copy");
  EXPECT_EQ(mode(target) & 0777, 0644u);
  ItemPtr read;
  EXPECT_TRUE(modRecovery::Read(copy, read, "").outcome.ok());
}
