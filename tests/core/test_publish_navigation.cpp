// The site's other navigation that a publish writes beside the menu: each page's trail and its
// links to the pages before and after it, and the sitemap with the dates of the pages' own
// content; all of it undone with the menu.
#include "core/model/modCommon.h"
#include "core/publish/clsSiteMenu.h"
#include "core/publish/modMarkers.h"
#include "core/publish/modPageDigests.h"
#include "core/publish/modPublish.h"
#include "core/publish/modSitemapWriter.h"

#include "support/MediaLibrary.h"
#include "support/PublishOptions.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>

using namespace TreeBuilder;
namespace fs = std::filesystem;
using modPublish::PageOutcome;

namespace {

const std::string kMenu = std::string(modMarkers::kStart) + std::string(modMarkers::kEnd);
const std::string kTrail = std::string(modMarkers::kTrailStart) + std::string(modMarkers::kTrailEnd);
const std::string kPager = std::string(modMarkers::kPagerStart) + std::string(modMarkers::kPagerEnd);

// Home; Guide (Basics, Café, Advanced without a link (Deep (Deeper (Bottom)))); About; a link
// out of the site. Its items reach depth 4.
ItemPtr NavTree() {
  ItemPtr base = Base({{"Label", "Site"}});
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}}));
  ItemPtr guide = Add(base, Item({{"Text", "Guide"}, {"LinkURL", "guide/"}}));
  Add(guide, Item({{"Text", "Basics"}, {"LinkURL", "guide/basics.html"}}));
  Add(guide, Item({{"Text", "Caf\xE9"}, {"LinkURL", "guide/caf\xE9.html"}}));
  ItemPtr advanced = Add(guide, Item({{"Text", "Advanced"}}));
  ItemPtr deep = Add(advanced, Item({{"Text", "Deep"}, {"LinkURL", "guide/deep/deep.html"}}));
  ItemPtr deeper = Add(deep, Item({{"Text", "Deeper"}, {"LinkURL", "guide/deep/deeper/last page.html"}}));
  Add(deeper, Item({{"Text", "Bottom"}, {"LinkURL", "guide/deep/deeper/a&b.html"}}));
  Add(base, Item({{"Text", "About"}, {"LinkURL", "about.html"}}));
  Add(base, Item({{"Text", "Elsewhere"}, {"LinkURL", "https://example.com/"}}));
  return base;
}

// The site's pages on disk, each with the three pairs of markers and text of its own around them.
const std::vector<std::string> kPages = {"index.html",
                                         "guide/index.html",
                                         "guide/basics.html",
                                         "guide/caf\xC3\xA9.html",
                                         "guide/deep/deep.html",
                                         "guide/deep/deeper/last page.html",
                                         "guide/deep/deeper/a&b.html",
                                         "about.html"};

std::string NavPage(const std::string& own, const std::string& lineBreak = "\n") {
  return "<!DOCTYPE html>" + lineBreak + "<body>" + lineBreak + "<nav>" + kMenu + "</nav>" + lineBreak + kTrail + lineBreak +
         "<main>" + own + "</main>" + lineBreak + kPager + lineBreak + "</body>" + lineBreak;
}

struct NavSite : TempFolder {
  NavSite() {
    for (const std::string& p : kPages) Write(p, NavPage("<p>" + p + "</p>", p == "about.html" ? "\r\n" : "\n"));
  }
  std::string Read(const std::string& page) const { return modCommon::ReadFileText(Path() + page); }
  std::string Root() const { return Path().substr(0, Path().size() - 1); }
  // Every file below the site, with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(Path()))
      if (e.is_regular_file()) files[e.path().string().substr(Path().size())] = modCommon::ReadFileText(e.path().string());
    return files;
  }
  void Dated(const std::string& page, int year) const {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = 4;
    t.tm_mday = 6;
    t.tm_hour = 7;
    fs::last_write_time(Path() + page, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(timegm(&t))));
  }
};

// The files of one map that are missing from the other or differ, by name: what a failure shows.
std::vector<std::string> Differing(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names.push_back(name);
  return names;
}

std::string PairText(const std::string& page, modMarkers::Pair pair) {
  modMarkers::Found f = modMarkers::FindAllMarkers(page)[static_cast<size_t>(pair)];
  return f.kind == modMarkers::Found::Kind::Pair ? page.substr(f.from, f.to - f.from) : std::string("?");
}

// The lines of a text that start with start.
std::vector<std::string> Lines(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(start)) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

modPublish::Options NavOptions(const MediaLibrary& media, const std::string& address = {}) {
  modPublish::Options options = LibraryOptions(media);
  if (!address.empty()) options.siteAddress = address;
  return options;
}

std::map<std::string, modPublish::PageReport> ByPage(const std::vector<modPublish::PageReport>& pages) {
  std::map<std::string, modPublish::PageReport> m;
  for (const auto& p : pages) m.emplace(p.page, p);
  return m;
}

// Each page's trail: the way from the top of the tree, a branch without a link as its name, the
// page itself marked, every address read from the page's folder; at every depth.
TEST(PublishTrail, EveryDepthListsTheWayToThePageWithThePageMarked) {
  MediaLibrary media;
  NavSite site;
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), NavOptions(media)).outcome.ok());
  struct Case {
    std::string page;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"index.html", {"<li><a href=\"index.html\" aria-current=\"page\">Home</a></li>"}},
      {"guide/index.html", {"<li><a href=\"../guide/\" aria-current=\"page\">Guide</a></li>"}},
      {"guide/caf\xC3\xA9.html",
       {"<li><a href=\"../guide/\">Guide</a></li>", "<li><a href=\"../guide/caf&#233;.html\" aria-current=\"page\">Caf&#233;</a></li>"}},
      {"guide/deep/deep.html",
       {"<li><a href=\"../../guide/\">Guide</a></li>", "<li><span>Advanced</span></li>",
        "<li><a href=\"../../guide/deep/deep.html\" aria-current=\"page\">Deep</a></li>"}},
      {"guide/deep/deeper/a&b.html",
       {"<li><a href=\"../../../guide/\">Guide</a></li>", "<li><span>Advanced</span></li>",
        "<li><a href=\"../../../guide/deep/deep.html\">Deep</a></li>",
        "<li><a href=\"../../../guide/deep/deeper/last page.html\">Deeper</a></li>",
        "<li><a href=\"../../../guide/deep/deeper/a&amp;b.html\" aria-current=\"page\">Bottom</a></li>"}},
  };
  for (const Case& c : cases) {
    std::string trail = PairText(site.Read(c.page), modMarkers::Pair::Trail);
    EXPECT_EQ(Lines(trail, "<li>"), c.items) << c.page;
    EXPECT_EQ(Lines(trail, "<nav"), std::vector<std::string>{"<nav class=\"bw-trail\" aria-label=\"Breadcrumb\">"}) << c.page;
    EXPECT_EQ(trail.find("<script"), std::string::npos) << "no data unless the tree asks for it";
  }
  // The page's own line breaks.
  std::string about = PairText(site.Read("about.html"), modMarkers::Pair::Trail);
  EXPECT_NE(about.find("</ol>\r\n</nav>\r\n"), std::string::npos) << about;
  EXPECT_EQ(std::count(about.begin(), about.end(), '\n'), std::count(about.begin(), about.end(), '\r'));
}

// With the tree's TrailData, the trail carries BreadcrumbList data whose text no name can end
// early: "</script>" or "<!--" in a name stays inside the JSON string.
TEST(PublishTrail, BreadcrumbDataKeepsEveryNameInsideItsScript) {
  ItemPtr base = NavTree();
  base->Props().Add("TrailData", "True");
  // The item's text is markup: the name it shows holds what its references stand for.
  base->SubItems()[0]->setValue("Text", std::string_view("Home &lt;/script&gt;&lt;!-- \"q\" \\ \xE9"));
  clsSiteMenu menu(*base, "menu");
  menu.LinkSitePages(kPages);
  for (std::string address : {std::string(), std::string("https://example.org/")}) {
    std::string trail = menu.Trail("index.html", "\n", true, address);
    const std::string open = "<script type=\"application/ld+json\">";
    size_t from = trail.find(open), to = trail.rfind("</script>");
    ASSERT_NE(from, std::string::npos) << trail;
    std::string json = trail.substr(from + open.size(), to - from - open.size());
    EXPECT_EQ(json.find('<'), std::string::npos) << json;
    EXPECT_NE(json.find("\"name\":\"Home \\u003C/script\\u003E\\u003C!-- \\\"q\\\" \\\\ \\u00E9\""), std::string::npos) << json;
    EXPECT_NE(json.find(address.empty() ? "\"item\":\"index.html\"" : "\"item\":\"https://example.org/index.html\""), std::string::npos)
        << json;
    for (unsigned char c : json) EXPECT_LT(c, 0x80) << "plain ASCII, whatever the page's encoding";
  }
  std::string deep = menu.Trail("guide/deep/deep.html", "\n", true, "https://example.org/");
  EXPECT_NE(deep.find("{\"@type\":\"ListItem\",\"position\":2,\"name\":\"Advanced\"}"), std::string::npos) << deep;
  EXPECT_NE(deep.find("\"position\":1,\"name\":\"Guide\",\"item\":\"https://example.org/guide/\""), std::string::npos) << deep;
}

// The pager links the pages before and after in the tree's reading order, skipping items
// without a link and links out of the site; the first page has no "prev", the last no "next".
TEST(PublishPager, LinksTheNeighboursInReadingOrderAndNothingPastTheEnds) {
  MediaLibrary media;
  NavSite site;
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), NavOptions(media)).outcome.ok());
  struct Case {
    std::string page;
    std::vector<std::string> links;
  };
  const Case cases[] = {
      {"index.html", {"<a href=\"guide/\" rel=\"next\" class=\"bw-next\">Guide</a>"}},
      {"guide/caf\xC3\xA9.html",
       {"<a href=\"../guide/basics.html\" rel=\"prev\" class=\"bw-prev\">Basics</a>",
        "<a href=\"../guide/deep/deep.html\" rel=\"next\" class=\"bw-next\">Deep</a>"}},
      {"about.html", {"<a href=\"guide/deep/deeper/a&amp;b.html\" rel=\"prev\" class=\"bw-prev\">Bottom</a>"}},
  };
  for (const Case& c : cases) {
    std::string pager = PairText(site.Read(c.page), modMarkers::Pair::Pager);
    EXPECT_EQ(Lines(pager, "<a "), c.links) << c.page;
    EXPECT_EQ(Lines(pager, "<nav"), std::vector<std::string>{"<nav class=\"bw-pager\" aria-label=\"Previous and next page\">"});
  }
  // A page no item links to has neither trail nor pager.
  site.Write("lost.html", NavPage("lost"));
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), NavOptions(media)).outcome.ok());
  EXPECT_EQ(site.Read("lost.html").find("<nav>" + kMenu), std::string::npos);
  EXPECT_NE(site.Read("lost.html").find(kTrail), std::string::npos);
  EXPECT_NE(site.Read("lost.html").find(kPager), std::string::npos);
}

// A page whose trail or pager markers are broken, or stand inside another pair, is listed with
// the reason and left alone byte for byte; the other pages are published.
TEST(PublishTrail, BrokenTrailOrPagerMarkersLeaveThePageAlone) {
  MediaLibrary media;
  NavSite site;
  const std::string trailStart(modMarkers::kTrailStart), trailEnd(modMarkers::kTrailEnd);
  const std::string pagerStart(modMarkers::kPagerStart);
  struct Case {
    std::string bytes, reason;
  };
  const Case cases[] = {
      {"<body>" + kMenu + trailStart + "</body>", "its trail start marker has no end marker"},
      {"<body>" + kMenu + trailEnd + "</body>", "its trail end marker has no start marker"},
      {"<body>" + kTrail + kTrail + "</body>", "it holds more than one trail start marker"},
      {"<body>" + trailEnd + trailStart + "</body>", "its trail end marker stands before its start marker"},
      {"<body>" + kMenu + pagerStart + pagerStart + std::string(modMarkers::kPagerEnd), "it holds more than one pager start marker"},
      {"<body>" + std::string(modMarkers::kStart) + kTrail + std::string(modMarkers::kEnd), "its trail markers stand inside its menu markers"},
      {"<title>" + kTrail + "</title>" + kMenu,
       "its trail marker text stands only where the page quotes it (in a script, a style, a text area, the title, an attribute or "
       "CDATA), not as comments of its markup"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) site.Write("broken-" + std::to_string(i) + ".html", cases[i].bytes);
  modPublish::Options options = NavOptions(media);
  modPublish::Report dry = modPublish::Check(modPublish::PlanPublish(*NavTree(), site.Root(), options));
  modPublish::Report r = modPublish::Publish(*NavTree(), site.Root(), options);
  ASSERT_TRUE(r.outcome.ok()) << r.outcome.reason();
  for (const modPublish::Report* report : {&dry, &r}) {
    auto pages = ByPage(report->pages);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const std::string page = "broken-" + std::to_string(i) + ".html";
      EXPECT_EQ(pages.at(page).outcome, PageOutcome::LeftAlone) << page;
      EXPECT_EQ(pages.at(page).how, cases[i].reason) << page;
      EXPECT_EQ(site.Read(page), cases[i].bytes) << page;
    }
    EXPECT_EQ(pages.at("index.html").outcome, report == &dry ? PageOutcome::Changed : PageOutcome::Changed);
  }
  // Markers inserted into a page's body are not put inside its trail.
  site.Write("broken-0.html", "<body><div id=side>" + trailStart + "<p id=in></p>" + std::string(modMarkers::kTrailEnd) + "</div>");
  options.insert = {modPublish::Insert::Where::AfterId, "in"};
  auto pages = ByPage(modPublish::Publish(*NavTree(), site.Root(), options).pages);
  EXPECT_EQ(pages.at("broken-0.html").how, "no markers inserted: their place is inside its trail markers");
  options.insert = {modPublish::Insert::Where::ContentsOf, "side"};
  pages = ByPage(modPublish::Publish(*NavTree(), site.Root(), options).pages);
  EXPECT_EQ(pages.at("broken-0.html").how, "no markers inserted: the content they would replace holds its trail markers");
}

// The dry run says what each pair and the sitemap would become and writes nothing; the publish
// writes it all; a second publish writes nothing at all.
TEST(PublishNavigation, DryRunListsEachPartAndASecondPublishWritesNothing) {
  MediaLibrary media;
  NavSite site;
  const auto before = site.Files();
  modPublish::Options options = NavOptions(media, "https://example.org");
  options.dryRun = true;
  modPublish::Report dry = modPublish::Publish(*NavTree(), site.Root(), options);
  ASSERT_TRUE(dry.outcome.ok()) << dry.outcome.reason();
  EXPECT_EQ(Differing(site.Files(), before), std::vector<std::string>{});
  EXPECT_EQ(ByPage(dry.pages).at("guide/basics.html").how,
            "its menu replaced, its trail replaced, its pager replaced, its entry \"Basics\" marked current");
  ASSERT_EQ(dry.siteFiles.size(), 1u);
  EXPECT_EQ(dry.siteFiles[0].page, "sitemap.xml");
  EXPECT_EQ(dry.siteFiles[0].how, "8 addresses");
  EXPECT_NE(modPublish::Summary(dry, true).find("The sitemap: 1 file would be written."), std::string::npos);

  options.dryRun = false;
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), options).outcome.ok());
  const auto published = site.Files();
  const std::string undo = published.at("menu/last-publish.undo");
  modPublish::Report again = modPublish::Publish(*NavTree(), site.Root(), options);
  ASSERT_TRUE(again.outcome.ok());
  EXPECT_EQ(again.Count(PageOutcome::Unchanged), kPages.size());
  ASSERT_EQ(again.siteFiles.size(), 1u);
  EXPECT_EQ(again.siteFiles[0].outcome, PageOutcome::Unchanged);
  EXPECT_EQ(Differing(site.Files(), published), std::vector<std::string>{}) << "the second publish wrote";
}

// The sitemap lists every page of the site the tree links to, once, in the tree's order, by
// absolute addresses: UTF-8 escaped, spaces escaped, "&" written as "&amp;"; valid as the
// protocol's urlset, each with the date of its content.
TEST(PublishSitemap, ListsTheLinkedPagesByEscapedAbsoluteAddresses) {
  MediaLibrary media;
  NavSite site;
  ItemPtr tree = NavTree();
  Add(tree, Item({{"Text", "Home again"}, {"LinkURL", "index.html#top"}}));
  Add(tree, Item({{"Text", "Missing"}, {"LinkURL", "missing.html"}}));
  ASSERT_TRUE(modPublish::Publish(*tree, site.Root(), NavOptions(media, "https://example.org/site")).outcome.ok());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(site.Read("sitemap.xml").c_str()));
  pugi::xml_node urlset = doc.child("urlset");
  EXPECT_STREQ(urlset.attribute("xmlns").value(), "http://www.sitemaps.org/schemas/sitemap/0.9");
  std::vector<std::string> locs;
  const std::regex w3c(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
  for (pugi::xml_node url : urlset.children("url")) {
    locs.push_back(url.child_value("loc"));
    EXPECT_TRUE(std::regex_match(std::string(url.child_value("lastmod")), w3c)) << url.child_value("lastmod");
  }
  const std::vector<std::string> expected = {
      "https://example.org/site/index.html",
      "https://example.org/site/guide/",
      "https://example.org/site/guide/basics.html",
      "https://example.org/site/guide/caf%C3%A9.html",
      "https://example.org/site/guide/deep/deep.html",
      "https://example.org/site/guide/deep/deeper/last%20page.html",
      "https://example.org/site/guide/deep/deeper/a&b.html",
      "https://example.org/site/about.html",
  };
  EXPECT_EQ(locs, expected);
  EXPECT_NE(site.Read("sitemap.xml").find("<loc>https://example.org/site/guide/deep/deeper/a&amp;b.html</loc>"), std::string::npos);

  // A tree that links to no page of the site has no sitemap to write: the protocol has no empty one.
  NavSite other;
  ItemPtr outside = Base();
  Add(outside, Item({{"Text", "Elsewhere"}, {"LinkURL", "https://example.com/"}}));
  modPublish::Report r = modPublish::Publish(*outside, other.Root(), NavOptions(media, "https://example.org/"));
  ASSERT_EQ(r.siteFiles.size(), 1u);
  EXPECT_EQ(r.siteFiles[0].outcome, PageOutcome::LeftAlone);
  EXPECT_EQ(r.siteFiles[0].how, "the tree links to no page of the site");
  EXPECT_FALSE(fs::exists(other.Path() + "sitemap.xml"));
}

// Past the limit of addresses, sitemap.xml is the index of files that each hold at most that many.
TEST(PublishSitemap, PastTheLimitTheSitemapIsAnIndexOfFiles) {
  MediaLibrary media;
  NavSite site;
  modPublish::Options options = NavOptions(media, "https://example.org/");
  options.sitemapLimit = 3;
  modPublish::Report r = modPublish::Publish(*NavTree(), site.Root(), options);
  ASSERT_TRUE(r.outcome.ok()) << r.outcome.reason();
  ASSERT_EQ(r.siteFiles.size(), 4u);
  pugi::xml_document index;
  ASSERT_TRUE(index.load_string(site.Read("sitemap.xml").c_str()));
  std::vector<std::string> files;
  for (pugi::xml_node s : index.child("sitemapindex").children("sitemap")) files.push_back(s.child_value("loc"));
  EXPECT_EQ(files, (std::vector<std::string>{"https://example.org/sitemap-1.xml", "https://example.org/sitemap-2.xml",
                                             "https://example.org/sitemap-3.xml"}));
  size_t total = 0;
  for (int n = 1; n <= 3; ++n) {
    pugi::xml_document part;
    ASSERT_TRUE(part.load_string(site.Read("sitemap-" + std::to_string(n) + ".xml").c_str()));
    size_t urls = 0;
    for (pugi::xml_node u : part.child("urlset").children("url")) ++urls, (void)u;
    EXPECT_LE(urls, 3u);
    total += urls;
  }
  EXPECT_EQ(total, kPages.size());
  // Undone, every file of it goes.
  ASSERT_TRUE(modPublish::UndoLastPublish(site.Root()).outcome.ok());
  for (const char* name : {"sitemap.xml", "sitemap-1.xml", "sitemap-3.xml"}) EXPECT_FALSE(fs::exists(site.Path() + name)) << name;
}

// A later sitemap of fewer files removes the files of ours that it no longer lists, in the dry
// run's list first, and never a site's own file of such a name; undo puts them back byte for byte.
TEST(PublishSitemap, FilesTheNewSitemapNoLongerListsAreRemovedAndUndoPutsThemBack) {
  struct Case {
    size_t limit;
    std::vector<std::string> removed;
    const char* summary;
  };
  const Case cases[] = {
      {5, {"sitemap-3.xml"}, "The sitemap: 3 files would be written, 1 file would be removed."},
      {50000, {"sitemap-1.xml", "sitemap-2.xml", "sitemap-3.xml"}, "The sitemap: 1 file would be written, 3 files would be removed."},
  };
  MediaLibrary media;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    NavSite site;
    site.Write("sitemap-9.xml", "<?xml version=\"1.0\"?><urlset/>"); // the site's own
    modPublish::Options options = NavOptions(media, "https://example.org/");
    options.sitemapLimit = 3;
    ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), options).outcome.ok());
    auto before = site.Files();
    ASSERT_TRUE(before.count("sitemap-3.xml"));

    options.sitemapLimit = c.limit;
    options.dryRun = true;
    modPublish::Report dry = modPublish::Publish(*NavTree(), site.Root(), options);
    ASSERT_TRUE(dry.outcome.ok()) << dry.outcome.reason();
    std::vector<std::string> listed;
    for (const modPublish::PageReport& f : dry.siteFiles)
      if (f.how == modPublish::kSitemapFileRemoved) listed.push_back(f.page);
    EXPECT_EQ(listed, c.removed);
    EXPECT_NE(modPublish::Summary(dry, true).find(c.summary), std::string::npos) << modPublish::Summary(dry, true);
    EXPECT_EQ(Differing(site.Files(), before), std::vector<std::string>{}) << "the dry run wrote";

    options.dryRun = false;
    ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), options).outcome.ok());
    for (const std::string& name : c.removed) EXPECT_FALSE(fs::exists(site.Path() + name)) << name;
    EXPECT_EQ(site.Read("sitemap-9.xml"), before.at("sitemap-9.xml"));
    const auto published = site.Files();
    modPublish::Report again = modPublish::Publish(*NavTree(), site.Root(), options);
    EXPECT_EQ(again.Count(PageOutcome::Unchanged), kPages.size());
    EXPECT_EQ(Differing(site.Files(), published), std::vector<std::string>{}) << "the second publish wrote";

    modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
    ASSERT_TRUE(undo.outcome.ok()) << undo.outcome.reason();
    auto now = site.Files();
    now.erase("menu/last-publish.undo");
    before.erase("menu/last-publish.undo");
    EXPECT_EQ(Differing(now, before), std::vector<std::string>{});
  }
}

// A file the publish removed that the site made again since is kept by the undo, which puts back
// the rest.
TEST(PublishSitemap, UndoKeepsARemovedFileTheSiteMadeAgain) {
  MediaLibrary media;
  NavSite site;
  modPublish::Options options = NavOptions(media, "https://example.org/");
  options.sitemapLimit = 3;
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), options).outcome.ok());
  const auto before = site.Files();
  options.sitemapLimit = 50000;
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), options).outcome.ok());
  site.Write("sitemap-2.xml", "the site's own");
  modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
  ASSERT_TRUE(undo.outcome.ok()) << undo.outcome.reason();
  auto files = ByPage(undo.siteFiles);
  EXPECT_EQ(files.at("sitemap-2.xml").outcome, PageOutcome::LeftAlone);
  EXPECT_EQ(files.at("sitemap-2.xml").how, "made again since the publish, and kept");
  EXPECT_EQ(site.Read("sitemap-2.xml"), "the site's own");
  for (const char* name : {"sitemap.xml", "sitemap-1.xml", "sitemap-3.xml"}) EXPECT_EQ(site.Read(name), before.at(name)) << name;
}

// A publish without the site's address leaves the sitemap an earlier publish wrote as it is, and
// says so.
TEST(PublishSitemap, APublishWithoutTheAddressKeepsTheEarlierSitemap) {
  MediaLibrary media;
  NavSite site;
  modPublish::Options options = NavOptions(media, "https://example.org/");
  options.sitemapLimit = 3;
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), options).outcome.ok());
  const auto before = site.Files();
  modPublish::Report r = modPublish::Publish(*NavTree(), site.Root(), NavOptions(media));
  ASSERT_TRUE(r.outcome.ok()) << r.outcome.reason();
  ASSERT_EQ(r.siteFiles.size(), 1u);
  EXPECT_EQ(r.siteFiles[0].outcome, PageOutcome::LeftAlone);
  EXPECT_EQ(r.siteFiles[0].how, "kept as an earlier publish wrote it: no site's address was given");
  for (const char* name : {"sitemap.xml", "sitemap-1.xml", "sitemap-3.xml"}) EXPECT_EQ(site.Read(name), before.at(name)) << name;
}

std::map<std::string, std::string> Lastmods(const std::string& sitemap) {
  pugi::xml_document doc;
  doc.load_string(sitemap.c_str());
  std::map<std::string, std::string> dates;
  for (pugi::xml_node url : doc.child("urlset").children("url")) dates[url.child_value("loc")] = url.child_value("lastmod");
  return dates;
}

// A page's lastmod is when its own content last changed: the file's time when the publish first
// sees it or its content changed, kept while only what stands between its markers changes.
TEST(PublishSitemap, LastmodFollowsThePagesOwnContentNotTheMenu) {
  MediaLibrary media;
  NavSite site;
  for (const std::string& p : kPages) site.Dated(p, 2020);
  modPublish::Options options = NavOptions(media, "https://example.org/");
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), options).outcome.ok());
  auto dates = Lastmods(site.Read("sitemap.xml"));
  for (const auto& [loc, date] : dates) EXPECT_EQ(date, "2020-05-06T07:00:00Z") << loc;

  // A menu-only change rewrites every page and changes no date.
  ItemPtr renamed = NavTree();
  renamed->SubItems()[0]->setValue("Text", std::string_view("Start"));
  modPublish::Report menuOnly = modPublish::Publish(*renamed, site.Root(), options);
  ASSERT_TRUE(menuOnly.outcome.ok());
  EXPECT_EQ(menuOnly.Count(PageOutcome::Changed), kPages.size());
  EXPECT_EQ(Lastmods(site.Read("sitemap.xml")), dates);

  // The content of one page changes: its date is the time it was saved.
  std::string basics = site.Read("guide/basics.html");
  basics.replace(basics.find("<main>"), 6, "<main><p>New paragraph</p>");
  site.Write("guide/basics.html", basics);
  site.Dated("guide/basics.html", 2024);
  ASSERT_TRUE(modPublish::Publish(*renamed, site.Root(), options).outcome.ok());
  auto now = Lastmods(site.Read("sitemap.xml"));
  dates["https://example.org/guide/basics.html"] = "2024-05-06T07:00:00Z";
  EXPECT_EQ(now, dates);
  // The digests kept read back.
  Made<modPageDigests::Digests> kept = modPageDigests::ReadDigestText(site.Read("menu/pages.digest"));
  ASSERT_TRUE(kept.outcome.ok());
  EXPECT_EQ(kept.value.at("guide/basics.html").lastmod, "2024-05-06T07:00:00Z");
  EXPECT_EQ(kept.value.size(), kPages.size());

  // Markers inserted into a page by the first publish that sees it count as the page's own from
  // then on: the next publish keeps its date.
  site.Write("new.html", "<body>\n<p>new</p>\n</body>\n");
  site.Dated("new.html", 2022);
  ItemPtr more = NavTree();
  Add(more, Item({{"Text", "New"}, {"LinkURL", "new.html"}}));
  options.insert = {modPublish::Insert::Where::BodyStart, {}};
  ASSERT_TRUE(modPublish::Publish(*more, site.Root(), options).outcome.ok());
  EXPECT_EQ(Lastmods(site.Read("sitemap.xml")).at("https://example.org/new.html"), "2022-05-06T07:00:00Z");
  more->SubItems()[0]->setValue("Text", std::string_view("Home"));
  ASSERT_TRUE(modPublish::Publish(*more, site.Root(), options).outcome.ok());
  EXPECT_EQ(Lastmods(site.Read("sitemap.xml")).at("https://example.org/new.html"), "2022-05-06T07:00:00Z");
}

// Undo puts the whole site back byte for byte: every page's menu, trail and pager, the sitemap
// removed or its earlier bytes restored, and the pages' digests as they were.
TEST(PublishNavigation, UndoPutsEverythingBackByteForByte) {
  MediaLibrary media;
  NavSite site;
  const auto untouched = site.Files();
  modPublish::Options options = NavOptions(media, "https://example.org/");
  ASSERT_TRUE(modPublish::Publish(*NavTree(), site.Root(), options).outcome.ok());
  const auto first = site.Files();
  ASSERT_TRUE(first.count("sitemap.xml") && first.count("menu/pages.digest"));

  // A second publish: another tree, a page's content changed.
  ItemPtr other = NavTree();
  other->SubItems()[2]->setValue("Text", std::string_view("About us"));
  std::string about = site.Read("about.html");
  site.Write("about.html", about.replace(about.find("<main>"), 6, "<main>more"));
  site.Dated("about.html", 2025);
  const auto edited = site.Files();
  ASSERT_TRUE(modPublish::Publish(*other, site.Root(), options).outcome.ok());
  EXPECT_NE(site.Read("sitemap.xml"), first.at("sitemap.xml"));

  modPublish::Report undo = modPublish::UndoLastPublish(site.Root());
  ASSERT_TRUE(undo.outcome.ok()) << undo.outcome.reason();
  EXPECT_EQ(undo.Count(PageOutcome::Changed), kPages.size());
  ASSERT_EQ(undo.siteFiles.size(), 1u);
  EXPECT_EQ(undo.siteFiles[0].outcome, PageOutcome::Changed);
  auto now = site.Files();
  now.erase("menu/last-publish.undo");
  auto expected = edited;
  expected.erase("menu/last-publish.undo");
  EXPECT_EQ(Differing(now, expected), std::vector<std::string>{});

  // The first publish undone too (its undo file gave way to the second's): rebuilt here from
  // the start, so that undoing it leaves the site as it was.
  NavSite fresh;
  ASSERT_TRUE(modPublish::Publish(*NavTree(), fresh.Root(), options).outcome.ok());
  ASSERT_TRUE(modPublish::UndoLastPublish(fresh.Root()).outcome.ok());
  EXPECT_EQ(Differing(fresh.Files(), untouched), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(fresh.Path() + "sitemap.xml"));
}

// A sitemap the site wrote itself is not replaced, and an address that is not absolute http or
// https is refused before anything is written.
TEST(PublishSitemap, ForeignSitemapsAndBadAddressesAreRefused) {
  MediaLibrary media;
  NavSite site;
  site.Write("sitemap.xml", "<?xml version=\"1.0\"?><urlset/>");
  const auto before = site.Files();
  modPublish::Report r = modPublish::Publish(*NavTree(), site.Root(), NavOptions(media, "https://example.org/"));
  EXPECT_FALSE(r.outcome.ok());
  EXPECT_EQ(r.outcome.reason(),
            "The site's folder holds sitemap.xml, which this program did not write; remove it, or publish without a sitemap.");
  EXPECT_EQ(Differing(site.Files(), before), std::vector<std::string>{});
  // Without a sitemap the publish goes on.
  EXPECT_TRUE(modPublish::Publish(*NavTree(), site.Root(), NavOptions(media)).outcome.ok());

  struct Case {
    const char* address;
    const char* why;
  };
  const Case cases[] = {
      {"example.org", "must be an absolute address starting with http:// or https://"},
      {"ftp://example.org/", "must be an absolute address starting with http:// or https://"},
      {"/site/", "must be an absolute address starting with http:// or https://"},
      {"https://", "must be an absolute address starting with http:// or https://"},
      {"https:///path", "names no host"},
      {"https://example.org/a b/", "holds a space or a character an address cannot hold as it is"},
      {"https://example.org/?page=1", "must not hold a query or a fragment"},
  };
  for (const Case& c : cases) {
    Made<std::string> valid = modSitemapWriter::ValidSiteAddress(c.address);
    EXPECT_FALSE(valid.outcome.ok()) << c.address;
    EXPECT_EQ(valid.outcome.reason(), std::string("The site's address [") + c.address + "] " + c.why + ".");
  }
  EXPECT_EQ(modSitemapWriter::ValidSiteAddress("http://example.org").value, "http://example.org/");
  EXPECT_EQ(modSitemapWriter::ValidSiteAddress("https://example.org:8080/docs/").value, "https://example.org:8080/docs/");
  ItemPtr tree = NavTree();
  tree->Props().Add("SiteAddress", "example.org");
  EXPECT_FALSE(modPublish::Publish(*tree, site.Root(), NavOptions(media)).outcome.ok()) << "the tree's own address is checked too";
}

// An address reads back from the sitemap as it was: an "&#38;" in a file's name is its own
// characters, not a reference to "&", and every character XML text must escape is escaped.
TEST(PublishSitemap, AnAddressReadsBackAsItWas) {
  const std::vector<std::string> addresses = {"a&#38;b.html", "a&amp;b.html", "it's.html", "x<y>.html", "q\"uote.html"};
  std::vector<modSitemapWriter::Entry> entries;
  for (const std::string& a : addresses) entries.push_back({a, ""});
  auto files = modSitemapWriter::SitemapFiles("https://example.org/", entries);
  ASSERT_EQ(files.size(), 1u);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(files[0].second.c_str()));
  std::vector<std::string> locs;
  for (pugi::xml_node url : doc.child("urlset").children("url")) locs.push_back(url.child_value("loc"));
  std::vector<std::string> expected;
  for (const std::string& a : addresses) expected.push_back("https://example.org/" + a);
  EXPECT_EQ(locs, expected);
}

// The digest file reads back only what it keeps; anything else is refused, so that a publish
// dates every page anew instead of trusting it.
TEST(PublishSitemap, DigestFileReadsBackWhatItKeeps) {
  modPageDigests::Digests digests{{"a b/caf\xC3\xA9.html", {0x0123456789abcdefull, "2020-05-06T07:00:00Z"}},
                                  {"index.html", {42, "2021-01-01T00:00:00Z"}}};
  const std::string text = modPageDigests::DigestText(digests);
  Made<modPageDigests::Digests> read = modPageDigests::ReadDigestText(text);
  ASSERT_TRUE(read.outcome.ok());
  EXPECT_EQ(modPageDigests::DigestText(read.value), text);
  EXPECT_EQ(read.value.at("index.html").digest, 42u);
  for (std::string bad : {std::string(), std::string("branchwork page digests 1\nxyz"), text.substr(0, text.size() - 1),
                          std::string("branchwork page digests 1\n0123456789abcdeg 2020 a\n"),
                          std::string("branchwork page digests 1\n0123456789abcdef 2020\n")})
    EXPECT_FALSE(modPageDigests::ReadDigestText(bad).outcome.ok()) << bad;
}

} // namespace

namespace {

// The undo file keeps the trail's, the pager's and the sitemap's entries and reads them back; a
// file of the form before them (a menu's entries only) still reads, but holds none of them.
TEST(PublishNavigation, UndoFileKeepsTheNewEntriesAndTheFormBeforeStillReads) {
  using Kind = modPublish::UndoEntry::Kind;
  using modMarkers::Pair;
  const std::vector<modPublish::UndoEntry> entries = {
      {false, "a.html", "old menu", 3, 7, Kind::Page, Pair::Menu},   {false, "a.html", "old trail", 4, 8, Kind::Page, Pair::Trail},
      {false, "a.html", "", 5, 9, Kind::Page, Pair::Pager},          {false, "sitemap.xml", "<urlset/>", 6, 10, Kind::SiteFile},
      {false, "sitemap-2.xml", "", 7, 11, Kind::SiteNew},
      {false, "sitemap-3.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- written by branchwork publish -->\n<urlset/>", 0, 0,
       Kind::SiteGone},
  };
  const std::string text = modPublish::UndoText(entries);
  Made<std::vector<modPublish::UndoEntry>> read = modPublish::ReadUndoText(text);
  ASSERT_TRUE(read.outcome.ok()) << read.outcome.reason();
  EXPECT_EQ(modPublish::UndoText(read.value), text);
  ASSERT_EQ(read.value.size(), entries.size());
  EXPECT_EQ(read.value[1].pair, Pair::Trail);
  EXPECT_EQ(read.value[4].kind, Kind::SiteNew);
  EXPECT_EQ(read.value[5].kind, Kind::SiteGone);

  const std::string head = "branchwork publish undo 4\n", before = "branchwork publish undo 3\n";
  const std::string menuOnly = before + modPublish::UndoText({entries[0]}, false);
  EXPECT_TRUE(modPublish::ReadUndoText(menuOnly).outcome.ok());
  for (const std::string& bad : {before + text.substr(head.size()),
                                 head + "site-new 8 0 1 0000000000000000\nmenu.css\n", // not a sitemap's name
                                 head + "site-new 11 1 1 0000000000000000\nsitemap.xmlx\n",
                                 // a removed file is put back only as one of ours
                                 head + "site-gone13 9 0 0000000000000000\nsitemap-1.xml<urlset/>\n"})
    EXPECT_EQ(modPublish::ReadUndoText(bad).outcome.reason(), "it is damaged") << bad;
}

} // namespace
