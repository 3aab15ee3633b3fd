// branchwork-cli publish, run as the user runs it: a tree made from the site's folder, checked,
// published, given markers where a page has none, and undone.
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Each test starts with a private copy of the program and a two-page site, imports a tree from
// that site, and then runs publish or check on both. Results are read from the exit code, the two
// output streams and the site's files.
class CliPublish : public ::testing::Test {
protected:
  void SetUp() override {
    // fs::copy makes the folder it copies into but not that folder's parents, so Engine has to
    // exist first.
    fs::create_directories(app + "Engine");
    fs::copy(BW_APP_DIR "/Engine/Templates", app + "Engine/Templates");
    // Recursive, since the media library has subfolders and a plain copy takes only the files
    // directly in the folder.
    fs::copy(BW_APP_DIR "/Engine/Media", app + "Engine/Media", fs::copy_options::recursive);
    fs::copy_file(BW_APP_DIR "/branchwork-cli", app + "branchwork-cli");
    // The two pages differ on purpose: index.html has a marker pair and guide.html has none, so
    // one publish meets both kinds.
    scratch.Put("site/index.html", kIndex);
    scratch.Put("site/docs/guide.html", kGuide);
  }
  struct Result {
    int code;
    std::string out, err;
  };
  // Runs the command and returns its exit code and both streams. The redirections overwrite
  // out.txt and err.txt, so a Result holds one run's text only. Names in args must come through Q.
  Result Run(const std::string& args) {
    std::string command = "'" + app + "branchwork-cli' " + args + " >'" + scratch.Root() + "out.txt' 2>'" +
                          scratch.Root() + "err.txt'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, scratch.Get("out.txt"), scratch.Get("err.txt")};
  }
  // A name under the scratch folder in single quotes, so that the shell passes spaces and UTF-8
  // bytes through unchanged. The name itself must hold no single quote.
  std::string Q(const std::string& name) { return "'" + scratch.Root() + name + "'"; }

  static constexpr const char* kIndex = "<title>Home</title><body>\n<!-- branchwork menu --><!-- /branchwork menu -->\n</body>\n";
  // No markers, but an element with an id that --insert-after can name.
  static constexpr const char* kGuide = "<title>Guide</title><body>\n<h1 id=\"top\">Guide</h1>\n</body>\n";
  // Must stay above app, whose initialiser calls scratch.Root().
  ScratchLibrary scratch;
  std::string app = scratch.Root() + "app/";
};

} // namespace

// Follows one site through a dry run, a real publish and its undo. The steps build on each other,
// so a failed command ends the test.
TEST_F(CliPublish, CheckPublishInsertAndUndo) {
  // The tree is made from the site's own pages, so each page has an item; this is why the check
  // below finds no broken link and no page left out.
  ASSERT_EQ(Run("import-site " + Q("site") + " " + Q("site.tree") + " --template 'Blank Tree'").code, 0);

  Result r = Run("publish " + Q("site.tree") + " " + Q("site") + " --dry-run");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "no markers   docs/guide.html: it has no markers\n"
                   "would change index.html: its menu replaced, its entry \"Home\" marked current\n"
                   "1 page would get the new menu, 1 page has no markers.\n"
                   "Checked 2 pages and 2 links: 1 page without markers; no link broken, no page left out of the menu.\n");
  // The dry run reported a change to this page but must not have made it, nor created the menu
  // folder.
  EXPECT_EQ(scratch.Get("site/index.html"), kIndex);
  EXPECT_FALSE(fs::exists(scratch.Root() + "site/menu"));

  r = Run("publish " + Q("site.tree") + " " + Q("site") + " --insert-after top --menu-folder assets/menu");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("inserted     docs/guide.html: markers inserted after its element \"top\", its entry \"Guide\" marked current"),
            std::string::npos) << r.out;
  std::string guide = scratch.Get("site/docs/guide.html");
  // The text before the markers is kept as it was. The page lies one folder down, so the path to
  // the menu folder climbs with "../" first.
  EXPECT_TRUE(guide.starts_with("<title>Guide</title><body>\n<h1 id=\"top\">Guide</h1>\n<!-- branchwork menu -->\n"
                                "<script src=\"../assets/menu/head.js\"")) << guide;
  EXPECT_NE(guide.find("<a href=\"../docs/guide.html\" aria-current=\"page\">Guide</a>"), std::string::npos) << guide;
  EXPECT_TRUE(fs::exists(scratch.Root() + "site/assets/menu/custom.js"));

  // The undo is given the same menu folder as the publish it takes back.
  r = Run("publish --undo " + Q("site") + " --menu-folder assets/menu");
  ASSERT_EQ(r.code, 0) << r.err;
  // Takes the last line of the output. Starting the search at size - 2 skips the final line break:
  // in "a\nb\n", of size 4, the search from 2 finds the break at 1, and the text from 2 on is
  // "b\n".
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), "2 pages put back as before the publish.\n") << r.out;
  EXPECT_EQ(scratch.Get("site/index.html"), kIndex);
  EXPECT_EQ(scratch.Get("site/docs/guide.html"), kGuide);
  // The first undo used up the publish, so a second one fails with 1: the command line is right,
  // but there is nothing to put back.
  r = Run("publish --undo " + Q("site") + " --menu-folder assets/menu");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("There is no publish to undo"), std::string::npos) << r.err;
}

// Where markers go into a page without them, and where the menu stands: in the flow of the
// element holding them unless --placement page asks for the tree's Left and Top.
TEST_F(CliPublish, MarkersInAnElementOrAtTheBodysStartAndThePlacement) {
  // The list holds old content, so the test can see it replaced by the publish and brought back by
  // the undo.
  const std::string side = "<title>Side</title><body class=x>\n<div class=d-flex><ul id=\"side\"><li>old</li></ul><main>m</main></div>\n</body>\n";
  scratch.Put("site/side.html", side);
  ASSERT_EQ(Run("import-site " + Q("site") + " " + Q("site.tree")).code, 0);
  Result r = Run("publish " + Q("site.tree") + " " + Q("site") + " --replace-contents side");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("inserted     side.html: markers inserted as the content of its element \"side\""), std::string::npos) << r.out;
  std::string page = scratch.Get("site/side.html");
  EXPECT_NE(page.find("<ul id=\"side\">\n<!-- branchwork menu -->\n"), std::string::npos) << page;
  EXPECT_EQ(page.find("<li>old</li>"), std::string::npos) << page;
  EXPECT_NE(page.find("<link rel=\"stylesheet\" href=\"menu/place.css\">"), std::string::npos) << page;
  // No --placement was given, and the menu still goes into the flow of the element that holds the
  // markers.
  EXPECT_NE(scratch.Get("site/menu/custom.js").find("menuBase.placement = \"flow\";"), std::string::npos);
  // Puts the pages back without markers, so that the next publish has to insert them afresh in
  // another place.
  ASSERT_EQ(Run("publish --undo " + Q("site")).code, 0);
  EXPECT_EQ(scratch.Get("site/side.html"), side);
  EXPECT_FALSE(fs::exists(scratch.Root() + "site/menu"));

  r = Run("publish " + Q("site.tree") + " " + Q("site") + " --at-body-start --placement page");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(scratch.Get("site/side.html").starts_with("<title>Side</title><body class=x>\n<!-- branchwork menu -->\n"));
  // With --placement page the script carries no placement line at all.
  EXPECT_EQ(scratch.Get("site/menu/custom.js").find("menuBase.placement"), std::string::npos);
}

// The menu folder's page is named after the tree's file as export names it: the file name is
// UTF-8, the page's title the character it stands for.
TEST_F(CliPublish, TheMenuPageIsNamedAfterAUtf8FileName) {
  // The two bytes C3 BC are one character, U+00FC, which is 252 in decimal. The title must
  // therefore hold &#252; and not one reference for each byte, &#195;&#188;.
  ASSERT_EQ(Run("import-site " + Q("site") + " " + Q("Men\xc3\xbc.tree")).code, 0);
  Result r = Run("publish " + Q("Men\xc3\xbc.tree") + " " + Q("site"));
  ASSERT_EQ(r.code, 0) << r.err;
  std::string page = scratch.Get("site/menu/tree.html");
  EXPECT_NE(page.find("<title>Men&#252;</title>"), std::string::npos) << page.substr(0, 400);
}

// One line per page, whatever the page's name holds: a line break or a terminal's escape is
// written out, never obeyed.
TEST_F(CliPublish, EachPageIsOneLineWithControlCharactersWrittenOut) {
  ASSERT_EQ(Run("import-site " + Q("site") + " " + Q("site.tree")).code, 0);
  // Added after the import, so the tree has no item for it and the report says that no entry links
  // to it.
  scratch.Put("site/two\nlines\x1b[31m.html", kIndex);
  Result r = Run("publish " + Q("site.tree") + " " + Q("site") + " --dry-run");
  ASSERT_EQ(r.code, 0) << r.err;
  // The line break at the start of the expected text shows that the page's report begins a line of
  // its own. The doubled backslashes stand for a written-out \x0a and \x1b.
  EXPECT_NE(r.out.find("\nwould change two\\x0alines\\x1b[31m.html: its menu replaced, no entry of the menu links to it\n"),
            std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

// Code 2 is for a command line that does not fit the usage, 1 for one that is well formed but
// names a folder that cannot be used.
TEST_F(CliPublish, Refusals) {
  ASSERT_EQ(Run("import-site " + Q("site") + " " + Q("site.tree")).code, 0);
  struct Case {
    std::string args;
    int code;
    // Only the start of the expected message; the loop compares that many characters and ignores
    // the rest.
    const char* err;
  } cases[] = {
      {"publish " + Q("site.tree"), 2, "Usage: branchwork-cli publish TREE SITEFOLDER"},
      {"publish --undo " + Q("site") + " --dry-run", 2, "Usage:"},
      {"publish " + Q("site.tree") + " " + Q("site") + " --insert-after", 2, "Usage:"},
      {"publish " + Q("site.tree") + " " + Q("site") + " --replace-contents", 2, "Usage:"},
      {"publish " + Q("site.tree") + " " + Q("site") + " --insert-after a --at-body-start", 2, "Usage:"},
      {"publish " + Q("site.tree") + " " + Q("site") + " --replace-contents a --insert-after b", 2, "Usage:"},
      {"publish " + Q("site.tree") + " " + Q("site") + " --placement left", 2, "Usage:"},
      {"publish --undo " + Q("site") + " --placement page", 2, "Usage:"},
      {"publish " + Q("site.tree") + " " + Q("site") + " --menu-folder ../out", 1, "The menu folder [../out]"},
      {"publish " + Q("site.tree") + " " + Q("nowhere"), 1, "The site's folder ["},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err) << c.args << "\n" << r.err;
  }
  // No refused command may have touched the site, and "../out", which would lie beside the site's
  // folder, was not created.
  EXPECT_EQ(scratch.Get("site/index.html"), kIndex);
  EXPECT_FALSE(fs::exists(scratch.Root() + "out"));
}

// --sitemap writes the sitemap from the address given, refuses one that is not absolute http or
// https with its reason, and has no place beside --undo.
TEST_F(CliPublish, SitemapFromTheAddressGiven) {
  ASSERT_EQ(Run("import-site " + Q("site") + " " + Q("site.tree") + " --template 'Blank Tree'").code, 0);
  Result r = Run("publish " + Q("site.tree") + " " + Q("site") + " --sitemap example.org");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("The site's address [example.org] must be an absolute address starting with http:// or https://."),
            std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(scratch.Root() + "site/sitemap.xml"));

  // The address has a path of its own and no slash at its end. The page's path is joined to it
  // whole, so docs/guide.html becomes /docs/docs/guide.html.
  r = Run("publish " + Q("site.tree") + " " + Q("site") + " --sitemap https://example.org/docs");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("changed      sitemap.xml: 2 addresses\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("The sitemap: 1 file written."), std::string::npos) << r.out;
  EXPECT_NE(scratch.Get("site/sitemap.xml").find("<loc>https://example.org/docs/docs/guide.html</loc>"), std::string::npos);

  // Refused before anything is undone: the plain undo that follows still finds the publish and
  // removes the sitemap.
  EXPECT_EQ(Run("publish --undo " + Q("site") + " --sitemap https://example.org/").code, 2);
  r = Run("publish --undo " + Q("site"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(fs::exists(scratch.Root() + "site/sitemap.xml"));
}

// check lists what it finds and fails only with --strict, and only for a broken link or a page no
// item links to; the publish's dry run tells the same.
TEST_F(CliPublish, CheckFailsWithStrictOnlyForABrokenLinkOrAnOrphan) {
  ASSERT_EQ(Run("import-site " + Q("site") + " " + Q("site.tree") + " --template 'Blank Tree'").code, 0);
  const std::string check = "check " + Q("site.tree") + " " + Q("site");
  // A page without markers is listed but is no failure, even with --strict.
  Result r = Run(check + " --strict");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "no markers   docs/guide.html: it has no markers\n"
                   "Checked 2 pages and 2 links: 1 page without markers; no link broken, no page left out of the menu.\n");

  // Written after the import, so no item of the tree links to it. The same orphan passes without
  // --strict, fails with it, and passes again once its folder is excluded.
  scratch.Put("site/drafts/new.html", "<title>New</title>");
  struct Case {
    std::string args;
    int code;
  } orphaned[] = {{"", 0}, {" --strict", 1}, {" --strict --exclude drafts", 0}, {" --exclude", 2}, {" --bogus", 2}};
  for (const Case& c : orphaned) {
    r = Run(check + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out << r.err;
  }
  EXPECT_NE(Run(check).out.find("orphan       drafts/new.html: no item links to it\n"), std::string::npos);

  // The orphan goes first, so that the broken link is the only thing left for --strict to fail on.
  // The tree keeps its item for guide.html, whose file is then removed.
  fs::remove(scratch.Root() + "site/drafts/new.html");
  fs::remove(scratch.Root() + "site/docs/guide.html");
  r = Run(check + " --strict");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("broken       Guide: it leads to no file of the site: docs/guide.html\n"), std::string::npos) << r.out;
  // The dry run reports the same broken link but still exits with 0.
  r = Run("publish " + Q("site.tree") + " " + Q("site") + " --dry-run");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("broken       Guide: it leads to no file of the site: docs/guide.html\n"), std::string::npos) << r.out;

  // Without a site folder the command line is incomplete, which gives 2; a folder that does not
  // exist gives 1 and a reason.
  EXPECT_EQ(Run("check " + Q("site.tree")).code, 2);
  r = Run("check " + Q("site.tree") + " " + Q("nowhere"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("is not a folder"), std::string::npos) << r.err;
}
