// New from Site on the layouts real sites have: an admin template's Bootstrap sidebar beside a
// top bar, titles that all carry the site's name, folders of one page, a folder's page named as
// the folder, the fragments a site's scripts fetch and redirect stubs, and what the user excludes.
#include "core/import/modImport.h"
#include "core/import/modLeaveOut.h"
#include "core/import/modPageReader.h"
#include "core/import/modSiteFolder.h"
#include "core/model/PropNames.h"
#include "support/OutlineText.h"
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An admin template's page: a top bar nav of alerts and a user's menu, all links to "#", and a
// sidebar list whose sections open below their entries, their links in blocks, not lists.
const char* const kAdminPage = R"page(<!DOCTYPE html><html><head><title>SB Admin 2 - Dashboard</title></head>
<body id="page-top" class="has-sidebar"><div id="wrapper">
<ul class="navbar-nav bg-gradient-primary sidebar sidebar-dark accordion" id="accordionSidebar">
  <a class="sidebar-brand" href="index.html"><div class="sidebar-brand-text">SB Admin <sup>2</sup></div></a>
  <li class="nav-item active"><a class="nav-link" href="index.html"><i class="fas fa-tachometer-alt"></i> <span>Dashboard</span></a></li>
  <div class="sidebar-heading">Interface</div>
  <li class="nav-item">
    <a class="nav-link collapsed" href="#" data-toggle="collapse" data-target="#collapseTwo"><i class="fas fa-cog"></i><span>Components</span></a>
    <div id="collapseTwo" class="collapse" data-parent="#accordionSidebar"><div class="bg-white py-2 collapse-inner rounded">
      <h6 class="collapse-header">Custom Components:</h6>
      <a class="collapse-item" href="buttons.html">Buttons</a>
      <a class="collapse-item" href="cards.html">Cards</a>
    </div></div>
  </li>
  <li class="nav-item">
    <a class="nav-link collapsed" href="javascript:void(0)" data-toggle="collapse"><span>Utilities</span></a>
    <div class="collapse"><div class="collapse-inner">
      <a class="collapse-item" href="utilities-color.html">Colors</a>
      <a class="collapse-item" href="utilities-border.html">Borders</a>
    </div></div>
  </li>
  <li class="nav-item"><a class="nav-link" href="charts.html"><span>Charts</span></a></li>
  <li class="nav-item"><a class="nav-link" href="tables.html"><span>Tables</span></a></li>
</ul>
<div id="content-wrapper"><nav class="navbar navbar-expand topbar">
  <ul class="navbar-nav ml-auto">
    <li class="nav-item dropdown"><a class="nav-link" href="#" id="alertsDropdown"><span class="badge">3+</span></a>
      <div class="dropdown-list"><a class="dropdown-item" href="#">Alert one</a><a class="dropdown-item" href="#">Alert two</a>
      <a class="dropdown-item" href="#">Alert three</a><a class="dropdown-item" href="#">Show All Alerts</a></div></li>
    <li class="nav-item dropdown"><a class="nav-link" href="#"><span>Valerie Luna</span></a>
      <div class="dropdown-menu"><a class="dropdown-item" href="#">Profile</a><a class="dropdown-item" href="#">Logout</a></div></li>
  </ul></nav>
<div class="container"><ul class="related"><li><a href="a.html">A</a><li><a href="b.html">B</a><li><a href="c.html">C</a>
<li><a href="d.html">D</a><li><a href="e.html">E</a><li><a href="f.html">F</a><li><a href="g.html">G</a></ul></div>
</div></div></body></html>)page";

} // namespace

// ---- A page's lists.

TEST(ImportLists, TheSidebarComesFirstAndKeepsItsCollapsedSections) {
  Made<std::vector<modPageReader::CandidateList>> lists = modPageReader::CandidateLists(kAdminPage);
  ASSERT_TRUE(lists) << lists.outcome.reason();
  // The top bar's links lead nowhere: it is no candidate. The content's list has as many links
  // as the sidebar but stands outside any navigation.
  ASSERT_EQ(lists.value.size(), 2u);
  EXPECT_EQ(lists.value[0].name, "ul#accordionSidebar");
  EXPECT_EQ(lists.value[0].key, "accordionSidebar");
  EXPECT_EQ(lists.value[0].links, 8u);
  EXPECT_TRUE(lists.value[0].navigation);
  EXPECT_EQ(lists.value[0].firstLinks, (std::vector<std::string>{"SB Admin 2", "Dashboard", "Buttons"}));
  EXPECT_EQ(lists.value[1].name, "ul.related");
  EXPECT_EQ(lists.value[1].key, ".related");
  EXPECT_FALSE(lists.value[1].navigation);

  ImportResult nav = modPageReader::ReadNavList(kAdminPage);
  ASSERT_TRUE(nav) << nav.outcome.reason();
  // Entries that only open their section (#, javascript:) have no link; their sections' links are
  // their children.
  EXPECT_EQ(Show(nav.value), "Dashboard -> index.html\n"
                             "Components\n"
                             "  Buttons -> buttons.html\n"
                             "  Cards -> cards.html\n"
                             "Utilities\n"
                             "  Colors -> utilities-color.html\n"
                             "  Borders -> utilities-border.html\n"
                             "Charts -> charts.html\n"
                             "Tables -> tables.html\n");
}

TEST(ImportLists, TheUserChoosesAListByIdClassOrPlace) {
  struct Case {
    modPageReader::ListChoice choice;
    const char* first;  // the first entry read, or null when refused
    const char* reason; // when refused
  } cases[] = {
      {{"accordionSidebar", -1}, "Dashboard", nullptr},
      {{"#accordionSidebar", -1}, "Dashboard", nullptr},
      {{".sidebar-dark", -1}, "Dashboard", nullptr}, // any of its classes
      {{".related", -1}, "A", nullptr},
      {{"", 1}, "A", nullptr},
      {{"alertsDropdown", -1}, nullptr,
       "the page has no list of links with the id or class 'alertsDropdown'; its lists: accordionSidebar, .related"},
      {{"", 5}, nullptr, "the page has no such list"},
  };
  for (const Case& c : cases) {
    ImportResult r = modPageReader::ReadNavList(kAdminPage, c.choice);
    if (!c.first) {
      EXPECT_FALSE(r) << c.choice.key;
      EXPECT_EQ(r.outcome.reason(), c.reason);
      continue;
    }
    ASSERT_TRUE(r) << c.choice.key << ": " << r.outcome.reason();
    EXPECT_EQ(r.value.children.front().text, c.first) << c.choice.key;
  }
}

// Lists written loosely: links outside the list's items, an id that reads as a class.
TEST(ImportLists, LooseListsAreReadByTheirLinksAndNamedByTheirIds) {
  const char* page = "<ul id='.odd'><a href=a>A</a> <a href=b>B</a> <a href=c>C</a></ul>";
  Made<std::vector<modPageReader::CandidateList>> lists = modPageReader::CandidateLists(page);
  ASSERT_TRUE(lists) << lists.outcome.reason();
  ASSERT_EQ(lists.value.size(), 1u);
  EXPECT_EQ(lists.value[0].key, "#.odd");
  EXPECT_EQ(lists.value[0].name, "ul#.odd");
  ImportResult r = modPageReader::ReadNavList(page, {lists.value[0].key, -1});
  ASSERT_TRUE(r) << r.outcome.reason();
  EXPECT_EQ(Show(r.value), "A -> a\nB -> b\nC -> c\n");
}

// ---- Titles that share the site's name.

TEST(ImportTitles, ASharedPrefixOrSuffixAtASeparatorIsFound) {
  struct Case {
    std::vector<std::string> titles;
    const char* prefix;
    const char* suffix;
  } cases[] = {
      {{"SB Admin 2 - Dashboard", "SB Admin 2 - Buttons", "SB Admin 2 - Blank"}, "SB Admin 2 - ", ""},
      {{"Home | My Site", "Contact | My Site"}, "", " | My Site"},
      {{"GCC: Options", "GCC: Overview"}, "GCC: ", ""},
      {{"Doc \xE2\x80\x94 Intro \xE2\x80\x94 Site", "Doc \xE2\x80\x94 Usage \xE2\x80\x94 Site"}, "Doc \xE2\x80\x94 ",
       " \xE2\x80\x94 Site"},
      // Shared text that ends inside a word is the pages' own.
      {{"Garden tools", "Garden trees"}, "", ""},
      {{"Report 2023", "Report 2024"}, "", ""},
      // A title that would be left empty keeps everything.
      {{"SB Admin 2 - ", "SB Admin 2 - Cards"}, "", ""},
      {{"Site - A", "Site - A"}, "Site - ", ""}, // the same title twice: one affix at most
      // One page shares nothing with another.
      {{"SB Admin 2 - Dashboard"}, "", ""},
      // A title without the site's name: nothing is shared by all.
      {{"Welcome", "Blog | My Site", "About | My Site"}, "", ""},
  };
  for (const Case& c : cases) {
    ImportNode root;
    for (const std::string& t : c.titles) {
      ImportNode page;
      page.label = t;
      page.text = modPageReader::EscapeText(t);
      page.titled = true;
      root.children.push_back(page);
    }
    modImport::TitleAffix affix = modImport::SharedTitleAffix(root);
    EXPECT_EQ(affix.prefix, c.prefix) << c.titles.front();
    EXPECT_EQ(affix.suffix, c.suffix) << c.titles.front();
  }
}

class ImportRealSite : public ::testing::Test {
protected:
  std::string Site() const { return scratch.Root() + "site"; }
  void Page(const std::string& relative, const std::string& bytes) { scratch.Put("site/" + relative, bytes); }
  static std::string Titled(const std::string& title) { return "<!DOCTYPE html><title>" + title + "</title><p>Text"; }
  ScratchLibrary scratch;
};

TEST_F(ImportRealSite, TitlesLoseTheSiteNameTheyShareButNotTheirOwnEntities) {
  Page("index.html", Titled("Fish &amp; Chips | My Site"));
  Page("menu.html", Titled("Menu &lt;new&gt; | My Site"));
  Page("untitled.html", "<html><h1>No title</h1>"); // named by its heading: not a title
  ImportResult r = modImport::ReadSource(Site());
  ASSERT_TRUE(r) << r.outcome.reason();
  modImport::TitleAffix affix = modImport::SharedTitleAffix(r.value);
  EXPECT_EQ(affix.suffix, " | My Site");
  modImport::TrimTitles(r.value, affix);
  EXPECT_EQ(Show(r.value), "Fish &amp; Chips -> index.html\nMenu &lt;new&gt; -> menu.html\nNo title -> untitled.html\n");
  EXPECT_EQ(r.value.children[0].label, "Fish & Chips");
}

// Folders as a reader of the site knows them: a folder of one page is that page, a folder's page
// named as the folder is its link, and what the user excludes, a fragment or a redirect stub is
// left out, each named with its reason.
TEST_F(ImportRealSite, FoldersFragmentsStubsAndExcludedFolders) {
  Page("index.html", Titled("Home"));
  Page("acknowledgements/acknowledgements-list.html", Titled("Acknowledgements"));
  Page("patterns/patterns.html", Titled("Patterns"));
  Page("patterns/observer.html", Titled("Observer"));
  Page("patterns/visitor.html", Titled("Visitor"));
  Page("guide/index.html", Titled("Guide"));
  Page("guide/guide.html", Titled("The guide's own page")); // the index page comes first
  Page("shared/templates/header.html", "<div class=\"header\"><a href=\"/\">Home</a></div>");
  Page("old.html", "<html><head><meta http-equiv=\"Refresh\" content=\"0; url=index.html\"></head>"
                   "<body><p>Moved to <a href=\"index.html\">the new page</a>.</p></body></html>");
  Page("live.html", "<html><head><title>Live</title><meta http-equiv=refresh content=30></head>"
                    "<body><p>" + std::string(200, 'x') + "</p></body></html>"); // refreshes itself: a page
  Page("drafts/one.html", Titled("Draft one"));
  Page("drafts/two.html", Titled("Draft two"));
  Page("docs/api.php", Titled("API"));
  Page("docs/guide.html", Titled("Docs guide"));
  ImportResult r = modSiteFolder::ReadSiteFolder(Site(), {}, {}, {"drafts", "*.php"});
  ASSERT_TRUE(r) << r.outcome.reason();
  EXPECT_EQ(Show(r.value), "Home -> index.html\n"
                          "Acknowledgements -> acknowledgements/acknowledgements-list.html\n"
                          "Docs guide -> docs/guide.html\n"
                          "Guide -> guide/index.html\n"
                          "  The guide's own page -> guide/guide.html\n"
                          "Live -> live.html\n"
                          "Patterns -> patterns/patterns.html\n"
                          "  Observer -> patterns/observer.html\n"
                          "  Visitor -> patterns/visitor.html\n");
  EXPECT_EQ(Problems(r), "docs/api.php: excluded by the pattern *.php\n"
                         "drafts: excluded by the pattern drafts\n"
                         "old.html: a redirect stub (it only sends the visitor on)\n"
                         "shared/templates/header.html: a fragment of a page (no <head> and no <title>)\n");
}

TEST(ImportLeaveOut, PatternsMatchFilesAndFoldersFromTheRoot) {
  struct Case {
    const char* path;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"drafts/one.html", "drafts", true},          // a folder's name at any depth
      {"a/drafts/one.html", "drafts", true},
      {"a/drafts-old/one.html", "drafts", false},
      {"a/b/x.php", "*.php", true},                 // a file's name at any depth
      {"a/b/x.php.html", "*.php", false},
      {"shared/templates/h.html", "shared/templates", true}, // with "/": from the root
      {"docs/shared/templates/h.html", "shared/templates", false},
      {"shared/templates/h.html", "/shared/*", true},
      {"shared/templates/h.html", "shared/*.html", false}, // "*" stays in one folder
      {"shared/templates/h.html", "shared/**.html", true},
      {"old/2019/a.html", "old/**", true},
      {"shared/a/b/c.html", "shared/**/*.html", true}, // a later "*" gives way to an earlier "**"
      {"shared/c.html", "shared/**/*.html", true},     // "**/" may stand for no folder
      {"shared/a/b/c.php", "shared/**/*.html", false},
      {"docs/draftold/draft2.html", "**/draft*.html", true},
      {"draft2.html", "**/draft*.html", true},
      {"docs/draftold/final.html", "**/draft*.html", false},
      {"a/x/b/y/c.html", "a/**/b/**/c.html", true},
      {"a/xb/c.html", "a/**/b/*.html", false},         // "**/" only before a whole folder's name
      {"a/x/b/y/c.html", "a/*/b/*.html", false},
      {"page1.html", "page?.html", true},
      {"page10.html", "page?.html", false},
      {"drafts/one.html", "drafts/", true},
      {"index.html", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(modLeaveOut::MatchesExclude(c.path, {c.pattern}), c.matches) << c.path << " ~ " << c.pattern;
  EXPECT_EQ(modLeaveOut::SplitPatterns(" drafts, *.php;shared/templates "),
            (std::vector<std::string>{"drafts", "*.php", "shared/templates"}));
}

TEST(ImportLeaveOut, FragmentsAndRedirectStubsByTheirStart) {
  struct Case {
    const char* what;
    std::string start;
    std::string_view reason; // empty: kept
  } cases[] = {
      {"a page", "<!DOCTYPE html><p>Text", {}},
      {"a page of a title alone", "<title>T</title>Text", {}},
      {"a page without a head", "<html><body><h1>Heading</h1>", {}},
      {"a piece of markup", "<div class=nav><a href=x>X</a></div>", modLeaveOut::kFragment},
      {"a head tag in a comment only", "<!-- <head> --><div>x</div>", modLeaveOut::kFragment},
      {"a header is no head", "<header><h1>x</h1></header>", modLeaveOut::kFragment},
      {"plain text", "just text", modLeaveOut::kFragment},
      {"a page in UTF-16", std::string("\xFF\xFE<\0t\0i\0t\0l\0e\0>\0T\0", 16), {}},
      {"a fragment in UTF-16", std::string("\xFF\xFE<\0p\0>\0T\0", 10), modLeaveOut::kFragment},
      {"a stub", "<html><head><meta http-equiv=refresh content='0;url=new.html'></head><body></body>", modLeaveOut::kRedirect},
      {"a stub with a notice", "<meta http-equiv=\"REFRESH\" content=0><title>Moved</title><p>This page has moved to <a href=n>here</a>.",
       modLeaveOut::kRedirect},
      {"a refreshing page with text", "<title>News</title><meta http-equiv=refresh content=60><p>" + std::string(300, 'n'), {}},
      {"refresh only named in text", "<title>Refresh</title><p>http-equiv refresh", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(modLeaveOut::LeftOutReason("p.html", c.start, {}), c.reason) << c.what;
  EXPECT_EQ(modLeaveOut::LeftOutReason("drafts/p.html", "<title>T</title>", {"drafts"}), "excluded by the pattern drafts");
}

// An imported branch shows closed, whatever the template's folder item shows: the visitor sees
// the path to the page, not the whole site at once.
TEST(ImportItems, ImportedBranchesAreClosed) {
  ItemPtr style = NewItem();
  style->Props().Add("Type", "Template");
  style->Props().Add("Opened", "True");
  ImportNode root;
  ImportNode branch;
  branch.text = "Branch";
  branch.children.push_back({});
  branch.children.back().text = "Leaf";
  root.children.push_back(branch);
  std::vector<ItemPtr> items = modImport::BuildItems(root, {style, style});
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(items[0]->Bool(PropNames::Opened));
  EXPECT_FALSE(items[0]->SubItems()[0]->Bool(PropNames::Opened));
}

// A new tree from a site is dressed as the Site look's sidebar unless the user chooses: its items
// set no colour of their own, so they read in the site's colours on a dark sidebar too (the blank
// tree's items take its black text).
TEST(ImportItems, TheDefaultTemplateTakesTheSitesColours) {
  const std::string templates = BW_APP_DIR "/Engine/Templates/";
  ASSERT_EQ(modImport::DefaultTemplateName(templates, ".tree"), "Site Sidebar");
  EXPECT_EQ(modImport::DefaultTemplateName(templates + "Missing/", ".tree"), "Blank Tree");
  Made<modImport::Template> loaded = modImport::LoadTemplate(templates + "Site Sidebar.tree", templates + "Blank.item");
  ASSERT_TRUE(loaded) << loaded.outcome.reason();
  EXPECT_EQ(loaded.value.base->Text(PropNames::Look), "Site");
  for (const ItemPtr& style : {loaded.value.styles.leaf, loaded.value.styles.branch})
    EXPECT_EQ(style->Text(PropNames::UseFont), "False") << style->Text(PropNames::Label);
}
