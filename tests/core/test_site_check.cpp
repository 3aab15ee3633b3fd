// The site check: a tree's links against a site's files, and the site's pages against the tree.
#include "core/publish/modSiteCheck.h"

#include "support/MediaLibrary.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace TreeBuilder;
using modSiteCheck::FindingKind;
using modSiteCheck::Target;

namespace {

const std::string kMarkers = "<!-- branchwork menu --><!-- /branchwork menu -->";
std::string Whole(const std::string& title, const std::string& body = "") {
  return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// A site with a page of each sort: linked and not, in folders, named with a space and outside
// ASCII, left out by a pattern, a fragment, a redirect stub, a menu folder, a hidden folder, a
// folder without an index page, a file that is no page, and links.
struct FixtureSite : TempFolder {
  FixtureSite() {
    Write("index.html", Whole("Home", kMarkers));
    Write("docs/index.html", Whole("Docs"));
    Write("docs/guide.html", Whole("Guide", kMarkers));
    Write("docs/caf\xC3\xA9.html", Whole("Caf\xC3\xA9", kMarkers));
    Write("docs/a b.html", Whole("Spaced", kMarkers));
    Write("old/orphan.html", Whole("Orphan", kMarkers));
    Write("drafts/draft.html", Whole("Draft", kMarkers));
    Write("shared/nav.html", "<ul><li><a href=\"/\">Home</a></li></ul>");
    Write("moved.html", "<html><head><meta http-equiv=\"refresh\" content=\"0; url=index.html\"></head><body></body></html>");
    Write("half.html", Whole("Half", "<!-- branchwork menu -->"));
    Write("files/report.pdf", "%PDF-1.4");
    Write("empty/notes.txt", "no page");
    Write("menu/tree.html", Whole("Menu"));
    Write("menu/body.js", "");
    Write(".drafts/hidden.html", Whole("Hidden"));
    // A page that is a link out of the site, and a folder link, whose pages would be found twice.
    outside.Write("page.html", Whole("Elsewhere"));
    std::filesystem::create_symlink(outside.Path() + "page.html", Path() + "elsewhere.html");
    std::filesystem::create_directory_symlink(Path() + "docs", Path() + "mirror");
  }
  TempFolder outside;
  std::string Root() const { return Path().substr(0, Path().size() - 1); }
};

ItemPtr FixtureTree() {
  ItemPtr base = Base();
  auto link = [](const ItemPtr& parent, const std::string& text, const std::string& url) {
    return Add(parent, Item({{"Text", text}, {"LinkURL", url}}));
  };
  link(base, "Home", "index.html");
  ItemPtr docs = link(base, "Docs", "docs/");
  link(docs, "Guide", "docs/guide.html");
  link(docs, "Guide's part", "docs/guide.html#part"); // a place on a page: no second link to it
  link(docs, "Guide again", "/docs/../docs/guide.html");
  link(docs, "Caf\xE9", "docs/caf%C3%A9.html");
  link(docs, "Spaced", " docs/a%20b.html?x=1#top ");
  link(docs, "Install", "docs/install.html");
  ItemPtr more = Add(base, Item({{"Text", "More"}}));
  link(more, "Report", "files/report.pdf");
  link(more, "Todo", "#");
  link(more, "Script", "JavaScript:void(0)");
  link(more, "Example", "https://example.org/page?q=1");
  link(more, "Half", "half.html");
  link(more, "Empty", "empty/");
  link(more, "Unlinked", "");
  // A template of the tree is no item of its menu.
  Add(base, Item({{"Type", "Template"}, {"Text", "Template"}, {"LinkURL", "template.html"}}));
  return base;
}

std::vector<std::string> Lines(const modSiteCheck::Report& report) {
  std::vector<std::string> lines;
  for (const modSiteCheck::Finding& f : report.findings) lines.push_back(modSiteCheck::Line(f));
  return lines;
}

} // namespace

TEST(SiteCheck, ResolvesLinksAsThePublishedMenuDoes) {
  struct Case {
    const char* link;
    Target::Kind kind;
    const char* path;
    bool place;
  } cases[] = {
      {"", Target::Kind::None, "", false},
      {"   ", Target::Kind::None, "", false},
      {"#", Target::Kind::Placeholder, "", false},
      {"#top", Target::Kind::Placeholder, "", false},
      {" javascript:void(0)", Target::Kind::Placeholder, "", false},
      {"JavaScript:go()", Target::Kind::Placeholder, "", false},
      {"https://example.org/", Target::Kind::External, "", false},
      {"mailto:someone@example.org", Target::Kind::External, "", false},
      {"//cdn.example.org/a.html", Target::Kind::External, "", false},
      {"\\\\host\\a.html", Target::Kind::External, "", false},
      {"a.html", Target::Kind::Site, "a.html", false},
      {"/docs/a.html", Target::Kind::Site, "docs/a.html", false},
      {"docs\\a.html", Target::Kind::Site, "docs/a.html", false},
      {"docs/", Target::Kind::Site, "docs/", false},
      {"/", Target::Kind::Site, "/", false},
      {"?page=2", Target::Kind::Site, "/", false},
      {"a.html?q=1#part", Target::Kind::Site, "a.html", true},
      {"a.html#", Target::Kind::Site, "a.html", false},
      {"a.html?q=#x", Target::Kind::Site, "a.html", true},
      {"docs//guide.html", Target::Kind::Site, "docs/guide.html", false},
      {"docs//", Target::Kind::Site, "docs/", false},
      {"/.//a.html", Target::Kind::Site, "a.html", false},
      {"docs/../x.html", Target::Kind::Site, "x.html", false},
      {"../../x.html", Target::Kind::Site, "x.html", false},
      {"a%20b.html", Target::Kind::Site, "a b.html", false},
      {"a b.html", Target::Kind::Site, "a b.html", false},
      {"caf%C3%A9.html", Target::Kind::Site, "caf\xC3\xA9.html", false},
      {"caf\xE9.html", Target::Kind::Site, "caf\xC3\xA9.html", false}, // the tree's Windows-1252 text
      {"a%2Fb.html", Target::Kind::Site, "a%2Fb.html", false},       // no name holds a "/"
      {"a%zz.html", Target::Kind::Site, "a%zz.html", false},
      {"100%", Target::Kind::Site, "100%", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    Target t = modSiteCheck::ResolveLink(c.link);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.path, c.path);
    EXPECT_EQ(t.place, c.place);
  }
}

TEST(SiteCheck, FindsBrokenPlaceholderDuplicateExternalOrphanedAndUnmarkedOnAFixtureSite) {
  FixtureSite site;
  modSiteCheck::Options options;
  options.exclude = {"drafts"};
  modSiteCheck::Report report = modSiteCheck::CheckSite(*FixtureTree(), site.Root(), options);
  ASSERT_TRUE(report.outcome.ok()) << report.outcome.reason();
  EXPECT_EQ(Lines(report), (std::vector<std::string>{
                               "broken       Docs \u203A Install: it leads to no file of the site: docs/install.html",
                               "broken       More \u203A Empty: it leads to the folder empty/, which has no index page",
                               "orphan       old/orphan.html: no item links to it",
                               "placeholder  More \u203A Todo: its link \"#\" leads nowhere",
                               "placeholder  More \u203A Script: its link \"JavaScript:void(0)\" leads nowhere",
                               "duplicate    Docs \u203A Guide again: it links to docs/guide.html, as Docs \u203A Guide does",
                               "no markers   docs/index.html: it has no markers",
                               "no markers   half.html: its start marker has no end marker",
                               "external     More \u203A Example: https://example.org/page?q=1 leads out of the site: not checked",
                           }));
  EXPECT_EQ(report.pages, 7u); // the fragment, the redirect stub, the draft, the menu's and the hidden page left out
  EXPECT_EQ(report.links, 14u);
  EXPECT_TRUE(report.Fails());
  const modSiteCheck::Finding& broken = report.findings.front();
  EXPECT_EQ(broken.page, "docs/install.html");
  EXPECT_EQ(broken.link, "docs/install.html");
  EXPECT_FALSE(broken.key.empty());
  EXPECT_EQ(modSiteCheck::Summary(report),
            "Checked 7 pages and 14 links: 2 broken links, 1 page no item links to, 2 placeholder links, "
            "1 second link to a page, 2 pages without markers, 1 link out of the site, not checked.");
}

// What the import leaves out is no orphan; what the user does not exclude is one.
TEST(SiteCheck, OrphansLeaveOutWhatTheImportLeavesOut) {
  FixtureSite site;
  struct Case {
    std::vector<std::string> exclude;
    std::vector<std::string> orphans;
  } cases[] = {
      {{}, {"drafts/draft.html", "old/orphan.html"}},
      {{"drafts", "old/*.html"}, {}},
      {{"*.html"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.exclude));
    modSiteCheck::Options options;
    options.exclude = c.exclude;
    modSiteCheck::Report report = modSiteCheck::CheckSite(*FixtureTree(), site.Root(), options);
    std::vector<std::string> orphans;
    for (const modSiteCheck::Finding& f : report.findings)
      if (f.kind == FindingKind::Orphan) orphans.push_back(f.page);
    EXPECT_EQ(orphans, c.orphans);
  }
}

TEST(SiteCheck, ACleanSiteSaysSoAndAMissingFolderFails) {
  TempFolder site;
  site.Write("index.html", Whole("Home", kMarkers));
  site.Write("docs/default.htm", Whole("Docs", kMarkers));
  ItemPtr base = Base();
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "./"}}));
  Add(base, Item({{"Text", "Docs"}, {"LinkURL", "docs"}})); // a folder, by what it is on the disk
  modSiteCheck::Report report = modSiteCheck::CheckSite(*base, site.Path());
  EXPECT_TRUE(report.findings.empty()) << testing::PrintToString(Lines(report));
  EXPECT_FALSE(report.Fails());
  EXPECT_EQ(modSiteCheck::Summary(report), "Checked 2 pages and 2 links: no link broken, no page left out of the menu.");

  // A site's own folder named as a menu folder is checked unless a publish writes its menu there.
  site.Write("menu/soup.html", Whole("Soup"));
  modSiteCheck::Options options;
  EXPECT_EQ(Lines(modSiteCheck::CheckSite(*base, site.Path(), options)),
            (std::vector<std::string>{"orphan       menu/soup.html: no item links to it",
                                      "no markers   menu/soup.html: it has no markers"}));
  options.menuFolder = "menu/";
  EXPECT_TRUE(modSiteCheck::CheckSite(*base, site.Path(), options).findings.empty());

  report = modSiteCheck::CheckSite(*base, site.Path() + "missing");
  EXPECT_FALSE(report.outcome.ok());
  EXPECT_EQ(report.outcome.reason(), "The site's folder [" + site.Path() + "missing] is not a folder.");
}

// Pages added to the menu from the check are titled as New from Site titles them: the text all
// the site's titles share taken off, a folder's page without its folder's pages.
TEST(SiteCheck, PageEntriesAreTitledAsNewFromSiteTitlesThem) {
  TempFolder site;
  site.Write("index.html", Whole("Garden - Home"));
  site.Write("tools/index.html", Whole("Garden - Tools"));
  site.Write("tools/spade.html", Whole("Garden - Spade"));
  site.Write("old/notes.html", "<!DOCTYPE html><body><h1>Old notes</h1></body>");
  ImportResult entries = modSiteCheck::PageEntries(site.Path(), {"tools/index.html", "old/notes.html", "gone.html"});
  ASSERT_TRUE(entries.outcome.ok()) << entries.outcome.reason();
  struct Expected {
    const char* label;
    const char* link;
  } expected[] = {{"Tools", "tools/index.html"}, {"Old notes", "old/notes.html"}, {"Gone", "gone.html"}};
  ASSERT_EQ(entries.value.children.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ImportNode& entry = entries.value.children[i];
    EXPECT_EQ(entry.label, expected[i].label);
    EXPECT_EQ(entry.link, expected[i].link);
    EXPECT_TRUE(entry.children.empty());
  }
  EXPECT_FALSE(modSiteCheck::PageEntries(site.Path() + "missing", {"index.html"}).outcome.ok());
}
