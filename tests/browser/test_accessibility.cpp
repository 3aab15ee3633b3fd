// How the menu reads to assistive technology: a labelled tree of items with their levels,
// positions, open states and the current-page mark, decoration hidden, pictures named.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

using namespace TreeBuilder;
using J = MenuPage;

namespace {

// Every tree item that the page shows (closed groups stay in it hidden from assistive
// technology) as text:level/position/set size, then "+" when open, "-" when closed, "*" when
// marked as the current page; in the order the page holds them.
std::string TreeItems() {
  return J::JsText(R"JS(
    var out = [], items = document.querySelectorAll('#tree [role=treeitem]');
    for (var i = 0; i < items.length; i++) {
      var a = items[i], open = a.getAttribute('aria-expanded');
      if (a.closest('[aria-hidden=true]') != null) continue;
      out.push(a.textContent + ':' + a.getAttribute('aria-level') + '/' + a.getAttribute('aria-posinset') + '/' +
               a.getAttribute('aria-setsize') + (open == 'true' ? '+' : open == 'false' ? '-' : '') +
               (a.getAttribute('aria-current') == 'page' ? '*' : ''));
    }
    out.join(' ')
  )JS");
}

} // namespace

TEST(MenuAccessibility, ATreeOfItemsAfterEveryToggle) {
  ExportedMenu menu;
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}, {"LinkURL", "#docs"}}));
  ItemPtr guide = Add(docs, Item({{"Text", "Guide"}, {"Opened", "True"}}));
  Add(guide, Item({{"Text", "Start"}}));
  ItemPtr deep = Add(guide, Item({{"Text", "Deep"}}));
  Add(deep, Item({{"Text", "Target"}}));
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "tree.html"}})); // the page itself
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("var t = document.getElementById('tree'); t.getAttribute('role') + ',' + t.getAttribute('aria-label')"),
            "tree,Menu");
  struct Step {
    const char* click; // the item whose sign is clicked, by its text
    const char* items;
  } steps[] = {
      {nullptr, "Docs:1/1/2- Home:1/2/2*"},
      {"Docs", "Docs:1/1/2+ Guide:2/1/1+ Start:3/1/2 Deep:3/2/2- Home:1/2/2*"},
      {"Deep", "Docs:1/1/2+ Guide:2/1/1+ Start:3/1/2 Deep:3/2/2+ Target:4/1/1 Home:1/2/2*"},
      {"Guide", "Docs:1/1/2+ Guide:2/1/1- Home:1/2/2*"},
      {"Guide", "Docs:1/1/2+ Guide:2/1/1+ Start:3/1/2 Deep:3/2/2+ Target:4/1/1 Home:1/2/2*"},
      {"Docs", "Docs:1/1/2- Home:1/2/2*"},
  };
  for (const Step& s : steps) {
    if (s.click)
      J::Js(QString("for (var i = 0; i < itemsPtr.length; i++) if (itemsPtr[i].menuText == '%1') { bwToggle(i).click(); break; }")
                .arg(s.click));
    EXPECT_EQ(TreeItems(), s.items) << (s.click ? s.click : "drawn");
  }
  // A page that opens the menu at its own entry gets that entry marked instead.
  J::Js("expandTreeItem(menuBase.menuItems, 'nowhere'); true");
  J::Js("refreshTree()");
  EXPECT_EQ(TreeItems(), "Docs:1/1/2- Home:1/2/2*");
  J::Js("menuBase.menuItems[0].subMenu[0].subMenu[1].subMenu[0].menuLink = 'target.html';"
        "expandTreeItem(menuBase.menuItems, 'target'); refreshTree()");
  EXPECT_EQ(TreeItems(), "Docs:1/1/2+ Guide:2/1/1+ Start:3/1/2 Deep:3/2/2+ Target:4/1/1* Home:1/2/2");
}

// Images that only decorate have an empty alternative text; a picture that is all of an item
// names it, by its tool tip or else by its file name.
TEST(MenuAccessibility, DecorationHiddenPicturesNamed) {
  struct Case {
    const char* name;
    Values values;
    const char* alt;
  } cases[] = {
      {"picture with a tool tip", {{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}, {"LinkToolTip", "Go \"home\""}},
       "Go \"home\""},
      {"picture alone", {{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}, "home"},
      {"picture and text", {{"Text", "Home"}, {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}, ""},
      {"text alone", {{"Text", "Home"}}, ""},
  };
  for (const Case& c : cases) {
    ExportedMenu menu;
    ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
    Values values = c.values;
    values.push_back({"UseCollapsed", "True"});
    values.push_back({"Collapsed", "Bullet Icons\\ball.gif"});
    values.push_back({"LinkURL", "#x"}); // with a link, the sign and the bullet have an anchor of their own
    ItemPtr item = Add(base, Item(values));
    Add(item, Item({{"Text", "Sub"}}));
    Add(base, Item({{"Text", "Last"}}));
    ASSERT_TRUE(menu.Show(*base));
    EXPECT_EQ(J::JsText("bwPic(0).getAttribute('alt')"), c.alt) << c.name;
    // Every other image (sign, line, joint, bullet, blank picture) is decoration.
    EXPECT_EQ(J::JsText("var s = [], imgs = document.getElementById('tree').getElementsByTagName('img');"
                        "for (var i = 0; i < imgs.length; i++) if (imgs[i] !== bwPic(0) && imgs[i].getAttribute('alt') !== '')"
                        "  s.push(bwFile(imgs[i].src)); s.join()"),
              "") << c.name;
    // The sign's own anchor is a duplicate for the mouse, out of the tab order and hidden.
    EXPECT_EQ(J::JsText("var a = bwToggle(0); [a.getAttribute('aria-hidden'), a.tabIndex, a.getAttribute('role')].join()"),
              "true,-1,") << c.name;
  }
}
