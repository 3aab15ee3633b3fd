// The menu as plain links for visitors and crawlers without JavaScript, and the snippet that
// carries it into a site's own pages.
#include "core/web/modMenuList.h"
#include "core/web/modExport.h"
#include "core/web/modPage.h"

#include "core/model/modCommon.h"
#include "support/FakePrompts.h"
#include "support/MediaLibrary.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace TreeBuilder;

// Templates are dropped at the top level but kept further down. The three links show the target
// rules: "Default" takes the tree's target "main", "True" takes the item's own "_blank", and
// without UseLinkTarget the item's LinkTarget has no effect.
TEST(MenuList, EveryItemInTheTreesOrderWithItsLinkAndTarget) {
  ItemPtr base = Base({{"LinkTarget", "main"}});
  Add(base, Item({{"Type", "Template"}, {"Text", "Template"}, {"LinkURL", "t.html"}}));
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}, {"LinkURL", "docs.html?a=1&b=2"}, {"UseLinkTarget", "Default"}}));
  ItemPtr guide = Add(docs, Item({{"Text", "Guide"}, {"LinkToolTip", "How to start"}}));
  Add(guide, Item({{"Text", "Start"}, {"LinkURL", "start.html"}, {"UseLinkTarget", "True"}, {"LinkTarget", "_blank"}}));
  Add(docs, Item({{"Type", "Template"}, {"Text", "Kept below the top"}})); // as the script data keeps it
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}, {"LinkTarget", "ignored"}}));
  // A submenu stands inside its parent's list item, so the closing tag of "Docs" follows the inner
  // list. An item without a link becomes a span only to carry a tip; otherwise it is bare text.
  EXPECT_EQ(modMenuList::MenuList(*base),
            "<noscript>\r\n<ul>\r\n"
            "<li><a href=\"docs.html?a=1&amp;b=2\" target=\"main\">Docs</a>\r\n<ul>\r\n"
            "<li><span title=\"How to start\">Guide</span>\r\n<ul>\r\n"
            "<li><a href=\"start.html\" target=\"_blank\">Start</a></li>\r\n"
            "</ul>\r\n</li>\r\n"
            "<li>Kept below the top</li>\r\n"
            "</ul>\r\n</li>\r\n"
            "<li><a href=\"index.html\">Home</a></li>\r\n"
            "</ul>\r\n</noscript>\r\n");
  // With its only item dropped the result is an empty string, not an empty list inside noscript.
  ItemPtr empty = Base();
  Add(empty, Item({{"Type", "Template"}, {"Text", "Only a template"}}));
  EXPECT_EQ(modMenuList::MenuList(*empty), "");
}

// Each link is named as the drawn menu names its item, and nothing the tree holds can add
// markup: the list item of a single item, as the list writes it.
TEST(MenuList, NamesTitlesAndEscaping) {
  // The cases walk through the sources of a name: the text without markup, then a picture in use,
  // ahead of the tip. The tip, a bullet in use and the link's file name serve where nothing better
  // exists, and last comes the item's place. File names lose folder, extension, query and
  // fragment, and runs of "_" and "-" become one space: "site_map--2.gif" reads "site map 2". A
  // tip equal to the name, apart from case and outer spaces, is omitted, but stays as title when
  // it supplied the name itself.
  struct Case {
    const char* what;
    Values item;
    const char* li;
  } cases[] = {
      {"text read without its markup", {{"Text", "<b>Home</b> &amp;\r\n <i>away</i> &#8364;&nbsp;"}, {"LinkURL", "a.html"}},
       "<li><a href=\"a.html\">Home &amp; away &#8364;</a></li>"},
      {"markup that only looks like text", {{"Text", "1 < 2 <!-- note --> &bogus; \"q\""}},
       "<li>1 &lt; 2 &amp;bogus; &quot;q&quot;</li>"},
      {"Windows-1252 characters as references", {{"Text", "Caf\xE9 \x80"}, {"LinkURL", "caf\xE9.html"}},
       "<li><a href=\"caf&#233;.html\">Caf&#233; &#8364;</a></li>"},
      {"unsafe link, target and tip",
       {{"Text", "X"}, {"LinkURL", "a.html\"><script>"}, {"UseLinkTarget", "True"}, {"LinkTarget", "t\"x"},
        {"LinkToolTip", "<b>\"tip\"</b>"}},
       "<li><a href=\"a.html&quot;&gt;&lt;script&gt;\" target=\"t&quot;x\" title=\"&lt;b&gt;&quot;tip&quot;&lt;/b&gt;\">X</a></li>"},
      {"a tip that repeats the name is left out", {{"Text", "Home"}, {"LinkToolTip", " HOME "}, {"LinkURL", "a.html"}},
       "<li><a href=\"a.html\">Home</a></li>"},
      {"picture's file name", {{"Text", "&nbsp; <br>"}, {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\site_map--2.gif"}, {"LinkToolTip", "Map"}, {"LinkURL", "m.html"}},
       "<li><a href=\"m.html\" title=\"Map\">site map 2</a></li>"},
      {"text not shown", {{"UseText", "False"}, {"Text", "Hidden"}, {"LinkToolTip", " The tip "}, {"LinkURL", "t.html"}},
       "<li><a href=\"t.html\" title=\" The tip \">The tip</a></li>"},
      {"bullet's file name", {{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\green-ball.gif"}, {"LinkURL", "b.html"}},
       "<li><a href=\"b.html\">green ball</a></li>"},
      {"unused picture and bullet, link's file name",
       {{"MouseOut", "Menu Pictures\\x.gif"}, {"Collapsed", "Bullet Icons\\y.gif"}, {"LinkURL", "http://example.com/my%20site_map.html?q=1#top"}},
       "<li><a href=\"http://example.com/my%20site_map.html?q=1#top\">my site map</a></li>"},
      {"escapes that do not decode", {{"LinkURL", "bad%zz_name.html"}}, "<li><a href=\"bad%zz_name.html\">bad%zz name</a></li>"},
      {"escapes of a character", {{"LinkURL", "caf%C3%A9.html"}}, "<li><a href=\"caf%C3%A9.html\">caf&#233;</a></li>"},
      {"nothing to read: its place", {{"LinkURL", "http://example.com/"}}, "<li><a href=\"http://example.com/\">Item 2</a></li>"},
  };
  for (const Case& c : cases) {
    ItemPtr base = Base();
    // A fixed first item puts the tested one in second place, which is where the "Item 2" of the
    // last case comes from.
    Add(base, Item({{"Text", "First"}}));
    Add(base, Item(c.item));
    std::string list = modMenuList::MenuList(*base);
    EXPECT_EQ(list, std::string("<noscript>\r\n<ul>\r\n<li>First</li>\r\n") + c.li + "\r\n</ul>\r\n</noscript>\r\n") << c.what;
  }
}

// Each item is the only child of the one before, so a walk that called itself per level would be
// 10000 calls deep.
TEST(MenuList, DeepTreeNeedsNoCallStack) {
  ItemPtr base = Base();
  ItemPtr at = base;
  for (int i = 0; i < 10000; ++i) at = Add(at, Item({{"Text", "x"}}));
  std::string list = modMenuList::MenuList(*base);
  // The opening and closing tags give 4 line ends. Each of the 9999 items with a child gives 4
  // more, for its own line, the inner list's two tags and its closing tag, and the innermost gives
  // 1: 4 + 39996 + 1 = 40001.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 4 * 10000 + 1);
}

// The page carries the list where the menu stands; the snippet carries the same list and the
// same scripts, in the form a site of today expects whatever the page's form.
TEST(MenuList, PageAndSnippet) {
  MediaLibrary media;
  TempFolder parent;
  FakePrompts prompts;
  ItemPtr base = Base({{"Label", "Site"}});
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}}));
  std::string list = modMenuList::MenuList(*base);
  // With code true the scripts stand in the page itself, otherwise they are linked as separate
  // files. The Classic page has no list, yet its snippet is held to the same checks as the others.
  struct Case {
    bool code;
    modPage::PageKind kind;
    bool listInPage;
  } cases[] = {{false, modPage::PageKind::Modern, true}, {true, modPage::PageKind::Modern, true},
               {false, modPage::PageKind::Classic, false}};
  for (const Case& c : cases) {
    std::string folder = parent.Path() + "Out/";
    ASSERT_TRUE(ShowOutcome(prompts, modExport::ExportTree(*base, folder, media.Path(), false, c.code, c.kind)));
    std::string page = modCommon::ReadFileText(folder + "tree.html");
    std::string snippet = modCommon::ReadFileText(folder + "snippet.html");
    // The exported snippet must be exactly what SnippetText returns for the same tree; no page
    // kind is passed, so it cannot depend on one.
    EXPECT_EQ(snippet, modPage::SnippetText(*base, false, c.code));
    const std::string body = "<script src=\"body.js\" charset=\"windows-1252\"></script>\r\n";
    if (c.listInPage) {
      // Searching for the joined text proves more than presence: the list must follow the body tag
      // directly and be followed directly by the script that draws the menu.
      EXPECT_NE(page.find("<body>\r\n" + list + (c.code ? "<script>\r\n" : body)), std::string::npos) << page;
    } else {
      EXPECT_EQ(page.find("noscript"), std::string::npos);
    }
    // The inline form is recognised by its bare script tag, the linked form by head.js followed at
    // once by custom.js.
    size_t head = snippet.find(c.code ? "<script>\r\n" : "<script src=\"head.js\" charset=\"windows-1252\"></script>\r\n"
                                                         "<script src=\"custom.js\" charset=\"windows-1252\"></script>\r\n");
    size_t where = snippet.find(list);
    ASSERT_NE(head, std::string::npos) << snippet;
    // Both positions are asserted before they are compared, because npos is the largest value and
    // a missing list would otherwise pass as standing behind the head scripts.
    ASSERT_NE(where, std::string::npos) << snippet;
    EXPECT_LT(head, where);
    // The two forms exclude each other: inline code must not also link head.js, and linked files
    // must leave no bare script block.
    EXPECT_EQ(snippet.find(c.code ? "head.js" : "<script>\r\n"), std::string::npos);
    if (!c.code) {
      EXPECT_TRUE(snippet.ends_with(list + body)) << snippet;
    }
    // All cases export to the same folder, so it is emptied here to keep one case from reading
    // files left by the one before.
    std::filesystem::remove_all(folder);
  }
}
