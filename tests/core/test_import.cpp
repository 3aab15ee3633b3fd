// Reading what users bring along into trees: site folders, sitemaps, a page's navigation list,
// OPML and JSON outlines, and trees written back out as outlines.
#include "core/import/modCharset.h"
#include "core/import/modImport.h"
#include "core/import/modOutlineFile.h"
#include "core/import/modPageReader.h"
#include "core/import/modSiteFolder.h"
#include "core/import/modSitemap.h"
#include "core/publish/modMarkers.h"
#include "support/OutlineText.h"
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives the name ReadPageHead finds, with "(heading) " in front when the title is empty, so one
// expected string in a case tells both the name and where it came from. A page with neither gives
// just "(heading) ". The check is an EXPECT because gtest's ASSERT macros return without a value
// and can't be used in a function that returns a string; after a failed read the function goes on
// with whatever the value holds.
std::string Title(const std::string& bytes) {
  Made<modPageReader::PageHead> head = modPageReader::ReadPageHead(bytes);
  EXPECT_TRUE(head) << head.outcome.reason();
  return head.value.title.empty() ? "(heading) " + head.value.heading : head.value.title;
}

} // namespace

// ---- Pages: what names them, in which character set.

TEST(ImportPage, TitleThenHeadingAsPlainText) {
  // What the cases fix: runs of white space shrink to one blank and the ends are trimmed; entities
  // are decoded; tags inside a title stay as text, while tags inside a heading are dropped and an
  // image there gives its alt text. A title of blanks counts as none. Among headings the first in
  // the page wins, not the highest level, so the h2 before the h1 names the page.
  struct Case {
    const char* page;
    const char* expected;
  } cases[] = {
      {"<title>Fish &amp; Chips</title>", "Fish & Chips"},
      {"<title>  A\n\t  B  </title>", "A B"},
      {"<title>a <b>bold</b> &lt;tag&gt; &eacute;</title>", "a <b>bold</b> <tag> \xC3\xA9"},
      {"<html><body><h2>Second <em>level</em></h2><h1>First</h1>", "(heading) Second level"},
      {"<svg><title>Drawing</title></svg><h1>Real</h1>", "(heading) Real"},
      {"<h1><img src=logo.gif alt=\"Logo\"></h1>", "(heading) Logo"},
      {"<title>Unclosed title", "Unclosed title"},
      {"<p>broken <b><i>markup</b></i> <h3>Still</h3>", "(heading) Still"},
      {"", "(heading) "},
      // The first title's own end tag ends it: not one in a script or comment before it, not one
      // with a longer name, in any case.
      {"<script>var s = \"</title>\";</script><title>Real</title><p>text", "Real"},
      {"<!-- <title>Old</title> --><title>New</title><p>text", "New"},
      {"<svg><title>Drawing</title></svg><title>Page</title><p>text", "Page"},
      {"<title>T</titled>x</TITLE\n><p>text", "T</titled>x"},
      {"<h1>First</h1><title>Later</title><p>text", "Later"},
      {"<title> </title><p>text</p><h2>Heading</h2>", "(heading) Heading"},
  };
  for (const Case& c : cases) EXPECT_EQ(Title(c.page), c.expected) << c.page;
}

// The order of precedence: a byte order mark or a known declared set decides; without one, bytes
// that are valid UTF-8 are read as UTF-8 and the rest as Windows-1252. A declaration wins even
// where it fits badly: the UTF-8 bytes C3 A9 under a declared windows-1252 become two characters,
// C3 83 C2 A9, and a lone E9 under a declared utf-8 becomes the replacement character EF BF BD.
TEST(ImportPage, CharacterSetsAsBrowsersReadThem) {
  struct Case {
    // A std::string and not a char pointer, since the UTF-16 page holds zero bytes. Its length is
    // given by hand: 2 bytes of mark, 14 for the start tag, 2 for the letter and 16 for the end
    // tag make 34. Change the text and the number must follow.
    std::string page;
    const char* expected;
    // The canonical name, not the one written in the page: a page that declares ISO-8859-1 reports
    // windows-1252, as browsers treat the two as one set.
    const char* charset;
  } cases[] = {
      {"\xEF\xBB\xBF<title>caf\xC3\xA9</title>", "caf\xC3\xA9", "utf-8"},
      {std::string("\xFF\xFE<\0t\0i\0t\0l\0e\0>\0\xE9\0<\0/\0t\0i\0t\0l\0e\0>\0", 34), "\xC3\xA9", "utf-16le"},
      {"<meta charset=\"windows-1252\"><title>caf\xE9 \x80</title>", "caf\xC3\xA9 \xE2\x82\xAC", "windows-1252"},
      {"<meta http-equiv=Content-Type content='text/html; charset=ISO-8859-1'><title>\xE9</title>", "\xC3\xA9",
       "windows-1252"},
      {"<title>caf\xC3\xA9</title>", "caf\xC3\xA9", "utf-8"},               // valid UTF-8 without a word
      {"<title>caf\xE9</title>", "caf\xC3\xA9", "windows-1252"},            // not UTF-8: Windows-1252
      {"<meta charset=utf-8><title>bad \xE9</title>", "bad \xEF\xBF\xBD", "utf-8"}, // declared wins
      {"<meta charset=shift_jis><title>\x82\xA0</title>", "\xE3\x81\x82", "shift_jis"},
      {"<meta charset=\"utf-8//IGNORE\"><title>x\xE9</title>", "x\xC3\xA9", "windows-1252"}, // no such set
      // A declaration after the title rules as one before it; the first of several wins.
      {"<title>caf\xC3\xA9</title><meta charset=windows-1252><p>text", "caf\xC3\x83\xC2\xA9", "windows-1252"},
      {"<title>caf\xC3\xA9</title><META HTTP-EQUIV=Content-Type content='text/html; charset=windows-1252'>",
       "caf\xC3\x83\xC2\xA9", "windows-1252"},
      {"<meta charset=utf-8><title>caf\xC3\xA9</title><meta charset=windows-1252>", "caf\xC3\xA9", "utf-8"},
  };
  for (const Case& c : cases) {
    Made<modPageReader::PageHead> head = modPageReader::ReadPageHead(c.page);
    // Ends the whole test at the first page that can't be read, as title and charset would mean
    // nothing then.
    ASSERT_TRUE(head) << c.page << head.outcome.reason();
    EXPECT_EQ(head.value.title, c.expected) << c.page;
    EXPECT_EQ(head.value.charset, c.charset) << c.page;
  }
}

TEST(ImportPage, RefusesWhatIsNoPageWithoutHanging) {
  // The length 9 is passed because the bytes hold zeros; built from the bare literal, the string
  // would end after "GIF89a" and hold nothing but readable text.
  Made<modPageReader::PageHead> head = modPageReader::ReadPageHead(std::string("GIF89a\0\0\1", 9));
  EXPECT_FALSE(head);
  EXPECT_EQ(head.outcome.reason(), "not a text file");
  // Deep nesting makes the parser's time grow with its square; such a page is refused at once.
  std::string deep;
  // 50,000 open elements against a limit of 1000, so a parser that got this page would show it in
  // the time measured below.
  for (int i = 0; i < 50000; ++i) deep += "<div>";
  // The steady clock can't be set back or forward while the test runs, as the system clock can.
  // The five seconds are a wide bound that tells a refusal from a hang, not a measure of speed.
  auto start = std::chrono::steady_clock::now();
  head = modPageReader::ReadPageHead(deep);
  EXPECT_FALSE(head);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(head.outcome.reason(), "its elements nest more than 1000 levels deep");
  // A page named by its title before the deep part needs no more than its head read.
  head = modPageReader::ReadPageHead("<title>Deep</title>" + deep);
  // The same deep markup is accepted here, so the nesting limit applies to what has to be read for
  // the name and not to the page as such.
  EXPECT_TRUE(head) << head.outcome.reason();
  EXPECT_EQ(head.value.title, "Deep");
  // Many elements side by side, and lists whose items are never closed, are no depth.
  std::string wide = "<ul>";
  // Each new li closes the li and the paragraph before it, so the depth stays at a handful while
  // the number of elements grows to 15,000. The title is put after the list, so the whole list has
  // to be passed before the page has its name.
  for (int i = 0; i < 5000; ++i) wide += "<li><p>item <a href=x>x</a>";
  head = modPageReader::ReadPageHead(wide + "<title>Wide</title>");
  EXPECT_TRUE(head) << head.outcome.reason();
  EXPECT_EQ(head.value.title, "Wide");
}

// The guard before the parser counts what the parser will see: a page that hides its depth behind
// an empty comment, a stray quote, lists that nest without end tags or formatting that the parser
// opens again and again is refused with its reason,
// never handed to the parser to overflow its stack; pages that only look deep are read.
TEST(ImportPage, TheNestingGuardSeesWhatTheParserSees) {
  auto times = [](const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  // Each piece with its number for N, so that no two are written alike.
  auto numbered = [](const std::string& piece, int n) {
    // Puts the counter in place of the first N of each copy, so a piece must hold one: without it
    // find gives npos and replace throws. The numbers matter because an HTML parser keeps at most
    // three identical formatting elements to open again. Bold elements with differing ids all stay
    // on its list and pile up, while the same bold repeated does not; the two kinds of case below
    // expect opposite results for that reason.
    std::string s;
    for (int i = 0; i < n; ++i) {
      std::string p = piece;
      p.replace(p.find('N'), 1, std::to_string(i));
      s += p;
    }
    return s;
  };
  // Three times the limit of 1000, so a few levels that the parser adds or closes by itself don't
  // decide a case.
  const std::string deep = times("<div>", 3000);
  // The cases must use this variable and not a second copy of the text: the last check of the loop
  // compares c.refused with kDeep as pointers, and equal literals in two places need not share an
  // address.
  const char* kDeep = "its elements nest more than 1000 levels deep";
  // Reopening has its own limit because little markup can make many elements. With 1500 pieces of
  // "<p><b id=N>x</p>", paragraph k opens k bold elements, over a million in all. The expected
  // reason also fixes which limit is met first: this one stops the page before its depth does.
  const char* kReopened = "its markup has the parser open the same elements again too often";
  struct Case {
    const char* what;
    // The pages with too many attributes repeat the single name a. They are refused all the same,
    // so the guard counts the attributes as written, although a parser would keep only the first
    // of a name.
    std::string page;
    const char* refused; // null: read
  } cases[] = {
      {"an empty comment before", "<!-->" + deep, kDeep},
      {"an empty comment of three dashes", "<!--->" + deep + "<!-- -->", kDeep},
      {"a comment ended by --!>", "<!-- x --!>" + deep + "-->", kDeep},
      {"a stray quote in a tag", "<p a\"b>" + deep + "\"", kDeep},
      {"a stray quote in an unquoted value", "<p a=b'c>" + deep + "'", kDeep},
      {"lists nested without end tags", times("<ul><li>", 2000), kDeep},
      {"terms nested in lists", times("<dl><dt>", 2000), kDeep},
      {"tables nested in cells", times("<table><tr><td>", 1000), kDeep},
      {"links and bold reopened", times("<a href=x><b>", 1500), kDeep},
      {"bold reopened in each paragraph", numbered("<p><b id=N>x</p>", 1500), kReopened},
      {"a block left inside bold", numbered("<b id=N><div>x</b>", 1500), kDeep},
      {"a block left inside a link", numbered("<a href=N><div>x</a>", 1500), kDeep},
      {"hundreds of bold opened again at each paragraph", numbered("<p><b id=N>x", 900) + times("</p><p>x", 3000), kReopened},
      {"an element of many attributes", "<p " + times("a ", 1200) + ">", "an element of it has more than 256 attributes"},
      {"many attributes with values", "<p " + times("a='1' ", 600) + ">", "an element of it has more than 256 attributes"},
      // Only looks deep.
      {"a value holding tags", "<p title=\"" + deep + "\">x</p>" + times(" ", 3000), nullptr},
      {"a value never closed", "<p title='" + deep, nullptr},
      {"a comment holding tags", "<!--" + deep + "-->", nullptr},
      {"a script holding tags", "<script>" + deep + "</script>", nullptr},
      {"plain text to the end", "<plaintext>" + deep, nullptr},
      {"items never closed", "<ul>" + times("<li><p>x", 3000), nullptr},
      {"rows and cells never closed", "<table>" + times("<tr><td>x<td>y", 3000), nullptr},
      {"terms never closed", "<dl>" + times("<dt>x<dd><p>y", 3000), nullptr},
      {"options never closed", "<select>" + times("<optgroup><option>x", 3000), nullptr},
      {"paragraphs never closed", times("<p>x", 3000), nullptr},
      {"the same bold reopened in each paragraph", times("<p><b>x</p>", 3000), nullptr},
      {"fonts left open in cells", "<table>" + times("<tr><td><font>x</td>", 3000), nullptr},
      {"end tags of what is not open", times("<b>x</b></div></span></i>", 3000), nullptr},
  };
  // Each page goes through two readers. DecodePage must give the exact reason or accept the page;
  // InsertionPoint is compared only on whether it refuses for depth, since it may have other
  // reasons of its own to turn a page down, such as finding no place for a marker.
  for (const Case& c : cases) {
    Made<modPageReader::PageText> page = modPageReader::DecodePage(c.page);
    if (c.refused) {
      EXPECT_FALSE(page) << c.what;
      EXPECT_EQ(page.outcome.reason(), c.refused) << c.what;
    } else {
      EXPECT_TRUE(page) << c.what << ": " << page.outcome.reason();
    }
    // Publish's placing of new markers reads pages through the same guard.
    EXPECT_EQ(modMarkers::InsertionPoint(c.page, "").outcome.reason() == kDeep, c.refused == kDeep) << c.what;
  }
}

// Besides which list is chosen, the cases fix its shape: a list inside an item becomes that item's
// children, and an item without a link of its own stays as a plain text, so that the X below "No
// link" keeps its parent.
TEST(ImportPage, NavigationList) {
  struct Case {
    const char* page;
    const char* expected;
  } cases[] = {
      // The nav element's nested lists, not the larger list elsewhere.
      {"<ul><li><a href=a>A</a><li><a href=b>B</a><li><a href=c>C</a></ul>"
       "<nav><ul><li><a href='/'>Home</a></li><li><a href=\"shop/\" title=Tip>Shop &amp; more</a>"
       "<ul><li><a href=shop/a.html>Apples</a><li>No link<ol><li><a href=x>X</a></ol></ul></ul></nav>",
       "Home -> /\nShop &amp; more -> shop/\n  Apples -> shop/a.html\n  No link\n    X -> x\n"},
      // Without nav: the list with the most links.
      {"<ul><li><a href=1>One</a></ul><div><ol><li><a href=2>Two</a><li><a href=3>Three</a></ol></div>",
       "Two -> 2\nThree -> 3\n"},
      // A nav of bare links.
      {"<nav><a href=a.html>A</a> | <a href=b.html>B</a></nav>", "A -> a.html\nB -> b.html\n"},
  };
  for (const Case& c : cases) {
    // The texts come back as HTML and not as plain text: "Shop &amp; more" keeps its entity here,
    // while ReadPageHead would decode it.
    ImportResult list = modPageReader::ReadNavList(c.page);
    ASSERT_TRUE(list) << c.page << list.outcome.reason();
    // Show writes a node to a line, with two blanks for each level and " -> " before the address,
    // so one string compares texts, links, order and nesting together.
    EXPECT_EQ(Show(list.value), c.expected) << c.page;
  }
  // A page without links is a failure with a reason, not an empty list that an import would take
  // for a success.
  ImportResult none = modPageReader::ReadNavList("<p>No list here</p>");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.outcome.reason(), "the page has no list of links");
}

TEST(ImportPage, NamesAndLinksOfFiles) {
  // The name loses its extension, each run of dashes and underscores becomes one blank, and the
  // first letter is made a capital.
  EXPECT_EQ(modSiteFolder::ReadableName("garden-tools.html"), "Garden tools");
  EXPECT_EQ(modSiteFolder::ReadableName("FAQ_and__more.htm"), "FAQ and more");
  EXPECT_EQ(modSiteFolder::ReadableName("caf\xE9.html"), "Caf\xC3\xA9"); // a name that is not UTF-8
  EXPECT_EQ(modSiteFolder::ReadableName("--.html"), "--.html");              // never an empty text
  EXPECT_EQ(modSiteFolder::ReadableName("\r\r"), "Page");
  // The argument is a path on disk and not yet an address, so a percent sign in it is an ordinary
  // character and becomes %25. Slashes stay, as they separate folders; # and ? are escaped, since
  // in a link they would start the fragment or the query. Letters beyond ASCII are escaped byte by
  // byte, so é becomes %C3%A9.
  EXPECT_EQ(modSiteFolder::EscapePath("a b/c#1?x=%&y/r\xC3\xA9sum\xC3\xA9.html"),
            "a%20b/c%231%3Fx=%25%26y/r%C3%A9sum%C3%A9.html");
  // The colon has to be escaped: a relative link that begins with a word and a colon is read as an
  // address with that scheme, not as the name of a file.
  EXPECT_EQ(modSiteFolder::EscapePath("javascript:alert(1).html"), "javascript%3Aalert(1).html");
  // Runs of digits compare as numbers and letters without regard to case: page1, Page2, page02b,
  // page10 stand for 1, 2, 2 with a letter after it, and 10. Plain byte order would put Page2
  // before about, and page02b before page1.
  std::vector<std::string> names = {"page10", "Page2", "page1", "about", "page02b", "zeta"};
  std::sort(names.begin(), names.end(), [](auto& a, auto& b) { return modSiteFolder::NaturalLess(a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"about", "page1", "Page2", "page02b", "page10", "zeta"}));
}

// ---- Site folders.

class ImportSite : public ::testing::Test {
protected:
  // Has no slash at its end, so the tests add their own; Root() brings one along.
  std::string Site() const { return scratch.Root() + "site"; }
  // Writes below the site folder. A file that has to lie outside the site is put with scratch.Put
  // directly, and several tests depend on that difference.
  void Page(const std::string& relative, const std::string& bytes) { scratch.Put("site/" + relative, bytes); }
  // gtest makes a new fixture object for each test, so each starts with a scratch folder of its
  // own and no test sees another's pages.
  ScratchLibrary scratch;
};

TEST_F(ImportSite, FoldersBecomeBranchesInNaturalOrder) {
  // An index page gives its folder the title and the link and is not listed again below it:
  // garden/index.htm becomes the branch "The Garden". The folder news has no such page, so its
  // branch is named after the folder and has no link.
  Page("index.html", "<title>Welcome</title>");
  Page("about.html", "<body><h1>About us</h1>");
  Page("garden/index.htm", "<title>The Garden</title>");
  Page("garden/page10.html", "<title>Ten</title>");
  Page("garden/page2.html", "<title>Two</title>");
  Page("garden/garden-tools.php", "<html>no title");
  Page("garden/deep/inner.shtml", "<title>Inner</title>");
  Page("news/2024 report.htm", "<title>Report</title>"); // a folder without an index page
  Page("news/2025 plan.htm", "<title>Plan</title>");
  Page("images/logo.gif", "GIF89a");                     // no pages: left out
  Page("notes.txt", "not a page");
  Page(".hidden/secret.html", "<title>Secret</title>");
  Page(".draft.html", "<title>Draft</title>");
  // A menu this program exported into the site is no part of it.
  Page("menu/tree.html", "<title>Menu</title>");
  Page("menu/body.js", "");
  ImportResult r = modSiteFolder::ReadSiteFolder(Site());
  ASSERT_TRUE(r) << r.outcome.reason();
  // The order follows the names on disk and not the titles: in garden that is deep, garden-tools,
  // page2, page10, which is why "Inner" stands before "Garden tools" and "Two" before "Ten".
  EXPECT_EQ(Show(r.value), "Welcome -> index.html\n"
                          "About us -> about.html\n"
                          "The Garden -> garden/index.htm\n"
                          "  Inner -> garden/deep/inner.shtml\n" // a folder of one page is the page
                          "  Garden tools -> garden/garden-tools.php\n"
                          "  Two -> garden/page2.html\n"
                          "  Ten -> garden/page10.html\n"
                          "News\n"
                          "  Report -> news/2024%20report.htm\n"
                          "  Plan -> news/2025%20plan.htm\n");
  // Hidden files, a text file, a folder of pictures and the exported menu are passed over without
  // a word. The problem list is kept for pages that should have been read and couldn't be.
  EXPECT_EQ(Problems(r), "");
  // Counts branches as well as pages, so News is one of the ten; the nameless root is not counted.
  EXPECT_EQ(CountNodes(r.value), 10u);
}

// A page of any size is named from its start; only a source parsed whole (a page's navigation
// list) keeps the size limit.
TEST_F(ImportSite, AHugePageIsNamedFromItsStart) {
  // 20 MB of blanks, well over the 16 MB that a source parsed whole may have, so both pages below
  // can be named only by reading their start.
  const std::string body(20u << 20, ' ');
  Page("huge.html", "<html><head><title>Huge</title></head><body>" + body + "</body></html>");
  // No title, no declared character set: the first 1 MB ends inside a UTF-8 character, which the
  // read must not keep broken, or the page would read as Windows-1252.
  std::string chunk = "<p>";
  // One chunk is 87 bytes: 3 for the start tag, 40 letters of 2 bytes each, 4 for the end tag.
  // Counted from 0, the first byte of a letter stands at the odd places 3 to 81, which is what the
  // padding loop below looks for when it works out where the cut falls within a chunk.
  for (int i = 0; i < 40; ++i) chunk += "\xC3\xA9";
  chunk += "</p>";
  std::string text = "<html><body><h1>Gro\xC3\x9F</h1>";
  // Padded so that the byte before the cut is the first of a character's two.
  while ((modSiteFolder::kNamingBytes - 1 - text.size()) % chunk.size() % 2 == 0 ||
         (modSiteFolder::kNamingBytes - 1 - text.size()) % chunk.size() < 3)
    text += ' ';
  while (text.size() < modSiteFolder::kNamingBytes + chunk.size()) text += chunk;
  // Checks the padding itself before anything is read: if kNamingBytes or the chunk changes and
  // the cut no longer splits a letter, the test stops here instead of passing without having tried
  // the case.
  ASSERT_EQ(text[modSiteFolder::kNamingBytes - 1], '\xC3');
  Page("untitled.html", text + body);
  ImportResult r = modSiteFolder::ReadSiteFolder(Site());
  ASSERT_TRUE(r) << r.outcome.reason();
  EXPECT_EQ(Show(r.value), "Huge -> huge.html\nGro\xC3\x9F -> untitled.html\n");
  EXPECT_EQ(Problems(r), "");
  // A sitemap's pages are named the same way.
  Page("sitemap.xml", "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
                      "<url><loc>https://example.com/huge.html</loc></url></urlset>");
  r = modSitemap::ReadSitemap(Site() + "/sitemap.xml");
  ASSERT_TRUE(r) << r.outcome.reason();
  EXPECT_EQ(Show(r.value), "Huge -> https://example.com/huge.html\n");
  EXPECT_EQ(Problems(r), "");

  // The same file that was named without trouble above is refused here, as a navigation list can
  // stand anywhere in a page and needs all of it.
  ImportResult list = modImport::ReadSource(Site() + "/huge.html");
  EXPECT_FALSE(list);
  EXPECT_EQ(list.outcome.reason(), "larger than 16 MB");
}

TEST_F(ImportSite, UnreadablePagesAreListedWithTheirReasonAndLeftOut) {
  Page("good.html", "<title>Good</title>");
  Page("binary.html", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  // Opening a named pipe for reading waits until somebody writes to it, and nobody does here. A
  // reader that opened it like a page would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((Site() + "/pipe.html").c_str(), 0600), 0);
  Page("sub/page.html", "<title>Sub</title>");
  // The target of a link counts from the folder the link is in, so ".." is the site folder itself
  // and following it would go round without end.
  fs::create_directory_symlink("..", Site() + "/sub/loop");
  fs::create_symlink("nowhere.html", Site() + "/dangling.html");
  // Points to a folder inside the site, so it is no way out, but following it would list the pages
  // of sub twice. sub comes before twin in the order of names, so the real folder is the one that
  // is kept.
  fs::create_directory_symlink("sub", Site() + "/twin");
  // Links out of the site are not followed: the system's pages are none of the site's.
  scratch.Put("outside/system.html", "<title>System</title>");
  fs::create_directory_symlink(scratch.Root() + "outside", Site() + "/usr");
  fs::create_symlink(scratch.Root() + "outside/system.html", Site() + "/system.html");
  ImportResult r = modSiteFolder::ReadSiteFolder(Site());
  ASSERT_TRUE(r) << r.outcome.reason();
  EXPECT_EQ(Show(r.value), "Good -> good.html\nSub -> sub/page.html\n");
  // These entries don't make the import fail: the result is still good and holds the two readable
  // pages. Each entry carries its path within the site, and the expected text has them in the
  // order of their paths.
  EXPECT_EQ(Problems(r), "binary.html: not a text file\n"
                         "dangling.html: no such file or directory\n"
                         "pipe.html: not a regular file\n"
                         "sub/loop: a folder link that loops back to a folder above it\n"
                         "system.html: a link that leads outside the site's folder: not followed\n"
                         "twin: a link to a folder that is read already\n"
                         "usr: a folder link that leads outside the site's folder: not followed\n");
  if (::geteuid() != 0) { // the superuser reads everything
    Page("locked.html", "<title>Locked</title>");
    fs::permissions(Site() + "/locked.html", fs::perms::none);
    r = modSiteFolder::ReadSiteFolder(Site());
    // Looks for the one line instead of comparing the whole list, because the seven problems from
    // above are still in the folder.
    EXPECT_NE(Problems(r).find("locked.html: permission denied\n"), std::string::npos) << Problems(r);
  }
}

// A folder whose path is longer than the system takes is named with its reason, not left out
// without a word.
TEST_F(ImportSite, AFolderBeyondTheLongestPathIsNamed) {
  Page("index.html", "<title>Top</title>");
  const std::string name(200, 'd');
  // The folders are made from open descriptors, one level at a time. The limit on a path's length
  // applies to what is passed in a call, here one name of 200 bytes, and not to the depth reached,
  // so this builds a tree that no full path can name: 22 levels of 201 bytes with the slash, 4422
  // in all.
  int dir = ::open(Site().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  std::vector<int> levels{dir};
  for (int i = 0; i < 22; ++i) { // some 4,400 bytes, past PATH_MAX
    ASSERT_EQ(::mkdirat(levels.back(), name.c_str(), 0700), 0);
    levels.push_back(::openat(levels.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
  }
  ::close(::openat(levels.back(), "deep.html", O_WRONLY | O_CREAT, 0600));
  // The result is only kept here and checked after the folders are gone, since a failing ASSERT
  // would leave the test before the clean-up and the tree would stay behind.
  ImportResult r = modSiteFolder::ReadSiteFolder(Site());
  // Taken apart from the inside, as no path can name the deepest folders.
  ::unlinkat(levels.back(), "deep.html", 0);
  // Goes from the innermost folder outward, as only an empty folder can be removed. It stops
  // before index 0, which is the site folder itself: that one stays and just has its descriptor
  // closed.
  for (size_t i = levels.size() - 1; i > 0; --i) {
    ::close(levels[i]);
    ::unlinkat(levels[i - 1], name.c_str(), AT_REMOVEDIR);
  }
  ::close(dir);
  ASSERT_TRUE(r) << r.outcome.reason();
  ASSERT_EQ(r.outcome.details().size(), 1u);
  EXPECT_EQ(r.outcome.details()[0].reason, "file name too long");
  EXPECT_GT(r.outcome.details()[0].entry.size(), 4096u);
}

TEST_F(ImportSite, TextsKeepWhatTheTreesCodePageCannotHold) {
  Page("jp.html", "<title>\xE6\x97\xA5\xE6\x9C\xAC &amp; caf\xC3\xA9 \xE2\x82\xAC</title>");
  // One item serves as both the leaf and the branch style below, since only the texts matter here.
  ItemPtr leaf = NewItem();
  for (const char* p : {"Type", "Label", "UseText", "Text", "LinkURL", "LinkToolTip", "UseLinkTarget", "LinkTarget"})
    leaf->Props().Add(p, "");
  ImportResult r = modSiteFolder::ReadSiteFolder(Site());
  ASSERT_TRUE(r) << r.outcome.reason();
  std::vector<ItemPtr> items = modImport::BuildItems(r.value, {leaf, leaf});
  ASSERT_EQ(items.size(), 1u);
  // The properties hold Windows-1252, so é is the byte E9 and the euro sign 80. What that set
  // lacks is kept as a decimal reference: the two Japanese characters U+65E5 and U+672C become
  // 26085 and 26412. Text is HTML and keeps &amp;, while Label is plain and holds the bare
  // ampersand.
  EXPECT_EQ(items[0]->Text("Text"), "&#26085;&#26412; &amp; caf\xE9 \x80");
  EXPECT_EQ(items[0]->Text("Label"), "&#26085;&#26412; & caf\xE9 \x80");
  EXPECT_EQ(items[0]->Text("LinkURL"), "jp.html");
}

TEST_F(ImportSite, ReadsOnlyAndCancels) {
  for (int i = 0; i < 20; ++i) Page("p" + std::to_string(i) + ".html", "<title>P</title>");
  // A folder's time changes when an entry is added to it, removed or renamed, so an equal time
  // afterwards shows that reading left nothing in the folder, not even for a moment.
  auto before = fs::last_write_time(Site());
  size_t calls = 0;
  // Returning false from the callback cancels the reading. The test on total keeps a call made
  // while no total is known from counting as the one to stop at.
  ImportResult r = modSiteFolder::ReadSiteFolder(Site(), [&](size_t done, size_t total) {
    ++calls;
    return !(total > 0 && done == 5);
  });
  // A cancelled import is neither a success nor an ordinary failure: the result is false as well,
  // so a caller that wants to stay quiet about it has to ask for cancelled().
  EXPECT_TRUE(r.outcome.cancelled());
  EXPECT_FALSE(r);
  EXPECT_GT(calls, 5u);
  EXPECT_EQ(fs::last_write_time(Site()), before);
  size_t entries = 0;
  for (auto it = fs::recursive_directory_iterator(Site()); it != fs::recursive_directory_iterator(); ++it) ++entries;
  EXPECT_EQ(entries, 20u);

  EXPECT_FALSE(modSiteFolder::ReadSiteFolder(scratch.Root() + "missing"));
  // The hidden file is there only so that the folder exists; names that begin with a dot are not
  // read, so the folder counts as having no pages.
  Page("empty/.keep", "");
  ImportResult none = modSiteFolder::ReadSiteFolder(Site() + "/empty");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.outcome.reason(), "the folder holds no web pages");
}

// ---- Sitemaps.

TEST_F(ImportSite, SitemapFollowsThePathsOfItsAddresses) {
  // Just three of the addresses have a page on disk and take its title. The others are named from
  // the last part of their path, as "First post" is from first-post.html.
  Page("index.html", "<title>Home page</title>");
  Page("shop/index.html", "<title>Shop</title>");
  Page("shop/red-apples.html", "<title>Red Apples</title>");
  Page("sitemap.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">
  <url><loc>https://example.com/</loc></url>
  <url><loc> https://example.com/shop/red-apples.html </loc></url>
  <url><loc>https://example.com/shop/</loc></url>
  <url><loc>https://example.com/blog/2024/first-post.html?x=1</loc></url>
  <url><loc>https://elsewhere.example/page.html</loc></url>
  <url><loc>https://example.com/../../../etc/passwd</loc></url>
</urlset>)");
  ImportResult r = modSitemap::ReadSitemap(Site() + "/sitemap.xml");
  ASSERT_TRUE(r) << r.outcome.reason();
  // The nesting comes from the paths and not from the order of the entries: red-apples.html is
  // listed before /shop/ and still ends up below it. The levels blog and 2024 have no address of
  // their own, so they become branches without a link. The query ?x=1 stays in the link but is no
  // part of the name.
  EXPECT_EQ(Show(r.value), "Home page -> https://example.com/\n"
                          "Shop -> https://example.com/shop/\n"
                          "  Red Apples -> https://example.com/shop/red-apples.html\n"
                          "Blog\n"
                          "  2024\n"
                          "    First post -> https://example.com/blog/2024/first-post.html?x=1\n"
                          "Etc\n" // ".." climbs no higher than the site's root, as in a browser
                          "  Passwd -> https://example.com/../../../etc/passwd\n");
  EXPECT_EQ(Problems(r), "https://elsewhere.example/page.html: outside the site\n");
}

TEST_F(ImportSite, SitemapIndexReadsItsLocalParts) {
  Page("a.html", "<title>Page A</title>");
  Page("maps/part1.xml", "<urlset><url><loc>http://x.org/a.html</loc></url></urlset>");
  Page("maps/part2.xml", "<urlset><url><loc>http://x.org/b.html</loc></url></urlset>");
  Page("sitemap.xml", "<sitemapindex>"
                      "<sitemap><loc>http://x.org/maps/part1.xml</loc></sitemap>"
                      "<sitemap><loc>http://x.org/maps/part2.xml</loc></sitemap>"
                      "<sitemap><loc>http://x.org/sitemap.xml</loc></sitemap>" // itself: read once
                      "<sitemap><loc>http://x.org/maps/missing.xml</loc></sitemap>"
                      "<sitemap><loc>http://x.org/maps/%2e%2e/%2e%2e/outside.xml</loc></sitemap>"
                      "</sitemapindex>");
  // The file does exist, one folder above the site. If the encoded dots led there, "Secret" would
  // show up in the tree, so "not found" below proves that the way stops at the site folder.
  scratch.Put("outside.xml", "<urlset><url><loc>http://x.org/secret.html</loc></url></urlset>");
  ImportResult r = modSitemap::ReadSitemap(Site() + "/sitemap.xml");
  ASSERT_TRUE(r) << r.outcome.reason();
  EXPECT_EQ(Show(r.value), "Page A -> http://x.org/a.html\nB -> http://x.org/b.html\n");
  // Parts that can't be found are reported while the others are still read. The entry that names
  // the index itself causes neither a problem nor a second reading.
  EXPECT_EQ(Problems(r), "http://x.org/maps/missing.xml: not found in the site's folder\n"
                         "http://x.org/maps/%2e%2e/%2e%2e/outside.xml: not found in the site's folder\n");
  // A wrong root element, XML that is cut off and an empty text are each refused, where an empty
  // tree would look like a site without pages.
  for (const char* bad : {"<html/>", "<urlset", ""}) EXPECT_FALSE(modSitemap::ReadSitemapText(bad, Site())) << bad;
}

TEST_F(ImportSite, AddressesNeverLeadOutOfTheSite) {
  Page("in.html", "x");
  Page("docs/index.htm", "x");
  // Lies beside the site folder under the name that the climbing paths ask for, so a lookup that
  // got out would find a real file and return it.
  scratch.Put("secret.html", "x");
  fs::create_symlink(scratch.Root() + "secret.html", Site() + "/link.html");
  // An empty expected value means that no file may be returned. With %00 the decoded zero byte
  // would end the path for the system's calls and turn "/in.html%00.gif" into in.html, so such a
  // path must give nothing.
  struct Case {
    const char* path;
    std::string expected;
  } cases[] = {
      {"/in.html", Site() + "/in.html"},
      {"/docs/", Site() + "/docs/index.htm"},
      {"/docs", Site() + "/docs/index.htm"},
      {"/docs/../in.html", Site() + "/in.html"},
      {"/../secret.html", ""},   // ".." stops at the root: the site has no such page
      {"/%2e%2e/secret.html", ""},
      {"/..%2fsecret.html", ""}, // an encoded separator is no separator
      {"/in.html%00.gif", ""},
      {"/link.html", ""},        // a link that leads out of the folder
      {"/.hidden", ""},
      {"/missing.html", Site() + "/missing.html"},
  };
  for (const Case& c : cases) {
    std::string got = modSitemap::LocalFile(Site(), c.path);
    // LocalFile returns only files that exist. The case /missing.html names the path it would
    // have, and as nothing is there, the else branch asks for the empty string.
    if (c.expected.empty() || fs::exists(c.expected)) EXPECT_EQ(got, c.expected) << c.path;
    else EXPECT_EQ(got, "") << c.path;
  }
}

// ---- Outline files and the items made from them.

namespace {

// An item as a template gives it, with every property an imported item touches.
ItemPtr StyleItem(const char* type, const char* label, bool openBullet) {
  // The label also goes into FontFamily and the picture's path. An import overwrites the label,
  // text and link of an item, so these two are what still tells afterwards which style it was made
  // from. UseExpanded is what sets a branch style apart from a leaf style.
  ItemPtr item = NewItem();
  item->Props().Add("Type", type);
  item->Props().Add("Label", label);
  item->Props().Add("Opened", "False");
  item->Props().Add("UseExpanded", openBullet ? "True" : "False");
  item->Props().Add("imgCollapsed", std::string("Bullet Icons\\") + label + ".gif");
  item->Props().Add("UseText", "False");
  item->Props().Add("Text", "");
  item->Props().Add("FontFamily", label);
  item->Props().Add("LinkURL", "");
  item->Props().Add("LinkToolTip", "");
  item->Props().Add("UseLinkTarget", "Default");
  item->Props().Add("LinkTarget", "");
  return item;
}

} // namespace

TEST(ImportOutline, TreeWrittenAndReadBackIsTheSameTree) {
  ImportNode root;
  ImportNode home{"Home &amp; Garden", "", "index.html", "", "", {}};
  ImportNode shop{"<b>Shop</b>", "Shop section", "shop/", "_top", "All \"we\" sell", {}};
  // The children have to be in place before the nodes go into the root, because that assignment
  // copies them.
  shop.children.push_back({"\xE6\x97\xA5\xE6\x9C\xAC caf\xC3\xA9 \xE2\x82\xAC", "", "r\xC3\xA9sum\xC3\xA9.html", "", "", {}});
  shop.children.push_back({"Yes", "", "", "", "", {}}); // a text that reads as a switch word
  root.children = {home, shop};
  // The leaf style comes first and the branch style second. A node with children gets the second,
  // so shop is dressed as Branch and home as Leaf.
  modImport::ItemStyles styles{StyleItem("Template", "Leaf", false), StyleItem("Template", "Branch", true)};
  ItemPtr base = NewItem();
  base->Props().Add("Type", "Base");
  for (const ItemPtr& item : modImport::BuildItems(root, styles)) base->ItemSet().Append(item);

  const ItemPtr& shopItem = base->SubItems()[1];
  EXPECT_EQ(shopItem->Text("FontFamily"), "Branch");
  EXPECT_EQ(base->SubItems()[0]->Text("FontFamily"), "Leaf");
  // The styles are of type Template, so this shows that the copy was turned into an ordinary item.
  EXPECT_EQ(shopItem->Text("Type"), "Item");
  EXPECT_TRUE(shopItem->Bool("UseText"));
  EXPECT_EQ(shopItem->Text("LinkTarget"), "_top");
  EXPECT_EQ(shopItem->Text("UseLinkTarget"), "True");
  // The node held the address with its letters as they are; building the item escapes them.
  // Reading the outline back must not escape them a second time, which the comparison of the XML
  // below would show as %25.
  EXPECT_EQ(shopItem->SubItems()[0]->Text("LinkURL"), "r%C3%A9sum%C3%A9.html");
  EXPECT_EQ(shopItem->SubItems()[1]->Text("Text"), "Yes");

  ImportNode outline = modImport::OutlineOf(*base);
  for (bool opml : {true, false}) {
    std::string text = opml ? modOutlineFile::OpmlText(outline, "Site") : modOutlineFile::JsonText(outline, "Site");
    ImportResult back = opml ? modOutlineFile::ReadOpml(text) : modOutlineFile::ReadJson(text);
    ASSERT_TRUE(back) << back.outcome.reason() << text;
    // Built with the same styles as the first tree, so any difference between the two can only
    // come from the outline text in between.
    ItemPtr again = NewItem();
    for (const ItemPtr& item : modImport::BuildItems(back.value, styles)) again->ItemSet().Append(item);
    ASSERT_EQ(again->SubItems().size(), base->SubItems().size());
    for (size_t i = 0; i < base->SubItems().size(); ++i) // the item XML holds the whole item with its sub-items
      EXPECT_EQ(again->SubItems()[i]->XMLText(), base->SubItems()[i]->XMLText()) << text;
  }
}

TEST(ImportOutline, ReadsWhatOtherToolsWrite) {
  // An outline without text is named by its title, and of a feed's two addresses the page for
  // readers is taken, not the feed itself.
  ImportResult opml = modOutlineFile::ReadOpml(
      "<?xml version='1.0'?><opml version='1.0'><head/><body>"
      "<outline title='Feeds'><outline text='News' type='rss' xmlUrl='http://n/rss' htmlUrl='http://n/'/></outline>"
      "</body></opml>");
  ASSERT_TRUE(opml) << opml.outcome.reason();
  EXPECT_EQ(Show(opml.value), "Feeds\n  News -> http://n/\n");
  ImportResult json = modOutlineFile::ReadJson(
      "\xEF\xBB\xBF[{\"title\": \"A\\u00e9\\ud83d\\ude00\", \"url\": \"a.html\", \"id\": 7, \"extra\": [1, {\"x\": null}],"
      " \"children\": [{\"name\": \"B\", \"href\": \"b.html\", \"link\": null}]}]");
  ASSERT_TRUE(json) << json.outcome.reason();
  EXPECT_EQ(Show(json.value), "A\xC3\xA9\xF0\x9F\x98\x80 -> a.html\n  B -> b.html\n");
}

// What could run a script once published is told, by entry, and kept as it came.
TEST(ImportOutline, WarningsNameScriptLinksAndHandlersAndChangeNothing) {
  // The odd spellings are there because browsers drop blanks and control characters before an
  // address, and tabs within it, and ignore the case of its scheme. In a text only attributes
  // inside a tag count: "onion=1" between tags and a class named onion give no warning, while in
  // "<svg/onload=x()>" the slash separates the name like a blank.
  struct Case {
    const char* text;
    const char* link;
    const char* warning; // null: none
  } cases[] = {
      {"Plain", "a.html", nullptr},
      {"Run", "javascript:alert(1)", "its link is a javascript: address, kept as it came"},
      {"Spaced", " \x01JavaScript:x()", "its link is a javascript: address, kept as it came"},
      {"Split", "java\tscript:x()", "its link is a javascript: address, kept as it came"},
      {"Old", "VBScript:x", "its link is a vbscript: address, kept as it came"},
      {"Data", "data:text/html,<script>x</script>", "its link is a data: address, kept as it came"},
      {"A page named so", "javascript.html", nullptr},
      {"<b onclick=\"x()\">Bold</b>", "", "its text holds an event handler (onclick), kept as it came"},
      {"<img src=x onerror = x()>", "", "its text holds an event handler (onerror), kept as it came"},
      {"<svg/onload=x()>", "", "its text holds an event handler (onload), kept as it came"},
      {"<script>x()</script>", "", "its text holds a script element, kept as it came"},
      {"Bacon onion=1 <b class=onion>x</b>", "", nullptr},
  };
  for (const Case& c : cases) {
    ImportNode root;
    root.children.push_back({c.text, "", c.link, "", "", {}});
    const ImportNode before = root;
    std::vector<OutcomeDetail> warnings = modImport::Warnings(root);
    if (!c.warning) {
      EXPECT_TRUE(warnings.empty()) << c.text;
    } else {
      // Exactly one warning for each entry; the ASSERT also keeps the two lines below from
      // reaching into an empty list.
      ASSERT_EQ(warnings.size(), 1u) << c.text;
      EXPECT_EQ(warnings[0].entry, c.text);
      EXPECT_EQ(warnings[0].reason, c.warning) << c.text;
    }
    EXPECT_EQ(root.children[0].link, before.children[0].link);
  }
}

TEST(ImportOutline, DamagedFilesAreRefusedWithAReason) {
  // The number in a message is the offset from 0 where reading stopped. In {"items": [{"text":
  // 5}]} the 5 stands at byte 20. For an unknown escape it is the place after the escape's letter,
  // 13 and not 11, and for a string without its end it is the length of the text.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "not an outline: an outline must be an object or an array (at byte 0)"},
      {"{\"items\": [{\"text\": 5}]}", "not an outline: \"text\" must be text (at byte 20)"},
      {"[{\"text\": \"a\"}] x", "not an outline: text after the end of the outline (at byte 16)"},
      {"[{\"text\": \"a", "not an outline: a string without its end (at byte 12)"},
      {"[{\"text\": \"\\x\"}]", "not an outline: an unknown escape in a string (at byte 13)"},
      {"{\"items\": [{\"text\" \"a\"}]}", "not an outline: ':' expected (at byte 19)"},
  };
  for (const Case& c : cases) {
    ImportResult r = modOutlineFile::ReadJson(c.text);
    EXPECT_FALSE(r) << c.text;
    EXPECT_EQ(r.outcome.reason(), c.message) << c.text;
  }
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "{\"items\":[";
  // Compares only the first 46 characters, which include the limit of 256, and leaves the rest of
  // the message open.
  EXPECT_EQ(modOutlineFile::ReadJson(deep).outcome.reason().substr(0, 46), "not an outline: items nested more than 256 lev");
  std::string deepOpml = "<opml><body>";
  for (int i = 0; i < 300; ++i) deepOpml += "<outline text='x'>";
  // The outlines are 300 deep but not closed, and the XML error is what gets reported. Only with
  // the end tags added does the file parse, and then the limit on nesting refuses it.
  EXPECT_EQ(modOutlineFile::ReadOpml(deepOpml).outcome.reason(), "not an OPML file: Start-end tags mismatch");
  for (int i = 0; i < 300; ++i) deepOpml += "</outline>";
  EXPECT_EQ(modOutlineFile::ReadOpml(deepOpml + "</body></opml>").outcome.reason(), "outlines nested more than 256 levels deep");
  EXPECT_EQ(modOutlineFile::ReadOpml("<rss/>").outcome.reason(), "not an OPML file: its root element is not opml");
}

TEST(ImportOutline, TemplatesGiveLeafAndBranchStyles) {
  ItemPtr base = NewItem();
  base->Props().Add("Type", "Base");
  // The last resort, used when a tree has neither templates nor items of its own.
  ItemPtr blank = StyleItem("Item", "Blank", false);
  // Item templates: the first with an open bullet dresses branches, the first without leaves.
  base->ItemSet().Append(StyleItem("Template", "Link", false));
  base->ItemSet().Append(StyleItem("Template", "Folder", true));
  base->ItemSet().Append(StyleItem("Template", "Other", false));
  modImport::ItemStyles s = modImport::StylesOf(*base, blank);
  // Order decides among equals: Other has no open bullet either, but Link comes before it.
  EXPECT_EQ(s.leaf->Text("Label"), "Link");
  EXPECT_EQ(s.branch->Text("Label"), "Folder");
  // Only leaf templates: they dress branches too.
  ItemPtr buttons = NewItem();
  buttons->ItemSet().Append(StyleItem("Template", "Button", false));
  s = modImport::StylesOf(*buttons, blank);
  EXPECT_EQ(s.branch->Text("Label"), "Button");
  // No templates: the template's own items, then the blank item.
  ItemPtr plain = NewItem();
  ItemPtr folder = StyleItem("Item", "Folder", true);
  folder->ItemSet().Append(StyleItem("Item", "Page", false));
  plain->ItemSet().Append(folder);
  s = modImport::StylesOf(*plain, blank);
  EXPECT_EQ(s.branch->Text("Label"), "Folder");
  // The item Page would suit as a leaf, but it lies inside Folder. Only the tree's top items are
  // looked at, so Folder serves for both.
  EXPECT_EQ(s.leaf->Text("Label"), "Folder");
  s = modImport::StylesOf(*NewItem(), blank);
  // Compares the pointers: the blank item itself is handed back, not a copy of it.
  EXPECT_EQ(s.leaf, blank);
  EXPECT_EQ(s.branch, blank);
}

TEST(ImportOutline, ShippedTemplatesLoseTheirSampleItems) {
  Made<modImport::Template> loaded =
      modImport::LoadTemplate(BW_APP_DIR "/Engine/Templates/File Explorer.tree", BW_APP_DIR "/Engine/Templates/Blank.item");
  ASSERT_TRUE(loaded) << loaded.outcome.reason();
  EXPECT_EQ(loaded.value.styles.branch->Text("Label"), "Folder");
  EXPECT_EQ(loaded.value.styles.leaf->Text("Label"), "Document");
  // Only the templates may be left under the base, so that a new tree starts with the user's items
  // and none of the samples.
  for (const ItemPtr& sub : loaded.value.base->SubItems()) EXPECT_TRUE(sub->IsTemplate()) << sub->Text("Label");
  EXPECT_FALSE(modImport::LoadTemplate(BW_APP_DIR "/Engine/Templates/Missing.tree", BW_APP_DIR "/Engine/Templates/Blank.item"));
}

TEST(ImportCharset, DecodingHelpers) {
  // The text is longer than eight bytes and has its only special letter at the end, so a check
  // that skips over plain ASCII in blocks must still look at what follows them. The bad string
  // with FF after eight letters tries the same from the other side.
  EXPECT_TRUE(modCharset::IsUtf8("plain ascii text that runs past eight bytes \xC3\xA9"));
  // In order: a slash written in two bytes where one is enough, a surrogate half (U+D800), a
  // number beyond the last character (U+110000), a character cut off after two of its three bytes,
  // and a byte that UTF-8 doesn't use.
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "abcdefgh\xFF"})
    EXPECT_FALSE(modCharset::IsUtf8(bad)) << bad;
  // Byte 81 has no character in Windows-1252. It is passed on as the control character U+0081,
  // which is C2 81 in UTF-8, instead of being dropped or replaced.
  EXPECT_EQ(modCharset::Cp1252ToUtf8("\x80\x81\xE9"), "\xE2\x82\xAC\xC2\x81\xC3\xA9");
  // Blanks around the name and its case don't matter, and Latin 1 is taken as windows-1252, as it
  // is for a page that declares it.
  EXPECT_EQ(modCharset::CanonicalName(" Latin1 "), "windows-1252");
  EXPECT_EQ(modCharset::CanonicalName("UTF8"), "utf-8");
}
