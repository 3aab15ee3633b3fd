// The menu by keyboard alone, with real key presses in the browser engine: one tab stop, the
// keys of a tree, Enter on links and on items without one, letters, and the focus frame.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

#include <QTest>

using namespace TreeBuilder;
using J = MenuPage;

class MenuKeyboard : public PlacedMenu {};
BW_IN_BOTH_PLACEMENTS(MenuKeyboard);

namespace {

// Presses a key (or types a letter) in the page and waits until the page has handled it: its
// key-up has arrived.
template <typename Key>
void Press(Key key) {
  int before = J::Js("window.bwKeyUps || 0").toInt();
  QWidget* target = J::View().focusProxy() ? J::View().focusProxy() : &J::View();
  QTest::keyClick(target, key, Qt::NoModifier);
  for (int i = 0; i < 300 && J::Js("window.bwKeyUps || 0").toInt() <= before; ++i) J::Wait(10);
}

// Waits longer than the pause after which typed letters start a new name.
void PauseTyping() { J::Wait(1100); }

// Shows the page, counts its key-ups, and tabs into the menu.
bool TabIn(ExportedMenu& menu, clsItem& base) {
  if (!menu.Show(base)) return false;
  J::Js("document.addEventListener('keyup', function () { window.bwKeyUps = (window.bwKeyUps || 0) + 1; }, true); true");
  J::View().activateWindow();
  J::View().setFocus();
  QWidget* target = J::View().focusProxy() ? J::View().focusProxy() : &J::View();
  target->setFocus();
  Press(Qt::Key_Tab);
  return true;
}

// The focused item's text (its picture's name when it has no text), or what else has the focus.
std::string Focused() {
  return J::JsText("var a = document.activeElement; a && a.getAttribute('role') == 'treeitem' ? "
                   "(a.textContent || a.getElementsByTagName('img')[a.getElementsByTagName('img').length - 1].alt) : "
                   "'(' + (a ? a.nodeName : 'nothing') + ')'");
}

// The texts of the visible items, an open item marked with "+".
std::string Shown() {
  return J::JsText("var s = []; for (var i = 0; i < itemsPtr.length; i++) "
                   "s.push((bwText(i) ? bwText(i).textContent : '') + (itemsPtr[i].expanded && itemsPtr[i].subMenu.length ? '+' : '')); s.join()");
}

// How many elements of the menu are in the tab order.
int TabStops() {
  return J::Js("var n = 0, all = document.getElementById('tree').getElementsByTagName('*'); "
               "for (var i = 0; i < all.length; i++) if (all[i].tabIndex >= 0) n++; n").toInt();
}

// Three levels: "Docs" (closed, with a link) holds "Guide" (open) with "Start" and "Deep", which
// holds "Target"; "Tools" (closed, no link) holds "Hammer"; "Home" is a leaf with a link.
ItemPtr ThreeLevels() {
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}, {"LinkURL", "#docs"}}));
  ItemPtr guide = Add(docs, Item({{"Text", "Guide"}, {"Opened", "True"}}));
  Add(guide, Item({{"Text", "Start"}, {"LinkURL", "#start"}}));
  ItemPtr deep = Add(guide, Item({{"Text", "Deep"}}));
  Add(deep, Item({{"Text", "Target"}, {"LinkURL", "#target"}}));
  ItemPtr tools = Add(base, Item({{"Text", "Tools"}}));
  Add(tools, Item({{"Text", "Hammer"}}));
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "#home"}}));
  return base;
}

} // namespace

// The worked tree: A (open) holding A1, then B.
TEST_P(MenuKeyboard, WalksTheWorkedTree) {
  ExportedMenu menu;
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}});
  ItemPtr a = Add(base, Item({{"Text", "A"}, {"Opened", "True"}}));
  Add(a, Item({{"Text", "A1"}}));
  Add(base, Item({{"Text", "B"}}));
  ASSERT_TRUE(TabIn(menu, *base));
  EXPECT_EQ(Focused(), "A");
  EXPECT_EQ(TabStops(), 1);
  struct Step {
    Qt::Key key;
    const char* focused;
    const char* shown;
  } steps[] = {
      {Qt::Key_Down, "A1", "A+,A1,B"},  {Qt::Key_Down, "B", "A+,A1,B"},   {Qt::Key_Down, "B", "A+,A1,B"},
      {Qt::Key_Up, "A1", "A+,A1,B"},    {Qt::Key_Left, "A", "A+,A1,B"},   {Qt::Key_Left, "A", "A,B"},
      {Qt::Key_Left, "A", "A,B"},       {Qt::Key_Right, "A", "A+,A1,B"},  {Qt::Key_Right, "A1", "A+,A1,B"},
      {Qt::Key_Right, "A1", "A+,A1,B"}, {Qt::Key_End, "B", "A+,A1,B"},    {Qt::Key_Home, "A", "A+,A1,B"},
      {Qt::Key_Up, "A", "A+,A1,B"},
  };
  int i = 0;
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(Focused(), s.focused) << "step " << i;
    EXPECT_EQ(Shown(), s.shown) << "step " << i;
    EXPECT_EQ(TabStops(), 1) << "step " << i;
    ++i;
  }
  // Tab leaves the menu: it has one tab stop.
  Press(Qt::Key_Tab);
  EXPECT_EQ(J::Js("document.getElementById('tree').contains(document.activeElement)").toBool(), false);
}

TEST_P(MenuKeyboard, WalksThreeLevelsWithLettersAndEnter) {
  ExportedMenu menu;
  ASSERT_TRUE(TabIn(menu, *ThreeLevels()));
  EXPECT_EQ(Focused(), "Docs");
  struct Step {
    Qt::Key key;
    const char* focused;
    const char* shown;
  } steps[] = {
      {Qt::Key_Right, "Docs", "Docs+,Guide+,Start,Deep,Tools,Home"},
      {Qt::Key_Right, "Guide", "Docs+,Guide+,Start,Deep,Tools,Home"},
      {Qt::Key_Right, "Start", "Docs+,Guide+,Start,Deep,Tools,Home"},
      {Qt::Key_Down, "Deep", "Docs+,Guide+,Start,Deep,Tools,Home"},
      {Qt::Key_Right, "Deep", "Docs+,Guide+,Start,Deep+,Target,Tools,Home"},
      {Qt::Key_Right, "Target", "Docs+,Guide+,Start,Deep+,Target,Tools,Home"},
      {Qt::Key_Down, "Tools", "Docs+,Guide+,Start,Deep+,Target,Tools,Home"},
      {Qt::Key_Up, "Target", "Docs+,Guide+,Start,Deep+,Target,Tools,Home"},
      {Qt::Key_Left, "Deep", "Docs+,Guide+,Start,Deep+,Target,Tools,Home"},
      {Qt::Key_Left, "Deep", "Docs+,Guide+,Start,Deep,Tools,Home"},
      {Qt::Key_Left, "Guide", "Docs+,Guide+,Start,Deep,Tools,Home"},
      {Qt::Key_Left, "Guide", "Docs+,Guide,Tools,Home"},
      {Qt::Key_Left, "Docs", "Docs+,Guide,Tools,Home"},
      {Qt::Key_Left, "Docs", "Docs,Tools,Home"},
  };
  int i = 0;
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(Focused(), s.focused) << "step " << i;
    EXPECT_EQ(Shown(), s.shown) << "step " << i;
    ++i;
  }
  // Letters after a pause: the next visible item whose text starts with it, round to the start.
  struct Letter {
    char letter;
    const char* focused;
  } letters[] = {{'t', "Tools"}, {'h', "Home"}, {'D', "Docs"}, {'x', "Docs"}};
  for (const Letter& l : letters) {
    PauseTyping();
    Press(l.letter);
    EXPECT_EQ(Focused(), l.focused) << l.letter;
  }
  // Enter on an item with sub-items and no link opens and closes it, and the focus stays.
  PauseTyping();
  Press('t');
  Press(Qt::Key_Return);
  EXPECT_EQ(Shown(), "Docs,Tools+,Hammer,Home");
  EXPECT_EQ(Focused(), "Tools");
  Press(Qt::Key_Return);
  EXPECT_EQ(Shown(), "Docs,Tools,Home");
  EXPECT_EQ(Focused(), "Tools");
  // Enter on an item with a link follows it, also when the item has sub-items.
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);
  EXPECT_EQ(J::JsText("location.hash"), "#home");
  Press(Qt::Key_Home);
  Press(Qt::Key_Return);
  EXPECT_EQ(J::JsText("location.hash"), "#docs");
  EXPECT_EQ(Shown(), "Docs,Tools,Home");
  EXPECT_EQ(TabStops(), 1);
}

// The keyboard's focus is shown by a frame round the text, or round the picture of an item
// without text; clicks move the tab stop.
TEST_P(MenuKeyboard, FocusIsShownAndFollowsClicks) {
  ExportedMenu menu;
  ItemPtr base = ThreeLevels();
  Add(base, Item({{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}}));
  ASSERT_TRUE(TabIn(menu, *base));
  EXPECT_EQ(J::JsText("getComputedStyle(bwText(0)).outlineStyle"), "solid");
  Press(Qt::Key_End);
  EXPECT_EQ(Focused(), "home");
  EXPECT_EQ(J::JsText("getComputedStyle(bwPic(3)).outlineStyle"), "solid");
  EXPECT_EQ(J::JsText("getComputedStyle(bwText(0)).outlineStyle"), "none");
  // A click on an item's sign gives it the tab stop, also when the tab stop was inside the
  // branch it closes.
  Press(Qt::Key_Home);
  Press(Qt::Key_Right);
  Press(Qt::Key_Down);
  EXPECT_EQ(Focused(), "Guide");
  J::Js("bwToggle(0).click()");
  EXPECT_EQ(Shown(), "Docs,Tools,Home,");
  EXPECT_EQ(Focused(), "Docs");
  EXPECT_EQ(TabStops(), 1);
  J::Js("bwToggle(1).click()");
  EXPECT_EQ(J::Js("bwPic(1).parentNode.tabIndex").toInt(), 0);
  EXPECT_EQ(TabStops(), 1);
}

// Space does what Enter does and never scrolls the page; neither key nor a click takes a leaf
// without a link anywhere, although its address stays "#".
TEST_P(MenuKeyboard, SpaceActsLikeEnterAndLinklessLeavesStay) {
  ExportedMenu menu;
  ItemPtr base = ThreeLevels();
  for (int i = 0; i < 60; ++i) Add(base, Item({{"Text", "Filler " + std::to_string(i)}})); // the page scrolls
  ASSERT_TRUE(TabIn(menu, *base));
  auto place = [] { return J::JsText("[window.pageYOffset, location.href.indexOf('#') >= 0 ? location.hash : 'no #'].join()"); };
  Press('t');
  Press(Qt::Key_Space);
  EXPECT_EQ(Shown().substr(0, 28), "Docs,Tools+,Hammer,Home,Fill");
  EXPECT_EQ(Focused(), "Tools");
  EXPECT_EQ(place(), "0,no #");
  Press(Qt::Key_Down); // Hammer: a leaf without a link
  EXPECT_EQ(J::JsText("document.activeElement.getAttribute('href')"), "#");
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    Press(key);
    EXPECT_EQ(Focused(), "Hammer") << key;
    EXPECT_EQ(place(), "0,no #") << key;
  }
  J::Js("document.activeElement.click()");
  EXPECT_EQ(place(), "0,no #");
  Press(Qt::Key_Up);
  Press(Qt::Key_Space);
  EXPECT_EQ(Shown().substr(0, 16), "Docs,Tools,Home,");
  Press(Qt::Key_Down); // Home links to "#home": Space follows the link as Enter does
  Press(Qt::Key_Space);
  EXPECT_EQ(J::JsText("location.hash"), "#home");
}

// Letters typed in quick succession make one name; a pause starts over. Every item goes by
// the name its tree item has: text, else picture, else tool tip, else bullet.
TEST_P(MenuKeyboard, TypingReachesItemsByTheirNames) {
  ExportedMenu menu;
  menu.media.Image("Menu Pictures/site_map.gif", 40, 20);
  ItemPtr base = Base();
  for (const char* text : {"Tree Properties", "The Media Library", "Tools"}) Add(base, Item({{"Text", text}}));
  Add(base, Item({{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\site_map.gif"}, {"LinkToolTip", "All pages"}}));
  Add(base, Item({{"LinkToolTip", "Quiet corner"}}));
  Add(base, Item({{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
  ASSERT_TRUE(TabIn(menu, *base));
  EXPECT_EQ(Focused(), "Tree Properties");
  struct Typed {
    const char* letters; // typed quickly, after a pause
    const char* focused;
  } cases[] = {
      {"th", "The Media Library"}, {"t", "Tools"}, {"tr", "Tree Properties"}, {"tt", "Tools"}, {"ttt", "Tools"},
      {"s", "site map"},           {"q", "Quiet corner"}, {"ba", "ball"},     {"tx", "Tree Properties"},
  };
  for (const Typed& c : cases) {
    PauseTyping();
    for (const char* l = c.letters; *l; ++l) Press(*l);
    EXPECT_EQ(J::JsText("var a = document.activeElement; a.getAttribute('aria-label') || a.textContent || "
                        "a.getElementsByTagName('img')[a.getElementsByTagName('img').length - 1].alt || a.title"),
              c.focused)
        << c.letters;
  }
}

// The keyboard brings the whole row of the item it moves to into view, and scrolls no more.
TEST_P(MenuKeyboard, FocusedRowComesFullyIntoView) {
  ExportedMenu menu;
  ItemPtr base = Base({{"Height", "30"}, {"UsePlusMinus", "True"}});
  for (int i = 0; i < 80; ++i) Add(base, Item({{"Text", "Row " + std::to_string(i)}}));
  ASSERT_TRUE(TabIn(menu, *base));
  const QString inView = "var a = document.activeElement, r = (/^bwr/.test(a.className) ? a : a.parentNode).getBoundingClientRect(), "
                         "t = a.lastChild.getBoundingClientRect(); [r.top >= 0 && r.bottom <= innerHeight && t.right <= innerWidth, "
                         "Math.round(r.bottom - innerHeight)].join()";
  for (int i = 0; i < 30; ++i) {
    Press(Qt::Key_Down);
    std::string seen = J::JsText(inView);
    EXPECT_EQ(seen.substr(0, 5), "true,") << "row " << i + 1 << ": " << seen;
  }
  // Moving down past the window's bottom edge scrolls just enough to show the row.
  EXPECT_EQ(J::JsText(inView), "true,0");
  for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End, Qt::Key_Up}) {
    Press(key);
    EXPECT_EQ(J::JsText(inView).substr(0, 5), "true,") << key;
  }
}
