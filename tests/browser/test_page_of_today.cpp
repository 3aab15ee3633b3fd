// The exported page as a page of today: without JavaScript every item is in it as a link, with
// JavaScript only the drawn menu shows and it draws as on the classic page, and a phone lays it
// out at its own width.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

#include "core/web/modPage.h"
#include "core/base/Prompts.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace TreeBuilder;
using J = MenuPage;

namespace {

// Every kind of name and link a row can have.
ItemPtr SiteTree() {
  ItemPtr base = Base({{"Label", "Site map"}, {"UsePlusMinus", "True"}, {"UseTreelines", "True"},
                       {"BackColor", "#FFFFEE"}, {"FontColor", "Navy"}, {"LinkTarget", "main"}});
  ItemPtr docs = Add(base, Item({{"Text", "Docs &amp; <b>notes</b>"}, {"LinkURL", "docs.html"}, {"UseLinkTarget", "Default"},
                                 {"Opened", "True"}, {"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
  Add(docs, Item({{"UseText", "False"}, {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"},
                  {"LinkURL", "home.html"}, {"LinkToolTip", "Back home"}}));
  ItemPtr guide = Add(docs, Item({{"LinkToolTip", "The guide"}, {"Opened", "True"}}));
  Add(guide, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\open.gif"}, {"LinkURL", "start.html"},
                   {"UseLinkTarget", "True"}, {"LinkTarget", "_blank"}}));
  Add(guide, Item({{"LinkURL", "http://example.com/site_map.html?x=1"}}));
  Add(base, Item({{"LinkURL", "http://example.com/"}}));
  Add(base, Item({{"Text", "Plain \"text\""}}));
  return base;
}

// JavaScript off in the view for as long as it lives.


// The links of a document as [text, href, target, title], JSON.
const QString kLinks = QStringLiteral(R"JS(
  function bwLinks(doc) {
    var out = [], links = doc.querySelectorAll('a');
    for (var i = 0; i < links.length; i++) {
      var a = links[i];
      out.push([a.textContent, a.getAttribute('href'), a.getAttribute('target') || '', a.getAttribute('title') || '']);
    }
    return JSON.stringify(out);
  }
)JS");

// The names of the list's items in their order, as assistive technology reads them.
const QString kListNames = QStringLiteral(R"JS(
  function bwListNames(doc) {
    var out = [], items = doc.querySelectorAll('li');
    for (var i = 0; i < items.length; i++) out.push(items[i].firstChild.textContent.trim());
    return JSON.stringify(out);
  }
)JS");

} // namespace

TEST(PageOfToday, WithoutJavaScriptEveryItemIsALinkWithItsTarget) {
  ExportedMenu menu;
  ItemPtr base = SiteTree();
  std::string folder = menu.out.Path() + "menu/";
  ASSERT_TRUE(ShowOutcome(menu.prompts, modExport::ExportTree(*base, folder, menu.media.Path(), false, false)));
  J::JavaScriptOff off;
  ASSERT_TRUE(J::Load(folder + "tree.html"));
  EXPECT_EQ(J::Inspect(kLinks + "bwLinks(document)"),
            R"([["Docs & notes","docs.html","main",""],)"
            R"(["home","home.html","","Back home"],)"
            R"(["open","start.html","_blank",""],)"
            R"(["site map","http://example.com/site_map.html?x=1","",""],)"
            R"(["Item 2","http://example.com/","",""]])");
  EXPECT_EQ(J::Inspect(kListNames + "bwListNames(document)"),
            R"(["Docs & notes","home","The guide","open","site map","Item 2","Plain \"text\""])");
  // Nested as in the tree.
  EXPECT_EQ(J::Inspect("document.querySelector('a[href=\"start.html\"]').closest('ul').closest('li').firstChild.textContent"),
            "The guide");
}

// With JavaScript the list stays out of sight and out of the page's links, and its names are
// those of the drawn menu.
TEST(PageOfToday, WithJavaScriptOnlyTheDrawnMenuWithTheListsNames) {
  ExportedMenu menu;
  ItemPtr base = SiteTree();
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::Js("document.querySelector('body > noscript').getClientRects().length").toInt(), 0);
  EXPECT_EQ(J::Js("document.querySelectorAll('a').length == document.querySelectorAll('#tree a').length").toBool(), true);
  std::string listNames = J::JsText(kListNames + "bwListNames(new DOMParser().parseFromString("
                                                 "document.querySelector('noscript').textContent, 'text/html'))");
  QJsonArray drawn = QJsonDocument::fromJson(J::Js(J::kTreeItemNames).toString().toUtf8()).array();
  QJsonArray names;
  for (const auto& row : drawn) names.append(row.toArray()[0]);
  EXPECT_EQ(listNames, QJsonDocument(names).toJson(QJsonDocument::Compact).toStdString());
}

// The page of today draws the menu exactly where and as the classic page draws it.
TEST(PageOfToday, DrawsAsTheClassicPage) {
  ExportedMenu menu;
  ItemPtr base = SiteTree();
  const QString drawing = QStringLiteral(
      "var t = [], c = getComputedStyle(document.body);"
      "for (var n = 0; n < itemsPtr.length; n++) if (bwText(n)) t.push(bwRect(bwText(n)));"
      "JSON.stringify([bwImages(), t, document.getElementById('tree').getBoundingClientRect().toJSON(),"
      "                c.backgroundColor, c.color, c.margin])");
  ASSERT_TRUE(menu.Show(*base, false, false, modPage::PageKind::Classic));
  ASSERT_EQ(J::JsText("document.compatMode"), "BackCompat");
  std::string classic = J::JsText(drawing);
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("document.compatMode"), "CSS1Compat");
  EXPECT_EQ(J::JsText(drawing), classic);
  EXPECT_NE(classic.find("rgb(255, 255, 238)"), std::string::npos) << classic;
}

TEST(PageOfToday, PhoneLaysItOutAtItsWidthWithTitleAndLanguage) {
  ExportedMenu menu;
  ItemPtr base = SiteTree();
  J::View().resize(360, 640);
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("document.title + '|' + document.documentElement.lang + '|' + document.characterSet"),
            "Site map|en|windows-1252");
  EXPECT_EQ(J::JsText("document.querySelector('meta[name=viewport]').content"), "width=device-width, initial-scale=1");
  EXPECT_EQ(J::Js("document.documentElement.clientWidth").toInt(), 360);
  EXPECT_EQ(J::Js("window.innerWidth").toInt(), 360);
  EXPECT_EQ(J::Js("document.documentElement.scrollWidth <= 360").toBool(), true);
  J::View().resize(1024, 768);
}
