// How the menu reads to assistive technology: a labelled tree of items with their levels,
// positions, open states and the current-page mark, decoration hidden, pictures named.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

using namespace TreeBuilder;
using J = MenuPage;

class MenuAccessibility : public PlacedMenu {};
BW_IN_BOTH_PLACEMENTS(MenuAccessibility);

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

TEST_P(MenuAccessibility, ATreeOfItemsAfterEveryToggle) {
  ExportedMenu menu;
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}, {"LinkURL", "#docs"}}));
  ItemPtr guide = Add(docs, Item({{"Text", "Guide"}, {"Opened", "True"}}));
  Add(guide, Item({{"Text", "Start"}}));
  ItemPtr deep = Add(guide, Item({{"Text", "Deep"}}));
  Add(deep, Item({{"Text", "Target"}}));
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "tree.html"}})); // the page itself
  ASSERT_TRUE(menu.Show(*base));
  // The exported page is titled with the tree's label.
  EXPECT_EQ(J::JsText("var t = document.getElementById('tree'); t.getAttribute('role') + ',' + t.getAttribute('aria-label')"),
            "tree,Test");
  // A page with a title names its tree by it.
  J::Js("document.title = 'Site map'; refreshTree()");
  EXPECT_EQ(J::JsText("document.getElementById('tree').getAttribute('aria-label')"), "Site map");
  J::Js("document.title = ''; refreshTree()");
  EXPECT_EQ(J::JsText("document.getElementById('tree').getAttribute('aria-label')"), "Menu");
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
// names it by its file name.
TEST_P(MenuAccessibility, DecorationHiddenPicturesNamed) {
  struct Case {
    const char* name;
    Values values;
    const char* alt;
  } cases[] = {
      {"picture with a tool tip", {{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}, {"LinkToolTip", "Go \"home\""}},
       "home"},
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

// Every tree item has a name, and the tool tip describes it unless it only repeats the name:
// text, else what the picture shows, else the tool tip, else the bullet's file name. Each item
// is drawn as a leaf and as an open item with a link (its sign and bullet then have an anchor
// of their own), which gets the link "x.html" when it has none.
TEST_P(MenuAccessibility, EveryTreeItemNamed) {
  ExportedMenu menu;
  menu.media.Image("Menu Pictures/site_map.gif", 40, 20);
  menu.media.Image("Bullet Icons/red-dot.gif", 10, 10);
  struct Case {
    Values values;
    const char* leaf; // [name, description]
    const char* branch;
  } cases[] = {
      {{{"Text", "Home"}, {"LinkToolTip", "Back to the front page"}}, R"(["Home","Back to the front page"])", nullptr},
      {{{"Text", "Home"}, {"LinkToolTip", " home"}}, R"(["Home",""])", nullptr},
      {{{"Text", "<b>Bold</b> move"}}, R"(["Bold move",""])", nullptr},
      {{{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}, {"LinkToolTip", "Back to the front page"}},
       R"(["home","Back to the front page"])", nullptr},
      {{{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\site_map.gif"}, {"LinkURL", "map.html"}}, R"(["site map",""])", nullptr},
      {{{"Text", "&nbsp;"}, {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\site_map.gif"}}, R"(["site map",""])", nullptr},
      {{{"LinkToolTip", "Quiet corner"}}, R"(["Quiet corner",""])", nullptr},
      {{{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\red-dot.gif"}}, R"(["red dot",""])", nullptr},
      {{{"LinkURL", "docs/read_me.html#top"}}, R"(["read me",""])", nullptr},
      {{}, R"(["Item 1",""])", R"(["x",""])"},
  };
  for (const Case& c : cases) {
    ItemPtr base = Base({{"UsePlusMinus", "True"}});
    Add(base, Item(c.values));
    Values branch = c.values;
    branch.push_back({"Opened", "True"});
    bool linked = false;
    for (const auto& [name, value] : branch) linked = linked || name == "LinkURL";
    if (!linked) branch.push_back({"LinkURL", "x.html"});
    Add(Add(base, Item(branch)), Item({{"Text", "Sub"}}));
    ASSERT_TRUE(menu.Show(*base));
    EXPECT_EQ(J::JsText(J::kTreeItemNames),
              std::string("[") + c.leaf + "," + (c.branch ? c.branch : c.leaf) + R"(,["Sub",""]])")
        << c.leaf;
  }
}

// The static menu, drawn for old browsers or on request: decoration has an empty alternative
// text, and a link holding only a picture (or nothing to read) gets the name the dynamic menu
// gives its item.
TEST_P(MenuAccessibility, StaticMenuNamesItsLinks) {
  ExportedMenu menu;
  ItemPtr base = Base({{"StaticView", "True"}});
  const Values bullet = {{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}};
  auto with = [&](Values values) {
    values.insert(values.end(), bullet.begin(), bullet.end());
    return Item(values);
  };
  Add(base, with({{"Text", "Alpha"}, {"LinkURL", "a.html"}}));
  Add(base, with({{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}, {"LinkURL", "h.html"},
                  {"LinkToolTip", "Back to the front page"}}));
  Add(base, with({{"Text", "Shown as its picture"}, {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"},
                  {"LinkURL", "p.html"}}));
  Add(base, with({{"LinkURL", "b.html"}}));
  Add(base, with({{"LinkURL", "t.html"}, {"LinkToolTip", "Tip only"}}));
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("Array.from(document.images).map(function (i) { return bwFile(i.src) + '=' + i.getAttribute('alt'); }).join()"),
            "ball.gif=,ball.gif=,home.gif=home,ball.gif=,home.gif=Shown as its picture,ball.gif=,ball.gif=");
  EXPECT_EQ(J::JsText("Array.from(document.links).map(function (a) { var img = a.querySelector('img:last-child');"
                      "  return a.getAttribute('aria-label') || a.textContent.replace(/\\u00a0/g, '').trim() ||"
                      "    (img && img.getAttribute('alt')) || a.title; }).join('|')"),
            "Alpha|home|Shown as its picture|ball|Tip only");
  EXPECT_EQ(J::JsText("document.links[1].title"), "Back to the front page");
  // As the browser engine's accessibility tree names them: a bullet-only, a picture-only and a
  // tool-tip-only link each get a name, and no name is blank.
  EXPECT_EQ(J::AccessibleLinkNames(), R"(["Alpha","home","Shown as its picture","ball","Tip only"])");
}

// A menu without items presents no tree; the current page's entry is marked also when its link
// names a folder or a place on the page.
TEST_P(MenuAccessibility, EmptyMenuAndCurrentPage) {
  {
    ExportedMenu menu;
    ASSERT_TRUE(menu.Show(*Base()));
    EXPECT_EQ(J::JsText("var t = document.getElementById('tree'); [t.getAttribute('role'), t.getAttribute('aria-label')].join()"), ",");
    J::Js("menuBase.menuItems.push(new menuItemObject('', '', '', '', 'Added', '', '', '', '', '', '', false)); refreshTree()");
    EXPECT_EQ(J::JsText("var t = document.getElementById('tree'); [t.getAttribute('role'), t.getAttribute('aria-label')].join()"),
              "tree,Test");
  }
  struct Case {
    const char* link;
    bool current;
  } cases[] = {
      {"tree.html", true},          {"tree.html#top", true},  {"../menu/tree.html", true}, {"./tree.html?", false},
      {"other/tree.html", false},   {"#top", false},          {"tree.htm", false},         {"TREE.html", false},
  };
  for (const Case& c : cases) {
    ExportedMenu menu;
    ItemPtr base = Base();
    Add(base, Item({{"Text", "First"}, {"LinkURL", "#first"}}));
    Add(base, Item({{"Text", "Entry"}, {"LinkURL", c.link}}));
    ASSERT_TRUE(menu.Show(*base));
    EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree [aria-current=page]')).map(function (a) { return a.textContent; }).join()"),
              c.current ? "Entry" : "") << c.link;
  }
}

// A page that opens the menu at its own entry with expandTreeItem, before the menu is drawn:
// the item expandTreeItem found is the current page and holds the tab stop, whatever folders
// its link has, in whatever characters the page names itself, and an item that links to a file
// of the same name in another folder is not taken for it.
TEST_P(MenuAccessibility, PageOpenedAtItsEntryMarksThatEntry) {
  struct Case {
    const char* name;  // what the page passes to expandTreeItem
    const char* link;  // the link of the item "Vegetables"
    const char* current;
  } cases[] = {
      {"vegetables", "vegetables.html", "Vegetables"},
      {"products/vegetables", "products/vegetables.html", "Vegetables"},
      {"shop/products/vegetables", "shop/products/vegetables.html", "Vegetables"},
      {"products/vegetables", "vegetables.html", ""},
      {"vegetables", "products/vegetables.html", ""},
      // A link typed in other characters is kept escaped; the page may name itself either way.
      {"l\\u00e9gumes", "l%C3%A9gumes.html", "Vegetables"},
      {"products/l\\u00e9gumes", "products/l%C3%A9gumes.html", "Vegetables"},
      {"l%C3%A9gumes", "l%C3%A9gumes.html", "Vegetables"},
      {"l\\u00e9gumes", "legumes.html", ""},
      {"100%", "100%.html", "Vegetables"}, // an escape that does not decode is compared as written
  };
  for (const Case& c : cases) {
    ExportedMenu menu;
    ItemPtr base = Base({{"UsePlusMinus", "True"}});
    Add(base, Item({{"Text", "Elsewhere"}, {"LinkURL", "elsewhere/vegetables.html"}}));
    ItemPtr products = Add(base, Item({{"Text", "Products"}}));
    Add(products, Item({{"Text", "Fruit"}, {"LinkURL", "fruit.html"}}));
    Add(products, Item({{"Text", "Vegetables"}, {"LinkURL", c.link}}));
    ASSERT_TRUE(menu.ShowWithPageScript(*base, std::string("expandTreeItem(menuBase.menuItems, '") + c.name + "');"));
    const std::string expected = *c.current ? "Vegetables" : "Elsewhere"; // the tab stop: else the first item
    EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree [aria-current=page]')).map(function (a) { return a.textContent; }).join()"),
              c.current) << c.name << " " << c.link;
    EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree [tabindex=\"0\"]')).map(function (a) { return a.textContent; }).join()"),
              expected) << c.name << " " << c.link;
    EXPECT_EQ(J::Js("menuBase.menuItems[1].expanded").toBool(), *c.current != 0) << c.name << " " << c.link;
  }
}
