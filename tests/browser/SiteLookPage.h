#pragma once
// The menu in the Site look, exported and loaded in a page of a site: a header, a row of a
// sidebar holding the menu and the content, with the site's own style sheet.
#include "MenuPage.h"
#include "support/TreeBuilder.h"

#include <QTest>

#include <filesystem>
#include <string>

namespace sitelook {

using namespace TreeBuilder;
using J = MenuPage;

// Docs (no link) holds Guide (a link) holding Start and the long-named Vegetables, which links to
// the page "page.html"; Tools (no link) holds Hammer; Home is a leaf with a bullet. With extras,
// an open branch "Archive" holding that many leaves "Extra 0" and on comes first.
inline ItemPtr GardenTree(const Values& baseValues = {}, int extras = 0) {
  Values values = {{"Look", "Site"}, {"Label", "Garden guide"}};
  values.insert(values.end(), baseValues.begin(), baseValues.end());
  ItemPtr base = Base(values);
  ItemPtr archive = extras > 0 ? Add(base, Item({{"Text", "Archive"}, {"Opened", "True"}})) : nullptr;
  for (int i = 0; i < extras; ++i) Add(archive, Item({{"Text", "Extra " + std::to_string(i)}, {"LinkURL", "extra.html"}}));
  ItemPtr docs = Add(base, Item({{"Text", "Docs"}}));
  ItemPtr guide = Add(docs, Item({{"Text", "Guide"}, {"LinkURL", "guide.html"}}));
  Add(guide, Item({{"Text", "Start"}, {"LinkURL", "start.html"}}));
  Add(guide, Item({{"Text", "Vegetables and the other things that grow in a kitchen garden"}, {"LinkURL", "page.html"}}));
  Add(Add(base, Item({{"Text", "Tools"}})), Item({{"Text", "Hammer"}, {"LinkURL", "hammer.html"}}));
  Add(base, Item({{"Text", "Home"}, {"LinkURL", "index.html"}, {"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
  return base;
}

// The page of the site, with the menu's three scripts (deferred when asked) in the sidebar.
inline std::string SitePage(const std::string& css, bool deferred = false, const std::string& dir = "ltr",
                            const std::string& aboveMenu = "") {
  const std::string d = deferred ? " defer" : "";
  return "<!DOCTYPE html>\n<html lang=\"en\" dir=\"" + dir + "\"><head><meta charset=\"windows-1252\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Vegetables</title>\n"
         "<script" + d + " src=\"head.js\"></script><script" + d + " src=\"custom.js\"></script>\n"
         "<style>body{margin:0;font-family:sans-serif}header{padding:8px}.cols{display:flex;align-items:flex-start}"
         "nav{width:200px;padding:8px}main{flex:1;padding:8px}" + css + "</style></head>\n<body>\n"
         "<header>Garden</header>\n<div class=\"cols\"><nav id=\"side\">" + aboveMenu + "<script" + d +
         " src=\"body.js\"></script></nav>\n<main id=\"main\"><h1>Vegetables</h1><p>The content of the page.</p></main></div>\n"
         "<footer id=\"footer\">Footer</footer>\n</body></html>\n";
}

// Helpers defined in the page: the rows that show (each item's link or button) and their texts,
// an open branch marked "+".
inline const QString kSiteProbe = QStringLiteral(R"JS(
  window.bwRows = function () {
    return Array.from(document.querySelectorAll('#tree .bw-a')).filter(function (a) { return a.getClientRects().length > 0; });
  };
  window.bwShown = function () {
    return bwRows().map(function (a) { return a.textContent.trim() + (/bw-open/.test(a.parentNode.className) ? '+' : ''); }).join();
  };
  window.bwRowOf = function (text) {
    return bwRows().filter(function (a) { return a.textContent.trim() == text; })[0];
  };
  // Opens every closed branch that shows, until none is left.
  window.bwOpenAll = function () {
    for (var s; (s = Array.from(document.querySelectorAll('#tree li.bw-branch:not(.bw-open) > .bw-s')).filter(function (e) {
           return e.getClientRects().length > 0; })[0]) != null;) s.click();
    return bwShown();
  };
  true;
)JS");

// Exports the tree into a folder of its own and loads pages written there.
class SiteLookPage {
public:
  ExportedMenu menu;
  std::string folder = menu.out.Path() + "site/";
  // The media library the export copies the images from: the scratch one unless a test names another.
  std::string mediaPath = menu.media.Path();

  bool Export(clsItem& base) {
    if (!ShowOutcome(menu.prompts, modExport::ExportTree(base, folder, mediaPath, false, false))) {
      ADD_FAILURE() << "export failed";
      return false;
    }
    return true;
  }
  // Writes the page and loads it; false (with a test failure) when that fails.
  bool Open(const std::string& text, const std::string& name = "page.html") {
    modAtomicFile::WriteFileText(folder + name, text, false);
    if (!J::Load(folder + name)) {
      ADD_FAILURE() << "page did not load";
      return false;
    }
    J::Js(kSiteProbe);
    return true;
  }
  bool Show(clsItem& base, const std::string& css, bool deferred = false, const std::string& dir = "ltr") {
    return Export(base) && Open(SitePage(css, deferred, dir));
  }
};

// Presses a key in the page and waits until the page has seen its key-up.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  int before = J::Js("window.bwKeyUps || 0").toInt();
  QWidget* target = J::View().focusProxy() ? J::View().focusProxy() : &J::View();
  QTest::keyClick(target, key, modifiers);
  for (int i = 0; i < 300 && J::Js("window.bwKeyUps || 0").toInt() <= before; ++i) J::Wait(10);
}

// Counts the page's key-ups and gives the view the keyboard's focus.
inline void FocusPage() {
  J::Js("document.addEventListener('keyup', function () { window.bwKeyUps = (window.bwKeyUps || 0) + 1; }, true); true");
  J::View().activateWindow();
  J::View().setFocus();
  QWidget* target = J::View().focusProxy() ? J::View().focusProxy() : &J::View();
  target->setFocus();
}

// What has the focus: "button Docs" or "link Guide" (by its accessible name), else its tag.
inline std::string Focused() {
  return J::JsText("var a = document.activeElement, name = a ? (a.getAttribute('aria-label') || a.textContent).trim() : '';"
                   "!a ? '(nothing)' : a.getAttribute('role') == 'treeitem' ? 'item ' + name : "
                   "a.nodeName == 'BUTTON' ? 'button ' + name : a.nodeName == 'A' ? 'link ' + name : '(' + a.nodeName + ')'");
}

} // namespace sitelook
