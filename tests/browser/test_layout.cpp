// What the runtime draws, to the pixel, in the browser engine.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

using namespace TreeBuilder;
using J = MenuPage;

class MenuLayout : public PlacedMenu {};
BW_IN_BOTH_PLACEMENTS(MenuLayout);

namespace {

// The worked tree: two top-level items, the first open with one leaf below it.
ItemPtr WorkedTree(const Values& baseValues = {{"UsePlusMinus", "True"}, {"UseTreelines", "True"}}) {
  ItemPtr base = Base(baseValues);
  ItemPtr a = Add(base, Item({{"Text", "A"}, {"Opened", "True"}}));
  Add(a, Item({{"Text", "A1"}}));
  Add(base, Item({{"Text", "B"}}));
  return base;
}

} // namespace

// The worked example: connector bands, ancestor column, picture and text boxes, item numbers;
// the same with the scripts in files or in the page, and on the classic page in quirks mode.
TEST_P(MenuLayout, WorkedExampleInBothPageForms) {
  struct Case {
    bool inlined;
    modPage::PageKind kind;
    const char* mode;
  } cases[] = {{false, modPage::PageKind::Modern, "CSS1Compat"},
               {true, modPage::PageKind::Modern, "CSS1Compat"},
               {false, modPage::PageKind::Classic, "BackCompat"},
               {true, modPage::PageKind::Classic, "BackCompat"}};
  for (const Case& c : cases) {
    bool inlined = c.inlined;
    ExportedMenu menu;
    ASSERT_TRUE(menu.Show(*WorkedTree(), inlined, inlined, c.kind));
    EXPECT_EQ(J::JsText("document.compatMode"), c.mode);
    EXPECT_EQ(J::JsText("bwImages()"),
              "[[\"202.gif imageNum0\",22,0,2,2],"
              "[\"minus.gif\",5,5,10,10],[\"hline.gif\",15,5,5,10],"
              "[\"vline.gif\",5,15,10,5],"
              "[\"vline.gif\",5,20,10,20],[\"btm.gif\",20,20,20,20],[\"202.gif imageNum1\",42,20,2,2],"
              "[\"btm.gif\",0,40,20,20],[\"202.gif imageNum2\",22,40,2,2]]")
        << "inline " << inlined;
    EXPECT_EQ(J::JsText("JSON.stringify([bwRect(bwText(0)).slice(0,2), bwRect(bwText(1)).slice(0,2), bwRect(bwText(2)).slice(0,2)])"),
              "[[22,0],[42,20],[22,40]]");
    EXPECT_EQ(J::JsText("[bwText(0).textContent, bwText(1).textContent, bwText(2).textContent].join()"), "A,A1,B");
    EXPECT_EQ(J::Js("itemsPtr.length == 3 && itemsPtr[0] === menuBase.menuItems[0] && "
                    "itemsPtr[1] === menuBase.menuItems[0].subMenu[0] && itemsPtr[2] === menuBase.menuItems[1]").toBool(), true);
    // The sign and the horizontal line of the middle band are inside the item's anchor.
    EXPECT_EQ(J::JsText("var a = bwToggle(0).getElementsByTagName('img'); [bwFile(a[0].src), bwFile(a[1].src)].join()"),
              "minus.gif,hline.gif");
  }
}

// At Left and Top of the page, the container sits at (Left, Top) of the page and the drawing
// starts there again inside it. In the flow, the container stands where the body part does
// and the drawing starts at (Left, Top) inside it, the room it takes: Top and the rows high,
// as wide as the widest row from its left edge.
TEST_P(MenuLayout, PositionCountsTwice) {
  ExportedMenu menu;
  ASSERT_TRUE(menu.Show(*WorkedTree({{"Top", "10"}, {"Left", "20"}})));
  if (InFlow()) {
    EXPECT_EQ(J::JsText("var r = document.getElementById('tree').getBoundingClientRect(), b = document.body.getBoundingClientRect();"
                        "[r.left - b.left, r.top - b.top].join()"),
              "0,0");
    EXPECT_EQ(J::JsText("var t = document.getElementById('tree').getBoundingClientRect(), right = 0;"
                        "for (var i = 0; i < 3; i++) right = Math.max(right, bwText(i).getBoundingClientRect().right - t.left);"
                        "[Math.round(t.width) == Math.ceil(right) || Math.round(t.width) == Math.floor(right), t.height].join()"),
              "true,70");
  } else {
    EXPECT_EQ(J::JsText("var r = document.getElementById('tree').getBoundingClientRect(); [r.left, r.top].join()"), "20,10");
    EXPECT_EQ(J::JsText("var r = bwPic(0).getBoundingClientRect(); [r.left, r.top].join()"), "42,20");
  }
  // Without connectors, indentation is still one row height per level.
  EXPECT_EQ(J::JsText("JSON.stringify([bwRect(bwPic(0)), bwRect(bwPic(1)), bwRect(bwPic(2))])"),
            "[[22,10,2,2],[42,30,2,2],[22,50,2,2]]");
}

TEST_P(MenuLayout, ConnectorColumnsAtHeight18) {
  ExportedMenu menu;
  ItemPtr base = Base({{"Height", "18"}, {"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
  Add(base, Item({{"Text", "first"}}));
  ItemPtr mid = Add(base, Item({{"Text", "middle"}, {"Opened", "True"}}));
  ItemPtr sub = Add(mid, Item({{"Text", "m0"}}));
  Add(mid, Item({{"Text", "m1"}}));
  Add(base, Item({{"Text", "last"}}));
  (void)sub;
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("bwImages()"),
            "[[\"top.gif\",0,0,18,18],[\"202.gif imageNum0\",20,0,2,2],"
              "[\"vline.gif\",5,18,9,5],[\"202.gif imageNum1\",20,18,2,2],"
              "[\"minus.gif\",5,23,9,9],[\"hline.gif\",14,23,5,9],"
              "[\"vline.gif\",5,32,9,5],"
              "[\"vline.gif\",5,36,9,18],[\"mid.gif\",18,36,18,18],[\"202.gif imageNum2\",38,36,2,2],"
              "[\"vline.gif\",5,54,9,18],[\"btm.gif\",18,54,18,18],[\"202.gif imageNum3\",38,54,2,2],"
              "[\"btm.gif\",0,72,18,18],[\"202.gif imageNum4\",20,72,2,2]]");
}

// Two levels of ancestor columns: a column for every ancestor that has siblings after it and
// none for one that is the last of its list, each beside the row's own joint or sign.
TEST_P(MenuLayout, AncestorColumnsOfTwoLevels) {
  ExportedMenu menu;
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
  ItemPtr a = Add(base, Item({{"Text", "A"}, {"Opened", "True"}}));
  Add(Add(a, Item({{"Text", "A1"}, {"Opened", "True"}})), Item({{"Text", "A1a"}}));
  Add(Add(a, Item({{"Text", "A2"}, {"Opened", "True"}})), Item({{"Text", "A2a"}}));
  Add(base, Item({{"Text", "B"}}));
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("bwImages()"),
            "[[\"202.gif imageNum0\",22,0,2,2],[\"minus.gif\",5,5,10,10],[\"hline.gif\",15,5,5,10],[\"vline.gif\",5,15,10,5],"
            "[\"vline.gif\",5,20,10,20],[\"vline.gif\",25,20,10,5],[\"202.gif imageNum1\",42,20,2,2],"
            "[\"minus.gif\",25,25,10,10],[\"hline.gif\",35,25,5,10],[\"vline.gif\",25,35,10,5],"
            "[\"vline.gif\",5,40,10,20],[\"vline.gif\",25,40,10,20],[\"btm.gif\",40,40,20,20],[\"202.gif imageNum2\",62,40,2,2],"
            "[\"vline.gif\",5,60,10,20],[\"vline.gif\",25,60,10,5],[\"202.gif imageNum3\",42,60,2,2],"
            "[\"minus.gif\",25,65,10,10],[\"hline.gif\",35,65,5,10],"
            "[\"vline.gif\",5,80,10,20],[\"btm.gif\",40,80,20,20],[\"202.gif imageNum4\",62,80,2,2],"
            "[\"btm.gif\",0,100,20,20],[\"202.gif imageNum5\",22,100,2,2]]");
}

TEST_P(MenuLayout, FirstAndOnlyItems) {
  struct Case {
    const char* name;
    int items;
    bool subItems;
    const char* images;
  } cases[] = {
      {"single leaf shows a blank square", 1, false, "[[\"202.gif imageNum0\",22,0,2,2]]"},
      {"first item with a sign has no line above it", 2, true,
       "[[\"202.gif imageNum0\",22,0,2,2],[\"plus.gif\",5,5,10,10],[\"hline.gif\",15,5,5,10],[\"vline.gif\",5,15,10,5],"
       "[\"btm.gif\",0,20,20,20],[\"202.gif imageNum1\",22,20,2,2]]"},
      {"last item with a sign has no line below it", 1, true,
       "[[\"202.gif imageNum0\",22,0,2,2],[\"plus.gif\",5,5,10,10],[\"hline.gif\",15,5,5,10]]"},
  };
  for (const Case& c : cases) {
    ExportedMenu menu;
    ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
    for (int i = 0; i < c.items; ++i) {
      ItemPtr item = Add(base, Item());
      if (i == 0 && c.subItems) Add(item, Item());
    }
    ASSERT_TRUE(menu.Show(*base));
    EXPECT_EQ(J::JsText("bwImages()"), c.images) << c.name;
  }
}

TEST_P(MenuLayout, BulletsCentredStretchedAndSwapped) {
  struct Case {
    const char* name;
    const char* stretch;
    const char* connectors;
    const char* images;
  } cases[] = {
      {"own size, centred", "False", "False",
       "[[\"202.gif imageNum0\",20,0,2,2],[\"ball.gif\",4,4,10,10],[\"202.gif imageNum1\",38,18,2,2],[\"ball.gif\",22,22,10,10]]"},
      {"stretched from the centred place", "True", "False",
       "[[\"202.gif imageNum0\",20,0,2,2],[\"ball.gif\",4,4,18,18],[\"202.gif imageNum1\",38,18,2,2],[\"ball.gif\",22,22,18,18]]"},
  };
  for (const Case& c : cases) {
    ExportedMenu menu;
    ItemPtr base = Base({{"Height", "18"}, {"StretchBullets", c.stretch}, {"UsePlusMinus", c.connectors}});
    ItemPtr a = Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}, {"Opened", "True"}}));
    Add(a, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
    ASSERT_TRUE(menu.Show(*base));
    EXPECT_EQ(J::JsText("bwImages()"), c.images) << c.name;
  }
  // An open item shows its expanded bullet, centred by that bullet's own size.
  ExportedMenu menu;
  ItemPtr base = Base({{"Height", "18"}});
  ItemPtr a = Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"},
                              {"UseExpanded", "True"}, {"Expanded", "Bullet Icons\\open.gif"}, {"Opened", "True"}}));
  Add(a, Item());
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("bwImages()"),
            "[[\"202.gif imageNum0\",20,0,2,2],"
              "[\"open.gif\",3,6,12,6],"
              "[\"202.gif imageNum1\",20,18,2,2]]");
  J::Js("bwToggle(0).click()");
  EXPECT_EQ(J::JsText("bwImages()"), "[[\"202.gif imageNum0\",20,0,2,2],"
              "[\"ball.gif\",4,4,10,10]]");
}

TEST_P(MenuLayout, EmptyMenuDrawsAnEmptyContainer) {
  ExportedMenu menu;
  ASSERT_TRUE(menu.Show(*Base({{"UsePlusMinus", "True"}})));
  EXPECT_EQ(J::JsText("document.getElementById('tree').innerHTML"), "");
  EXPECT_EQ(J::Js("itemsPtr.length").toInt(), 0);
}

TEST_P(MenuLayout, StaticEngineListsEveryItem) {
  ExportedMenu menu;
  ItemPtr base = Base({{"StaticView", "True"}, {"UsePlusMinus", "True"}});
  ItemPtr a = Add(base, Item({{"Text", "Alpha"}, {"LinkURL", "a.html"}, {"LinkToolTip", "Go to A"},
                              {"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
  Add(a, Item({{"Text", "Hidden text"}, {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}));
  Add(base, Item({{"Text", "Beta"}, {"UseFont", "True"}, {"FontColor", "red"}, {"FontSize", "2"}}));
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::Js("document.getElementById('tree') == null").toBool(), true);
  EXPECT_EQ(J::JsText("document.body.innerText.replace(/\\u00a0/g, '_')"), "_Alpha\n____\nBeta\n");
  EXPECT_EQ(J::JsText("var a = document.links[0]; [bwFile(a.href), a.title].join()"), "a.html,Go to A");
  EXPECT_EQ(J::JsText("var s = []; for (var i = 0; i < document.images.length; i++) s.push(bwFile(document.images[i].src)); s.join()"),
            "ball.gif,home.gif");
  EXPECT_EQ(J::JsText("var f = document.getElementsByTagName('font')[2]; [f.color, f.size].join()"), "red,2");
}
