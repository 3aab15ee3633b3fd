#pragma once
// Exported menus loaded in the browser engine. One view serves every test of the binary; a
// test exports a tree into a temporary folder, with a temporary media library, loads its
// tree.html and reads what the runtime drew through JavaScript.
#include "support/FakePrompts.h"
#include "support/MediaLibrary.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"
#include "core/web/modExport.h"

#include <QAccessible>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MenuPage {
public:
  // The view every page is loaded in: created once, reused, released before the application.
  static QWebEngineView& View() {
    if (!view) {
      view = new QWebEngineView;
      view->resize(1024, 768);
      view->show();
      testing::AddGlobalTestEnvironment(new Release);
    }
    return *view;
  }

  // Loads a page and waits until its load event has run.
  static bool Load(const std::string& file) { return Load(QUrl::fromLocalFile(QString::fromStdString(file))); }
  static bool Load(const QUrl& url) {
    QWebEngineView& view = View();
    QEventLoop loop;
    bool ok = false;
    auto connection = QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool done) {
      ok = done;
      loop.quit();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    view.load(url);
    loop.exec();
    QObject::disconnect(connection);
    for (int i = 0; ok && i < 100 && Js("document.readyState").toString() != "complete"; ++i) Wait(10);
    return ok;
  }

  // Runs a script in the page and returns its value.
  static QVariant Js(const QString& code) {
    QEventLoop loop;
    QVariant result;
    bool done = false;
    View().page()->runJavaScript(code, [&](const QVariant& v) {
      result = v;
      done = true;
      loop.quit();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
    return result;
  }
  static std::string JsText(const QString& code) { return Js(code).toString().toStdString(); }
  // A script run beside the page's own, which runs even when the page may run none.
  static std::string Inspect(const QString& code) {
    QEventLoop loop;
    QVariant result;
    View().page()->runJavaScript(code, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
      result = v;
      loop.quit();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    return result.toString().toStdString();
  }
  // Turns the view's JavaScript off while it lives.
  struct JavaScriptOff {
    JavaScriptOff() { View().settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false); }
    ~JavaScriptOff() { View().settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true); }
  };

  // The tree items of the menu that shows, named as assistive technology names a link (its
  // label, else its text, else its pictures' alternative texts, else its title), as JSON
  // [name, description]; the description is the title when the name does not come from it.
  static inline const QString kTreeItemNames = QStringLiteral(R"JS(
    (function () {
      var out = [], items = document.querySelectorAll('#tree [role=treeitem]');
      for (var i = 0; i < items.length; i++) {
        var a = items[i], name = (a.getAttribute('aria-label') || a.textContent).trim(), imgs = a.getElementsByTagName('img');
        for (var k = 0; name == '' && k < imgs.length; k++) name = (imgs[k].getAttribute('alt') || '').trim();
        var title = a.getAttribute('title') || '';
        if (name == '') name = title, title = '';
        if (a.closest('[aria-hidden=true]') == null) out.push([name, title]);
      }
      return JSON.stringify(out);
    })()
  )JS");

  // The names of the links of the page as the browser engine's accessibility tree gives them
  // to assistive technology, in the order of the page, as JSON; blank space around a name (a
  // name of nothing but blank space) is left out.
  static std::string AccessibleLinkNames() {
    QAccessible::setActive(true);
    QJsonArray names;
    // The tree is built on demand; a moment after the first question it is there.
    for (int tries = 0; tries < 100; ++tries) {
      names = QJsonArray();
      CollectLinks(QAccessible::queryAccessibleInterface(&View()), names, 0);
      if (!names.isEmpty()) break;
      Wait(20);
    }
    return QJsonDocument(names).toJson(QJsonDocument::Compact).toStdString();
  }

  struct Release : testing::Environment {
    void TearDown() override {
      delete view;
      view = nullptr;
    }
  };
  static inline QWebEngineView* view = nullptr;
  // The engine builds its accessibility tree for Qt's accessibility only when asked to before
  // it starts, which is before any test runs (see AccessibleLinkNames).
  static inline const bool accessibleEngine = qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");

  static void CollectLinks(QAccessibleInterface* node, QJsonArray& names, int depth) {
    if (node == nullptr || depth > 60) return;
    if (node->role() == QAccessible::Link) names.append(node->text(QAccessible::Name).simplified());
    for (int i = 0; i < node->childCount(); ++i) CollectLinks(node->child(i), names, depth + 1);
  }

  static void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

// A temporary media library, an export of a tree into a temporary folder and its page.
class ExportedMenu {
public:
  MediaLibrary media;
  TempFolder out;
  FakePrompts prompts;

  ExportedMenu() {
    media.Image("Bullet Icons/ball.gif", 10, 10);
    media.Image("Bullet Icons/open.gif", 12, 6);
    media.Image("Menu Pictures/home.gif", 40, 20);
    media.Image("Menu Pictures/over.gif", 40, 20, 0xFF0000);
    media.Image("Menu Pictures/wide.gif", 70, 22, 0x0000FF);
  }

  // Exports the tree and loads its page; false (with a test failure) when either fails.
  bool Show(clsItem& base, bool includeCustom = false, bool includeCode = false,
            modPage::PageKind kind = modPage::PageKind::Modern) {
    Place(base);
    std::string folder = out.Path() + "menu/";
    if (!ShowOutcome(prompts, modExport::ExportTree(base, folder, media.Path(), includeCustom, includeCode, kind))) {
      ADD_FAILURE() << "export failed";
      return false;
    }
    if (!MenuPage::Load(folder + "tree.html")) {
      ADD_FAILURE() << "page did not load";
      return false;
    }
    MenuPage::Js(kProbe);
    Settle();
    return true;
  }

  // Where the tests that run in both placements put the menu ("Page" or "Flow"; empty leaves
  // the tree's own setting), set on the tree before it is exported.
  static inline std::string placement;
  static void Place(clsItem& base) {
    if (placement.empty()) return;
    if (base.Props().Exists("Placement")) base.setValue("Placement", std::string_view(placement));
    else base.Props().Add("Placement", placement);
  }

  // Waits until the page has been idle long enough for every blank picture drawn without its
  // source to have it, as a visitor's page has it a moment after loading.
  static void Settle() {
    for (int i = 0; i < 200 && MenuPage::Js("document.querySelector('#tree img:not([src])') != null").toBool(); ++i) MenuPage::Wait(10);
  }

  // Exports the tree, writes a copy of its page changed by edit under name beside it, and loads
  // the copy; false (with a test failure) when any step fails.
  template <class Edit>
  bool ShowCopy(clsItem& base, const std::string& name, const Edit& edit) {
    Place(base);
    std::string folder = out.Path() + "menu/";
    if (!ShowOutcome(prompts, modExport::ExportTree(base, folder, media.Path(), false, false))) {
      ADD_FAILURE() << "export failed";
      return false;
    }
    std::string page = modCommon::ReadFileText(folder + "tree.html");
    edit(page);
    modAtomicFile::WriteFileText(folder + name, page, false);
    if (!MenuPage::Load(folder + name)) {
      ADD_FAILURE() << "page did not load";
      return false;
    }
    return true;
  }

  // Exports the tree and loads, instead of its page, a copy whose head starts with the host
  // page's own script, so that the page's names meet the menu's; the helpers below are not
  // added yet (see Probe).
  bool ShowInHost(clsItem& base, const std::string& hostScript) {
    return ShowCopy(base, "host.html", [&](std::string& page) {
      page.insert(modCommon::LCase(page).find("<head>") + 6, "\r\n<SCRIPT>" + hostScript + "</SCRIPT>");
    });
  }
  static void Probe() { MenuPage::Js(kProbe); }

  // Exports the tree and loads, instead of its page, a copy whose head ends with the page's own
  // script, which runs after the tree's script data and before the menu is drawn.
  bool ShowWithPageScript(clsItem& base, const std::string& pageScript) {
    if (!ShowCopy(base, "own.html", [&](std::string& page) {
          page.insert(modCommon::LCase(page).find("</head>"), "<SCRIPT>" + pageScript + "</SCRIPT>\r\n");
        }))
      return false;
    Probe();
    Settle();
    return true;
  }

  // Helpers defined in the page: positions relative to the container "tree", rounded.
  static inline const QString kProbe = QStringLiteral(R"JS(
    window.bwRect = function (el) {
      var t = document.getElementById('tree').getBoundingClientRect(), r = el.getBoundingClientRect();
      return [Math.round(r.left - t.left), Math.round(r.top - t.top), Math.round(r.width), Math.round(r.height)];
    };
    window.bwFile = function (src) { return src.substring(src.lastIndexOf('/') + 1); };
    // The source of an image; a blank picture drawn without its source (it gets it once the page
    // is idle) shows the blank image.
    window.bwSrc = function (img) { return img.getAttribute('src') != null ? img.src : trans2x2.src; };
    // Whether an element lies in a closed group, which the menu keeps hidden in the page.
    window.bwHidden = function (el) { return el.closest('.bwc') != null; };
    // Every image that the menu shows, as an image element or as a background layer (each tile
    // of a repeated one): file name, its name when it has one, and its box; by rows, then from
    // left to right.
    window.bwImages = function () {
      var out = [], imgs = document.getElementById('tree').getElementsByTagName('img');
      for (var i = 0; i < imgs.length; i++)
        if (!bwHidden(imgs[i])) out.push([bwFile(bwSrc(imgs[i])) + (imgs[i].name ? ' ' + imgs[i].name : '')].concat(bwRect(imgs[i])));
      var all = document.getElementById('tree').getElementsByTagName('*');
      for (var i = 0; i < all.length; i++) {
        var st = getComputedStyle(all[i]);
        if (st.backgroundImage == 'none' || bwHidden(all[i])) continue;
        var urls = st.backgroundImage.match(/url\("[^"]*"\)/g), box = bwRect(all[i]);
        var pos = st.backgroundPosition.split(', '), size = st.backgroundSize.split(', '), rep = st.backgroundRepeat.split(', ');
        for (var k = 0; k < urls.length; k++) {
          var p = pos[k % pos.length].split(' ').map(parseFloat), z = size[k % size.length].split(' ').map(parseFloat);
          var down = /repeat-y|^repeat$/.test(rep[k % rep.length]);
          for (var y = p[1]; y == p[1] || (down && y < box[3]); y += z[1])
            out.push([bwFile(urls[k].slice(5, -2)), box[0] + p[0], box[1] + y, z[0], z[1]]);
        }
      }
      out.sort(function (a, b) { return a[2] - b[2] || a[1] - b[1] || (a[0] < b[0] ? -1 : 1); });
      return JSON.stringify(out);
    };
    // The picture, the text box and the first anchor (the sign's, when it has one) of item n.
    window.bwPic = function (n) { return document.images['imageNum' + n]; };
    window.bwText = function (n) {
      var t = bwPic(n).nextSibling;
      return t && t.nodeName == 'FONT' ? t : null;
    };
    // The row of item n: its picture's anchor when that is the row, else the block round it.
    window.bwRow = function (n) { var a = bwPic(n).parentNode; return /^bwr/.test(a.className) ? a : a.parentNode; };
    window.bwToggle = function (n) { var row = bwRow(n); return row.nodeName == 'A' ? row : row.getElementsByTagName('a')[0]; };
    true;
  )JS");
};

// The examples of the Help menu, read with the application's own media library, which MediaPath
// points to while this lives.
class Examples {
public:
  static inline const char* const kNames[] = {"Explorer Style", "Help Style", "Macintosh Style", "Menu Style"};
  Examples() : saved_(modPaths::MediaPath) { modPaths::MediaPath = std::string(BW_APP_DIR) + "/Engine/Media/"; }
  ~Examples() { modPaths::MediaPath = saved_; }
  Examples(const Examples&) = delete;
  Examples& operator=(const Examples&) = delete;
  static bool Open(const char* name, ItemPtr& base, Prompts& prompts) {
    return ShowOutcome(prompts, modTree::ReadTreeFile(std::string(BW_APP_DIR) + "/My Trees/Examples/" + name + ".tree", base));
  }

private:
  std::string saved_;
};

// Tests that run with the menu at Left and Top of its page and again in the flow of the page.
class PlacedMenu : public testing::TestWithParam<const char*> {
protected:
  void SetUp() override { ExportedMenu::placement = GetParam(); }
  void TearDown() override { ExportedMenu::placement.clear(); }
  bool InFlow() const { return std::string(GetParam()) == "Flow"; }
};

#define BW_IN_BOTH_PLACEMENTS(suite)                                                                         \
  INSTANTIATE_TEST_SUITE_P(Placed, suite, testing::Values("Page", "Flow"),                                  \
                           [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); })
