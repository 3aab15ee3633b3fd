// A site whose pages carry the published menu, loaded as a visitor loads them: pages in two
// folder depths draw the menu with their own entry current and its branch open, and without
// JavaScript show the list of links with the same entry marked and the same branches open.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

#include "core/publish/modPublish.h"
#include <QAccessible>
#include <QTest>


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
    bool guideListed;    // Guide's items, which its own page lists, and the pages below it
  } cases[] = {
      {"index.html", "Docs,Tools,Home", "Home", "", false},
      {"tools/hammer.html", "Docs,Tools+,Hammer,Home", "Hammer", "Tools", false},
      {"docs/guide/index.html", "Docs+,Guide,Tools,Home", "Guide", "Docs", true},
      {"docs/guide/vegetables.html", "Docs+,Guide+,Start,Vegetables,Tools,Home", "Vegetables", "Docs,Guide", true},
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
    // Every link leads to its page from this page's folder; a branch's items are listed on its
    // page and below it.
    EXPECT_EQ(J::Inspect("Array.from(document.querySelectorAll('nav a')).map(function (a) {"
                      "  return a.textContent + ' ' + a.href.substring(a.href.lastIndexOf('/', a.href.lastIndexOf('/') - 1) + 1); }).join()"),
              std::string("Guide guide/index.html,") + (c.guideListed ? "Start guide/start.html,Vegetables guide/vegetables.html," : "") +
                  "Hammer tools/hammer.html,Home " + site.Path().substr(site.Path().rfind('/', site.Path().size() - 2) + 1) + "index.html");
  }
}

namespace {

// A Bootstrap-like page: a flex (or grid) row whose first child is a sidebar, the content wide
// enough to take all the room the row would give it. The menu goes after the row's first element,
// as a flex item of its own, or inside the sidebar as its whole content.
std::string RowPage(const std::string& row) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Row</title>\n"
         "<style>body{margin:0;font-family:sans-serif}.d-flex{display:flex}.grid{display:grid;grid-template-columns:auto 1fr}"
         "#content{width:100%;padding:8px;background:#eee}.sidebar{width:14rem;margin:0;padding:0;flex:none}</style></head>\n"
         "<body id=\"page-top\">\n<div id=\"wrapper\" class=\"" + row + "\"><ul id=\"side\" class=\"sidebar\"><li><a href=\"#\">Old</a></li></ul>"
         "<div id=\"content\"><p>The content of the page, a long paragraph that would take all of the row's width if the "
         "row let it, and then some more words to be sure of it.</p></div></div>\n</body></html>\n";
}

// Links with long names, as a real project's menu has them.
ItemPtr WideTree(const char* look) {
  ItemPtr base = Base({{"Look", look}, {"Left", "40"}, {"Top", "60"}, {"Label", "Site"}});
  ItemPtr docs = Add(base, Item({{"Text", "Documentation and guides"}, {"LinkURL", "index.html"}, {"Opened", "True"}}));
  Add(docs, Item({{"Text", "Installing on every system"}, {"LinkURL", "install.html"}}));
  Add(docs, Item({{"Text", "Frequently asked questions"}, {"LinkURL", "faq.html"}}));
  Add(base, Item({{"Text", "Acknowledgements"}, {"LinkURL", "thanks.html"}}));
  return base;
}

} // namespace

// In a flex or a grid row, the published menu keeps the room of its text: none of its rows is cut
// or runs into the next column, and it stands in the row, not at the tree's Left and Top. The
// Classic menu's rows do not wrap: in a sidebar narrower than they are, it scrolls in its box.
TEST(PublishedSite, MenuInAFlexOrGridRowIsNotSqueezed) {
  struct Case {
    const char* look;
    const char* row;
    modPublish::Insert insert;
  } cases[] = {
      {"Classic", "d-flex", {modPublish::Insert::Where::AfterId, "side"}},
      {"Site", "d-flex", {modPublish::Insert::Where::AfterId, "side"}},
      {"Classic", "d-flex", {modPublish::Insert::Where::ContentsOf, "side"}},
      {"Site", "d-flex", {modPublish::Insert::Where::ContentsOf, "side"}},
      {"Classic", "grid", {modPublish::Insert::Where::ContentsOf, "side"}},
      {"Site", "grid", {modPublish::Insert::Where::ContentsOf, "side"}},
  };
  MediaLibrary media;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.look) + " " + c.row + (c.insert.where == modPublish::Insert::Where::AfterId ? " after" : " inside"));
    TempFolder site;
    site.Write("index.html", RowPage(c.row));
    modPublish::Options options;
    options.mediaPath = media.Path();
    options.insert = c.insert;
    ASSERT_TRUE(modPublish::Publish(*WideTree(c.look), site.Path(), options).outcome.ok());
    ASSERT_TRUE(J::Load(site.Path() + "index.html"));
    ExportedMenu::Settle();
    // The box of every piece of the menu's text, against the menu's box and the content's.
    const std::string fault = J::JsText(R"JS(
      (function () {
        var tree = document.getElementById('tree'), content = document.getElementById('content');
        var t = tree.getBoundingClientRect(), c = content.getBoundingClientRect(), row = tree.parentNode.getBoundingClientRect();
        var faults = [];
        if (t.right > c.left + 0.5) faults.push('the menu reaches ' + t.right + ' over the content at ' + c.left);
        if (t.top < row.top - 0.5 || t.left < row.left - 0.5) faults.push('the menu stands outside its row');
        if (t.width < 100) faults.push('the menu is squeezed to ' + t.width);
        var scrolls = tree.scrollWidth > tree.clientWidth && getComputedStyle(tree).overflowX == 'auto';
        var limit = scrolls ? t.right : Infinity;
        var walk = document.createTreeWalker(tree, NodeFilter.SHOW_TEXT), n, shown = 0;
        while ((n = walk.nextNode())) {
          if (!n.textContent.trim()) continue;
          var range = document.createRange();
          range.selectNodeContents(n);
          var r = range.getBoundingClientRect();
          if (r.width == 0) continue;
          ++shown;
          if (Math.min(r.right, limit) > c.left + 0.5) faults.push('"' + n.textContent + '" runs to ' + r.right);
          var el = n.parentNode;
          if (el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflow != 'visible') faults.push('"' + n.textContent + '" is cut');
          if (range.getClientRects().length > 2) faults.push('"' + n.textContent + '" is broken into ' + range.getClientRects().length + ' lines');
        }
        if (shown < 3) faults.push('only ' + shown + ' texts shown');
        return faults.join('; ');
      })()
    )JS");
    EXPECT_EQ(fault, "");
  }
}

namespace {

// The links below the first node of the accessibility tree that is named name, as assistive
// technology reads them: their names, in the page's order.
void LinksUnder(QAccessibleInterface* node, const QString& name, bool inside, QStringList& links, int depth = 0) {
  if (node == nullptr || depth > 60) return;
  inside = inside || (node->role() != QAccessible::Link && node->text(QAccessible::Name) == name);
  if (inside && node->role() == QAccessible::Link) links.append(node->text(QAccessible::Name).simplified());
  for (int i = 0; i < node->childCount(); ++i) LinksUnder(node->child(i), name, inside, links, depth + 1);
}

// The tree is built, and after a page is followed rebuilt, a moment after the page: asked until
// it reads as expected, for two seconds at most.
std::string AccessibleLinksOf(const QString& name, const std::string& expected) {
  QAccessible::setActive(true);
  std::string read;
  for (int tries = 0; tries < 100 && read != expected; ++tries) {
    QStringList links;
    LinksUnder(QAccessible::queryAccessibleInterface(&J::View()), name, false, links);
    read = links.join(",").toStdString();
    if (read != expected) J::Wait(20);
  }
  return read;
}

// Follows the link the selector finds as a keyboard user does: focused, then Enter; true when
// the page it leads to has loaded.
bool FollowByKeyboard(const QString& selector) {
  QEventLoop loop;
  bool ok = false;
  auto connection = QObject::connect(&J::View(), &QWebEngineView::loadFinished, [&](bool done) {
    ok = done;
    loop.quit();
  });
  J::View().activateWindow();
  QWidget* target = J::View().focusProxy() ? J::View().focusProxy() : &J::View();
  target->setFocus();
  J::Js("document.querySelector('" + selector + "').focus(); true");
  QTest::keyClick(target, Qt::Key_Return);
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(connection);
  return ok;
}

} // namespace

// A published page's trail and pager as assistive technology finds them: a navigation named
// "Breadcrumb" with the way to the page, the page's own entry marked current; the pager's two
// links; and both lead where they say when followed.
TEST(PublishedSite, TrailAndPagerAreReadAndFollowed) {
  MediaLibrary media;
  TempFolder site;
  const char* pages[] = {"index.html", "docs/guide/index.html", "docs/guide/start.html", "docs/guide/vegetables.html",
                         "tools/hammer.html"};
  for (const char* page : pages) {
    std::string bytes = SitePage(page);
    bytes.replace(bytes.find("<main>"), 6,
                  "<!-- branchwork trail --><!-- /branchwork trail --><main><!-- branchwork pager --><!-- /branchwork pager -->");
    site.Write(page, bytes);
  }
  modPublish::Options options;
  options.mediaPath = media.Path();
  ASSERT_TRUE(modPublish::Publish(*SiteTree(), site.Path(), options).outcome.ok());

  ASSERT_TRUE(J::Load(site.Path() + "docs/guide/start.html"));
  EXPECT_EQ(AccessibleLinksOf("Breadcrumb", "Guide,Start"), "Guide,Start");
  EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('nav[aria-label=Breadcrumb] li')).map(function (li) {"
                      "  var a = li.querySelector('a'); return li.textContent + (a && a.ariaCurrent ? ':' + a.ariaCurrent : ''); }).join()"),
            "Docs,Guide,Start:page");
  EXPECT_EQ(AccessibleLinksOf("Previous and next page", "Guide,Vegetables"), "Guide,Vegetables");

  // Next, then the trail's way back up.
  ASSERT_TRUE(FollowByKeyboard("a[rel=next]"));
  EXPECT_TRUE(J::JsText("location.pathname").ends_with("/docs/guide/vegetables.html"));
  EXPECT_EQ(AccessibleLinksOf("Breadcrumb", "Guide,Vegetables"), "Guide,Vegetables");
  ASSERT_TRUE(FollowByKeyboard("nav[aria-label=Breadcrumb] a"));
  EXPECT_TRUE(J::JsText("location.pathname").ends_with("/docs/guide/index.html"));
  // The tree's last page: its pager has no next.
  ASSERT_TRUE(J::Load(site.Path() + "index.html"));
  EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('.bw-pager a')).map(function (a) { return a.rel + ' ' + a.textContent; }).join()"),
            "prev Hammer");
  ASSERT_TRUE(FollowByKeyboard("a[rel=prev]"));
  EXPECT_TRUE(J::JsText("location.pathname").ends_with("/tools/hammer.html"));
}
