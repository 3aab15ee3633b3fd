// What the menu does in the browser engine: clicks, links, pictures under the pointer,
// opening at a page's own entry, and texts that would break a careless script.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

using namespace TreeBuilder;
using J = MenuPage;

class MenuClicks : public PlacedMenu {};
BW_IN_BOTH_PLACEMENTS(MenuClicks);
class MenuPictures : public PlacedMenu {};
BW_IN_BOTH_PLACEMENTS(MenuPictures);
class MenuOpening : public PlacedMenu {};
BW_IN_BOTH_PLACEMENTS(MenuOpening);
class MenuTexts : public PlacedMenu {};
BW_IN_BOTH_PLACEMENTS(MenuTexts);
class MenuHostPage : public PlacedMenu {};
BW_IN_BOTH_PLACEMENTS(MenuHostPage);

namespace {

// Three levels: "Docs" (closed, with a link) holds "Guide" (open) with two leaves; "Tools"
// (closed, no link) holds one leaf; "Home" is a leaf with a link.
ItemPtr ThreeLevels() {
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}, {"LinkURL", "#docs"}}));
  ItemPtr guide = Add(docs, Item({{"Text", "Guide"}, {"Opened", "True"}}));
  Add(guide, Item({{"Text", "Start"}, {"LinkURL", "start.html"}}));
  ItemPtr deep = Add(guide, Item({{"Text", "Deep"}}));
  Add(deep, Item({{"Text", "Target"}, {"LinkURL", "target.html"}}));
  ItemPtr tools = Add(base, Item({{"Text", "Tools"}}));
  Add(tools, Item({{"Text", "Hammer"}}));
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}, {"UseLinkTarget", "True"}, {"LinkTarget", "main"}}));
  return base;
}

std::string Texts() {
  return J::JsText("var s = []; for (var i = 0; i < itemsPtr.length; i++) s.push(bwText(i).textContent); s.join()");
}

// Whether the menu shows exactly what a full redraw draws now (closed groups, which the menu
// keeps hidden in the page, left out).
std::string DiffersFromFullRedraw() {
  return J::JsText(R"JS(
    // Blank pictures are compared as they are once the page has been idle: with their source.
    function settled(root) {
      var blank = root.querySelectorAll('img:not([src])');
      for (var i = 0; i < blank.length; i++) blank[i].setAttribute('src', trans2x2.getAttribute('src'));
      return root.innerHTML;
    }
    var tree = document.getElementById('tree'), shown = tree.cloneNode(true), hidden = shown.querySelectorAll('.bwc');
    for (var i = 0; i < hidden.length; i++) hidden[i].parentNode.removeChild(hidden[i]);
    var before = settled(shown), names = [];
    for (var i = 0; i < itemsPtr.length; i++) names.push(bwPic(i) && bwRow(i).bwItem === itemsPtr[i]);
    var order = itemsPtr.slice();
    refreshTree();
    var same = itemsPtr.length == order.length;
    for (var i = 0; same && i < order.length; i++) same = order[i] === itemsPtr[i];
    (settled(tree) == before ? '' : 'markup differs') + (same ? '' : ' order differs') +
      (names.indexOf(false) < 0 ? '' : ' picture names wrong')
  )JS");
}

} // namespace

TEST_P(MenuClicks, SignsBulletsTextsAndLinks) {
  ExportedMenu menu;
  ASSERT_TRUE(menu.Show(*ThreeLevels()));
  EXPECT_EQ(Texts(), "Docs,Tools,Home");
  // Only the parts of a row take the pointer: a point on the tree lines of Home hits no
  // anchor, a point on its text hits the text.
  EXPECT_EQ(J::JsText("var r = bwRow(2).getBoundingClientRect(), t = bwText(2).getBoundingClientRect(); "
                      "[document.elementFromPoint(r.left + 3, r.top + 9).closest('a') == null, "
                      "document.elementFromPoint(t.left + 3, t.top + 5) === bwText(2)].join()"),
            "true,true");
  // The plus sign of an item with a link opens it.
  J::Js("bwToggle(0).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Tools,Home");
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  // Its text follows the link instead.
  J::Js("bwText(0).click()");
  EXPECT_EQ(J::JsText("location.hash"), "#docs");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Tools,Home");
  // The text of an item without a link opens and closes it.
  J::Js("bwText(3).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Target,Tools,Home");
  J::Js("bwText(1).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Tools,Home");
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  J::Js("bwText(2).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Tools,Hammer,Home");
  J::Js("bwPic(1).click()"); // the picture of an item without a link toggles too
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Target,Tools,Hammer,Home");
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  J::Js("bwToggle(0).click()");
  EXPECT_EQ(Texts(), "Docs,Tools,Hammer,Home");
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  // Leaves link from every part: to "#" without a link of their own, with their target.
  EXPECT_EQ(J::JsText("var a = bwText(2).parentNode; [a.getAttribute('href'), a.target].join()"), "#,");
  EXPECT_EQ(J::JsText("var a = bwPic(3).parentNode; [a.getAttribute('href'), a.target].join()"), "index.html,main");
  J::Js("bwText(2).click()");
  EXPECT_EQ(Texts(), "Docs,Tools,Hammer,Home");
}

TEST_P(MenuClicks, ItemNumbersFollowEveryClick) {
  ExportedMenu menu;
  ItemPtr base = Base({{"UsePlusMinus", "True"}});
  for (int i = 0; i < 4; ++i) {
    ItemPtr top = Add(base, Item({{"Text", "T" + std::to_string(i)}, {"Opened", i % 2 ? "True" : "False"}}));
    for (int j = 0; j < 3; ++j) {
      ItemPtr mid = Add(top, Item({{"Text", "M" + std::to_string(j)}, {"Opened", j == 1 ? "True" : "False"}}));
      Add(mid, Item({{"Text", "L"}}));
    }
  }
  ASSERT_TRUE(menu.Show(*base));
  // Open and close branches above, inside and below others; after each click the names of
  // the pictures, the item table and the markup are those of a full redraw.
  for (const char* text : {"T0", "M1", "T2", "M0", "T1", "T0", "M2", "T3", "T3", "M1"}) {
    std::string found = J::JsText(QString("var n = -1; for (var i = 0; i < itemsPtr.length; i++) "
                                          "if (itemsPtr[i].menuText == '%1') { n = i; break; } "
                                          "if (n >= 0) bwToggle(n).click(); n").arg(text));
    ASSERT_NE(found, "-1") << text;
    EXPECT_EQ(J::JsText("var ok = true; for (var i = 0; i < itemsPtr.length; i++) "
                        "ok = ok && bwRow(i).bwItem === itemsPtr[i]; ok"),
              "true") << text;
    EXPECT_EQ(J::Js("document.getElementsByName('imageNum' + itemsPtr.length).length").toInt(), 0) << text;
  }
  EXPECT_EQ(DiffersFromFullRedraw(), "");
}

// A branch closed and opened again shows its own rows again, with their numbers of now, unless
// a script changed the open state of an item inside it meanwhile.
TEST_P(MenuClicks, ReopenedBranchShowsTheSameRows) {
  ExportedMenu menu;
  ASSERT_TRUE(menu.Show(*ThreeLevels()));
  J::Js("bwToggle(0).click(); window.startRow = bwRow(2);"); // Docs open: Start is item 2
  J::Js("bwToggle(0).click(); bwToggle(0).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Tools,Home");
  EXPECT_EQ(J::Js("bwRow(2) === startRow").toBool(), true);
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  // Closed above it, the branch's numbers move; opened, they move back.
  J::Js("bwToggle(0).click(); bwToggle(1).click(); bwToggle(0).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Tools,Hammer,Home");
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  // Guide closed by a script while its branch was shut: the rows are drawn anew.
  J::Js("bwToggle(0).click(); menuBase.menuItems[0].subMenu[0].expanded = false; bwToggle(0).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Tools,Hammer,Home");
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  J::Js("bwToggle(1).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Tools,Hammer,Home");
  EXPECT_EQ(DiffersFromFullRedraw(), "");
}

// While the page is idle, the groups of closed items are built and laid out, hidden; opening
// one shows those rows, and until then they answer to no item number and take no focus.
TEST_P(MenuClicks, ClosedBranchesAreMadeReadyWhileIdle) {
  ExportedMenu menu;
  ASSERT_TRUE(menu.Show(*ThreeLevels()));
  auto ready = [] {
    for (int waited = 0; waited < 10000; waited += 20) {
      if (J::Js("var b = menuBase.menuItems; b[0].bwGroup && b[0].bwGroup.bwLaidOut && b[1].bwGroup && b[1].bwGroup.bwLaidOut")
              .toBool())
        return true;
      J::Wait(20);
    }
    return false;
  };
  ASSERT_TRUE(ready());
  EXPECT_EQ(Texts(), "Docs,Tools,Home");
  // The hidden rows take no room and show nothing.
  EXPECT_EQ(J::JsText("JSON.stringify([bwRect(bwPic(1))[1], bwRect(bwPic(2))[1], menuBase.menuItems[0].bwGroup.offsetHeight])"),
            "[20,40,0]");
  EXPECT_EQ(J::Js("var r = menuBase.menuItems[0].bwGroup.firstChild.getBoundingClientRect(); "
                  "bwHidden(document.elementFromPoint(r.left + 30, r.top + 10) || document.body)").toBool(), false);
  EXPECT_EQ(J::JsText("bwImages()").find("imageNum3"), std::string::npos);
  EXPECT_EQ(J::Js("document.getElementsByName('imageNum1').length").toInt(), 1);
  J::Js("window.readyRow = menuBase.menuItems[0].bwGroup.firstChild; bwToggle(0).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Tools,Home");
  EXPECT_EQ(J::Js("bwRow(1) === readyRow").toBool(), true);
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  // The focus inside a group that closes comes to the item that closes it.
  J::Js("bwPic(2).parentNode.focus(); bwToggle(0).click()");
  EXPECT_EQ(Texts(), "Docs,Tools,Home");
  EXPECT_EQ(J::Js("document.activeElement === bwPic(0).parentNode").toBool(), true);
  EXPECT_EQ(J::Js("bwHidden(document.activeElement)").toBool(), false);
  EXPECT_EQ(J::Js("bwRect(bwPic(2))[1]").toInt(), 40);
  EXPECT_EQ(DiffersFromFullRedraw(), "");
}

// The picture under the pointer shows at its own size, whatever the size of the picture it
// replaces, and the item's picture comes back at its size.
TEST_P(MenuPictures, SwapUnderThePointer) {
  struct Case {
    const char* name;
    Values values;
    const char* out; // file and size shown without and with the pointer over the item
    const char* over;
  } cases[] = {
      {"picture and mouse-over picture",
       {{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}, {"UseMouseOver", "True"}, {"MouseOver", "Menu Pictures\\over.gif"}},
       "home.gif 40x20", "over.gif 40x20"},
      {"mouse-over picture of another size",
       {{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}, {"UseMouseOver", "True"}, {"MouseOver", "Menu Pictures\\wide.gif"}},
       "home.gif 40x20", "wide.gif 70x22"},
      {"picture without a mouse-over picture",
       {{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}, "home.gif 40x20", "home.gif 40x20"},
      {"only a mouse-over picture", {{"UseMouseOver", "True"}, {"MouseOver", "Menu Pictures\\wide.gif"}}, "202.gif 2x2", "wide.gif 70x22"},
      {"text with only a mouse-over picture",
       {{"Text", "Over me"}, {"UseMouseOver", "True"}, {"MouseOver", "Menu Pictures\\over.gif"}}, "202.gif 2x2", "over.gif 40x20"},
  };
  const QString shown = "var r = bwRect(bwPic(0)); bwFile(bwPic(0).src) + ' ' + r[2] + 'x' + r[3]";
  for (const Case& c : cases) {
    ExportedMenu menu;
    ItemPtr base = Base({{"UsePlusMinus", "True"}});
    Add(base, Item(c.values));
    ASSERT_TRUE(menu.Show(*base));
    auto hover = [](const char* type, const char* anchor) {
      J::Js(QString("%2.dispatchEvent(new MouseEvent('%1', {bubbles: true})); true").arg(type, anchor));
    };
    EXPECT_EQ(J::JsText(shown), c.out) << c.name;
    hover("mouseover", "bwPic(0).parentNode");
    EXPECT_EQ(J::JsText(shown), c.over) << c.name;
    hover("mouseout", "bwPic(0).parentNode");
    EXPECT_EQ(J::JsText(shown), c.out) << c.name;
    if (J::Js("bwText(0) != null").toBool()) { // the text lies over the picture and swaps it too
      hover("mouseover", "bwText(0)");
      EXPECT_EQ(J::JsText(shown), c.over) << c.name;
      EXPECT_EQ(J::JsText("var r = bwRect(bwText(0)), p = bwRect(bwPic(0)); [r[0] == p[0], r[1] == p[1]].join()"), "true,true");
    }
  }
  // A script may show any image, also one that has not loaded yet; it shows at its own size.
  ExportedMenu menu;
  ItemPtr base = Base();
  Add(base, Item({{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}));
  ASSERT_TRUE(menu.Show(*base));
  menu.out.Write("menu/Media/big.gif", MakeGif(50, 30));
  J::Js("var image = new Image(); image.src = 'Media/big.gif'; menuItemChange(0, image)");
  for (int i = 0; i < 100 && J::JsText(shown) != "big.gif 50x30"; ++i) J::Wait(10);
  EXPECT_EQ(J::JsText(shown), "big.gif 50x30");
  J::Js("menuItemChange(0, menuBase.menuItems[0].menuPic)");
  EXPECT_EQ(J::JsText(shown), "home.gif 40x20");
}

// A drawing of the menu leaves the source of blank pictures for when the page is idle: such a
// picture has its name and size at once, a click keeps its element and gives it its source,
// and a moment later every blank picture has the blank image's source.
TEST_P(MenuPictures, BlankPicturesTakeTheirSourceWhenIdle) {
  ExportedMenu menu;
  ItemPtr base = Base({{"UsePlusMinus", "True"}});
  Add(base, Item({{"Text", "Home"}, {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}));
  Add(Add(base, Item({{"Text", "Tools"}})), Item({{"Text", "Hammer"}}));
  Add(base, Item({{"Text", "End"}}));
  ASSERT_TRUE(menu.Show(*base));
  const QString sources = "var s = []; for (var i = 0; i < itemsPtr.length; i++) "
                          "s.push(bwPic(i).name + ' ' + bwPic(i).getAttribute('src') + ' ' + bwPic(i).width + 'x' + bwPic(i).height); s.join()";
  const std::string blank = J::JsText("trans2x2.getAttribute('src')");
  EXPECT_EQ(J::JsText(sources), "imageNum0 Media/Menu Pictures/home.gif 40x20,imageNum1 " + blank + " 2x2,imageNum2 " + blank + " 2x2");
  EXPECT_EQ(J::JsText("refreshTree(); window.kept = bwPic(1);" + sources),
            "imageNum0 Media/Menu Pictures/home.gif 40x20,imageNum1 null 2x2,imageNum2 null 2x2");
  J::Js("bwToggle(1).click()"); // Tools opens; its row is drawn again
  EXPECT_EQ(J::JsText("[bwPic(1) === kept, kept.getAttribute('src')].join()"), "true," + blank);
  ExportedMenu::Settle();
  const std::string settled = "imageNum0 Media/Menu Pictures/home.gif 40x20,imageNum1 " + blank + " 2x2,imageNum2 " + blank +
                              " 2x2,imageNum3 " + blank + " 2x2";
  EXPECT_EQ(J::JsText(sources), settled);
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  // A browser that cannot change the menu in place, and redraws it whole on every click, draws
  // blank pictures with their source.
  EXPECT_EQ(J::JsText("delete Element.prototype.insertAdjacentHTML; refreshTree();" + sources), settled);
}

TEST_P(MenuOpening, ExpandTreeItemOpensTheWayToAPage) {
  ExportedMenu menu;
  ASSERT_TRUE(menu.Show(*ThreeLevels()));
  J::Js("bwToggle(0).click(); bwText(1).click();"); // close Guide, which the tree opens
  EXPECT_EQ(J::Js("expandTreeItem(menuBase.menuItems, 'nowhere')").toBool(), false);
  EXPECT_EQ(J::JsText("var d = menuBase.menuItems[0]; [d.expanded, d.subMenu[0].expanded, d.subMenu[0].subMenu[1].expanded].join()"),
            "true,false,false");
  EXPECT_EQ(J::Js("expandTreeItem(menuBase.menuItems, 'target')").toBool(), true);
  EXPECT_EQ(J::JsText("var d = menuBase.menuItems[0]; [d.expanded, d.subMenu[0].expanded, d.subMenu[0].subMenu[1].expanded, "
                      "d.subMenu[0].subMenu[1].subMenu[0].expanded].join()"),
            "true,true,true,false");
  J::Js("refreshTree()");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Target,Tools,Home");
}

// Texts with quotes, backslashes, line breaks and "</script>" leave the page working, in
// both page forms, and arrive as typed.
TEST_P(MenuTexts, AwkwardTextsParseAndShow) {
  const std::string text = "Say \"hi\" to C:\\Temp\\ \r\nand </script><b>bold</b> it's <!-- -->";
  const std::string tip = "Tip \"one\"\r\n</SCRIPT> & more";
  for (bool inlined : {false, true}) {
    ExportedMenu menu;
    ItemPtr base = Base({{"FontFamily", "\"Times New Roman\", serif"}});
    Add(base, Item({{"Text", text}, {"LinkToolTip", tip}, {"UseFont", "Default"}, {"LinkURL", "a\"b.html"}}));
    Add(base, Item({{"Text", "Second"}}));
    ASSERT_TRUE(menu.Show(*base, inlined, inlined));
    EXPECT_EQ(J::JsText("menuBase.menuItems[0].menuText"), text) << inlined;
    EXPECT_EQ(J::JsText("menuBase.menuItems[0].menuDescription"), tip);
    // (the page's parser turns the line break of an attribute into LF alone)
    EXPECT_EQ(J::JsText("bwText(0).parentNode.title"), "Tip \"one\"\n</SCRIPT> & more");
    EXPECT_EQ(J::JsText("bwPic(0).parentNode.title"), "Tip \"one\"\n</SCRIPT> & more");
    EXPECT_EQ(J::JsText("bwText(0).parentNode.getAttribute('href')"), "a\"b.html");
    EXPECT_EQ(J::JsText("bwText(0).getElementsByTagName('b')[0].textContent"), "bold");
    EXPECT_EQ(J::JsText("getComputedStyle(bwText(0)).fontFamily"), "\"Times New Roman\", serif");
    EXPECT_EQ(J::JsText("bwText(1).textContent"), "Second");
    EXPECT_EQ(J::Js("bwText(1).parentNode.title === ''").toBool(), true); // no tool tip, no title
  }
}

TEST_P(MenuTexts, PositionsTypedAsTextKeepThePageWorking) {
  ExportedMenu menu;
  ItemPtr base = Base({{"Top", "abc"}, {"Left", "12px"}});
  Add(base, Item({{"Text", "Still here"}}));
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("[menuBase.treeTop, menuBase.treeLeft, bwText(0).textContent].join()"), "0,12,Still here");
}

// The menu adds to the page's global names only those that the page and the tree's script data
// use; a page whose own script uses any name the menu uses inside keeps its values, and the
// menu still draws and toggles.
TEST_P(MenuHostPage, KeepsOutOfThePagesNames) {
  const char* inner[] = {
      "menuNumber", "menuAttr", "menuImage", "menuItemNum", "menuMarkup", "menuP", "menuL", "menuRowsBound",
      "menuListening", "menuResizeState", "menuPosClass", "menuPosCount", "menuSheet", "menuRedraws", "menuFocusItem",
      "menuCurrentItem", "menuBlank", "menuSrc", "menuPos", "menuImg", "menuPicture", "menuFileTitle", "menuAnchor",
      "menuLinkAttrs", "menuSizes", "menuConnectors", "menuRowInner", "menuColumn", "menuDraw", "menuPaint",
      "menuPageTarget", "menuFindLink", "menuShows", "menuTreeItemOf", "menuSetTabStop", "menuFocus", "menuHasFocus",
      "menuCanUpdate", "menuPicOf", "menuBindRows", "menuBind", "menuGroupOf", "menuOpenGroupOf", "menuHideGroup",
      "menuShowGroup", "menuShownBelow", "menuGroupCurrent", "menuMorph", "menuSameShape", "menuBuildGroup",
      "menuKeepsGroup", "menuPrepareLimit", "menuPreparing", "menuSchedulePrepare", "menuPrepare", "menuLayerImage",
      "menuAnchorOf", "menuOnClick", "menuOnHover", "menuOnKey", "menuItemByLetter", "menuListen", "menuStaticLines"};
  std::string host = "var bwBefore = Object.getOwnPropertyNames(window);";
  for (const char* name : inner) host += std::string("var ") + name + " = 'page';";
  ExportedMenu menu;
  ASSERT_TRUE(menu.ShowInHost(*ThreeLevels(), host));
  EXPECT_EQ(J::JsText("Object.getOwnPropertyNames(window).filter(function (n) { return bwBefore.indexOf(n) < 0; }).sort().join()"),
            "bVersion,expandTreeItem,itemsPtr,menuBase,menuItemChange,menuItemClick,menuItemObject,menuObject,"
            "menuPageName,pmPercent,refreshTree,trans2x2");
  // Nor does it leave names of its own on the document: only its own location and the pictures'
  // names are there.
  EXPECT_EQ(J::JsText("Object.getOwnPropertyNames(document).filter(function (n) { return !/^imageNum/.test(n); }).join()"), "location");
  ExportedMenu::Probe();
  EXPECT_EQ(Texts(), "Docs,Tools,Home");
  J::Js("bwToggle(0).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Start,Deep,Tools,Home");
  J::Js("bwText(1).click()");
  EXPECT_EQ(Texts(), "Docs,Guide,Tools,Home");
  EXPECT_EQ(DiffersFromFullRedraw(), "");
  std::string changed;
  for (const char* name : inner)
    if (J::JsText(QString("String(window.%1)").arg(name)) != "page") changed += std::string(name) + " ";
  EXPECT_EQ(changed, "");
}
