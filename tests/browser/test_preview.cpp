// The editor's preview pane runs item texts from the tree file, which may come from anyone. Page
// script must neither read local files nor reach the network, while the page's own scripts and the
// library's images load; a link leaves the pane only for the system browser, and only when the
// user clicked it.
#include "InstalledApp.h"

#include "core/files/modAtomicFile.h"
#include "core/model/clsItem.h"
#include "core/model/modCommon.h"
#include "support/TreeBuilder.h"

#include <QApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The attack as a tree file from elsewhere would carry it, in an item's text.
const char* const kHostileText =
    "<img src=x onerror=\"fetch('file:///etc/hostname').then(r=>r.text()).then(t=>document.title=t)\">";

class PreviewPane : public InstalledApp {
protected:
  void SetUp() override {
    InstalledApp::SetUp();
    frmMain::UrlOpener = [this](const QUrl& url) {
      opened.push_back(url);
      return Outcome::Done();
    };
  }
  void TearDown() override {
    frmMain::UrlOpener = [](const QUrl&) { return Outcome::Failed("Unable to open site."); };
    InstalledApp::TearDown();
  }

  static void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
  static QVariant Js(QWebEnginePage* page, const QString& code) {
    QVariant result;
    bool done = false;
    page->runJavaScript(code, [&](const QVariant& v) {
      result = v;
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << code.toStdString();
    return result;
  }
  // Runs a script that ends by setting window.bwDone, and returns that value.
  static QString Settled(QWebEnginePage* page, const QString& code) {
    Js(page, "window.bwDone = undefined;" + code);
    QString value;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          value = Js(page, "window.bwDone === undefined ? '' : String(window.bwDone)").toString();
          return !value.isEmpty();
        },
        10000))
        << code.toStdString();
    return value;
  }

  std::vector<QUrl> opened;
};

} // namespace

TEST_F(PreviewPane, PageScriptReachesNeitherLocalFilesNorTheNetwork) {
  ASSERT_TRUE(fs::exists("/etc/hostname"));
  const QString hostname = QString::fromStdString(modCommon::Trim(modCommon::ReadFileText("/etc/hostname"))).trimmed();
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const QString address = QString("http://127.0.0.1:%1/").arg(server.serverPort());

  frmMain w(prompts, folders, (app / "Branchwork.ini").string());
  w.resize(900, 600);
  w.show();
  w.Settings().setSetting("PromptForTemplate", false);
  QStringList titles;
  QObject::connect(w.WebBrowser1(), &QWebEngineView::titleChanged, [&](const QString& t) { titles << t; });
  w.mnuNew->trigger();
  ASSERT_TRUE(w.nBase());
  // The hostile text, an item with a library bullet, and one that links out of the preview.
  auto addBlank = [&] {
    ItemPtr item = NewItem();
    item->setXMLText(modCommon::ReadFileText(folders.BlankItemFile));
    w.nBase()->ItemSet().Append(item);
    return item;
  };
  ItemPtr hostile = addBlank();
  hostile->setValue("UseText", true);
  hostile->setValue("Text", kHostileText);
  ItemPtr link = addBlank();
  link->setValue("UseText", true);
  link->setValue("Text", "Away");
  link->setValue("UseCollapsed", true);
  link->setValue("Collapsed", "Bullet Icons\\dot_16.gif");
  link->setValue("LinkURL", std::string_view((address + "away").toStdString()));

  QWebEnginePage* page = w.WebBrowser1()->page();
  bool loaded = false;
  QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
  w.RefreshForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 15000));

  // The page's own scripts ran and the library's image loaded.
  EXPECT_EQ(Js(page, "typeof menuBase").toString(), "object");
  EXPECT_EQ(Settled(page, R"JS(
      var imgs = [].filter.call(document.images, function (i) { return /dot_16\.gif$/.test(i.src); });
      function check() { if (imgs.length && imgs[0].complete) window.bwDone = imgs[0].naturalWidth > 0 ? 'loaded' : 'broken';
                         else setTimeout(check, 20); }
      check();)JS"), "loaded");

  // Local files, inside the preview folder's reach or not, and the network are refused.
  struct Case {
    const char* what;
    QString url;
  } cases[] = {{"a local file", "file:///etc/hostname"},
               {"a file beside the engine folder", QUrl::fromLocalFile(QString::fromStdString(app.string() + "/secret.txt")).toString()},
               {"the network", address + "fetch"}};
  modAtomicFile::WriteFileText(app.string() + "/secret.txt", "secret");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Settled(page, "fetch('" + c.url + "').then(r => r.text()).then(t => window.bwDone = 'read ' + t, "
                                                 "e => window.bwDone = 'refused');"),
              "refused");
  }
  Js(page, "new Image().src = '" + address + "image'; var x = new XMLHttpRequest(); x.open('GET', '" + address +
               "xhr'); x.send();");
  Wait(300);
  EXPECT_FALSE(server.hasPendingConnections());
  for (const QString& t : titles) EXPECT_FALSE(t.contains(hostname)) << t.toStdString();

  // Script that sends the pane elsewhere gets nowhere, and opens nothing.
  Js(page, "location.href = '" + address + "script';");
  Wait(300);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(page->url().toLocalFile().endsWith("tree.html"));

  // The user's Ctrl+click on a link opens it in the system browser; the pane keeps the preview.
  QVariantList box = Js(page, R"JS(
      var a = [].filter.call(document.links, function (l) { return /away$/.test(l.href); })[0];
      var r = a.querySelector('font').getBoundingClientRect(); [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];)JS")
                         .toList();
  ASSERT_EQ(box.size(), 2);
  QWidget* input = w.WebBrowser1()->focusProxy();
  ASSERT_NE(input, nullptr);
  QTest::mouseClick(input, Qt::LeftButton, Qt::ControlModifier, QPoint(box[0].toInt(), box[1].toInt()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 5000));
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl(address + "away")});
  Wait(300);
  EXPECT_TRUE(page->url().toLocalFile().endsWith("tree.html"));
  EXPECT_FALSE(server.hasPendingConnections());
}

namespace {

// The element of the menu that shows text, the deepest one holding it.
QString TextElement(const QString& text) {
  return "[].filter.call(document.querySelectorAll('#tree *'), function (e) { return e.children.length == 0 && "
         "e.textContent.trim() == '" + text + "'; })[0]";
}

} // namespace

// The outline and the preview follow each other: a row selected in the outline is marked in the
// preview, its closed branch opened there and the row scrolled into view; a click on an item in
// the preview selects it in the outline and follows no link, a Ctrl+click follows it.
TEST_F(PreviewPane, OutlineAndPreviewFollowEachOtherInBothLooks) {
  for (const char* look : {"Classic", "Site"}) {
    SCOPED_TRACE(look);
    opened.clear();
    frmMain w(prompts, folders, (app / "Branchwork.ini").string());
    w.resize(900, 500);
    w.show();
    w.Settings().setSetting("PromptForTemplate", false);
    w.mnuNew->trigger();
    ASSERT_TRUE(w.nBase());
    w.nBase()->Props().Add("Look", look);
    using namespace TreeBuilder;
    ItemPtr alpha = Add(w.nBase(), Item({{"Text", "Alpha"}, {"LinkURL", "alpha.html"}}));
    ItemPtr branch = Add(w.nBase(), Item({{"Text", "Branch"}, {"Opened", "True"}}));
    Add(branch, Item({{"Text", "Inner"}}));
    ItemPtr deep = Add(branch, Item({{"Text", "Deep"}, {"LinkURL", "deep.html"}}));
    ItemPtr last;
    for (int i = 0; i < 40; ++i) last = Add(w.nBase(), Item({{"Text", QString("Row%1").arg(i).toStdString()}}));

    QWebEnginePage* page = w.WebBrowser1()->page();
    bool loaded = false;
    QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
    w.RefreshForm(alpha->Key());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded && Js(page, "!!" + TextElement("Row39")).toBool(); }, 15000));
    auto markedText = [&] {
      return Js(page, "var m = document.querySelectorAll('[data-bw-preview-mark]'); m.length == 1 ? "
                      "m[0].textContent.trim() : 'marks: ' + m.length").toString();
    };
    auto waitMarked = [&](const QString& text) {
      QString now;
      EXPECT_TRUE(QTest::qWaitFor([&] { return (now = markedText()) == text; }, 5000)) << now.toStdString();
    };

    // The branch closed in the preview only; selecting its sub-item in the outline opens it there.
    Js(page, TextElement("Branch") + ".click()");
    // Neither the page nor the menu is drawn again: the first row stays the same element.
    Js(page, "window.bwFirstRow = " + TextElement("Alpha") + ";");
    const QString sameRow = "window.bwFirstRow === " + TextElement("Alpha");
    const QString branchOpen = TextElement("Branch") + ".closest('[aria-expanded]').getAttribute('aria-expanded')";
    ASSERT_EQ(Js(page, branchOpen).toString(), "false");
    QTreeWidget* outline = w.nTree()->nView();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualItemRect(w.nTree()->NodeOf(deep->Key())).center());
    waitMarked("Deep");
    EXPECT_EQ(Js(page, branchOpen).toString(), "true");

    // The last row, far below, is scrolled into view when End selects it.
    QTest::keyClick(outline, Qt::Key_End);
    ASSERT_EQ(w.nTree()->SelectedKey(), last->Key());
    waitMarked("Row39");
    EXPECT_EQ(Js(page, "var r = document.querySelector('[data-bw-preview-mark]').getBoundingClientRect(); "
                       "r.top >= 0 && r.bottom <= window.innerHeight").toBool(), true);
    EXPECT_TRUE(Js(page, sameRow).toBool());
    // The mark is the preview's own, not the pointer's or the current page's style.
    EXPECT_NE(Js(page, "getComputedStyle(document.querySelector('[data-bw-preview-mark]')).outlineStyle").toString(), "none");

    // A click on an item with a link selects it and stays on the preview.
    QWidget* input = w.WebBrowser1()->focusProxy();
    ASSERT_NE(input, nullptr);
    auto centre = [&](const QString& text) {
      QVariantList box = Js(page, "var r = " + TextElement(text) + ".getBoundingClientRect(); "
                                  "[Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];").toList();
      EXPECT_EQ(box.size(), 2);
      return box.size() == 2 ? QPoint(box[0].toInt(), box[1].toInt()) : QPoint();
    };
    Js(page, TextElement("Alpha") + ".scrollIntoView()");
    QTest::mouseClick(input, Qt::LeftButton, {}, centre("Alpha"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.nTree()->SelectedKey() == alpha->Key(); }, 5000));
    waitMarked("Alpha");
    Wait(300);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(page->url().toLocalFile().endsWith("tree.html"));

    // Ctrl+click follows the link, in the system browser; the outline keeps its selection.
    QTest::mouseClick(input, Qt::LeftButton, Qt::ControlModifier, centre("Deep"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 5000));
    EXPECT_EQ(opened.front().fileName(), "deep.html");
    EXPECT_EQ(w.nTree()->SelectedKey(), alpha->Key());
    EXPECT_TRUE(page->url().toLocalFile().endsWith("tree.html"));
    w.Document().Close();
  }
}
