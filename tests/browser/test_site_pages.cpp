// The exported menu in the pages of a site: in a sidebar in the flow of a standards-mode page,
// with deferred scripts, in a page's own element, under a strict security policy, opened at
// the page it stands in, and with the branches a visitor opened remembered for the visit.
#include "MenuPage.h"
#include "core/files/modAtomicFile.h"
#include "support/TreeBuilder.h"
#include "core/base/Prompts.h"

#include <filesystem>

using namespace TreeBuilder;
using J = MenuPage;

namespace {

// Docs (closed) holds Guide (closed) holding Start and the page "vegetables.html" in its folder
// "products"; Tools (closed) holds Hammer; Home links to the site's front page.
ItemPtr SiteTree(const Values& baseValues = {}) {
  Values values = {{"UsePlusMinus", "True"}, {"UseTreelines", "True"}};
  values.insert(values.end(), baseValues.begin(), baseValues.end());
  ItemPtr base = Base(values);
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}}));
  ItemPtr guide = Add(docs, Item({{"Text", "Guide"}}));
  Add(guide, Item({{"Text", "Start"}, {"LinkURL", "start.html"}}));
  Add(guide, Item({{"Text", "Vegetables"}, {"LinkURL", "products/vegetables.html"}}));
  Add(Add(base, Item({{"Text", "Tools"}})), Item({{"Text", "Hammer"}}));
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}}));
  return base;
}

// A site page in standards mode: a header, a sidebar holding what nav holds, the content and a
// footer. head is what the page's head holds besides its title.
std::string SitePage(const std::string& head, const std::string& nav, const std::string& scriptsFolder = "") {
  auto scripts = [&](std::string text) {
    for (std::size_t at = text.find("$/"); at != std::string::npos; at = text.find("$/", at)) text.replace(at, 1, scriptsFolder);
    return text;
  };
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"windows-1252\"><title>Site map</title>\n" + scripts(head) +
         "\n<link rel=\"stylesheet\" href=\"" + scriptsFolder + "/site.css\"></head>\n<body>\n"
         "<header>Header</header>\n<div class=\"columns\"><nav id=\"sidebar\">" + scripts(nav) + "</nav>\n"
         "<main>The content of the page.</main></div>\n<footer id=\"footer\">Footer</footer>\n</body></html>\n";
}

const char* kSiteCss = "body{margin:0;font:16px sans-serif}header{height:60px}.columns{display:flex;align-items:flex-start}"
                       "nav{width:200px}main{flex:1}footer{height:40px}";

const std::string kPlainHead = "<script src=\"$/head.js\"></script><script src=\"$/custom.js\"></script>";
const std::string kPlainBody = "<script src=\"$/body.js\"></script>";

// Exports the tree into the site's folder "menu" and writes the site's style sheet.
class Site {
public:
  ExportedMenu menu;
  std::string root;

  bool Export(clsItem& base) {
    root = menu.out.Path() + "menu/";
    if (!ShowOutcome(menu.prompts, modExport::ExportTree(base, root, menu.media.Path(), false, false))) {
      ADD_FAILURE() << "export failed";
      return false;
    }
    modAtomicFile::WriteFileText(root + "site.css", kSiteCss, false);
    return true;
  }

  // Writes a page of the site (a name relative to the folder "menu") and loads it.
  bool Open(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(root + name).parent_path());
    modAtomicFile::WriteFileText(root + name, text, false);
    if (!MenuPage::Load(root + name)) {
      ADD_FAILURE() << "page did not load: " << name;
      return false;
    }
    ExportedMenu::Probe();
    ExportedMenu::Settle();
    return true;
  }
};

std::string Texts() {
  return J::JsText("var s = []; for (var i = 0; i < itemsPtr.length; i++) s.push((bwText(i) ? bwText(i).textContent : '') + "
                   "(itemsPtr[i].expanded && itemsPtr[i].subMenu.length ? '+' : '')); s.join()");
}

// Clicks the plus/minus sign of the visible item with that text.
void Toggle(const char* text) {
  J::Js(QString("for (var i = 0; i < itemsPtr.length; i++) if (itemsPtr[i].menuText == '%1') { bwToggle(i).click(); break; }").arg(text));
}

} // namespace

// In the flow, in a sidebar: the menu stays inside the sidebar, and what follows the sidebar
// moves down when a branch opens and up when it closes. At Left and Top of the page it runs
// over the sidebar's end as it always did. Both draw the same rows.
TEST(MenuInASite, SidebarInTheFlow) {
  std::string drawn[2];
  for (const char* placement : {"Flow", "Page"}) {
    Site site;
    ItemPtr base = SiteTree({{"Placement", placement}, {"Top", "4"}, {"Left", "6"}});
    ASSERT_TRUE(site.Export(*base));
    ASSERT_TRUE(site.Open("page.html", SitePage(kPlainHead, kPlainBody, ".")));
    EXPECT_EQ(J::JsText("document.compatMode"), "CSS1Compat");
    EXPECT_EQ(Texts(), "Docs,Tools,Home");
    drawn[std::string(placement) == "Flow"] = J::JsText("bwImages()");
    const QString footerTop = "Math.round(document.getElementById('footer').getBoundingClientRect().top)";
    const QString inside = "var n = document.getElementById('sidebar').getBoundingClientRect(), "
                           "t = document.getElementById('tree').getBoundingClientRect(); "
                           "[t.left >= n.left, t.right <= n.right, t.top >= n.top, t.bottom <= n.bottom, Math.round(t.height)].join()";
    if (std::string(placement) == "Flow") {
      EXPECT_EQ(J::JsText(inside), "true,true,true,true,64"); // Top 4 and three rows of 20
      int before = J::Js(footerTop).toInt();
      Toggle("Docs");
      EXPECT_EQ(J::Js(footerTop).toInt(), before + 20);
      Toggle("Guide");
      EXPECT_EQ(Texts(), "Docs+,Guide+,Start,Vegetables,Tools,Home");
      EXPECT_EQ(J::Js(footerTop).toInt(), before + 60);
      EXPECT_EQ(J::JsText(inside), "true,true,true,true,124");
      // The widest row, Vegetables two levels in, sets the menu's width.
      EXPECT_EQ(J::Js("var t = document.getElementById('tree').getBoundingClientRect(), r = 0;"
                      "for (var i = 0; i < itemsPtr.length; i++) r = Math.max(r, bwText(i).getBoundingClientRect().right);"
                      "Math.abs(t.right - r) < 1").toBool(), true);
      Toggle("Docs");
      EXPECT_EQ(J::Js(footerTop).toInt(), before);
    } else {
      // The sidebar is the header's height down the page and as high as nothing.
      EXPECT_EQ(J::JsText("var r = document.getElementById('tree').getBoundingClientRect(); [r.left, r.top].join()"), "6,4");
      int before = J::Js(footerTop).toInt();
      Toggle("Docs");
      EXPECT_EQ(J::Js(footerTop).toInt(), before);
    }
  }
  EXPECT_EQ(drawn[0], drawn[1]);
}

// The three scripts loaded with defer, in the head and in the sidebar: the menu draws where its
// body script stands; in a page with an element "tree", it draws in that element instead;
// a page's calls still open it at its entry, and clicks open and close branches.
TEST(MenuInASite, DeferredScriptsAndAPlaceOfItsOwn) {
  Site site;
  ItemPtr base = SiteTree({{"Placement", "Flow"}});
  ASSERT_TRUE(site.Export(*base));
  const std::string deferredHead = "<script defer src=\"$/head.js\"></script><script defer src=\"$/custom.js\"></script>";
  ASSERT_TRUE(site.Open("deferred.html", SitePage(deferredHead, "<p>Above</p><script defer src=\"$/body.js\"></script><p>Below</p>", ".")));
  EXPECT_EQ(Texts(), "Docs,Tools,Home");
  EXPECT_EQ(J::JsText("var t = document.getElementById('tree'); [t.parentNode.id, t.previousSibling.nodeName, t.nextSibling.nodeName].join()"),
            "sidebar,SCRIPT,P");
  Toggle("Tools");
  EXPECT_EQ(Texts(), "Docs,Tools+,Hammer,Home");
  // All three deferred in the head, an element of the page's own receives the menu.
  const std::string own = "<p>Above</p><div id=\"tree\" class=\"mine\"></div><p>Below</p>";
  ASSERT_TRUE(site.Open("own.html", SitePage(deferredHead + "<script defer src=\"$/body.js\"></script>", own, ".")));
  EXPECT_EQ(Texts(), "Docs,Tools,Home");
  EXPECT_EQ(J::JsText("var t = document.getElementById('tree'); [t.className, t.parentNode.id, document.querySelectorAll('#tree').length].join()"),
            "mine,sidebar,1");
  // At the end of the body, plainly, with the page opening the menu at its entry from a
  // script of its own after the body part.
  modAtomicFile::WriteFileText(site.root + "open.js", "expandTreeItem(menuBase.menuItems, 'products/vegetables');", false);
  ASSERT_TRUE(site.Open("end.html", SitePage(kPlainHead, own + kPlainBody + "<script src=\"open.js\"></script>", ".")));
  EXPECT_EQ(Texts(), "Docs+,Guide+,Start,Vegetables,Tools,Home");
  EXPECT_EQ(J::JsText("document.querySelector('#tree [aria-current=page]').textContent"), "Vegetables");
  // The page's other calls: a script may redraw the menu, open an item by its number and swap
  // its picture.
  EXPECT_EQ(J::Js("refreshTree()").toBool(), true);
  J::Js("menuItemClick(itemsPtr.indexOf(menuBase.menuItems[1]))");
  EXPECT_EQ(Texts(), "Docs+,Guide+,Start,Vegetables,Tools+,Hammer,Home");
  J::Js("menuItemChange(0, menuBase.plusIcon)");
  EXPECT_EQ(J::JsText("bwFile(bwPic(0).src)"), "plus.gif");
}

// Under a policy that allows only the site's own files, with no inline script or style: no
// violation, and the same drawing and behaviour as without the policy. A style attribute of
// the page itself is reported, which shows that the policy is in force and heard.
TEST(MenuInASite, StrictSecurityPolicy) {
  for (const char* placement : {"Page", "Flow"}) {
    Site site;
    ItemPtr base = SiteTree({{"Placement", placement}});
    Add(base, Item({{"Text", "Styled"}, {"UseFont", "True"}, {"FontFamily", "Monospace"}, {"FontColor", "Red"}, {"FontSize", "4"},
                    {"LinkToolTip", "A tip"}, {"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
    Add(base, Item({{"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\home.gif"}, {"UseMouseOver", "True"},
                    {"MouseOver", "Menu Pictures\\over.gif"}}));
    ASSERT_TRUE(site.Export(*base));
    modAtomicFile::WriteFileText(site.root + "listen.js",
                             "window.bwViolations = [];"
                             "document.addEventListener('securitypolicyviolation', function (e) {"
                             "  window.bwViolations.push(e.violatedDirective + ' ' + e.blockedURI); });",
                             false);
    const std::string policy = "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'\">"
                               "<script src=\"listen.js\"></script>";
    std::string seen[2];
    for (bool strict : {false, true}) {
      ASSERT_TRUE(site.Open(strict ? "strict.html" : "plain.html",
                            SitePage((strict ? policy : std::string()) + kPlainHead, kPlainBody, ".")));
      Toggle("Docs");
      Toggle("Guide");
      J::Js("bwPic(itemsPtr.length - 1).parentNode.dispatchEvent(new MouseEvent('mouseover', {bubbles: true})); true");
      seen[strict] = Texts() + " " + J::JsText("bwImages()") + " " +
                     J::JsText("var f = getComputedStyle(bwText(itemsPtr.length - 2)); [f.fontFamily, f.color, f.fontSize].join()");
    }
    EXPECT_EQ(J::JsText("window.bwViolations.join('; ')"), "") << placement;
    EXPECT_EQ(seen[1], seen[0]) << placement;
    EXPECT_NE(seen[1].find("Docs+,Guide+,Start,Vegetables,Tools,Home,Styled"), std::string::npos) << seen[1];
    EXPECT_NE(seen[1].find("monospace,rgb(255, 0, 0)"), std::string::npos) << seen[1];
    EXPECT_NE(seen[1].find("over.gif"), std::string::npos) << seen[1];
    // The control: the page's own style attribute is refused and reported.
    ASSERT_TRUE(site.Open("control.html", SitePage(policy + kPlainHead, kPlainBody + "<p style=\"color:red\">x</p>", ".")));
    for (int i = 0; i < 100 && J::JsText("window.bwViolations.join()") == ""; ++i) J::Wait(10);
    EXPECT_EQ(J::JsText("window.bwViolations.join('; ')").rfind("style-src", 0), 0u) << placement;
  }
}

// With the tree's setting, a page that the menu links to opens the menu at its own entry,
// with no script of its own: the way to it opens, and it is marked and holds the tab stop.
// Another page of the same file name elsewhere in the site is not taken for it.
TEST(MenuInASite, OpensAtThePageItStandsIn) {
  struct Case {
    const char* page;
    bool openAtPage;
    const char* shown;
    const char* current;
  } cases[] = {
      {"products/vegetables.html", true, "Docs+,Guide+,Start,Vegetables,Tools,Home", "Vegetables"},
      {"products/vegetables.html", false, "Docs,Tools,Home", ""},
      {"other/vegetables.html", true, "Docs,Tools,Home", ""},
      {"index.html", true, "Docs,Tools,Home", "Home"},
  };
  for (const Case& c : cases) {
    Site site;
    ItemPtr base = SiteTree({{"OpenAtPage", c.openAtPage ? "True" : "False"}});
    ASSERT_TRUE(site.Export(*base));
    const std::string up = std::string(c.page).find('/') == std::string::npos ? "." : "..";
    ASSERT_TRUE(site.Open(c.page, SitePage(kPlainHead, kPlainBody, up)));
    EXPECT_EQ(Texts(), c.shown) << c.page;
    EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree [aria-current=page]')).map(function (a) { return a.textContent; }).join()"),
              c.current) << c.page;
    if (*c.current) {
      EXPECT_EQ(J::JsText("document.querySelector('#tree [tabindex=\"0\"]').textContent"), c.current) << c.page;
    }
    // A page in another folder finds the menu's images in the menu's folder.
    EXPECT_EQ(J::JsText("Array.from(document.querySelectorAll('#tree img[src]')).filter(function (i) {"
                        "  return !i.complete || i.naturalWidth == 0; }).map(function (i) { return i.src; }).join()"),
              "") << c.page;
    EXPECT_NE(J::JsText("bwImages()").find("plus.gif"), std::string::npos) << c.page;
    // And its items' links lead where they lead from the menu's own page.
    EXPECT_EQ(J::JsText("var a = document.querySelectorAll('#tree a[href]'), h = a[a.length - 1].href;"
                        "h.substring(h.length - 16)"),
              "/menu/index.html") << c.page;
  }
}

// With the tree's setting, the branches a visitor opens and closes stay so on the site's other
// pages and on reloading, for the visit; a re-export of the unchanged tree keeps them, and after
// the tree changed, a branch that is no longer where it was takes the tree's state. Without
// the setting, every page shows the published state.
TEST(MenuInASite, RemembersTheBranchesAVisitorOpens) {
  J::Js("sessionStorage.clear(); true");
  Site site;
  ItemPtr base = SiteTree({{"RememberOpen", "True"}});
  ItemPtr opened = Add(base, Item({{"Text", "Open"}, {"Opened", "True"}}));
  Add(opened, Item({{"Text", "Inside"}}));
  ASSERT_TRUE(site.Export(*base));
  ASSERT_TRUE(site.Open("one.html", SitePage(kPlainHead, kPlainBody, ".")));
  EXPECT_EQ(Texts(), "Docs,Tools,Home,Open+,Inside");
  Toggle("Docs");
  Toggle("Guide");
  Toggle("Open");
  EXPECT_EQ(Texts(), "Docs+,Guide+,Start,Vegetables,Tools,Home,Open");
  ASSERT_TRUE(site.Open("two.html", SitePage(kPlainHead, kPlainBody, ".")));
  EXPECT_EQ(Texts(), "Docs+,Guide+,Start,Vegetables,Tools,Home,Open");
  // Guide closed on this page; the first page, reloaded, shows it closed.
  Toggle("Guide");
  ASSERT_TRUE(site.Open("one.html", SitePage(kPlainHead, kPlainBody, ".")));
  EXPECT_EQ(Texts(), "Docs+,Guide,Tools,Home,Open");
  // Exported again unchanged: as remembered.
  ASSERT_TRUE(site.Export(*base));
  ASSERT_TRUE(site.Open("one.html", SitePage(kPlainHead, kPlainBody, ".")));
  EXPECT_EQ(Texts(), "Docs+,Guide,Tools,Home,Open");
  // Docs renamed: it and Guide below it are new branches and take the tree's state; Open,
  // unchanged, stays closed.
  base->SubItems()[0]->setValue("Text", "Documents");
  ASSERT_TRUE(site.Export(*base));
  ASSERT_TRUE(site.Open("one.html", SitePage(kPlainHead, kPlainBody, ".")));
  EXPECT_EQ(Texts(), "Documents,Tools,Home,Open");
  // Without the setting, the published state.
  base->setValue("RememberOpen", "False");
  ASSERT_TRUE(site.Export(*base));
  ASSERT_TRUE(site.Open("one.html", SitePage(kPlainHead, kPlainBody, ".")));
  EXPECT_EQ(Texts(), "Documents,Tools,Home,Open+,Inside");
  J::Js("sessionStorage.clear(); true");
}
