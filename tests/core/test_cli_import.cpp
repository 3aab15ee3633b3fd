// branchwork-cli import-site and convert to and from outlines, run as the user runs them: a copy
// of the executable in a scratch application folder with the shipped templates.
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// What one run left behind: its exit code, or -1 when the shell did not exit normally, and the
// full text of both output streams.
struct CliResult {
  int code;
  std::string out, err;
};

class CliImport : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(app + "Engine/Media");
    fs::copy(BW_APP_DIR "/Engine/Templates", app + "Engine/Templates");
    fs::copy_file(BW_APP_DIR "/branchwork-cli", app + "branchwork-cli");
    scratch.Put("site/index.html", "<title>Home</title>");
    scratch.Put("site/shop/index.html", "<title>Shop</title>");
    scratch.Put("site/shop/caf\xC3\xA9.html", "<title>Caf\xC3\xA9 \xE6\x97\xA5</title>");
    scratch.Put("site/bad.html", std::string("\0\0", 2));
  }
  // env: assignments the command runs with.
  CliResult Run(const std::string& args, const std::string& env = "") {
    std::string command = (env.empty() ? "" : env + " ") + "'" + app + "branchwork-cli' " + args + " >'" + scratch.Root() + "out.txt' 2>'" +
                          scratch.Root() + "err.txt'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, scratch.Get("out.txt"), scratch.Get("err.txt")};
  }
  std::string Q(const std::string& name) { return "'" + scratch.Root() + name + "'"; }

  ScratchLibrary scratch;
  std::string app = scratch.Root() + "app/";
};

} // namespace

TEST_F(CliImport, ImportSiteMakesATreeDressedAsTheTemplate) {
  CliResult r = Run("import-site " + Q("site") + " " + Q("site.tree") + " --template 'File Explorer'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "3 items\n");
  EXPECT_EQ(r.err, "Left out: bad.html: not a text file\n");
  // The tree's own bytes, as a terminal that is not UTF-8 is given them.
  EXPECT_EQ(Run("outline " + Q("site.tree"), "LC_ALL=C").out, "(File Explorer)\n  Home\n  Shop\n    Caf\xE9 &#26085;\n");
  std::string tree = scratch.Get("site.tree");
  EXPECT_NE(tree.find("<Linkurl>shop%2Fcaf%25C3%25A9%2Ehtml</Linkurl>"), std::string::npos);
  EXPECT_NE(tree.find("<imgCollapsed>Bullet+Icons%5Cfolder%5Fclosed%5F20%2Egif</imgCollapsed>"), std::string::npos);
  // The template's sample items stay behind; its item templates come along.
  EXPECT_EQ(tree.find("<Label>First+Page</Label>"), std::string::npos);
  EXPECT_NE(tree.find("<Type>Template</Type>"), std::string::npos);
}

// What the import left out and what it warns of are one line each on standard error, a name's
// line break or terminal escape written out, never obeyed.
TEST_F(CliImport, ImportSiteWarnsOfScriptsOneLineEach) {
  scratch.Put("outline.json", "{\"items\": [{\"text\": \"Line\\nbreak\\u001b[31m\", \"link\": \"javascript:go()\"},"
                              " {\"text\": \"Zero\\u0000\", \"link\": \"data:text/html,x\"}]}");
  CliResult r = Run("import-site " + Q("outline.json") + " " + Q("out.tree"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "Left out: the outline: 1 zero characters (U+0000) taken out of its texts\n"
                   "Warning: Line\\x0abreak\\x1b[31m: its link is a javascript: address, kept as it came\n"
                   "Warning: Zero: its link is a data: address, kept as it came\n");
}

TEST_F(CliImport, ImportSiteRefusals) {
  struct Case {
    std::string args;
    int code;
    std::string err;
  } cases[] = {
      {"import-site " + Q("site") + " " + Q("x.tree") + " --template ../../etc", 2, "Unknown template '../../etc'.\n"},
      {"import-site " + Q("site") + " " + Q("x.tree") + " --template Missing", 2,
       "Unable to use the template 'Missing': "},
      {"import-site " + Q("nowhere") + " " + Q("x.tree"), 1, "Unable to import ["},
      {"import-site " + Q("site"), 2, "Usage: branchwork-cli import-site SOURCE OUT.tree [--template NAME] [--list ID|.CLASS]"},
      {"import-site " + Q("site") + " " + Q("x.tree") + " --exclude", 2, "Usage: branchwork-cli import-site"},
  };
  for (const Case& c : cases) {
    CliResult r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args << "\n" << r.err;
  }
  EXPECT_FALSE(fs::exists(scratch.Root() + "x.tree"));
}

TEST_F(CliImport, ConvertGoesToOutlinesAndBack) {
  ASSERT_EQ(Run("import-site " + Q("site") + " " + Q("site.tree") + " --template 'Blank Tree'").code, 0);
  for (const char* ext : {".opml", ".json"}) {
    std::string outline = std::string("site") + ext, back = std::string("back") + ext + ".tree";
    CliResult r = Run("convert " + Q("site.tree") + " " + Q(outline));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(scratch.Get(outline).find("Caf\xC3\xA9 \xE6\x97\xA5"), std::string::npos) << scratch.Get(outline);
    r = Run("convert " + Q(outline) + " " + Q(back));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Run("outline " + Q(back)).out, Run("outline " + Q("site.tree")).out);
    // The tree made from the outline gives the same outline again (but for the title, its file's).
    EXPECT_EQ(Run("convert " + Q(back) + " " + Q(std::string("again") + ext)).code, 0);
    std::string again = scratch.Get(std::string("again") + ext), first = scratch.Get(outline);
    EXPECT_EQ(again.substr(again.find("back") + 4), first.substr(first.find("site") + 4));
  }
  scratch.Put("broken.json", "{\"items\": [");
  CliResult r = Run("convert " + Q("broken.json") + " " + Q("x.tree"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("not an outline"), std::string::npos) << r.err;
}

// The options of a real site's import: the shared part of the titles taken off unless kept, the
// user's patterns and the fragments left out and named, the page's list chosen; dressed, unless
// told otherwise, as the Site look's sidebar, whose text takes the site's colours.
TEST_F(CliImport, ImportSiteOptionsForARealSite) {
  scratch.Put("admin/index.html", "<title>SB Admin 2 - Dashboard</title>");
  scratch.Put("admin/cards.html", "<title>SB Admin 2 - Cards</title>");
  scratch.Put("admin/drafts/old.html", "<title>SB Admin 2 - Old</title>");
  scratch.Put("admin/parts/nav.html", "<nav><a href=index.html>Home</a></nav>");
  scratch.Put("admin/page.html", "<title>P</title><ul id=side class='sidebar x'><li><a href=a>A</a><li><a href=b>B</a>"
                                 "<li><a href=c>C</a></ul><ol class=other><li><a href=d>D</a><li><a href=e>E</a>"
                                 "<li><a href=f>F</a><li><a href=g>G</a></ol>");
  struct Case {
    std::string args;
    std::string outline;
    std::string err;
  } cases[] = {
      {Q("admin") + " " + Q("a.tree") + " --exclude drafts --exclude page.html", "(Site Sidebar)\n  Dashboard\n  Cards\n",
       "Left out: drafts: excluded by the pattern drafts\n"
       "Left out: page.html: excluded by the pattern page.html\n"
       "Left out: parts/nav.html: a fragment of a page (no <head> and no <title>)\n"
       "Titles: 'SB Admin 2 - ', which they all share, taken off (--keep-titles keeps it)\n"},
      {Q("admin") + " " + Q("a.tree") + " --keep-titles --exclude '*.html' --exclude drafts/old.html",
       "", "Left out: cards.html: excluded by the pattern *.html\n"},
      {Q("admin/page.html") + " " + Q("a.tree"), "(Site Sidebar)\n  A\n  B\n  C\n", ""},
      {Q("admin/page.html") + " " + Q("a.tree") + " --list .other", "(Site Sidebar)\n  D\n  E\n  F\n  G\n", ""},
      {Q("admin/page.html") + " " + Q("a.tree") + " --list nowhere", "",
       "Unable to import [" + scratch.Root() + "admin/page.html]: the page has no list of links with the id or class "
       "'nowhere'; its lists: side, .other\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(scratch.Root() + "a.tree");
    CliResult r = Run("import-site " + c.args);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args << "\n" << r.err;
    if (!c.outline.empty()) {
      EXPECT_EQ(r.code, 0) << c.args << r.err;
      EXPECT_EQ(Run("outline " + Q("a.tree")).out, c.outline) << c.args;
    }
  }
  // Kept whole on request, and told so.
  CliResult kept = Run("import-site " + Q("admin") + " " + Q("k.tree") + " --keep-titles --exclude drafts --exclude parts --exclude page.html");
  ASSERT_EQ(kept.code, 0) << kept.err;
  EXPECT_NE(kept.err.find("Titles kept whole: they all share 'SB Admin 2 - '\n"), std::string::npos) << kept.err;
  EXPECT_EQ(Run("outline " + Q("k.tree")).out, "(Site Sidebar)\n  SB Admin 2 - Dashboard\n  SB Admin 2 - Cards\n");
  // The command's help says what each option does.
  std::string help = Run("import-site --help").out;
  for (const char* option : {"--template NAME ", "--list ID|.CLASS ", "--keep-titles ", "--exclude PATTERN "})
    EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option << "\n" << help;
}
