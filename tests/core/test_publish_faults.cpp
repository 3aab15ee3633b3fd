// Publishing and undoing under faults and attacks: a publish killed or stopped by a full disk
// between pages, two at once, a menu folder that is the site's own, a page swapped for a link
// while the publish runs.
#include "core/files/modAtomicFile.h"
#include "core/publish/clsPublishLock.h"
#include "core/publish/modMarkers.h"
#include "core/publish/modPublish.h"

#include "core/model/modCommon.h"
#include "support/MediaLibrary.h"
#include "support/PublishOptions.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TreeBuilder;
namespace fs = std::filesystem;
using modPublish::PageOutcome;

namespace {

const std::string kStart(modMarkers::kStart), kEnd(modMarkers::kEnd);

ItemPtr Tree(const std::string& first) {
  ItemPtr base = Base({{"Label", "Site"}});
  Add(base, Item({{"Text", first}, {"LinkURL", "page0.html"}}));
  Add(base, Item({{"Text", "Docs"}, {"LinkURL", "docs/page1.html"}}));
  return base;
}

// A site of pages with markers, spread over two folders.
struct Site : TempFolder {
  static constexpr int kPages = 12;
  Site() {
    for (int i = 0; i < kPages; ++i) Write(Name(i), Original(i));
  }
  static std::string Name(int i) { return (i % 2 ? "docs/page" : "page") + std::to_string(i) + ".html"; }
  static std::string Original(int i) { return "<body>\n" + kStart + "old " + std::to_string(i) + kEnd + "\n</body>\n"; }
  std::string Read(const std::string& file) const { return modCommon::ReadFileText(Path() + file); }
  std::string Root() const { return Path().substr(0, Path().size() - 1); }
  int Changed() const {
    int n = 0;
    for (int i = 0; i < kPages; ++i) n += Read(Name(i)) != Original(i);
    return n;
  }
  // Every file below the site, with its bytes.
  std::map<std::string, std::string> Files(const std::string& below = "") const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(Path() + below))
      if (e.is_regular_file() || e.is_symlink()) files[e.path().string().substr(Path().size())] = modCommon::ReadFileText(e.path().string());
    return files;
  }
};

// Runs work in a child process, which ends there as a killed program does, without cleaning up;
// what it prints to out comes back.
std::string InChild(const std::function<void(FILE* out)>& work) {
  int pipe[2];
  EXPECT_EQ(::pipe(pipe), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    FILE* out = ::fdopen(pipe[1], "w");
    work(out);
    std::fflush(out);
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string said;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(got));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  return said;
}

} // namespace

// A publish killed between two pages, or stopped there by a write that fails (a full disk), has
// its journal on the disk: undo puts back every page it changed and the menu folder it made, and
// removes the temporary files it left. Pages are written in batches, each batch's journal entries
// on the disk before any of its pages is renamed: killed inside a batch, the pages of it not yet
// renamed are as they were; on a full disk, the batch whose pages are on the disk already is
// renamed whole, and the next one's journal entries fail before any page of it changes.
TEST(PublishFaults, AKilledOrStoppedPublishIsUndoneWholeFromItsJournal) {
  struct Case {
    const char* what;
    bool fullDisk;
    size_t batch;
    int changed; // pages changed when the publish ended
  } cases[] = {{"killed after 5 pages, one at a time", false, 1, 5},
               {"killed after 5 pages, in batches of 4", false, 4, 5},
               {"killed after 5 pages, all in one batch", false, 256, 5},
               {"the disk full after 5 pages, one at a time", true, 1, 5},
               {"the disk full after 5 pages, in batches of 4", true, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MediaLibrary media;
    Site site;
    const std::map<std::string, std::string> before = site.Files();
    std::string said = InChild([&](FILE* out) {
      modPublish::Options options = LibraryOptions(media);
      options.batchPages = c.batch;
      options.afterPage = [&](size_t written) {
        if (written != 5) return;
        if (!c.fullDisk) {
          // A temporary file of a page being written, left as a killed publish leaves it.
          site.Write("docs/.~bw" + std::to_string(::getpid()) + "-7.tmp", "half a page");
          ::_exit(0);
        }
        // No file may grow any more: the next write into one fails, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &none);
      };
      modPublish::Report r = modPublish::Publish(*Tree("Home"), site.Root(), options);
      std::fprintf(out, "%s", r.outcome.reason().c_str());
    });
    EXPECT_EQ(site.Changed(), c.changed);
    if (c.fullDisk) {
      EXPECT_NE(said.find("keep what the publish replaced, for Undo."), std::string::npos) << said;
    }
    ASSERT_TRUE(modPublish::CanUndo(site.Root()));

    modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
    ASSERT_TRUE(undo.outcome.ok()) << undo.outcome.reason();
    EXPECT_TRUE(undo.interrupted);
    EXPECT_EQ(undo.Count(PageOutcome::Changed), static_cast<size_t>(c.changed));
    EXPECT_EQ(modPublish::UndoSummary(undo).rfind("The last publish did not finish; what it changed is undone: " +
                                                      std::to_string(c.changed) + " pages put back", 0), 0u)
        << modPublish::UndoSummary(undo);
    EXPECT_EQ(site.Files(), before);
    EXPECT_FALSE(modPublish::CanUndo(site.Root()));
  }
}

// Undo puts the menu folder back as the publish found it: files it replaced, files it added, and
// the folders it made, when nothing else is in them.
TEST(PublishFaults, UndoPutsTheMenuFolderBack) {
  MediaLibrary media;
  Site site;
  const std::map<std::string, std::string> before = site.Files();
  modPublish::Options nested = LibraryOptions(media);
  nested.menuFolder = "assets/menu";
  ASSERT_TRUE(modPublish::Publish(*Tree("A"), site.Root(), nested).outcome.ok());
  const std::map<std::string, std::string> afterA = site.Files();
  fs::remove(site.Path() + "assets/menu/snippet.html"); // the next publish adds it
  const std::map<std::string, std::string> beforeB = site.Files();
  ASSERT_TRUE(modPublish::Publish(*Tree("B"), site.Root(), nested).outcome.ok());
  ASSERT_NE(site.Read("assets/menu/custom.js"), afterA.at("assets/menu/custom.js"));

  ASSERT_TRUE(modPublish::UndoLastPublish(site.Root(), "assets/menu").outcome.ok());
  std::map<std::string, std::string> now = site.Files();
  now.erase("assets/menu/publish.lock");
  std::map<std::string, std::string> expected = beforeB;
  expected.erase("assets/menu/publish.lock");
  expected.erase("assets/menu/last-publish.undo"); // the undo of A gave way to B's
  now.erase("assets/menu/last-publish.undo");
  EXPECT_EQ(now, expected);

  // The first publish undone, the folders it made go too, and the site is as it was.
  fs::remove_all(site.Path() + "assets");
  for (int i = 0; i < Site::kPages; ++i) site.Write(Site::Name(i), Site::Original(i));
  ASSERT_TRUE(modPublish::Publish(*Tree("C"), site.Root(), nested).outcome.ok());
  ASSERT_TRUE(modPublish::UndoLastPublish(site.Root(), "assets/menu").outcome.ok());
  EXPECT_EQ(site.Files(), before);
}

// One publish or undo at a time: a second is refused, naming the first, and changes nothing.
TEST(PublishFaults, ASecondPublishOrUndoWhileOneRunsIsRefusedNamingIt) {
  MediaLibrary media;
  Site site;
  ASSERT_TRUE(modPublish::Publish(*Tree("A"), site.Root(), LibraryOptions(media)).outcome.ok());
  const std::map<std::string, std::string> published = site.Files();
  {
    Made<std::unique_ptr<clsPublishLock>> first = clsPublishLock::Take(site.Path() + "menu");
    ASSERT_TRUE(first) << first.outcome.reason();
    const std::string says = "Another publish or undo is running in this site (process " + std::to_string(::getpid()) + ")";
    modPublish::Report second = modPublish::Publish(*Tree("B"), site.Root(), LibraryOptions(media));
    EXPECT_EQ(second.outcome.reason().rfind(says, 0), 0u) << second.outcome.reason();
    modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
    EXPECT_EQ(undo.outcome.reason().rfind(says, 0), 0u) << undo.outcome.reason();
    EXPECT_EQ(site.Files(), published);
  }
  EXPECT_TRUE(modPublish::Publish(*Tree("B"), site.Root(), LibraryOptions(media)).outcome.ok());
}

// A menu folder that holds files this program did not write is refused, in the dry run as in the
// publish, with the files named; another menu folder takes the menu.
TEST(PublishFaults, AMenuFolderOfTheSitesOwnIsRefusedWithItsFilesNamed) {
  MediaLibrary media;
  Site site;
  site.Write("menu/index.html", "<p>Soup of the day</p>");
  site.Write("menu/tree.html", "<p>The tree of dishes</p>");
  site.Write("menu/head.js", "// the restaurant's");
  const std::map<std::string, std::string> before = site.Files();
  for (bool dryRun : {true, false}) {
    SCOPED_TRACE(dryRun ? "dry run" : "publish");
    modPublish::Options options = LibraryOptions(media);
    options.dryRun = dryRun;
    modPublish::Report r = modPublish::Publish(*Tree("A"), site.Root(), options);
    EXPECT_FALSE(r.outcome.ok());
    EXPECT_NE(r.outcome.reason().find("The menu folder [menu] holds files this program did not write (head.js, index.html, tree.html)"),
              std::string::npos) << r.outcome.reason();
    EXPECT_EQ(r.outcome.details().size(), 3u);
    EXPECT_EQ(site.Files(), before);
  }
  modPublish::Options other = LibraryOptions(media);
  other.menuFolder = "tree-menu";
  EXPECT_TRUE(modPublish::Publish(*Tree("A"), site.Root(), other).outcome.ok());
  // A file that the last publish listed is the program's, whatever its name (a look's style
  // sheet, say); a file added by hand to the folder is the site's.
  site.Write("tree-menu/look.css", "/* the look's */");
  site.Write("tree-menu/publish.files", site.Read("tree-menu/publish.files") + "look.css\n");
  EXPECT_TRUE(modPublish::Publish(*Tree("B"), site.Root(), other).outcome.ok());
  site.Write("tree-menu/notes.txt", "mine");
  EXPECT_NE(modPublish::Publish(*Tree("C"), site.Root(), other).outcome.reason().find("(notes.txt)"), std::string::npos);

  // A menu folder named by a link that leads nowhere: the same verdict, dry run or not.
  fs::create_directory_symlink(site.Path() + "gone", site.Path() + "dangling");
  for (bool dryRun : {true, false}) {
    modPublish::Options dangling = LibraryOptions(media);
    dangling.menuFolder = "dangling";
    dangling.dryRun = dryRun;
    EXPECT_EQ(modPublish::Publish(*Tree("A"), site.Root(), dangling).outcome.reason(),
              "The menu folder [dangling] is a link that leads nowhere.");
  }
  EXPECT_FALSE(fs::exists(site.Path() + "gone"));
}

// A page swapped for a link between the reading of the site and the writing is never written
// through: the write refuses the link, and the file outside stays as it was.
TEST(PublishFaults, APageSwappedForALinkWhileThePublishRunsIsNotWrittenThrough) {
  MediaLibrary media;
  Site site;
  TempFolder outside;
  outside.Write("secret.html", Site::Original(0));
  modPublish::Plan plan = modPublish::PlanPublish(*Tree("A"), site.Root(), LibraryOptions(media));
  ASSERT_TRUE(plan.outcome.ok());
  fs::remove(site.Path() + "docs/page1.html");
  fs::create_symlink(outside.Path() + "secret.html", site.Path() + "docs/page1.html");
  fs::rename(site.Path() + "docs", site.Path() + "real-docs");
  fs::create_directory_symlink(outside.Path(), site.Path() + "docs");
  outside.Write("page3.html", Site::Original(3));

  modPublish::Report r = modPublish::Apply(plan);
  std::map<std::string, modPublish::PageReport> pages;
  for (const auto& p : r.pages) pages.emplace(p.page, p);
  EXPECT_EQ(pages.at("docs/page1.html").outcome, PageOutcome::Failed);
  EXPECT_EQ(pages.at("docs/page3.html").outcome, PageOutcome::Failed);
  EXPECT_NE(pages.at("docs/page3.html").how.find("its folder docs is a link now"), std::string::npos) << pages.at("docs/page3.html").how;
  EXPECT_EQ(modCommon::ReadFileText(outside.Path() + "secret.html"), Site::Original(0));
  EXPECT_EQ(modCommon::ReadFileText(outside.Path() + "page3.html"), Site::Original(3));
  EXPECT_NE(site.Read("page0.html"), Site::Original(0));

  // The file itself made a link: refused at the last step too.
  fs::create_symlink(outside.Path() + "secret.html", site.Path() + "swapped.html");
  EXPECT_THROW(modAtomicFile::WriteFileInside(site.Root(), "swapped.html", "x"), std::runtime_error);
  EXPECT_EQ(modCommon::ReadFileText(outside.Path() + "secret.html"), Site::Original(0));
}

// An undo file of the form before the menu folder was kept still puts its pages back.
TEST(PublishFaults, AnUndoFileOfThePreviousFormStillUndoes) {
  MediaLibrary media;
  Site site;
  ASSERT_TRUE(modPublish::Publish(*Tree("A"), site.Root(), LibraryOptions(media)).outcome.ok());
  std::string now = site.Read("page0.html");
  modMarkers::Found f = modMarkers::FindMarkers(now);
  std::string between = now.substr(f.from, f.to - f.from);
  std::string old = "old 0";
  site.Write("menu/last-publish.undo", "branchwork publish undo 2\nreplaced 10 " + std::to_string(old.size()) + " " +
                                           std::to_string(between.size()) + " " + [&] {
                                             char hex[17];
                                             std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(modPublish::Digest(between)));
                                             return std::string(hex);
                                           }() + "\npage0.html" + old + "\n");
  modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
  ASSERT_TRUE(undo.outcome.ok()) << undo.outcome.reason();
  EXPECT_EQ(site.Read("page0.html"), Site::Original(0));
  EXPECT_TRUE(fs::exists(site.Path() + "menu/custom.js")); // that form kept no menu folder
}

// A publish after one that was killed carries the killed one's journal on: its temporary files
// go, and one undo puts the site back as it was before both, pages changed twice included.
TEST(PublishFaults, APublishAfterAKilledOneCarriesItsJournalOn) {
  MediaLibrary media;
  Site site;
  const std::map<std::string, std::string> before = site.Files();
  InChild([&](FILE*) {
    modPublish::Options options = LibraryOptions(media);
    options.afterPage = [&](size_t written) {
      if (written < 5) return;
      site.Write(".~bw" + std::to_string(::getpid()) + "-3.tmp", "half a page");
      ::_exit(0);
    };
    modPublish::Publish(*Tree("A"), site.Root(), options);
  });
  ASSERT_EQ(site.Changed(), 5);
  modPublish::Report again = modPublish::Publish(*Tree("B"), site.Root(), LibraryOptions(media));
  ASSERT_TRUE(again.outcome.ok()) << again.outcome.reason();
  EXPECT_EQ(site.Changed(), Site::kPages);
  for (const auto& [file, bytes] : site.Files()) EXPECT_FALSE(file.ends_with(".tmp")) << file;
  EXPECT_FALSE(fs::exists(site.Path() + "menu/publish.journal"));

  modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
  ASSERT_TRUE(undo.outcome.ok()) << undo.outcome.reason();
  EXPECT_EQ(site.Files(), before);
}
