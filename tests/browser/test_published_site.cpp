// A site whose pages carry the published menu, loaded as a visitor loads them: pages in two
// folder depths draw the menu with their own entry current and its branch open, and without
// JavaScript show the list of links with the same entry marked and the same branches open.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

#include "core/publish/modPublish.h"


using namespace TreeBuilder;
using J = MenuPage;

namespace {

// Links relative to the site's root, as a tree made from the site's folder has them.
ItemPtr SiteTree() {
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}, {"Placement", "Flow"}});
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}}));
  ItemPtr guide = Add(docs, Item({{"Text", "Guide"}, {"LinkURL", "docs/guide/index.html"}}));
  Add(guide, Item({{"Text", "Start"}, {"LinkURL", "docs/guide/start.html"}}));
  Add(guide, Item({{"Text", "Vegetables"}, {"LinkURL", "docs/guide/vegetables.html"}}));
  Add(Add(base, Item({{"Text", "Tools"}})), Item({{"Text", "Hammer"}, {"LinkURL", "tools/hammer.html"}}));
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}}));
  return base;
}

std::string SitePage(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body>\n"
         "<header>Header</header>\n<nav id=\"sidebar\"><!-- branchwork menu --><!-- /branchwork menu --></nav>\n"
         "<main>The content of the page.</main>\n<footer>Footer</footer>\n</body></html>\n";
}

std::string Texts() {
  return J::JsText("var s = []; for (var i = 0; i < itemsPtr.length; i++) s.push((bwText(i) ? bwText(i).textContent : '') + "
                   "(itemsPtr[i].expanded && itemsPtr[i].subMenu.length ? '+' : '')); s.join()");
}



} // namespace

TEST(PublishedSite, EachPageDrawsItsOwnEntryCurrentWithAndWithoutJavaScript) {
  MediaLibrary media;
  TempFolder site;
  const char* pages[] = {"index.html", "docs/guide/index.html", "docs/guide/vegetables.html", "tools/hammer.html"};
  for (const char* page : pages) site.Write(page, SitePage(page));
  modPublish::Options options;
  options.mediaPath = media.Path();
  modPublish::Report report = modPublish::Publish(*SiteTree(), site.Path(), options);
  ASSERT_TRUE(report.outcome.ok()) << report.outcome.reason();
  ASSERT_EQ(report.Count(modPublish::PageOutcome::Changed), 4u);

  struct Case {
    const char* page;
    const char* shown;   // the drawn rows, "+" after an open branch
    const char* current; // the entry marked as this page
    const char* open;    // the branches the list without scripts shows open
  } cases[] = {
      {"index.html", "Docs,Tools,Home", "Home", ""},
      {"tools/hammer.html", "Docs,Tools+,Hammer,Home", "Hammer", "Tools"},
      {"docs/guide/index.html", "Docs+,Guide,Tools,Home", "Guide", "Docs"},
      {"docs/guide/vegetables.html", "Docs+,Guide+,Start,Vegetables,Tools,Home", "Vegetables", "Docs,Guide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_TRUE(J::Load(site.Path() + c.page));
    ExportedMenu::Probe();
    ExportedMenu::Settle();
    EXPECT_EQ(Texts(), c.shown);
    EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree [aria-current=page]')).map(function (a) {"
                        "  return a.textContent; }).join()"),
              c.current);
    // In the sidebar, with its pictures found in the menu folder from any depth.
    EXPECT_EQ(J::JsText("document.getElementById('tree').closest('nav').id"), "sidebar");
    EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree img[src]')).filter(function (i) {"
                        "  return !i.complete || i.naturalWidth == 0; }).map(function (i) { return i.src; }).join()"),
              "");
    // The list for visitors without scripts stays out of the page.
    EXPECT_EQ(J::Js("document.querySelectorAll('a').length == document.querySelectorAll('#tree a').length").toBool(), true);
  }
  J::JavaScriptOff off;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_TRUE(J::Load(site.Path() + c.page));
    EXPECT_EQ(J::Inspect("Array.from(document.querySelectorAll('nav a[aria-current=page]')).map(function (a) {"
                      "  return a.textContent + (a.href == location.href ? '' : ' at ' + a.href); }).join()"),
              c.current);
    EXPECT_EQ(J::Inspect("Array.from(document.querySelectorAll('nav details[open] > summary')).map(function (s) {"
                      "  return s.textContent; }).join()"),
              c.open);
    // Every link leads to its page from this page's folder.
    EXPECT_EQ(J::Inspect("Array.from(document.querySelectorAll('nav a')).map(function (a) {"
                      "  return a.textContent + ' ' + a.href.substring(a.href.lastIndexOf('/', a.href.lastIndexOf('/') - 1) + 1); }).join()"),
              "Guide guide/index.html,Start guide/start.html,Vegetables guide/vegetables.html,Hammer tools/hammer.html,Home " +
                  site.Path().substr(site.Path().rfind('/', site.Path().size() - 2) + 1) + "index.html");
  }
}
