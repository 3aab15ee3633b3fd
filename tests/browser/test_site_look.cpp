// The menu in the Site look in a site's page: in the flow of its container and as wide as it,
// wrapping its text in a narrow sidebar, a flex row and a phone's width; at a large default font
// with the text spacing that readers set; mirrored in right-to-left pages; showing where the
// visitor is.
#include "SiteLookPage.h"

#include <QWebEngineSettings>

using namespace sitelook;

namespace {

// Whether every row lies inside the menu, which lies inside its container, with nothing cut off
// and nothing scrolling sideways: the failures as text, empty when there is none.
const QString kFits = QStringLiteral(R"JS(
  (function () {
    var out = [], tree = document.getElementById('tree'), t = tree.getBoundingClientRect();
    var nav = tree.parentNode, n = nav.getBoundingClientRect(), ns = getComputedStyle(nav);
    var inner = n.width - parseFloat(ns.paddingLeft) - parseFloat(ns.paddingRight);
    if (Math.abs(t.width - inner) > 1) out.push('menu ' + t.width + ' wide in ' + inner);
    Array.from(tree.getElementsByTagName('*')).forEach(function (e) {
      var p = getComputedStyle(e).position;
      if (p == 'absolute' || p == 'fixed') out.push(e.className + ' ' + p);
    });
    bwRows().concat(Array.from(tree.querySelectorAll('.bw-s'))).forEach(function (a) {
      var r = a.getBoundingClientRect(), name = a.textContent.trim() || a.getAttribute('aria-label');
      if (r.left < t.left - 0.5 || r.right > t.right + 0.5) out.push(name + ' sideways out');
      if (a.scrollWidth > a.clientWidth + 1 || a.scrollHeight > a.clientHeight + 1) out.push(name + ' cut');
    });
    if (document.documentElement.scrollWidth > innerWidth) out.push('page scrolls sideways');
    return out.join('; ');
  })()
)JS");

} // namespace

// Down to a 160-pixel sidebar, in a row of flexible boxes that sizes the sidebar by its content,
// and at a phone's 320 pixels: the menu is its container's width, every row wraps inside it, and
// Left and Top (set far off) move nothing.
TEST(SiteLook, FitsItsContainer) {
  struct Case {
    const char* name;
    const char* css;
    int width;
    bool wraps; // the long name needs more than one line
  } cases[] = {
      {"narrow sidebar", "nav{width:160px}", 1024, true},
      {"flex row", "nav{width:auto;flex:0 1 auto}main{min-width:0}", 1024, false},
      {"squeezed flex row", "nav{width:auto;flex:0 1 auto}main{flex:1 0 900px}", 1024, true},
      {"phone", ".cols{display:block}nav{width:auto}", 320, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    J::View().resize(c.width, 700);
    SiteLookPage site;
    ItemPtr base = GardenTree({{"Left", "300"}, {"Top", "200"}});
    ASSERT_TRUE(site.Show(*base, c.css));
    EXPECT_EQ(J::JsText("bwOpenAll()"), "Docs+,Guide+,Start,Vegetables and the other things that grow in a kitchen garden,Tools+,Hammer,Home");
    EXPECT_EQ(J::JsText(kFits), "");
    EXPECT_EQ(J::Js("var t = document.getElementById('tree').getBoundingClientRect(), r = bwRows()[0].getBoundingClientRect();"
                    "Math.abs(r.top - t.top) < 1 && t.top < 100").toBool(), true);
    // The long name wraps onto more lines instead of running on.
    EXPECT_EQ(J::Js("bwRowOf('Vegetables and the other things that grow in a kitchen garden').getClientRects()[0].height / "
                    "bwRowOf('Start').getClientRects()[0].height").toDouble() > 1.5, c.wraps);
  }
  J::View().resize(1024, 768);
}

// At a default font of 32 pixels, alone and with the text spacing of WCAG 1.4.12 (line height
// 1.5, letters 0.12 em, words 0.16 em, paragraphs 2 em after), rows neither overlap nor cut
// their text, and every row and sign is a target of at least 24 by 24 pixels, as at the
// default size.
TEST(SiteLook, LargeTextAndTextSpacing) {
  const std::string spacing = "*{line-height:1.5!important;letter-spacing:.12em!important;word-spacing:.16em!important}"
                              "p{margin-bottom:2em!important}";
  struct Case {
    int fontSize;
    bool spaced;
  } cases[] = {{16, false}, {32, false}, {32, true}};
  QWebEngineSettings* settings = J::View().settings();
  const int before = settings->fontSize(QWebEngineSettings::DefaultFontSize);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fontSize) + (c.spaced ? " spaced" : ""));
    settings->setFontSize(QWebEngineSettings::DefaultFontSize, c.fontSize);
    SiteLookPage site;
    ItemPtr base = GardenTree();
    ASSERT_TRUE(site.Show(*base, "nav{width:20em}" + std::string(c.spaced ? spacing : "")));
    J::JsText("bwOpenAll()");
    EXPECT_EQ(J::JsText("getComputedStyle(bwRows()[0]).fontSize"), std::to_string(c.fontSize) + "px");
    EXPECT_EQ(J::JsText(kFits), "");
    EXPECT_EQ(J::JsText(R"JS(
      var out = [], rows = bwRows(), targets = rows.concat(Array.from(document.querySelectorAll('#tree .bw-s')));
      for (var i = 1; i < rows.length; i++) {
        var a = rows[i - 1].getBoundingClientRect(), b = rows[i].getBoundingClientRect();
        if (b.top < a.bottom - 0.5) out.push(rows[i].textContent + ' overlaps');
      }
      targets.forEach(function (e) {
        if (e.getClientRects().length == 0) return;
        var r = e.getBoundingClientRect();
        if (r.width < 24 || r.height < 24) out.push((e.textContent || e.getAttribute('aria-label')) + ' ' + r.width + 'x' + r.height);
      });
      out.join('; ')
    )JS"), "");
  }
  settings->setFontSize(QWebEngineSettings::DefaultFontSize, before);
}

// In a right-to-left page the menu is mirrored: indented from the right, each sign on the right
// of its text, a closed sign pointing left, and the tree lines on the right.
TEST(SiteLook, MirroredInRightToLeftPages) {
  for (const char* dir : {"ltr", "rtl"}) {
    SCOPED_TRACE(dir);
    const bool rtl = std::string(dir) == "rtl";
    SiteLookPage site;
    ItemPtr base = GardenTree({{"UseTreelines", "True"}});
    ASSERT_TRUE(site.Show(*base, "", false, dir));
    J::JsText("bwOpenAll()");
    const QString side = rtl ? "right" : "left";
    // Guide starts further in than Docs, from the page's start side.
    EXPECT_EQ(J::Js(QString("var d = bwRowOf('Docs').getBoundingClientRect(), g = bwRowOf('Guide').getBoundingClientRect();"
                            "%1").arg(rtl ? "g.right < d.right - 10" : "g.left > d.left + 10")).toBool(), true);
    // Guide's sign stands before its link in the page's direction.
    EXPECT_EQ(J::Js(QString("var s = bwRowOf('Guide').previousElementSibling.getBoundingClientRect(), g = bwRowOf('Guide').getBoundingClientRect();"
                            "%1").arg(rtl ? "s.left >= g.right - 0.5" : "s.right <= g.left + 0.5")).toBool(), true);
    // Hammer's branch, closed again: its sign points along the line, into the text.
    J::Js("bwRowOf('Tools').click(); true");
    EXPECT_EQ(J::JsText("var b = getComputedStyle(bwRowOf('Tools'), '::before');"
                        "[parseFloat(b.borderLeftWidth) > 0, parseFloat(b.borderRightWidth) > 0].join()"),
              rtl ? "false,true" : "true,false");
    EXPECT_EQ(J::JsText(QString("getComputedStyle(bwRowOf('Guide').closest('ul')).border%1Width").arg(rtl ? "Right" : "Left")), "1px");
  }
}

// The current page's entry is marked by weight and a bar, not colour alone; its ancestors carry
// their class, its branch is open, and it is scrolled into view inside the sidebar that scrolls,
// past a long list that the browser lays out only when it comes near, while the page itself
// stays where it is.
TEST(SiteLook, ShowsWhereTheVisitorIs) {
  SiteLookPage site;
  ItemPtr base = GardenTree({}, 300);
  ASSERT_TRUE(site.Show(*base, "nav{max-height:200px;overflow:auto}body{min-height:3000px}"));
  EXPECT_EQ(J::JsText("getComputedStyle(bwRowOf('Extra 0').closest('ul')).contentVisibility"), "auto");
  EXPECT_EQ(J::JsText("bwShown().split(',').slice(301).join()"),
            "Docs+,Guide+,Start,Vegetables and the other things that grow in a kitchen garden,Tools,Home");
  EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree .bw-current')).map(function (li) {"
                      "  return li.firstElementChild.textContent + ' ' + li.firstElementChild.getAttribute('aria-current'); }).join()"),
            "Vegetables and the other things that grow in a kitchen garden page");
  EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree .bw-ancestor')).map(function (li) {"
                      "  return li.querySelector('.bw-a').textContent; }).join()"),
            "Docs,Guide");
  EXPECT_EQ(J::JsText("var c = getComputedStyle(document.querySelector('#tree .bw-current > .bw-a')), o = getComputedStyle(bwRowOf('Start'));"
                      "[c.fontWeight >= 700, o.fontWeight < 600, parseFloat(c.borderLeftWidth) >= 2, c.borderLeftColor != 'rgba(0, 0, 0, 0)',"
                      " o.borderLeftColor == 'rgba(0, 0, 0, 0)', c.backgroundColor != o.backgroundColor].join()"),
            "true,true,true,true,true,true");
  EXPECT_EQ(J::JsText("var nav = document.getElementById('side'), n = nav.getBoundingClientRect(),"
                      "    r = document.querySelector('#tree .bw-current > .bw-a').getBoundingClientRect();"
                      "[nav.scrollTop > 0, r.top >= n.top, r.bottom <= n.bottom, scrollY].join()"),
            "true,true,true,0");
}

// The menu's colours are custom properties that the site's own rules for #tree set, and the
// menu takes the page's own font and colour where the tree sets none.
TEST(SiteLook, TakesThePagesTypeAndTheSitesColours) {
  SiteLookPage site;
  ItemPtr base = GardenTree();
  Add(base, Item({{"Text", "Styled"}, {"LinkURL", "s.html"}, {"UseFont", "True"}, {"FontFamily", "monospace"},
                  {"FontColor", "Red"}, {"FontSize", "4"}}));
  ASSERT_TRUE(site.Show(*base, "nav{background:#2a5db0;color:#fff;font:18px/1.6 serif}#tree{--bw-current:#ffd400;--bw-sign:#ffd400}"));
  EXPECT_EQ(J::JsText("var s = getComputedStyle(bwRowOf('Home')); [s.color, s.fontFamily, s.fontSize, s.lineHeight].join()"),
            "rgb(255, 255, 255),serif,18px,28.8px");
  EXPECT_EQ(J::JsText("var s = getComputedStyle(bwRowOf('Styled')); [s.color, s.fontFamily, s.fontSize].join()"),
            "rgb(255, 0, 0),monospace,20.25px");
  EXPECT_EQ(J::JsText("getComputedStyle(document.querySelector('#tree .bw-current > .bw-a')).borderLeftColor"), "rgb(255, 212, 0)");
  // The signs: of a branch with a link (a button of its own) and of one without (its button's).
  EXPECT_EQ(J::JsText("[bwRowOf('Guide').previousElementSibling, bwRowOf('Docs')].map(function (s) {"
                      "  return getComputedStyle(s, '::before').borderLeftColor; }).join()"),
            "rgb(255, 212, 0),rgb(255, 212, 0)");
}
