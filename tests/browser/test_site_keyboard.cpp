// The Site look by keyboard alone, with real key presses, in its two modes: links and buttons
// (every link and branch button in the tab order, each button telling whether its branch is
// open and which list it opens) and a tree (one tab stop, the keys of a tree, mirrored in
// right-to-left pages); and the name the menu goes by for assistive technology.
#include "SiteLookPage.h"

#include <QAccessible>

using namespace sitelook;

namespace {

// The names of the nodes of the engine's accessibility tree with that role, that have one.
void AccessibleNames(QAccessibleInterface* node, QAccessible::Role role, std::string& names, int depth = 0) {
  if (node == nullptr || depth > 60) return;
  const std::string name = node->text(QAccessible::Name).toStdString();
  if (node->role() == role && !name.empty()) names += (names.empty() ? "" : ",") + name;
  for (int i = 0; i < node->childCount(); ++i) AccessibleNames(node->child(i), role, names, depth + 1);
}

std::string AccessibleNames(QAccessible::Role role) {
  QAccessible::setActive(true);
  std::string names;
  for (int tries = 0; tries < 100 && names.empty(); ++tries) {
    AccessibleNames(QAccessible::queryAccessibleInterface(&J::View()), role, names);
    if (names.empty()) J::Wait(20);
  }
  // Off again, so that a later test's first question finds the tree of its own page.
  QAccessible::setActive(false);
  return names;
}

// How many elements of the menu are in the tab order.
int TabStops() {
  return J::Js("Array.from(document.getElementById('tree').getElementsByTagName('*')).filter(function (e) {"
               "  return e.tabIndex >= 0 && e.getClientRects().length > 0; }).length").toInt();
}

// What the branches' buttons tell, as "name:open>list" (list: the texts of the list it opens,
// "missing" when it names none that exists): the failures of the disclosure pattern as text.
const QString kButtons = QStringLiteral(R"JS(
  Array.from(document.querySelectorAll('#tree button')).filter(function (b) { return b.getClientRects().length > 0; }).map(function (b) {
    var controls = b.getAttribute('aria-controls'), list = controls ? document.getElementById(controls) : null;
    return (b.getAttribute('aria-label') || b.textContent).trim() + ':' + b.getAttribute('aria-expanded') +
           (controls == null ? '' : list == null ? '>missing' : '>' + Array.from(list.children).map(function (li) {
             return li.querySelector('.bw-a').textContent.trim().split(' ')[0]; }).join('/'));
  }).join(' ')
)JS");

} // namespace

// Links and buttons: Tab reaches every button and link that shows, in order; Enter and Space on a
// button open and close its branch and the button tells so, naming the list it opens.
TEST(SiteLookKeyboard, LinksAndButtons) {
  SiteLookPage site;
  ItemPtr base = GardenTree();
  ASSERT_TRUE(site.Export(*base));
  ASSERT_TRUE(site.Open(SitePage(""), "other.html"));
  EXPECT_EQ(J::JsText("var t = document.getElementById('tree'); [t.parentNode.id, t.parentNode.getAttribute('aria-label'),"
                      " t.querySelectorAll('[role=tree],[role=treeitem],[role=group]').length].join()"),
            "side,Garden guide,0");
  EXPECT_EQ(J::JsText(kButtons), "Docs:false Tools:false");
  FocusPage();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* focused;
  } steps[] = {
      {Qt::Key_Tab, Qt::NoModifier, "button Docs"},     {Qt::Key_Tab, Qt::NoModifier, "button Tools"},
      {Qt::Key_Tab, Qt::NoModifier, "link Home"},       {Qt::Key_Tab, Qt::ShiftModifier, "button Tools"},
      {Qt::Key_Tab, Qt::ShiftModifier, "button Docs"},  {Qt::Key_Return, Qt::NoModifier, "button Docs"},
      {Qt::Key_Tab, Qt::NoModifier, "button Guide"},    {Qt::Key_Space, Qt::NoModifier, "button Guide"},
      {Qt::Key_Tab, Qt::NoModifier, "link Guide"},      {Qt::Key_Tab, Qt::NoModifier, "link Start"},
  };
  int i = 0;
  for (const Step& s : steps) {
    Press(s.key, s.modifiers);
    EXPECT_EQ(Focused(), s.focused) << "step " << i++;
  }
  EXPECT_EQ(J::JsText(kButtons), "Docs:true>Guide Guide:true>Start/Vegetables Tools:false");
  EXPECT_EQ(TabStops(), 7);
  // Closed again by Space: the button keeps naming the list, which is out of sight.
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  Press(Qt::Key_Space);
  EXPECT_EQ(Focused(), "button Guide");
  EXPECT_EQ(J::JsText(kButtons), "Docs:true>Guide Guide:false>Start/Vegetables Tools:false");
  EXPECT_EQ(J::JsText("bwShown()"), "Docs+,Guide,Tools,Home");
}

// The tree: one tab stop; Up, Down, Home and End move between the items that show, Right opens
// and then enters a branch, Left closes it and then goes up, "*" opens every branch beside the
// focus item, a letter goes to the next item it starts, Enter opens an item without a link. In a
// right-to-left page Left and Right change places.
TEST(SiteLookKeyboard, TreeInBothDirections) {
  for (const char* dir : {"ltr", "rtl"}) {
    SCOPED_TRACE(dir);
    const bool rtl = std::string(dir) == "rtl";
    const Qt::Key in = rtl ? Qt::Key_Left : Qt::Key_Right, out = rtl ? Qt::Key_Right : Qt::Key_Left;
    SiteLookPage site;
    ItemPtr base = GardenTree({{"Keyboard", "Tree"}});
    ASSERT_TRUE(site.Export(*base));
    ASSERT_TRUE(site.Open(SitePage("", false, dir), "other.html"));
    EXPECT_EQ(J::JsText("var t = document.querySelector('#tree [role=tree]'); t.getAttribute('aria-label')"), "Garden guide");
    FocusPage();
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "item Docs");
    EXPECT_EQ(TabStops(), 1);
    struct Step {
      Qt::Key key;
      const char* focused;
      const char* shown;
    } steps[] = {
        {in, "item Docs", "Docs+,Guide,Tools,Home"},
        {in, "item Guide", "Docs+,Guide,Tools,Home"},
        {Qt::Key_Down, "item Tools", "Docs+,Guide,Tools,Home"},
        {Qt::Key_Up, "item Guide", "Docs+,Guide,Tools,Home"},
        {out, "item Docs", "Docs+,Guide,Tools,Home"},
        {out, "item Docs", "Docs,Tools,Home"},
        {Qt::Key_End, "item Home", "Docs,Tools,Home"},
        {Qt::Key_Home, "item Docs", "Docs,Tools,Home"},
        {Qt::Key_Asterisk, "item Docs", "Docs+,Guide,Tools+,Hammer,Home"},
        {Qt::Key_H, "item Hammer", "Docs+,Guide,Tools+,Hammer,Home"},
        {Qt::Key_Up, "item Tools", "Docs+,Guide,Tools+,Hammer,Home"},
        {Qt::Key_Return, "item Tools", "Docs+,Guide,Tools,Home"},
    };
    int i = 0;
    for (const Step& s : steps) {
      Press(s.key);
      EXPECT_EQ(Focused(), s.focused) << "step " << i;
      EXPECT_EQ(J::JsText("bwShown()"), s.shown) << "step " << i;
      EXPECT_EQ(TabStops(), 1) << "step " << i;
      ++i;
    }
    Press(Qt::Key_Tab);
    EXPECT_EQ(J::Js("document.getElementById('tree').contains(document.activeElement)").toBool(), false);
  }
}

// The menu is named by the tree's label, not by the page's title, in both keyboard modes, as the
// engine's accessibility tree tells assistive technology. (Both modes were also checked with
// axe-core 4.14 in Chromium 156, with no violation; the tests do not fetch it.)
TEST(SiteLookKeyboard, NamedByTheTreesLabel) {
  for (const char* keys : {"Disclosure", "Tree"}) {
    SCOPED_TRACE(keys);
    SiteLookPage site;
    ItemPtr base = GardenTree({{"Keyboard", keys}});
    ASSERT_TRUE(site.Export(*base));
    ASSERT_TRUE(site.Open(SitePage(""), "other.html"));
    EXPECT_EQ(J::JsText("document.title"), "Vegetables");
    // The navigation landmark (the page's own, which had no name) is a section to Qt's
    // accessibility; the tree is named too.
    EXPECT_EQ(AccessibleNames(QAccessible::Section), "Garden guide");
    if (std::string(keys) == "Tree") {
      EXPECT_EQ(AccessibleNames(QAccessible::Tree), "Garden guide");
    }
  }
}
