#include "core/web/modScript.h"

#include "core/model/ModelError.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

using namespace TreeBuilder;
using modScript::TreeScript;

namespace {
// The lines of a script data text; fails when a line does not end with CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "unterminated line";
    // EXPECT_NE records the failure but does not stop the loop. Without this clamp, npos + 2 would
    // wrap round to 1 and the loop would start over from there without end; with it, start passes
    // the end of the text and the loop finishes.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}
} // namespace

// Compares the whole text instead of using Lines, so the closing CR LF and the absence of any
// further line are part of the check.
TEST(TreeScript, EmptyTreeIsTheTreeLineAlone) {
  EXPECT_EQ(TreeScript(*Base(), ""),
            "var menuBase = new menuObject(0,0,20,false,'Media/202.gif',false,false,'','',false,'','','','','');\r\n");
}

// The sixth argument follows StretchBullets, the seventh UsePlusMinus and the tenth UseTreelines.
// The quote style of unused image paths depends on both switches: with either one on, the unused
// paths are written as "", and with both off they are all ''. The expected strings keep that
// difference because the comparison is character for character.
TEST(TreeScript, TreeLineArgumentsByIconFlags) {
  struct Case {
    const char* plusMinus;
    const char* treelines;
    const char* expected;
  } cases[] = {
      {"True", "False",
       "var menuBase = new menuObject(10,20,18,false,'Media/202.gif',true,true,"
       "\"Media/PlusMinus/Black/plus.gif\",\"Media/PlusMinus/Black/minus.gif\",false,\"\",\"\",\"\",\"\",\"\");"},
      {"False", "True",
       "var menuBase = new menuObject(10,20,18,false,'Media/202.gif',true,false,\"\",\"\",true,"
       "\"Media/Treelines/Grey/top.gif\",\"Media/Treelines/Grey/mid.gif\",\"Media/Treelines/Grey/btm.gif\","
       "\"Media/Treelines/Grey/hline.gif\",\"Media/Treelines/Grey/vline.gif\");"},
      {"False", "False",
       "var menuBase = new menuObject(10,20,18,false,'Media/202.gif',true,false,'','',false,'','','','','');"},
  };
  for (const Case& c : cases) {
    ItemPtr base = Base({{"Top", "10"}, {"Left", "20"}, {"Height", "18"}, {"StretchBullets", "True"},
                         {"UsePlusMinus", c.plusMinus}, {"UseTreelines", c.treelines},
                         {"TreelineColor", "Grey"}});
    // The two switches are appended to the failure message, so "TrueFalse" points to the
    // plus/minus case.
    EXPECT_EQ(Lines(TreeScript(*base, "")).at(0), c.expected) << c.plusMinus << c.treelines;
  }
}

TEST(TreeScript, StaticViewAndPositionsWrittenBare) {
  ItemPtr base = Base({{"Top", "-5"}, {"Left", "7.5"}, {"Height", "32"}, {"StaticView", "True"}});
  // The 45 characters compared are exactly the text up to the comma after the fourth argument, so
  // the later arguments do not matter here. A change to the prefix or to the numbers needs a new
  // length.
  EXPECT_EQ(Lines(TreeScript(*base, "")).at(0).substr(0, 45), "var menuBase = new menuObject(-5,7.5,32,true,");
}

// A position the user typed as text must not break the script; plain numbers stay bare.
TEST(ScriptValues, BareNumbersAndTheRest) {
  // A bare number is an optional single minus, digits, and optionally a point that has digits
  // after it. Everything else comes back as a quoted string: "1." lacks the digits after its
  // point, " 5" starts with a space, and an empty value becomes "" so that the argument list keeps
  // its place for it.
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"10", "10"}, {"-3", "-3"}, {"1.25", "1.25"}, {"", "\"\""}, {"abc", "\"abc\""},
      {"10);alert(1", "\"10);alert(1\""}, {"1.", "\"1.\""}, {" 5", "\" 5\""}, {"--1", "\"--1\""},
  };
  for (const Case& c : cases) EXPECT_EQ(modScript::BareNumber(c.value), c.expected) << c.value;
}

TEST(ScriptValues, TextEscapedWhereItWouldBreakTheScriptOrNeedACharacterSet) {
  struct Case {
    const char* value;
    const char* expected;
  } cases[] = {
      {"Home", "\"Home\""},
      {"<b>Bold</b>", "\"<b>Bold<\\/b>\""},
      {"it's", "\"it's\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\dir", "\"C:\\\\dir\""},
      {"one\r\ntwo", "\"one\\r\\ntwo\""},
      {"</script><script>x()</script>", "\"<\\/script><script>x()<\\/script>\""},
      {"a < b / c", "\"a < b / c\""},
      // "<!--" then "<script" would make the page's parser read an inline script past its end.
      {"<!--<script>", "\"\\x3C!--<script>\""},
      {"a <! b !", "\"a \\x3C! b !\""},
      {"\\\"", "\"\\\\\\\"\""},
      // Characters outside ASCII are escapes, so that the script is ASCII in any character set.
      {"Caf\xE9 \x80 &#937;", "\"Caf\\u00E9 \\u20AC &#937;\""},
      {"\x81\xFF", "\"\\u0081\\u00FF\""},
  };
  for (const Case& c : cases) EXPECT_EQ(modScript::Quoted(c.value), c.expected) << c.value;
}

TEST(TreeScript, AddressesSkipTopLevelTemplatesOnly) {
  ItemPtr base = Base();
  Add(base, Item({{"Text", "A"}}));
  // This top-level template gets no line and uses up no number, so B is written as menuItems[1]
  // and C as menuItems[2]. The "Item Template" below B is published like an ordinary item and
  // takes subMenu[0].
  Add(base, Item({{"Type", "Template"}, {"Text", "T"}}));
  ItemPtr b = Add(base, Item({{"Text", "B"}, {"Opened", "True"}}));
  Add(b, Item({{"Type", "Item Template"}, {"Text", "B0"}}));
  ItemPtr b1 = Add(b, Item({{"Text", "B1"}}));
  // Opened is set, yet the expected line ends in false, because B10 has no sub-items to show.
  Add(b1, Item({{"Text", "B10"}, {"Opened", "True"}}));
  Add(base, Item({{"Text", "C"}}));

  std::vector<std::string> lines = Lines(TreeScript(*base, ""));
  // Items come out depth first, each parent before its sub-items, because a subMenu element can
  // only be assigned once the object that holds it exists.
  const char* expected[] = {
      "menuBase.menuItems[0] = new menuItemObject(\"\",\"\",\"\",\"\",\"A\",\"\",\"\",\"\",\"\",\"\",\"\",false);",
      "menuBase.menuItems[1] = new menuItemObject(\"\",\"\",\"\",\"\",\"B\",\"\",\"\",\"\",\"\",\"\",\"\",true);",
      "menuBase.menuItems[1].subMenu[0] = new menuItemObject(\"\",\"\",\"\",\"\",\"B0\",\"\",\"\",\"\",\"\",\"\",\"\",false);",
      "menuBase.menuItems[1].subMenu[1] = new menuItemObject(\"\",\"\",\"\",\"\",\"B1\",\"\",\"\",\"\",\"\",\"\",\"\",false);",
      "menuBase.menuItems[1].subMenu[1].subMenu[0] = new menuItemObject(\"\",\"\",\"\",\"\",\"B10\",\"\",\"\",\"\",\"\",\"\",\"\",false);",
      "menuBase.menuItems[2] = new menuItemObject(\"\",\"\",\"\",\"\",\"C\",\"\",\"\",\"\",\"\",\"\",\"\",false);",
  };
  // Seven lines are the tree line and six items. The assertion stops the test on a shorter result,
  // which the loop below would otherwise read past the end of.
  ASSERT_EQ(lines.size(), 7u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(lines[i + 1], expected[i]);
}

// The editor names an item to the preview by its place in the menu; a place that skipped
// templates differently from the script data would mark another row.
TEST(MenuPath, PlacesMatchTheScriptDataAddressesBothWays) {
  ItemPtr base = Base();
  ItemPtr a = Add(base, Item({{"Text", "A"}}));
  ItemPtr t = Add(base, Item({{"Type", "Template"}, {"Text", "T"}}));
  ItemPtr b = Add(base, Item({{"Text", "B"}}));
  ItemPtr b0 = Add(b, Item({{"Type", "Item Template"}, {"Text", "B0"}}));
  ItemPtr b1 = Add(b, Item({{"Text", "B1"}}));
  ItemPtr b10 = Add(b1, Item({{"Text", "B10"}}));
  ItemPtr elsewhere = Item({{"Text", "X"}});

  // The paths follow the published numbering: B is the third child of the base but has the path
  // {1}, since the template T before it is not counted. B10 is {1, 1, 0} because the template B0
  // does count below the top level.
  struct Case {
    const char* what;
    ItemPtr item;
    std::vector<int> path; // empty: not in the menu
  } cases[] = {{"first top item", a, {0}},
               {"a top item after a top template", b, {1}},
               {"a template below the top is published", b0, {1, 0}},
               {"three levels down", b10, {1, 1, 0}},
               {"a top template", t, {}},
               {"the base item", base, {}},
               {"an item of no tree", elsewhere, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modScript::MenuPath(*base, *c.item), c.path);
    // An empty path means "not in the menu" and cannot be turned back into an item, so the return
    // trip is made only for published items.
    if (!c.path.empty()) {
      EXPECT_EQ(modScript::MenuItemAt(*base, c.path), c.item);
    }
  }
  // Index 2 would exist if T were counted; the menu has only A and B at the top. The other paths
  // cover a negative index, a step below an item without sub-items, and the empty path, which does
  // not stand for the base item.
  EXPECT_EQ(modScript::MenuItemAt(*base, {2}), nullptr);
  EXPECT_EQ(modScript::MenuItemAt(*base, {1, -1}), nullptr);
  EXPECT_EQ(modScript::MenuItemAt(*base, {0, 0}), nullptr);
  EXPECT_EQ(modScript::MenuItemAt(*base, {}), nullptr);
}

// The arguments run in this order: collapsed, expanded, mouse-out and mouse-over images, text,
// font family, size and colour, link, target, tool tip, opened. A property whose Use switch is
// "False" leaves "" in its place, so the later arguments do not shift.
TEST(ItemScript, ImagesFontsTargetsTextAndLinks) {
  struct Case {
    const char* name;
    Values values;
    const char* expected;
  } cases[] = {
      {"bullet used, backslashes become slashes",
       {{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}},
       "(\"Media/Bullet Icons/ball.gif\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",false);"},
      {"bullet path kept but not used",
       {{"UseCollapsed", "False"}, {"Collapsed", "Bullet Icons\\ball.gif"}},
       "(\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",false);"},
      {"all four images",
       {{"UseCollapsed", "True"}, {"Collapsed", "B\\c.gif"}, {"UseExpanded", "True"}, {"Expanded", "B\\e.gif"},
        {"UseMouseOut", "True"}, {"MouseOut", "P\\out.gif"}, {"UseMouseOver", "True"}, {"MouseOver", "P\\over.gif"}},
       "(\"Media/B/c.gif\",\"Media/B/e.gif\",\"Media/P/out.gif\",\"Media/P/over.gif\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",false);"},
      {"tree font copied unchanged",
       {{"UseFont", "Default"}, {"FontFamily", "Arial"}, {"Text", "T"}},
       "(\"\",\"\",\"\",\"\",\"T\",\"Sans-Serif\",\"+1\",\"Navy\",\"\",\"\",\"\",false);"},
      {"own font lower-cased, colour as stored",
       {{"UseFont", "True"}, {"FontFamily", "Sans-Serif"}, {"FontSize", "+1"}, {"FontColor", "DarkRed"}},
       "(\"\",\"\",\"\",\"\",\"\",\"sans-serif\",\"+1\",\"DarkRed\",\"\",\"\",\"\",false);"},
      {"no font", {{"UseFont", "False"}, {"FontFamily", "Arial"}},
       "(\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",false);"},
      {"text not used", {{"UseText", "False"}, {"Text", "Hidden"}},
       "(\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",false);"},
      {"tree target", {{"UseLinkTarget", "Default"}, {"LinkTarget", "own"}, {"LinkURL", "a.html"}},
       "(\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"a.html\",\"main\",\"\",false);"},
      {"own target", {{"UseLinkTarget", "True"}, {"LinkTarget", "_blank"}},
       "(\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"_blank\",\"\",false);"},
      {"target not used", {{"UseLinkTarget", "False"}, {"LinkTarget", "_blank"}},
       "(\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",false);"},
      {"tool tip without a link", {{"LinkToolTip", "Tip"}},
       "(\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Tip\",false);"},
      {"leaf stays closed", {{"Opened", "True"}},
       "(\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",false);"},
      {"texts escaped", {{"Text", "a\"b</i>"}, {"LinkURL", "x\\y"}, {"LinkToolTip", "1\r\n2"}},
       "(\"\",\"\",\"\",\"\",\"a\\\"b<\\/i>\",\"\",\"\",\"\",\"x\\\\y\",\"\",\"1\\r\\n2\",false);"},
  };
  for (const Case& c : cases) {
    // The tree has its own font and target, different from those of the items, so a "Default" case
    // shows which one was taken: the item's Arial gives way to the tree's Sans-Serif, and its
    // target "own" to "main". The tree's family keeps its capitals, whereas an item's own family
    // is lower-cased.
    ItemPtr tree = Base({{"FontFamily", "Sans-Serif"}, {"FontSize", "+1"}, {"FontColor", "Navy"},
                         {"LinkTarget", "main"}});
    Add(tree, Item(c.values));
    std::vector<std::string> lines = Lines(TreeScript(*tree, ""));
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[1], std::string("menuBase.menuItems[0] = new menuItemObject") + c.expected) << c.name;
  }
}

TEST(ItemScript, OpenedCountsOnlyForItemsWithSubItems) {
  for (const char* opened : {"True", "False"}) {
    ItemPtr item = Item({{"Opened", opened}});
    Add(item, Item());
    std::string line = Lines(modScript::ItemScript(*item, "x", *Base())).at(0);
    // Both endings are seven characters long, ",true);" with its comma and "false);" without, so
    // one substr length serves both cases.
    EXPECT_EQ(line.substr(line.size() - 7), std::string(opened) == "True" ? ",true);" : "false);");
  }
}

TEST(TreeScript, MissingPropertyFailsWithoutPartialText) {
  ItemPtr base = Base();
  ItemPtr item = Add(base, Item());
  // Takes away a property that the item line needs. The script is a return value, so the exception
  // leaves the caller with no text at all instead of a script that lacks an item.
  item->Props().Remove("LinkToolTip");
  EXPECT_THROW(TreeScript(*base, ""), ModelError);
}

TEST(ScriptBool, SwitchesAndTexts) {
  // A text counts as true unless it is one of the values that mean off; "Default" and the empty
  // text are among those, while "yes" counts as on.
  EXPECT_EQ(modScript::ScriptBool(PropValue(true)), "true");
  EXPECT_EQ(modScript::ScriptBool(PropValue(false)), "false");
  EXPECT_EQ(modScript::ScriptBool(PropValue(std::string("Default"))), "false");
  EXPECT_EQ(modScript::ScriptBool(PropValue(std::string(""))), "false");
  EXPECT_EQ(modScript::ScriptBool(PropValue(std::string("yes"))), "true");
}

// The tree's optional settings: a line each after the tree line when the tree sets them, none
// for a tree without them or with them off, so that such a tree's script data stays as it was.
TEST(TreeScript, OptionalSettingsFollowTheTreeLine) {
  // Placement is matched without regard to surrounding spaces or case and written in lower case,
  // so " flow " gives "flow". An unknown value such as "Sideways" writes no line, and openAtPage
  // comes before rememberOpen.
  struct Case {
    Values values;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, {}},
      {{{"Placement", "Page"}, {"OpenAtPage", "False"}, {"RememberOpen", "False"}}, {}},
      {{{"Placement", "Flow"}}, {"menuBase.placement = \"flow\";"}},
      {{{"Placement", " flow "}}, {"menuBase.placement = \"flow\";"}},
      {{{"Placement", "Sideways"}}, {}},
      {{{"OpenAtPage", "True"}, {"RememberOpen", "True"}}, {"menuBase.openAtPage = true;", "menuBase.rememberOpen = true;"}},
  };
  for (const Case& c : cases) {
    ItemPtr base = Base(c.values);
    Add(base, Item({{"Text", "Home"}}));
    std::vector<std::string> lines = Lines(TreeScript(*base, ""));
    // The 2 stands for the tree line and the Home item. The message checks for empty values first,
    // because the first case has no element 0 to read.
    ASSERT_EQ(lines.size(), c.lines.size() + 2) << (c.values.empty() ? "" : c.values[0].second);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i + 1], c.lines[i]);
    // rfind with position 0 can match only at the start, so a result of 0 means the last line
    // begins with this text and the settings came before the items.
    EXPECT_EQ(lines.back().rfind("menuBase.menuItems[0] = new menuItemObject(", 0), 0u);
  }
}

// The Site look's settings: the menu's name, and the keyboard's mode when it is not the look's
// own; the Classic look's script data stays as it was whatever the Keyboard says.
TEST(TreeScript, LookAndKeyboard) {
  struct Case {
    Values values;
    std::vector<std::string> lines;
  } cases[] = {
      {{{"Look", "Classic"}, {"Keyboard", "Tree"}}, {}},
      {{{"Keyboard", "Disclosure"}}, {}},
      {{{"Look", "Site"}}, {"menuBase.label = \"Side \\\"menu\\\"\";"}},
      {{{"Look", " site "}, {"Keyboard", "Disclosure"}}, {"menuBase.label = \"Side \\\"menu\\\"\";"}},
      {{{"Look", "Site"}, {"Keyboard", "tree"}}, {"menuBase.keys = \"tree\";", "menuBase.label = \"Side \\\"menu\\\"\";"}},
  };
  for (const Case& c : cases) {
    Values values = c.values;
    // Every case gets a label, including those without the Site look, so their empty expectations
    // show that the label is held back by the look and not simply missing. The quotes in it also
    // show that the label is escaped.
    values.emplace_back("Label", "Side \"menu\"");
    ItemPtr base = Base(values);
    Add(base, Item({{"Text", "Home"}}));
    std::vector<std::string> lines = Lines(TreeScript(*base, ""));
    ASSERT_EQ(lines.size(), c.lines.size() + 2) << c.values[0].second;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines[i + 1], c.lines[i]);
  }
}
