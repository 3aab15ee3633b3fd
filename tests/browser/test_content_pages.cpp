// The installation content as Qt sees it: every library picture loads with Qt's image reader;
// the About page, loaded in the browser engine from the application folder, shows all its
// pictures and hands the window back by setting its title to "hide"; and each example tree,
// exported as the Export command does, runs in the browser engine without a script error.
#include "MenuPage.h"
#include "core/app/modMain.h"
#include "core/files/modTree.h"
#include "support/FakePrompts.h"
#include "core/model/modPaths.h"
#include "core/web/modExport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kApp = QStringLiteral(BW_APP_DIR "/");

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(2);
  }
  return done();
}

QVariant RunScript(QWebEnginePage* page, const QString& code) {
  QVariant result;
  bool finished = false;
  page->runJavaScript(code, [&](const QVariant& v) {
    result = v;
    finished = true;
  });
  EXPECT_TRUE(WaitFor([&] { return finished; })) << code.toStdString();
  return result;
}

// A page that keeps the script errors it reports.
class RecordingPage : public QWebEnginePage {
public:
  QStringList errors;

protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override {
    if (level == ErrorMessageLevel) errors << QString("%1:%2: %3").arg(source).arg(line).arg(message);
  }
};

int TransparentPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) == 0) ++n;
  return n;
}

} // namespace

// Qt's reader is what the editor's outline, media library and image view use: a picture it
// cannot read shows as missing there. The blank placeholder must be wholly transparent, a
// background wholly opaque, and every bullet, picture and line piece see-through around its
// shape so it sits on any page colour.
TEST(ContentPictures, EveryLibraryPictureLoadsWithItsTransparency) {
  const QString media = kApp + "Engine/Media/";
  int count = 0;
  QDirIterator it(media, {"*.gif"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = path.mid(media.size());
    SCOPED_TRACE(relative.toStdString());
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ++count;
    const int pixels = image.width() * image.height();
    const int clear = TransparentPixels(image.convertToFormat(QImage::Format_ARGB32));
    if (relative == "202.gif")
      EXPECT_EQ(clear, pixels);
    else if (relative.startsWith("Backgrounds/"))
      EXPECT_EQ(clear, 0);
    else if (!relative.startsWith("Bullet Icons/spacer_")) {
      EXPECT_GT(clear, 0);
      EXPECT_LT(clear, pixels) << "an empty picture";
    }
  }
  EXPECT_GT(count, 50) << "the library's pictures were not found under " << media.toStdString();
}

TEST(AboutPage, ShowsItsPicturesAndItsControlSetsTheTitleToHide) {
  QWebEngineView view;
  view.resize(900, 700);
  view.show();
  bool loaded = false, ok = false;
  QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool success) {
    loaded = true;
    ok = success;
  });
  view.load(QUrl::fromLocalFile(kApp + "Engine/About/About.html"));
  ASSERT_TRUE(WaitFor([&] { return loaded; }));
  ASSERT_TRUE(ok);
  EXPECT_NE(view.title().trimmed().toLower(), "hide");

  // Pictures come from the media library beside the page; a wrong relative path shows as a
  // broken image in the editor's first screen.
  ASSERT_TRUE(WaitFor([&] {
    return RunScript(view.page(), "Array.from(document.images).every(i => i.complete)").toBool();
  }));
  EXPECT_EQ(RunScript(view.page(),
                      "Array.from(document.images).filter(i => i.naturalWidth == 0).map(i => i.src).join(' ')")
                .toString()
                .toStdString(),
            "");
  EXPECT_GT(RunScript(view.page(), "document.images.length").toInt(), 0);

  QString title;
  QObject::connect(&view, &QWebEngineView::titleChanged, [&](const QString& t) { title = t; });
  RunScript(view.page(), "document.getElementById('hide').click(); true");
  EXPECT_TRUE(WaitFor([&] { return title.trimmed().toLower() == "hide"; })) << title.toStdString();
}

// The Help menu's examples are what a new user exports first: each must export with the
// program's default options and draw its menu, with every picture found in the export's own
// Media folder and no script error.
TEST(ExampleTrees, ExportAndRunWithoutAScriptError) {
  Examples examples;
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  for (const char* name : Examples::kNames) {
    SCOPED_TRACE(name);
    FakePrompts prompts;
    prompts.messagesExpected = false;
    ItemPtr base = NewItem();
    ASSERT_TRUE(Examples::Open(name, base, prompts));
    const std::string folder = out.path().toStdString() + "/" + name + "/";
    ASSERT_TRUE(ShowOutcome(prompts, modExport::ExportTree(*base, folder, modPaths::MediaPath, false, true)));

    RecordingPage page; // outlives the view that shows it
    QWebEngineView view;
    view.setPage(&page);
    view.resize(600, 700);
    view.show();
    bool loaded = false, ok = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool success) {
      loaded = true;
      ok = success;
    });
    page.load(QUrl::fromLocalFile(QString::fromStdString(folder + "tree.html")));
    ASSERT_TRUE(WaitFor([&] { return loaded; }));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(WaitFor([&] {
      return RunScript(&page, "Array.from(document.images).every(i => i.getAttribute('src') != null && i.complete)").toBool();
    }));
    EXPECT_GT(RunScript(&page, "document.images.length").toInt(), 1) << "no menu drawn";
    EXPECT_EQ(RunScript(&page, "Array.from(document.images).filter(i => i.naturalWidth == 0)"
                               ".map(i => i.src).join(' ')")
                  .toString()
                  .toStdString(),
              "");
    EXPECT_TRUE(page.errors.isEmpty()) << page.errors.join("\n").toStdString();
    // With every item open, each tree item has a name.
    RunScript(&page, "(function open(a) { for (var i = 0; i < a.length; i++) { a[i].expanded = true; open(a[i].subMenu); } })"
                     "(menuBase.menuItems); refreshTree()");
    EXPECT_EQ(RunScript(&page, QString("var named = JSON.parse(%1); named.length == document.querySelectorAll('#tree [role=treeitem]').length"
                                       " && named.length > 3 ? named.filter(n => n[0] == '').length : -1").arg(MenuPage::kTreeItemNames))
                  .toInt(),
              0);
  }
}
