// Pages that carry the Site look: the examples' pages and a published page, with the scripts as
// written and deferred, where the menu appearing moves nothing; and values in the page's inline
// scripts that cannot keep a script open past its end, in either look.
#include "SiteLookPage.h"

#include "core/publish/modPublish.h"

#include <QTemporaryDir>

using namespace sitelook;

namespace {

// The page's layout shifts so far (not those right after input), summed as the browser reports
// them, once it has had time to paint.
double LayoutShift() {
  J::Js("window.bwShift = 0; new PerformanceObserver(function (list) { list.getEntries().forEach(function (e) {"
        "  if (!e.hadRecentInput) window.bwShift += e.value; }); }).observe({type: 'layout-shift', buffered: true}); true");
  J::Wait(300);
  return J::Js("window.bwShift").toDouble();
}

// The page with its three scripts deferred.
std::string Deferred(std::string page) {
  for (size_t at = page.find("<script src="); at != std::string::npos; at = page.find("<script src=", at)) page.insert(at + 7, " defer");
  return page;
}

} // namespace

// Each example's page, and a page of a site with the published menu in a sidebar above the
// content, drawn with the scripts as written and deferred: the layout shift stays below 0.01 (the
// published page's list stands in the page, laid out as the menu's rows). A page that moves its
// content after it has shown it is reported, which shows that the shifts are heard.
TEST(SiteLookPages, TheMenuAppearingMovesNothing) {
  J::View().resize(360, 640);
  {
    Examples examples;
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (const char* name : Examples::kNames) {
      SCOPED_TRACE(name);
      FakePrompts prompts;
      ItemPtr base = NewItem();
      ASSERT_TRUE(Examples::Open(name, base, prompts));
      base->Props().Add(PropNames::Look, "Site");
      const std::string folder = out.path().toStdString() + "/" + name + "/";
      ASSERT_TRUE(ShowOutcome(prompts, modExport::ExportTree(*base, folder, modPaths::MediaPath, false, false)));
      modAtomicFile::WriteFileText(folder + "deferred.html", Deferred(modCommon::ReadFileText(folder + "tree.html")), false);
      for (const char* page : {"tree.html", "deferred.html"}) {
        ASSERT_TRUE(J::Load(folder + page));
        EXPECT_GT(J::Js("document.querySelectorAll('#tree li').length").toInt(), 2) << page;
        EXPECT_LT(LayoutShift(), 0.01) << page;
      }
    }
  }

  MediaLibrary media;
  media.Image("Bullet Icons/ball.gif", 10, 10);
  TempFolder site;
  site.Write("docs/page.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Page</title></head>\n<body>\n"
                               "<header>Header</header>\n<nav id=\"side\"><!-- branchwork menu --><!-- /branchwork menu --></nav>\n"
                               "<main><h1>The page</h1><p>The content of the page.</p></main>\n</body></html>\n");
  ItemPtr base = GardenTree();
  Add(base->SubItems()[0], Item({{"Text", "This page"}, {"LinkURL", "docs/page.html"}}));
  modPublish::Options options;
  options.mediaPath = media.Path();
  modPublish::Report report = modPublish::Publish(*base, site.Path(), options);
  ASSERT_TRUE(report.outcome) << report.outcome.reason();
  const std::string published = modCommon::ReadFileText(site.Path() + "docs/page.html");
  for (bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "deferred" : "as published");
    site.Write("docs/page.html", deferred ? Deferred(published) : published);
    ASSERT_TRUE(J::Load(site.Path() + "docs/page.html"));
    EXPECT_EQ(J::JsText("document.querySelector('#tree .bw-current').textContent"), "This page");
    EXPECT_LT(LayoutShift(), 0.01);
  }
  // Without scripts the same list shows, its branches opening by themselves.
  {
    J::JavaScriptOff off;
    ASSERT_TRUE(J::Load(site.Path() + "docs/page.html"));
    EXPECT_EQ(J::Inspect("var t = document.getElementById('tree'); [t.className, getComputedStyle(t).display,"
                         " t.querySelector('[aria-current=page]').textContent, t.querySelectorAll('details[open]').length,"
                         " getComputedStyle(t.querySelector('[aria-current=page]')).fontWeight].join()"),
              "bw-static,block,This page,1,700");
  }
  ASSERT_TRUE(J::Load(site.Path() + "docs/page.html"));
  EXPECT_EQ(J::JsText("var t = document.getElementById('tree'); [t.className, t.querySelectorAll('details').length].join()"), ",0");
  // The control: content moved down after it has been shown.
  J::Js("requestAnimationFrame(function () { setTimeout(function () {"
        "  document.querySelector('main').insertAdjacentHTML('beforebegin', '<div style=\"height:200px\"></div>'); }, 50); }); true");
  EXPECT_GT(LayoutShift(), 0.01);
  J::View().resize(1024, 768);
}

// With the script data and the runtime in the page, a tool tip holding "<!--<script>" keeps
// neither look's script open past its end tag: the page has its three scripts and the menu draws
// its rows, in the page of today and in the classic page.
TEST(InlineScripts, AValueCannotKeepItsScriptOpen) {
  struct Case {
    const char* look;
    modPage::PageKind kind;
    const char* rows; // counts the rows drawn
  } cases[] = {
      {"Classic", modPage::PageKind::Modern, "itemsPtr.length"},
      {"Classic", modPage::PageKind::Classic, "itemsPtr.length"},
      {"Site", modPage::PageKind::Modern, "document.querySelectorAll('#tree li').length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.look) + (c.kind == modPage::PageKind::Classic ? " in the classic page" : ""));
    ExportedMenu menu;
    ItemPtr base = Base({{"Look", c.look}});
    Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}, {"LinkToolTip", "<!--<script>"}}));
    Add(base, Item({{"Text", "<b>After</b> <!-- a note -->"}}));
    ASSERT_TRUE(menu.Show(*base, true, true, c.kind));
    EXPECT_EQ(J::Js("document.scripts.length").toInt(), 3);
    EXPECT_EQ(J::Js(c.rows).toInt(), 2);
    EXPECT_EQ(J::JsText("document.querySelector('#tree a[href]').title"), "<!--<script>");
  }
}
