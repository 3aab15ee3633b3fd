// Publishing the menu into a site's own pages: the markers, each page's menu, what is written and
// what is left alone, and undo.
#include "core/files/modAtomicFile.h"
#include "core/import/modSiteFolder.h"
#include "core/publish/clsSiteMenu.h"
#include "core/publish/modMarkers.h"
#include "core/publish/modPublish.h"
#include "core/web/modPage.h"
#include "core/web/modScript.h"

#include "core/model/modCommon.h"
#include "support/MediaLibrary.h"
#include "support/PublishOptions.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TreeBuilder;
namespace fs = std::filesystem;
using modPublish::PageOutcome;

namespace {

const std::string kStart(modMarkers::kStart), kEnd(modMarkers::kEnd);

// Home, Docs (Guide, Deep (Café)), About, and a link out of the site.
ItemPtr SiteTree() {
  // The tree holds windows-1252 text, so é is the byte E9 here, while the page's name on disk has
  // the UTF-8 bytes C3 A9; matching the two takes a conversion. Deep has no address of its own,
  // and Elsewhere ends in about.html like About without naming a page of the site.
  ItemPtr base = Base({{"Label", "Site"}});
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}}));
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}, {"LinkURL", "docs/"}}));
  Add(docs, Item({{"Text", "Guide"}, {"LinkURL", "docs/guide.html#top"}}));
  ItemPtr deep = Add(docs, Item({{"Text", "Deep"}}));
  Add(deep, Item({{"Text", "Caf\xE9"}, {"LinkURL", "docs/deep/caf\xE9.html"}}));
  Add(base, Item({{"Text", "About"}, {"LinkURL", "about.html"}, {"Opened", "True"}}));
  Add(base, Item({{"Text", "Elsewhere"}, {"LinkURL", "https://example.com/about.html"}}));
  return base;
}

std::string Page(const std::string& before, const std::string& between, const std::string& after) {
  return before + kStart + between + kEnd + after;
}

// Pages in several folders and encodings, each with text outside its markers that must stay.
struct FixturePage {
  const char* path;
  std::string bytes;
};
// The bytes are compared exactly after publishing, so a conversion would show: a UTF-8 byte order
// mark with CR LF, UTF-8 with LF, windows-1252 with CR LF, and a nested page with a UTF-8 name.
// The line ends matter too, as the menu is written with those of its page.
std::vector<FixturePage> FixturePages() {
  return {
      {"index.html", Page("\xEF\xBB\xBF<!DOCTYPE html>\r\n<html><body>\r\n<nav>", "old", "</nav>\r\n<p>\xE2\x82\xAC</p></body></html>\r\n")},
      {"docs/index.html", Page("<!DOCTYPE html>\n<meta charset=utf-8>\n<body><aside>\n", "\n", "\n</aside>\xC3\xA9\n")},
      {"docs/guide.html", Page("<html><head><meta charset=windows-1252></head>\r\n<body>\xE9\xE8", "", "\xFC</body>\r\n")},
      {"docs/deep/caf\xC3\xA9.html", Page("<body>\n", "<script src=\"../../old/body.js\"></script>\n", "\n</body>\n")},
  };
}

struct Site : TempFolder {
  Site() {
    for (const FixturePage& p : FixturePages()) Write(p.path, p.bytes);
  }
  std::string Read(const std::string& page) const { return modCommon::ReadFileText(Path() + page); }
  // Drops the last character, taking Path() to end in a slash: /tmp/x/ becomes /tmp/x.
  std::string Root() const { return Path().substr(0, Path().size() - 1); }
};

// Copies the reports, so the result outlives a temporary Report. A page listed twice keeps its
// first entry, and at() on a page that was not listed throws, which fails the test.
std::map<std::string, modPublish::PageReport> ByPage(const modPublish::Report& r) {
  std::map<std::string, modPublish::PageReport> m;
  for (const auto& p : r.pages) m.emplace(p.page, p);
  return m;
}

// from is just past the start marker and to is the first byte of the end marker. Without one
// proper pair there is no text between them to return, and the result is "?".
std::string Between(const std::string& page) {
  modMarkers::Found f = modMarkers::FindMarkers(page);
  return f.kind == modMarkers::Found::Kind::Pair ? page.substr(f.from, f.to - f.from) : std::string("?");
}

// lstat does not follow links, so a link gives its own time. The zeroed structure gives time 0 if
// the call fails.
timespec ModTime(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mtim;
}

} // namespace

TEST(PublishMarkers, FindsOnePairOrSaysWhyNot) {
  struct Case {
    std::string page;
    modMarkers::Found::Kind kind;
    const char* reason;
  } cases[] = {
      {"<p>no menu</p>", modMarkers::Found::Kind::None, ""},
      {Page("a", "menu", "b"), modMarkers::Found::Kind::Pair, ""},
      {"a" + kEnd + "b" + kStart + "c", modMarkers::Found::Kind::Broken, "its end marker stands before its start marker"},
      {"a" + kStart + "b", modMarkers::Found::Kind::Broken, "its start marker has no end marker"},
      {"a" + kEnd, modMarkers::Found::Kind::Broken, "its end marker has no start marker"},
      {Page("", "", "") + Page("", "", ""), modMarkers::Found::Kind::Broken, "it holds more than one start marker"},
      {Page("", "", kEnd), modMarkers::Found::Kind::Broken, "it holds more than one end marker"},
      // Byte for byte: other spacing or case is no marker.
      {"<!--branchwork menu--><!-- /branchwork menu -->", modMarkers::Found::Kind::Broken, "its end marker has no start marker"},
      {"<!-- Branchwork Menu --><!-- /Branchwork Menu -->", modMarkers::Found::Kind::None, ""},
  };
  for (const Case& c : cases) {
    modMarkers::Found f = modMarkers::FindMarkers(c.page);
    EXPECT_EQ(f.kind, c.kind) << c.page;
    EXPECT_EQ(f.reason, c.reason) << c.page;
    if (f.kind == modMarkers::Found::Kind::Pair) {
      EXPECT_EQ(c.page.substr(f.from, f.to - f.from), "menu");
    }
  }
}

// Marker text counts only as comments of the page's markup: where a script, a style, a text
// area, the title, an attribute or CDATA holds it, the page merely quotes it, and writing the menu
// there would break the script or the attribute open.
TEST(PublishMarkers, MarkerTextThatThePageQuotesIsNoMarker) {
  const std::string pair = kStart + "menu" + kEnd;
  const char* kQuoted = "its marker text stands only where the page quotes it (in a script, a style, a text area, the "
                        "title, an attribute or CDATA), not as comments of its markup";
  struct Case {
    const char* what;
    std::string page;
  } cases[] = {
      {"a script's string", "<script>var s = \"" + pair + "\";</script>"},
      {"a script whose end tag has attributes", "<script>var s = '" + pair + "';</script  >"},
      {"a style", "<style>/* " + pair + " */</style>"},
      {"a text area", "<textarea>" + pair + "</textarea>"},
      {"the title", "<title>" + pair + "</title>"},
      {"an attribute", "<div title=\"" + pair + "\"></div>"},
      {"an attribute in single quotes", "<div data-x='a " + pair + " b'>"},
      {"CDATA in a drawing", "<svg><![CDATA[" + pair + "]]></svg>"},
      {"a larger comment", "<!-- a note on " + kStart + " and more"},
  };
  for (const Case& c : cases) {
    modMarkers::Found f = modMarkers::FindMarkers("<body>" + c.page + "</body>");
    EXPECT_EQ(f.kind, modMarkers::Found::Kind::Broken) << c.what;
    EXPECT_EQ(f.reason, kQuoted) << c.what;
    // The real markers beside the quoted ones are found, where they stand.
    const std::string both = "<body>" + c.page + "<nav>" + pair + "</nav></body>";
    f = modMarkers::FindMarkers(both);
    ASSERT_EQ(f.kind, modMarkers::Found::Kind::Pair) << c.what << ": " << f.reason;
    EXPECT_EQ(f.from, both.rfind(kStart) + kStart.size()) << c.what;
  }
  // A stray quote in a tag opens no value; CDATA outside a drawing is a comment to its ">".
  EXPECT_EQ(modMarkers::FindMarkers("<p a\"b>" + pair + "\"").kind, modMarkers::Found::Kind::Pair);
  EXPECT_EQ(modMarkers::FindMarkers("<![CDATA[x]]>" + pair).kind, modMarkers::Found::Kind::Pair);
}

TEST(PublishMarkers, InsertionPointAfterAnElementOrAtTheBodysStart) {
  struct Case {
    const char* page;
    const char* id;
    const char* before; // the page up to the place found; null when there is none
  } cases[] = {
      {"<html><body class=x>\n<nav id=side><a>x</a></nav><p>", "", "<html><body class=x>"},
      {"<html><body class=x>\n<nav id=side><a>x</a></nav><p>", "side", "<html><body class=x>\n<nav id=side><a>x</a></nav>"},
      {"<body><HR ID=rule><p id=p>text", "rule", "<body><HR ID=rule>"},
      {"<body><p id=p>text", "p", nullptr},                         // no end tag written out
      {"<head><meta id=m></head><body><p>", "m", nullptr},          // not in the body
      {"<body><!-- <nav id=side></nav> --><p>", "side", nullptr},  // in a comment
      {"<p>no body tag</p>", "", nullptr},
      {"<body><div id=\"a\"><div id=\"b\">\xE9</div></div>", "b", "<body><div id=\"a\"><div id=\"b\">\xE9</div>"},
  };
  for (const Case& c : cases) {
    Made<size_t> at = modMarkers::InsertionPoint(c.page, c.id);
    EXPECT_EQ(at.outcome.ok(), c.before != nullptr) << c.page << " " << c.id << " " << at.outcome.reason();
    if (at && c.before) {
      EXPECT_EQ(std::string(c.page).substr(0, at.value), c.before);
    }
    if (!at) {
      EXPECT_FALSE(at.outcome.reason().empty());
    }
  }
}

TEST(PublishMarkers, ContentsRangeOfAnElementOrWhyNot) {
  struct Case {
    const char* page;
    const char* id;
    const char* contents; // the bytes found; null when there is no such place
  } cases[] = {
      {"<body><ul id=side class=sidebar>\n<li><a href=a.html>A</a></li>\n</ul><p>", "side", "\n<li><a href=a.html>A</a></li>\n"},
      {"<body><div id=empty></div>", "empty", ""},
      {"<body><DIV ID=x><div id=y>in</div></DIV>", "x", "<div id=y>in</div>"},
      {"<body><hr id=rule>", "rule", nullptr},       // holds no content
      {"<body><p id=p>text", "p", nullptr},          // no end tag written out
      {"<body><div id=a></div>", "b", nullptr},      // no such element
  };
  for (const Case& c : cases) {
    Made<std::pair<size_t, size_t>> range = modMarkers::ContentsRange(c.page, c.id);
    EXPECT_EQ(range.outcome.ok(), c.contents != nullptr) << c.page << " " << range.outcome.reason();
    if (range && c.contents) {
      EXPECT_EQ(std::string(c.page).substr(range.value.first, range.value.second - range.value.first), c.contents);
    }
    if (!range) {
      EXPECT_FALSE(range.outcome.reason().empty());
    }
  }
}

TEST(PublishMenu, SitePathsAsTheBrowserResolvesThem) {
  // An empty path means the link names no page of this site; the root itself is "/". Backslashes
  // and escaped dots are understood before the path is resolved, so docs/%2E%2e/a.html goes into
  // docs, back up, and ends as a.html. Windows-1252 letters become escaped UTF-8, the byte E9
  // giving %C3%A9.
  struct Case {
    const char* link;
    const char* path;
  } cases[] = {
      {"a.html", "a.html"},
      {"./docs/../a.html#part", "a.html"},
      {"/docs/a.html", "docs/a.html"},
      {"docs\\a.html", "docs/a.html"},
      {"docs/%2E%2e/a.html", "a.html"},
      {"../../a.html", "a.html"}, // above the root stays at the root
      {"a b.html", "a%20b.html"},
      {"caf\xE9.html", "caf%C3%A9.html"},
      {"caf%c3%a9.html", "caf%c3%a9.html"}, // escapes are compared as written
      {"docs/", "docs/"},
      {"docs/.", "docs/"},
      {"./", "/"},
      {"a.html?x=1", ""},
      {"#top", ""},
      {"", ""},
      {"https://example.com/a.html", ""},
      {"//example.com/a.html", ""},
      {"mailto:x@example.com", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(clsSiteMenu::SitePath(c.link), c.path) << c.link;
  // A name on disk is UTF-8 and unescaped, so its percent sign is a plain character and becomes
  // %25. The é comes out as %C3%A9, the same as from a link, which lets a page be matched with its
  // entry.
  EXPECT_EQ(clsSiteMenu::PagePath("docs/caf\xC3\xA9 100%.html"), "docs/caf%C3%A9%20100%25.html");
}

// A page is marked current whichever way its link escapes its name: as New from Site writes the
// link, as a browser writes it, or as the file is named.
TEST(PublishMenu, APageIsCurrentWhateverEscapingItsLinkUses) {
  for (std::string name : {"a&b.html", "x[1].html", "back\\slash.html", "50%.html", "caf\xC3\xA9 menu.html", "docs/a&b/index.html"}) {
    for (std::string link : {modSiteFolder::EscapePath(name), clsSiteMenu::PagePath(name)}) {
      // Unescaped, a backslash is a browser's "/": that link leads to another page.
      if (link.find('\\') != std::string::npos) continue;
      ItemPtr base = Base({{"Label", "Site"}});
      Add(base, Item({{"Text", "Other"}, {"LinkURL", "other.html"}}));
      Add(base, Item({{"Text", "It"}, {"LinkURL", link}}));
      EXPECT_EQ(clsSiteMenu(*base, "menu").Current(name), 1u) << name << " linked as " << link;
    }
  }
}

TEST(PublishMenu, EachPageGetsItsOwnAddressesEntryAndOpenBranch) {
  ItemPtr base = SiteTree();
  Add(base, Item({{"Text", "Guide again"}, {"LinkURL", "docs/guide.html"}})); // the first one is the page's
  clsSiteMenu menu(*base, "assets/menu");
  struct Case {
    const char* page;
    const char* up;      // from the page to the site's root
    const char* current; // the entry marked, or null
    bool docsOpen, deepOpen;
    bool docsListed; // Docs's items: on its own page and below it; elsewhere Docs's page lists them
  } cases[] = {
      {"index.html", "", "Home", false, false, false},
      {"docs/index.html", "../", "Docs", false, false, true},
      {"docs/guide.html", "../", "Guide", true, false, true},
      {"docs/deep/caf\xC3\xA9.html", "../../", "Caf&#233;", true, true, true},
      {"other.html", "", nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    std::string text = menu.Text(c.page, "\n");
    std::string up = c.up;
    SCOPED_TRACE(c.page);
    EXPECT_TRUE(text.starts_with("\n<script src=\"" + up + "assets/menu/head.js\" charset=\"windows-1252\"></script>\n"
                                 "<script src=\"" + up + "assets/menu/custom.js\" charset=\"windows-1252\"></script>\n"
                                 "<link rel=\"stylesheet\" href=\"" + up + "assets/menu/place.css\">\n<noscript>\n"));
    EXPECT_TRUE(text.ends_with("</noscript>\n<script src=\"" + up + "assets/menu/body.js\" charset=\"windows-1252\"></script>\n"));
    EXPECT_EQ(text.find("<a href=\"" + up + "docs/guide.html#top\"") != std::string::npos, c.docsListed) << text;
    EXPECT_NE(text.find("<a href=\"https://example.com/about.html\">Elsewhere</a>"), std::string::npos);
    size_t marks = 0;
    for (size_t at = text.find("aria-current"); at != std::string::npos; at = text.find("aria-current", at + 1)) ++marks;
    EXPECT_EQ(marks, c.current ? 1u : 0u);
    if (c.current) {
      EXPECT_NE(text.find("aria-current=\"page\">" + std::string(c.current) + "</a>"), std::string::npos) << text;
    }
    const std::string docs = c.docsListed ? std::string(c.docsOpen ? "<details open>" : "<details>") + "<summary><a href=\"" + up + "docs/\""
                                          : "<li><a href=\"" + up + "docs/\">Docs</a></li>";
    EXPECT_NE(text.find(docs), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(c.deepOpen ? "<details open>" : "<details>") + "<summary>Deep</summary>") != std::string::npos,
              c.docsListed);
    EXPECT_EQ(text.find('\r'), std::string::npos);
  }
}

// In the Site look the list stands in the page as the menu's container, styled by the menu's
// site.css as the menu draws it, not only for visitors without scripts; the page's own entry is in
// strong type, the items above it carry their class, and a branch without a link has its name in
// an element of its own, as a row of the menu. The Classic look's list stays as it was.
TEST(SiteMenu, SiteLookListStandsInThePage) {
  ItemPtr classic = SiteTree(), site = SiteTree();
  site->Props().Add("Look", "Site");
  const std::string page = "docs/deep/caf\xC3\xA9.html";
  const std::string plain = clsSiteMenu(*classic, "menu").Text(page, "\n"), text = clsSiteMenu(*site, "menu").Text(page, "\n");
  EXPECT_NE(plain.find("<noscript>"), std::string::npos);
  EXPECT_EQ(text.find("noscript"), std::string::npos) << text;
  EXPECT_NE(text.find("charset=\"windows-1252\"></script>\n<link rel=\"stylesheet\" href=\"../../menu/place.css\">\n"
                      "<link rel=\"stylesheet\" href=\"../../menu/site.css\">\n"
                      "<div id=\"tree\" class=\"bw-static\">\n<ul>\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("</ul>\n</div>\n<script src=\"../../menu/body.js\""), std::string::npos) << text;
  EXPECT_NE(text.find("aria-current=\"page\"><strong>Caf&#233;</strong></a>"), std::string::npos) << text;
  EXPECT_NE(text.find("<li class=\"bw-ancestor\"><details open><summary><a href=\"../../docs/\">Docs</a>"), std::string::npos) << text;
  EXPECT_NE(text.find("<li class=\"bw-ancestor\"><details open><summary><span>Deep</span></summary>"), std::string::npos) << text;
  EXPECT_NE(text.find("<li><a href=\"../../index.html\">Home</a></li>"), std::string::npos) << text;
  // A page the menu does not link to has no entry marked and nothing above it.
  const std::string other = clsSiteMenu(*site, "menu").Text("other.html", "\n");
  for (const char* mark : {"strong", "bw-ancestor", "aria-current"}) EXPECT_EQ(other.find(mark), std::string::npos) << mark;
}

TEST(PublishMenu, MenuFolderScriptDataReadsTheSiteLinksFromItsFolder) {
  ItemPtr tree = clsSiteMenu::MenuTree(*SiteTree(), "assets/menu");
  // MenuTree sets this itself; SiteTree does not carry the setting.
  EXPECT_TRUE(tree->Bool("OpenAtPage"));
  // SubItem counts from 1. The menu folder lies two folders down, so the site's addresses start
  // with ../../ here, and the é keeps its windows-1252 byte as in the tree.
  EXPECT_EQ(tree->SubItem(1)->Text("LinkURL"), "../../index.html");
  EXPECT_EQ(tree->SubItem(2)->SubItem(2)->SubItem(1)->Text("LinkURL"), "../../docs/deep/caf\xE9.html");
  EXPECT_EQ(tree->SubItem(4)->Text("LinkURL"), "https://example.com/about.html");
}

// A published menu stands in the flow of the element holding its markers whatever the tree's
// placement, without the Left and Top that place it on a page of its own; asked for, at them.
TEST(PublishMenu, MenuFolderScriptDataPlacesTheMenuInTheFlowUnlessAskedOtherwise) {
  struct Case {
    const char* placement; // the tree's own, or null for none
    bool inFlow;
    const char *placed, *left, *top;
  } cases[] = {{nullptr, true, "Flow", "0", "0"},
               {"Page", true, "Flow", "0", "0"},
               {"Flow", true, "Flow", "0", "0"},
               {"Flow", false, "Page", "30", "40"},
               {nullptr, false, "Page", "30", "40"}};
  for (const Case& c : cases) {
    ItemPtr base = SiteTree();
    base->setValue("Left", std::string_view("30"));
    base->setValue("Top", std::string_view("40"));
    if (c.placement) base->Props().Add("Placement", c.placement);
    ItemPtr tree = clsSiteMenu::MenuTree(*base, "menu", c.inFlow);
    SCOPED_TRACE(std::string(c.placement ? c.placement : "none") + (c.inFlow ? " in flow" : " at the page"));
    EXPECT_EQ(tree->Text("Placement"), c.placed);
    EXPECT_EQ(tree->Text("Left"), c.left);
    EXPECT_EQ(tree->Text("Top"), c.top);
    EXPECT_EQ(modScript::TreeScript(*tree, "").find("menuBase.placement = \"flow\";") != std::string::npos, c.inFlow);
  }
}

TEST(Publish, WritesOnlyBetweenTheMarkersOfEveryPage) {
  MediaLibrary media;
  Site site;
  ItemPtr base = SiteTree();
  modPublish::Report r = modPublish::Publish(*base, site.Root(), LibraryOptions(media));
  ASSERT_TRUE(r.outcome.ok()) << r.outcome.reason();
  clsSiteMenu menu(*base, "menu");
  for (const FixturePage& p : FixturePages()) {
    SCOPED_TRACE(p.path);
    EXPECT_EQ(ByPage(r).at(p.path).outcome, PageOutcome::Changed);
    std::string now = site.Read(p.path);
    modMarkers::Found before = modMarkers::FindMarkers(p.bytes), after = modMarkers::FindMarkers(now);
    ASSERT_EQ(after.kind, modMarkers::Found::Kind::Pair);
    EXPECT_EQ(now.substr(0, after.from), p.bytes.substr(0, before.from));
    EXPECT_EQ(now.substr(after.to), p.bytes.substr(before.to));
    bool crlf = p.bytes.find("\r\n") != std::string::npos;
    EXPECT_EQ(Between(now), menu.Text(p.path, crlf ? "\r\n" : "\n"));
  }
  for (const char* file : {"head.js", "custom.js", "body.js", "Media/202.gif", modPublish::kUndoFile})
    EXPECT_TRUE(modCommon::FileExists(site.Path() + "menu/" + file, true)) << file;
  // The script data opens the menu at the page it stands in and finds the site's pages from
  // its folder.
  std::string data = site.Read("menu/custom.js");
  EXPECT_NE(data.find("menuBase.openAtPage = true;"), std::string::npos);
  EXPECT_NE(data.find("\"../docs/guide.html#top\""), std::string::npos);

  // Again with the same tree: nothing is written, not even the menu's files.
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(site.Path()))
    if (e.is_regular_file()) files.push_back(e.path().string());
  std::map<std::string, timespec> times;
  for (const std::string& f : files) {
    timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, f.c_str(), old, 0);
    times[f] = ModTime(f);
  }
  modPublish::Report again = modPublish::Publish(*base, site.Root(), LibraryOptions(media));
  ASSERT_TRUE(again.outcome.ok());
  EXPECT_EQ(again.Count(PageOutcome::Unchanged), FixturePages().size());
  for (const std::string& f : files) EXPECT_EQ(ModTime(f).tv_sec, times[f].tv_sec) << f;
}

TEST(Publish, PagesLeftAloneOrFailedAreListedAndTheRestPublished) {
  MediaLibrary media;
  Site site;
  TempFolder outside;
  outside.Write("page.html", Page("", "outside", ""));
  site.Write("order.html", Page("", "", "").substr(kStart.size()) + kStart);
  site.Write("open.html", "<body>" + kStart + "x");
  site.Write("bare.html", "<body><p>no markers</p>");
  site.Write("utf16.html", std::string("\xFF\xFE<\0!\0", 6));
  site.Write("readonly.html", Page("", "", ""));
  ::chmod((site.Path() + "readonly.html").c_str(), 0444);
  site.Write(".drafts/draft.html", Page("", "", ""));
  fs::create_symlink(site.Path() + ".drafts/draft.html", site.Path() + "draft.html");
  fs::create_symlink("docs/guide.html", site.Path() + "guide-link.html");
  fs::create_symlink(outside.Path() + "page.html", site.Path() + "out.html");
  fs::create_directory_symlink(outside.Path(), site.Path() + "out-folder");
  std::map<std::string, std::string> before;
  for (const auto& e : fs::recursive_directory_iterator(site.Path()))
    if (e.is_regular_file() && !e.is_symlink()) before[e.path().string()] = modCommon::ReadFileText(e.path().string());

  modPublish::Report r = modPublish::Publish(*SiteTree(), site.Root(), LibraryOptions(media));
  ASSERT_TRUE(r.outcome.ok()) << r.outcome.reason();
  auto pages = ByPage(r);
  struct Case {
    const char* page;
    PageOutcome outcome;
    const char* reason;
  } cases[] = {
      {"order.html", PageOutcome::LeftAlone, "its end marker stands before its start marker"},
      {"open.html", PageOutcome::LeftAlone, "its start marker has no end marker"},
      {"bare.html", PageOutcome::NoMarkers, "it has no markers"},
      {"utf16.html", PageOutcome::LeftAlone, "UTF-16"},
      {"readonly.html", PageOutcome::Failed, "readonly.html"},
      {"draft.html", PageOutcome::Changed, ""},
      {"guide-link.html", PageOutcome::LeftAlone, "a link to docs/guide.html, which is published itself"},
      {"out.html", PageOutcome::LeftAlone, "a link to a file outside the site's folder"},
      {"out-folder", PageOutcome::LeftAlone, "a folder link"},
      {"docs/guide.html", PageOutcome::Changed, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(pages.count(c.page)) << c.page;
    EXPECT_EQ(pages.at(c.page).outcome, c.outcome) << c.page;
    EXPECT_NE(pages.at(c.page).how.find(c.reason), std::string::npos) << c.page << ": " << pages.at(c.page).how;
  }
  EXPECT_EQ(pages.count(".drafts/draft.html"), 0u); // hidden
  // The link stays a link; the page of the site it names took the menu for the link's place.
  EXPECT_TRUE(fs::is_symlink(site.Path() + "draft.html"));
  EXPECT_NE(site.Read(".drafts/draft.html").find("<script src=\"menu/head.js\""), std::string::npos);
  for (const auto& [path, bytes] : before) {
    if (path.ends_with("draft.html") || path.find("/docs/") != std::string::npos || path.ends_with("/index.html")) continue;
    EXPECT_EQ(modCommon::ReadFileText(path), bytes) << path;
  }
  EXPECT_EQ(modCommon::ReadFileText(outside.Path() + "page.html"), Page("", "outside", ""));
  EXPECT_NE(modPublish::Summary(r, false).find("1 page could not be written"), std::string::npos) << modPublish::Summary(r, false);
}

TEST(Publish, DryRunWritesNothing) {
  MediaLibrary media;
  Site site;
  site.Write("about.html", "<body><nav id=side></nav>");
  modPublish::Options options = LibraryOptions(media);
  options.dryRun = true;
  options.insert = {modPublish::Insert::Where::AfterId, "side"};
  modPublish::Report r = modPublish::Publish(*SiteTree(), site.Root(), options);
  ASSERT_TRUE(r.outcome.ok()) << r.outcome.reason();
  EXPECT_EQ(r.Count(PageOutcome::Changed), FixturePages().size());
  EXPECT_EQ(ByPage(r).at("about.html").outcome, PageOutcome::Inserted);
  EXPECT_NE(ByPage(r).at("about.html").how.find("\"About\" marked current"), std::string::npos);
  EXPECT_FALSE(fs::exists(site.Path() + "menu"));
  for (const FixturePage& p : FixturePages()) EXPECT_EQ(site.Read(p.path), p.bytes);
  EXPECT_EQ(site.Read("about.html"), "<body><nav id=side></nav>");
  EXPECT_NE(modPublish::Summary(r, true).find("would get the new menu"), std::string::npos);
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().string().substr(folder.size())] = modCommon::ReadFileText(e.path().string());
  return files;
}

TEST(Publish, ApplyWritesExactlyWhatThePlanSays) {
  MediaLibrary media;
  Site site;
  site.Write("about.html", "<body class=a>\r\n<p>x</p>");
  site.Write("bad.html", "<body>" + kStart);
  modPublish::Options options = LibraryOptions(media);
  options.insert = {modPublish::Insert::Where::BodyStart, ""};
  const std::map<std::string, std::string> before = Files(site.Path());

  // Planning every page reads the site and writes nothing, the menu folder included.
  modPublish::Plan plan = modPublish::PlanPublish(*SiteTree(), site.Root(), options);
  ASSERT_TRUE(plan.outcome.ok()) << plan.outcome.reason();
  std::map<std::string, std::string> expected = before;
  std::vector<modPublish::UndoEntry> undo;
  std::vector<modPublish::PageReport> planned = plan.walked;
  for (const modPublish::PageFile& file : plan.pages) {
    modPublish::PagePlan page = plan.PlanPage(file);
    if (page.Changes()) {
      expected[file.relative] = page.written;
      undo.insert(undo.end(), page.undo.begin(), page.undo.end());
    }
    planned.push_back(page.report);
  }
  ASSERT_EQ(undo.size(), FixturePages().size() + 1); // and bad.html left alone
  EXPECT_EQ(Files(site.Path()), before);
  EXPECT_FALSE(fs::exists(site.Path() + "menu"));

  // Applied, the pages are what the plan made of them, and its report and undo file say so.
  modPublish::Report report = modPublish::Apply(plan);
  ASSERT_TRUE(report.outcome.ok()) << report.outcome.reason();
  std::map<std::string, std::string> after = Files(site.Path());
  for (auto it = after.begin(); it != after.end();)
    it = it->first.starts_with("menu/") ? after.erase(it) : std::next(it);
  EXPECT_EQ(after, expected);
  ASSERT_EQ(report.pages.size(), planned.size());
  for (size_t i = 0; i < planned.size(); ++i) {
    EXPECT_EQ(report.pages[i].page, planned[i].page);
    EXPECT_EQ(report.pages[i].outcome, planned[i].outcome) << planned[i].page;
    EXPECT_EQ(report.pages[i].how, planned[i].how) << planned[i].page;
  }
  Made<std::vector<modPublish::UndoEntry>> kept = modPublish::ReadUndoText(site.Read(std::string("menu/") + modPublish::kUndoFile));
  ASSERT_TRUE(kept) << kept.outcome.reason();
  // After what it keeps of the menu folder (made by this publish), the pages in their order.
  ASSERT_FALSE(kept.value.empty());
  EXPECT_EQ(kept.value.front().kind, modPublish::UndoEntry::Kind::MadeFolder);
  std::erase_if(kept.value, [](const modPublish::UndoEntry& e) { return e.kind != modPublish::UndoEntry::Kind::Page; });
  EXPECT_EQ(modPublish::UndoText(kept.value), modPublish::UndoText(undo));

  // The menu folder is the menu's, not a part of the site to publish into.
  modPublish::Plan again = modPublish::PlanPublish(*SiteTree(), site.Root(), options);
  for (const modPublish::PageFile& file : again.pages) EXPECT_FALSE(file.relative.starts_with("menu/")) << file.relative;
  EXPECT_EQ(modPublish::Check(again).Count(PageOutcome::Unchanged), undo.size());
}

TEST(Publish, MenuFolderMustLieInsideTheSite) {
  MediaLibrary media;
  Site site;
  TempFolder outside;
  fs::create_directory_symlink(outside.Path(), site.Path() + "away");
  for (const char* name : {"", ".", "..", "../x", "/tmp/x", "a//b", "a/./b", "away", "away/menu"}) {
    modPublish::Options options = LibraryOptions(media);
    options.menuFolder = name;
    modPublish::Report r = modPublish::Publish(*SiteTree(), site.Root(), options);
    EXPECT_FALSE(r.outcome.ok()) << name;
    EXPECT_FALSE(r.outcome.reason().empty()) << name;
    EXPECT_TRUE(r.pages.empty()) << name;
  }
  EXPECT_TRUE(fs::is_empty(outside.Path()));
  modPublish::Options nested = LibraryOptions(media);
  nested.menuFolder = "assets/menu/";
  ASSERT_TRUE(modPublish::Publish(*SiteTree(), site.Root(), nested).outcome.ok());
  EXPECT_NE(site.Read("docs/index.html").find("<script src=\"../assets/menu/body.js\""), std::string::npos);
  EXPECT_FALSE(modPublish::Publish(*SiteTree(), site.Path() + "missing", LibraryOptions(media)).outcome.ok());
}

TEST(Publish, UndoPutsBackWhatTheLastPublishReplaced) {
  MediaLibrary media;
  Site site;
  site.Write("about.html", "<body class=a>\r\n<p>x</p>");
  site.Write("contact.html", "<body>\n<nav id=side></nav>");
  site.Write("edited.html", Page("", "first", ""));
  modPublish::Options options = LibraryOptions(media);
  options.insert = {modPublish::Insert::Where::BodyStart, ""};
  EXPECT_FALSE(modPublish::CanUndo(site.Root()));
  ASSERT_TRUE(modPublish::Publish(*SiteTree(), site.Root(), options).outcome.ok());
  EXPECT_TRUE(modPublish::CanUndo(site.Root()));
  std::string about = site.Read("about.html");
  EXPECT_TRUE(about.starts_with("<body class=a>\r\n" + kStart + "\r\n<script src=\"menu/head.js\"")) << about;
  EXPECT_TRUE(about.ends_with("</script>\r\n" + kEnd + "\r\n<p>x</p>")) << about;
  EXPECT_NE(about.find("aria-current=\"page\">About</a>"), std::string::npos);
  // Edited by hand after the publish: undo keeps the hand's work.
  std::string edited = site.Read("edited.html");
  modMarkers::Found f = modMarkers::FindMarkers(edited);
  site.Write("edited.html", edited.substr(0, f.from) + "by hand" + edited.substr(f.to));

  modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
  ASSERT_TRUE(undo.outcome.ok()) << undo.outcome.reason();
  auto pages = ByPage(undo);
  EXPECT_EQ(pages.at("edited.html").outcome, PageOutcome::LeftAlone);
  EXPECT_EQ(site.Read("edited.html"), Page("", "by hand", ""));
  EXPECT_EQ(site.Read("about.html"), "<body class=a>\r\n<p>x</p>");
  EXPECT_EQ(site.Read("contact.html"), "<body>\n<nav id=side></nav>");
  for (const FixturePage& p : FixturePages()) EXPECT_EQ(site.Read(p.path), p.bytes) << p.path;
  EXPECT_FALSE(modPublish::CanUndo(site.Root()));
  EXPECT_FALSE(modPublish::UndoLastPublish(site.Root()).outcome.ok());
}

// Markers go into a page without them after an element, as the whole content of an element (a
// sidebar's old links), or at the start of the body; undo brings the site back byte for byte,
// the element's old content and the menu folder included.
TEST(Publish, EachWayOfPlacingMarkersUndoesToTheSameBytes) {
  const std::string page = "<!DOCTYPE html>\r\n<html><body id=page-top>\r\n<div id=wrapper class=d-flex>\r\n"
                           "<ul id=side class=sidebar>\r\n<li><a href=\"index.html\">Old \xE9</a></li>\r\n</ul>\r\n"
                           "<div id=content>text</div>\r\n</div>\r\n</body></html>\r\n";
  struct Case {
    modPublish::Insert insert;
    const char* before; // the page's bytes before the start marker
    bool oldLinksKept;
  } cases[] = {
      {{modPublish::Insert::Where::AfterId, "side"}, "</li>\r\n</ul>\r\n", true},
      {{modPublish::Insert::Where::ContentsOf, "side"}, "<ul id=side class=sidebar>\r\n", false},
      {{modPublish::Insert::Where::BodyStart, ""}, "<body id=page-top>\r\n", true},
  };
  MediaLibrary media;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Site site;
    site.Write("about.html", page);
    const std::map<std::string, std::string> before = Files(site.Path());
    modPublish::Options options = LibraryOptions(media);
    options.insert = c.insert;
    modPublish::Report r = modPublish::Publish(*SiteTree(), site.Root(), options);
    ASSERT_TRUE(r.outcome.ok()) << r.outcome.reason();
    EXPECT_EQ(ByPage(r).at("about.html").outcome, PageOutcome::Inserted);
    const std::string published = site.Read("about.html");
    EXPECT_NE(published.find(c.before + kStart + "\r\n<script src=\"menu/head.js\""), std::string::npos) << published;
    EXPECT_EQ(published.find("Old \xE9") != std::string::npos, c.oldLinksKept) << published;
    EXPECT_NE(published.find("<a href=\"about.html\" aria-current=\"page\">About</a>"), std::string::npos);
    // Published again, nothing changes; undone, the site is as it was.
    EXPECT_EQ(modPublish::Publish(*SiteTree(), site.Root(), options).Count(PageOutcome::Unchanged), FixturePages().size() + 1);
    modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
    ASSERT_TRUE(undo.outcome.ok()) << undo.outcome.reason();
    EXPECT_EQ(Files(site.Path()), before);
  }
}

TEST(Publish, UndoKeepsWhatWasEditedSinceThePublish) {
  // Each page is published (markers replaced, or inserted at the body's start), edited, and the
  // publish undone: the menu comes out where the page still carries it as written, even after
  // edits elsewhere in the page, and an edit inside it, of the same length too, is kept.
  using Edit = std::string (*)(std::string);
  Edit none = [](std::string page) { return page; };
  Edit sameLength = [](std::string page) { return page.replace(page.find("head.js"), 7, "hEad.js"); };
  Edit outside = [](std::string page) { return "<!-- by hand -->" + page; };
  Edit unmarked = [](std::string page) {
    modMarkers::Found f = modMarkers::FindMarkers(page);
    return page.erase(f.from - kStart.size(), f.to + kEnd.size() - (f.from - kStart.size()));
  };
  struct Case {
    const char* page;
    std::string bytes;
    Edit edit;
    PageOutcome outcome;
    bool putBack; // the page as it was before the publish, with the edit outside the menu
  } cases[] = {
      {"replaced.html", Page("<body>\r\n", "old", "\r\n"), none, PageOutcome::Changed, true},
      {"replaced-same-length.html", Page("<body>\r\n", "old", "\r\n"), sameLength, PageOutcome::LeftAlone, false},
      {"replaced-outside.html", Page("<body>\r\n", "old", "\r\n"), outside, PageOutcome::Changed, true},
      {"inserted.html", "<body>\n<p>x</p>", none, PageOutcome::Changed, true},
      {"inserted-same-length.html", "<body>\n<p>x</p>", sameLength, PageOutcome::LeftAlone, false},
      {"inserted-outside.html", "<body>\n<p>x</p>", outside, PageOutcome::Changed, true},
      {"inserted-unmarked.html", "<body>\n<p>x</p>", unmarked, PageOutcome::Unchanged, false},
  };
  MediaLibrary media;
  TempFolder site;
  const std::string root = site.Path().substr(0, site.Path().size() - 1);
  for (const Case& c : cases) site.Write(c.page, c.bytes);
  modPublish::Options options = LibraryOptions(media);
  options.insert = {modPublish::Insert::Where::BodyStart, ""};
  ASSERT_TRUE(modPublish::Publish(*SiteTree(), root, options).outcome.ok());
  std::map<std::string, std::string> edited;
  for (const Case& c : cases) {
    edited[c.page] = c.edit(modCommon::ReadFileText(site.Path() + c.page));
    site.Write(c.page, edited[c.page]);
  }
  auto pages = ByPage(modPublish::UndoLastPublish(root));
  for (const Case& c : cases) {
    EXPECT_EQ(pages.at(c.page).outcome, c.outcome) << c.page;
    std::string expected = !c.putBack ? edited[c.page] : c.edit == outside ? outside(c.bytes) : c.bytes;
    EXPECT_EQ(modCommon::ReadFileText(site.Path() + c.page), expected) << c.page;
  }
}

TEST(Publish, UndoWithoutAReadableUndoFileSaysWhyAndChangesNothing) {
  struct Case {
    const char* name;
    const char* bytes; // null: no undo file
    const char* says;
  } cases[] = {
      {"missing", nullptr, "There is no publish to undo"},
      {"empty", "", "it is not an undo file of this program"},
      {"another file", "<html></html>", "it is not an undo file of this program"},
      {"an earlier version's", "branchwork publish undo 1\nreplaced 10 3 3\nindex.htmloldnew\n", "an earlier version of this program"},
      {"damaged", "branchwork publish undo 2\nreplaced 10 3 x\n", "it is damaged"},
      {"cut short", "branchwork publish undo 2\nreplaced 10 3 3 00000000000000", "it is damaged"},
  };
  MediaLibrary media;
  for (const Case& c : cases) {
    Site site;
    ASSERT_TRUE(modPublish::Publish(*SiteTree(), site.Root(), LibraryOptions(media)).outcome.ok());
    const std::string file = site.Path() + "menu/" + modPublish::kUndoFile;
    if (c.bytes) modAtomicFile::WriteFileText(file, c.bytes, false);
    else fs::remove(file);
    std::string published = site.Read("index.html");
    modPublish::Report r = modPublish::UndoLastPublish(site.Root());
    EXPECT_FALSE(r.outcome.ok()) << c.name;
    EXPECT_NE(r.outcome.reason().find(c.says), std::string::npos) << c.name << ": " << r.outcome.reason();
    EXPECT_TRUE(r.pages.empty()) << c.name;
    EXPECT_EQ(site.Read("index.html"), published) << c.name;
  }
}

TEST(Publish, UndoFileReadsBackWhatItKeepsAndRefusesAnythingElse) {
  std::vector<modPublish::UndoEntry> entries = {{false, "a/b.html", std::string("old\r\n\0x", 7), 3, modPublish::Digest("new")},
                                                {true, "c.html", "", 11, 0xFEDCBA9876543210ull}};
  std::string text = modPublish::UndoText(entries);
  Made<std::vector<modPublish::UndoEntry>> read = modPublish::ReadUndoText(text);
  ASSERT_TRUE(read) << read.outcome.reason();
  const std::vector<modPublish::UndoEntry>& back = read.value;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].before, entries[0].before);
  EXPECT_EQ(back[0].afterSize, 3u);
  EXPECT_EQ(back[0].afterDigest, modPublish::Digest("new"));
  EXPECT_TRUE(back[1].inserted);
  EXPECT_EQ(back[1].afterDigest, 0xFEDCBA9876543210ull);
  std::string head = "branchwork publish undo 2\n";
  for (std::string bad : {text.substr(0, text.size() - 1), text + "x", std::string("other\n"),
                          head + "replaced 6 0 3 00000000000000AB\nx.html\n", head + "replaced 6 0 3 000000000000000\nx.html\n",
                          head + "inserted 6 1 3 0000000000000000\nx.htmly\n",
                          modPublish::UndoText({{false, "../x.html", "", 0, 0}}), modPublish::UndoText({{false, ".hidden/x.html", "", 0, 0}}),
                          modPublish::UndoText({{false, "/etc/x.html", "", 0, 0}}), modPublish::UndoText({{false, "x.txt", "", 0, 0}})}) {
    Made<std::vector<modPublish::UndoEntry>> refused = modPublish::ReadUndoText(bad);
    EXPECT_FALSE(refused) << bad;
    EXPECT_TRUE(refused.value.empty());
  }
}

TEST(Publish, DigestChangesWithAnyByteAndTheLength) {
  // Lengths around the digest's blocks of 32 and words of 8, every byte changed in turn: a byte
  // the digest skipped would let Undo take a page edited by hand for the one it wrote.
  for (size_t n = 0; n <= 72; ++n) {
    std::string text(n, 'a');
    uint64_t digest = modPublish::Digest(text);
    // A digest that filled the last block with zeros and ignored the length would miss an added
    // zero byte.
    EXPECT_NE(digest, modPublish::Digest(text + '\0')) << n;
    for (size_t i = 0; i < n; ++i) {
      std::string changed = text;
      changed[i] = 'b';
      EXPECT_NE(modPublish::Digest(changed), digest) << n << " " << i;
    }
  }
}

namespace {

// A tree shaped like a real project's site: 30 top-level branches, each a folder with its index
// page, folders of up to 40 pages, one of them holding a folder of 40 more, and a few small
// branches without a link of their own, whose items every page lists; 331 items.
ItemPtr ProjectTree() {
  ItemPtr base = Base({{"Label", "Project"}});
  const int pages[30] = {39, 40, 40, 40, 40, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  for (int b = 0; b < 30; ++b) {
    const std::string folder = "topic-" + std::to_string(b);
    // A few small branches have no page of its own: only their items link.
    ItemPtr branch = b % 7 == 6 ? Add(base, Item({{"Text", "Topic number " + std::to_string(b)}}))
                                : Add(base, Item({{"Text", "Topic number " + std::to_string(b)}, {"LinkURL", folder + "/index.html"}}));
    for (int p = 0; p < pages[b]; ++p)
      Add(branch, Item({{"Text", "Chapter " + std::to_string(p) + " of topic " + std::to_string(b)},
                        {"LinkURL", folder + "/chapter-" + std::to_string(p) + ".html"}}));
    if (b == 0) {
      ItemPtr archive = Add(branch, Item({{"Text", "The archive"}, {"LinkURL", folder + "/archive/index.html"}}));
      for (int p = 0; p < 40; ++p)
        Add(archive, Item({{"Text", "Old release notes " + std::to_string(p)}, {"LinkURL", folder + "/archive/notes-" + std::to_string(p) + ".html"}}));
    }
  }
  return base;
}

// Every item's page, in the tree's order, as its site path.
void LinkedPages(const clsItem& item, std::vector<std::string>& pages) {
  for (const ItemPtr& sub : item.SubItems()) {
    if (sub->Props().Exists("LinkURL") && !sub->Text("LinkURL").empty()) pages.push_back(clsSiteMenu::SitePath(sub->Text("LinkURL")));
    LinkedPages(*sub, pages);
  }
}

// The site paths of the links in a page's menu text, resolved from the page's folder.
std::set<std::string> ListedPages(const std::string& page, const std::string& text) {
  const std::string folder = page.find('/') == std::string::npos ? "" : page.substr(0, page.rfind('/') + 1);
  std::set<std::string> listed;
  for (size_t at = text.find("<a href=\""); at != std::string::npos; at = text.find("<a href=\"", at + 1)) {
    size_t start = at + 9, end = text.find('"', start);
    std::string href = text.substr(start, end - start);
    if (href.find(':') == std::string::npos) listed.insert(clsSiteMenu::SitePath(folder + href));
  }
  return listed;
}

// The pages that the published lists do not join up: by following the lists' links, those not
// reached from the first page, and those that do not reach it (the walk over the links turned
// round).
using LinkGraph = std::map<std::string, std::set<std::string>>;
std::vector<std::string> Unjoined(const std::vector<std::string>& pages, const LinkGraph& links) {
  LinkGraph back;
  for (const auto& [from, tos] : links)
    for (const std::string& to : tos) back[to].insert(from);
  std::vector<std::string> out;
  for (const LinkGraph* graph : {&links, static_cast<const LinkGraph*>(&back)}) {
    std::set<std::string> seen{pages.front()};
    std::vector<std::string> next{pages.front()};
    while (!next.empty()) {
      std::string page = next.back();
      next.pop_back();
      if (graph->count(page))
        for (const std::string& to : graph->at(page))
          if (seen.insert(to).second) next.push_back(to);
    }
    for (const std::string& page : pages)
      if (!seen.count(page)) out.push_back((graph == &links ? "not reached: " : "not reaching: ") + page);
  }
  return out;
}

} // namespace

// Each published page lists only a part of a large tree, small enough not to weigh on every page,
// yet every page still reaches every other through these lists, in both looks; the export's
// snippet keeps the whole tree.
TEST(SiteMenu, EachPageListsAPartOfALargeTreeAndEveryPageStillReachesEveryOther) {
  for (const char* look : {"Classic", "Site"}) {
    SCOPED_TRACE(look);
    ItemPtr base = ProjectTree();
    base->Props().Add("Look", look);
    size_t items = 0;
    std::vector<const clsItem*> pending{base.get()};
    while (!pending.empty()) {
      const clsItem* item = pending.back();
      pending.pop_back();
      for (const ItemPtr& sub : item->SubItems()) pending.push_back(sub.get()), ++items;
    }
    ASSERT_EQ(items, 331u);
    std::vector<std::string> pages;
    LinkedPages(*base, pages);
    ASSERT_EQ(pages.size(), 327u); // four branches have no page
    clsSiteMenu menu(*base, "menu");
    menu.LinkSitePages(pages);
    std::map<std::string, std::set<std::string>> links;
    size_t largest = 0;
    for (const std::string& page : pages) {
      const std::string text = menu.Text(page, "\r\n");
      largest = std::max(largest, text.size());
      EXPECT_LE(text.size(), 10u * 1024) << page;
      links[page] = ListedPages(page, text);
      EXPECT_TRUE(links[page].count(page)) << page << " does not list itself";
    }
    EXPECT_GT(largest, 3u * 1024); // a list, not nothing
    // From any page, following the lists' links reaches every page.
    EXPECT_EQ(Unjoined(pages, links), std::vector<std::string>{});
    // The export's snippet keeps every item.
    const std::string snippet = modPage::SnippetText(*base, "", false, false);
    size_t listed = 0;
    for (size_t at = snippet.find("<li>"); at != std::string::npos; at = snippet.find("<li>", at + 1)) ++listed;
    EXPECT_EQ(listed, items);
  }
}

// The items of a branch that no page shows as its own entry are listed wherever the branch is:
// no page of the branch's own would list them.
TEST(SiteMenu, ABranchWithoutAPageOfItsOwnListsItsItemsWhereverItIs) {
  struct Case {
    const char* what;
    const char* link;
    const char* other; // another item's link, or none
    bool otherFirst;   // that item before the branch in the tree's order
    bool listedAtHome; // the branch's items on the home page's list
  } cases[] = {
      {"a branch with its own page", "guide.html", nullptr, false, false},
      {"a branch without a link", nullptr, nullptr, false, true},
      {"a branch leading out of the site", "https://example.org/guide.html", nullptr, false, true},
      {"a branch leading to a missing page", "missing.html", nullptr, false, true},
      {"a branch leading to a file that is no page", "guide.pdf", nullptr, false, true},
      {"a second item leading to a page", "guide.html#part", "guide.html", true, true},
      {"a second item leading to a folder's index page", "docs/", "docs/index.html", true, true},
      {"the first of two items leading to a page", "guide.html", "guide.html#later", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemPtr base = Base({{"Label", "Site"}});
    Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}}));
    if (c.other && c.otherFirst) Add(base, Item({{"Text", "Other"}, {"LinkURL", c.other}}));
    ItemPtr branch = Add(base, c.link ? Item({{"Text", "Branch"}, {"LinkURL", c.link}}) : Item({{"Text", "Branch"}}));
    Add(branch, Item({{"Text", "One"}, {"LinkURL", "one.html"}}));
    ItemPtr two = Add(branch, Item({{"Text", "Two"}, {"LinkURL", "two.html"}}));
    Add(two, Item({{"Text", "Three"}, {"LinkURL", "three.html"}}));
    if (c.other && !c.otherFirst) Add(base, Item({{"Text", "Other"}, {"LinkURL", c.other}}));
    const std::vector<std::string> site = {"index.html", "one.html", "two.html", "three.html", "guide.html", "docs/index.html"};
    clsSiteMenu menu(*base, "menu");
    menu.LinkSitePages(site);
    std::vector<std::string> pages;
    for (const clsSiteMenu::LinkedPage& linked : menu.LinkedPages()) pages.push_back(linked.page);
    LinkGraph links;
    for (const std::string& page : pages) links[page] = ListedPages(page, menu.Text(page, "\n"));
    EXPECT_EQ(Unjoined(pages, links), std::vector<std::string>{});
    EXPECT_EQ(links["index.html"].count("one.html"), c.listedAtHome ? 1u : 0u);
    EXPECT_EQ(links["index.html"].count("three.html"), 0u); // a branch's own page lists its items
  }
}

// A page shown as it would be published: its planned bytes in a preview folder that reaches the
// site's other files through links, with the menu folder's files, and nothing of the site changed;
// with the menu folder at the top and in the page's own folder.
TEST(Publish, PreviewShowsThePlannedPageAndWritesNothingIntoTheSite) {
  MediaLibrary media;
  for (const std::string menuFolder : {"menu", "docs/menu"}) {
    SCOPED_TRACE(menuFolder);
    Site site;
    site.Write("style.css", "body{color:red}");
    site.Write("docs/about.html", "<body>\n<nav id=side></nav>\n</body>\n");
    const std::map<std::string, std::string> before = Files(site.Path());
    modPublish::Options options = LibraryOptions(media);
    options.insert = {modPublish::Insert::Where::AfterId, "side"};
    options.menuFolder = menuFolder;
    modPublish::Plan plan = modPublish::PlanPublish(*SiteTree(), site.Root(), options);
    ASSERT_TRUE(plan.outcome.ok()) << plan.outcome.reason();
    TempFolder preview;
    const std::string shownMenu = preview.Path() + "shown/" + menuFolder;
    for (const char* page : {"docs/about.html", "index.html"}) {
      SCOPED_TRACE(page);
      auto file = std::find_if(plan.pages.begin(), plan.pages.end(), [&](const modPublish::PageFile& f) { return f.relative == page; });
      ASSERT_NE(file, plan.pages.end());
      Made<std::string> shown = modPublish::WritePreview(plan, *file, preview.Path() + "shown");
      ASSERT_TRUE(shown) << shown.outcome.reason();
      EXPECT_EQ(shown.value, preview.Path() + "shown/" + page);
      EXPECT_EQ(modCommon::ReadFileText(shown.value), plan.PlanPage(*file).written);
      EXPECT_FALSE(fs::is_symlink(shown.value));
      EXPECT_TRUE(fs::is_symlink(preview.Path() + "shown/style.css"));
      EXPECT_EQ(modCommon::ReadFileText(preview.Path() + "shown/style.css"), "body{color:red}");
      EXPECT_TRUE(fs::exists(shownMenu + "/custom.js"));
      EXPECT_TRUE(fs::exists(shownMenu + "/place.css"));
    }
    EXPECT_EQ(Files(site.Path()), before);
    EXPECT_FALSE(fs::exists(site.Path() + menuFolder));

    // Once published, a page that would not change is shown as the site holds it, beside a menu
    // folder of the preview's own: the site's is neither linked nor written into.
    ASSERT_TRUE(modPublish::Apply(plan, options).outcome.ok());
    const std::map<std::string, std::string> published = Files(site.Path());
    plan = modPublish::PlanPublish(*SiteTree(), site.Root(), options);
    ASSERT_TRUE(plan.outcome.ok()) << plan.outcome.reason();
    auto file = std::find_if(plan.pages.begin(), plan.pages.end(), [&](const modPublish::PageFile& f) { return f.relative == "docs/about.html"; });
    ASSERT_NE(file, plan.pages.end());
    ASSERT_FALSE(plan.PlanPage(*file).Changes());
    Made<std::string> shown = modPublish::WritePreview(plan, *file, preview.Path() + "shown");
    ASSERT_TRUE(shown) << shown.outcome.reason();
    EXPECT_EQ(modCommon::ReadFileText(shown.value), site.Read("docs/about.html"));
    EXPECT_FALSE(fs::is_symlink(shown.value));
    EXPECT_FALSE(fs::is_symlink(shownMenu));
    EXPECT_FALSE(fs::exists(shownMenu + "/" + modPublish::kUndoFile)); // the site's, not made by the preview
    EXPECT_TRUE(fs::exists(shownMenu + "/custom.js"));
    EXPECT_EQ(Files(site.Path()), published);
  }
}
