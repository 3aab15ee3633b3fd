// Publish to Site: the check that changes nothing, markers for the pages without them, the publish
// with its summary, the site folder remembered by the tree as one undo step, and Undo Last Publish.
#include "MainFixture.h"
#include "support/WithDialog.h"

#include "gui/web/frmExport.h"
#include "gui/web/frmPublish.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

using namespace guitest;

namespace {

class PublishDialog : public MainFixture {
protected:
  void SetUp() override {
    MainFixture::SetUp();
    site = app.string() + "/site";
    Page("index.html", kIndex);
    Page("docs/about.html", kAbout);
    // The menu's files take the plus/minus signs and tree lines the blank tree shows.
    for (const char* folder : {"PlusMinus", "Treelines"})
      fs::copy(std::string(BW_APP_DIR) + "/Engine/Media/" + folder, folders.MediaPath + folder, fs::copy_options::recursive);
  }
  void Page(const std::string& relative, const std::string& bytes) {
    fs::create_directories(fs::path(site + "/" + relative).parent_path());
    std::ofstream(site + "/" + relative, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) { return modCommon::ReadFileText(site + "/" + relative); }
  // A document whose two items link to the two pages.
  frmMain& TwoPageDocument() {
    frmMain& w = NewDocument();
    for (auto [label, link] : {std::pair{"Home", "index.html"}, std::pair{"About", "docs/about.html"}}) {
      ItemPtr item = MakeItem("Item", label, false, "", "", false, false);
      item->setValue("UseText", true);
      item->setValue("Text", label);
      item->setValue("LinkURL", link);
      EXPECT_TRUE(w.Document().Insert(w.nBase(), item, w.nBase()->SubItems().size(), "Add"));
    }
    return w;
  }
  static constexpr const char* kIndex = "<body>\r\n<!-- branchwork menu --><!-- /branchwork menu -->\r\n</body>\r\n";
  static constexpr const char* kAbout = "<body>\n<nav id=\"side\"></nav>\n</body>\n";
  std::string site;
};

} // namespace

TEST_F(PublishDialog, CheckFirstThenPublishRememberTheSiteAndUndo) {
  frmMain& w = TwoPageDocument();
  size_t steps = 0;
  bool shown = WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    EXPECT_EQ(d.menuEdit->text(), "menu");
    EXPECT_FALSE(d.checkButton->isEnabled()); // no site yet
    EXPECT_FALSE(d.publishButton->isEnabled());
    d.siteEdit->setText(QString::fromStdString(site));
    d.checkButton->click();
    EXPECT_TRUE(d.pageList->toPlainText().contains("Would change\tindex.html: its menu replaced, its entry \"Home\" marked current"))
        << d.pageList->toPlainText().toStdString();
    EXPECT_TRUE(d.pageList->toPlainText().contains("No markers\tdocs/about.html"));
    EXPECT_TRUE(d.summaryLabel->text().contains("1 page would get the new menu"));
    EXPECT_EQ(Read("index.html"), kIndex); // the check changes nothing
    EXPECT_FALSE(fs::exists(site + "/menu"));
    EXPECT_TRUE(d.publishButton->isEnabled());
    // Another setting asks for another check before a publish.
    d.afterRadio->click();
    EXPECT_FALSE(d.publishButton->isEnabled());
    EXPECT_FALSE(d.checkButton->isEnabled()); // no id yet
    d.idEdit->setText("side");
    d.checkButton->click();
    EXPECT_TRUE(d.pageList->toPlainText().contains("Would insert\tdocs/about.html: markers inserted after its element \"side\""));
    d.publishButton->click();
    EXPECT_TRUE(d.pageList->toPlainText().contains("Inserted\tdocs/about.html"));
    EXPECT_FALSE(d.publishButton->isEnabled());
    d.closeButton->click();
    ++steps;
  });
  ASSERT_TRUE(shown);
  ASSERT_EQ(steps, 1u);
  ASSERT_FALSE(prompts.Messages().empty());
  EXPECT_EQ(prompts.Messages().back(), "1 page got the new menu, 1 page got markers and the menu.");
  EXPECT_NE(Read("index.html").find("aria-current=\"page\">Home</a>"), std::string::npos);
  EXPECT_NE(Read("docs/about.html").find("<script src=\"../menu/body.js\""), std::string::npos);
  EXPECT_TRUE(fs::exists(site + "/menu/custom.js"));

  // The tree remembers the site, as a step of its own.
  EXPECT_EQ(frmPublish::RememberedSite(*w.nBase()), site);
  EXPECT_EQ(w.Document().UndoName(), "Site Folder");
  bool again = WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    EXPECT_EQ(d.siteEdit->text().toStdString(), site);
    d.closeButton->click();
  });
  EXPECT_TRUE(again);

  // Undo Last Publish asks, then puts both pages back.
  w.EnableTreeMenu();
  ASSERT_TRUE(w.mnuUndoPublish->isEnabled());
  prompts.answers.push_back(PromptAnswer::Yes);
  w.mnuUndoPublish->trigger();
  EXPECT_EQ(prompts.Messages().back(), "2 pages put back as before the publish.");
  EXPECT_EQ(Read("index.html"), kIndex);
  EXPECT_EQ(Read("docs/about.html"), kAbout);
  w.EnableTreeMenu();
  EXPECT_FALSE(w.mnuUndoPublish->isEnabled());
}

// The element's whole content as the place of the markers, chosen by mouse and keyboard: the
// id field serves it as it serves "after the element", and undo brings the old links back.
TEST_F(PublishDialog, MarkersAsTheWholeContentOfAnElementChosenByHand) {
  const std::string side = "<body>\n<ul id=\"side\"><li><a href=\"x.html\">Old</a></li></ul>\n</body>\n";
  Page("docs/about.html", side);
  frmMain& w = TwoPageDocument();
  bool shown = WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    d.siteEdit->setText(QString::fromStdString(site));
    EXPECT_FALSE(d.idEdit->isEnabled());
    QTest::mouseClick(d.contentsRadio, Qt::LeftButton, {}, QPoint(8, d.contentsRadio->height() / 2));
    ASSERT_TRUE(d.contentsRadio->isChecked());
    EXPECT_TRUE(d.idEdit->isEnabled());
    EXPECT_FALSE(d.checkButton->isEnabled()); // no id yet
    QTest::keyClicks(d.idEdit, "side");
    QTest::mouseClick(d.checkButton, Qt::LeftButton);
    EXPECT_TRUE(d.pageList->toPlainText().contains("Would insert\tdocs/about.html: markers inserted as the content of its element \"side\""))
        << d.pageList->toPlainText().toStdString();
    EXPECT_EQ(Read("docs/about.html"), side);
    QTest::mouseClick(d.publishButton, Qt::LeftButton);
    QTest::mouseClick(d.closeButton, Qt::LeftButton);
  });
  ASSERT_TRUE(shown);
  const std::string published = Read("docs/about.html");
  EXPECT_TRUE(published.starts_with("<body>\n<ul id=\"side\">\n<!-- branchwork menu -->\n")) << published;
  EXPECT_EQ(published.find("Old"), std::string::npos);
  w.EnableTreeMenu();
  prompts.answers.push_back(PromptAnswer::Yes);
  w.mnuUndoPublish->trigger();
  EXPECT_EQ(Read("docs/about.html"), side);
}

namespace {

// What the script gives in the view's page, once it has run.
QVariant RunIn(QWebEngineView& view, const QString& script) {
  QVariant result;
  bool done = false;
  view.page()->runJavaScript(script, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  for (int i = 0; i < 500 && !done; ++i) QTest::qWait(10);
  return result;
}

} // namespace

// Check shows the site's first page in the embedded browser with the menu as it would be
// published, and the page the user picks; nothing of the site is written until Publish.
TEST_F(PublishDialog, CheckShowsAPageWithTheMenuAsItWouldBePublished) {
  frmMain& w = TwoPageDocument();
  bool shown = WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    EXPECT_FALSE(d.previewBox->isEnabled()); // nothing checked yet
    d.siteEdit->setText(QString::fromStdString(site));
    QTest::mouseClick(d.bodyRadio, Qt::LeftButton, {}, QPoint(8, d.bodyRadio->height() / 2));
    QSignalSpy loaded(d.previewView, &QWebEngineView::loadFinished);
    QTest::mouseClick(d.checkButton, Qt::LeftButton);
    ASSERT_TRUE(d.previewBox->isEnabled());
    ASSERT_EQ(d.previewBox->count(), 2);
    EXPECT_EQ(d.previewBox->currentIndex(), 0);
    const std::string first = d.previewBox->currentText().toStdString();
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));
    EXPECT_TRUE(loaded.last().at(0).toBool());
    EXPECT_FALSE(d.previewView->url().toLocalFile().startsWith(QString::fromStdString(site)));
    EXPECT_TRUE(d.previewView->url().toLocalFile().endsWith(QString::fromStdString("/" + first)));
    const QString current = "(function () { var a = document.querySelector('#tree [aria-current=page]');"
                            " return document.querySelectorAll('#tree a').length + ' ' + (a ? a.textContent : ''); })()";
    EXPECT_EQ(RunIn(*d.previewView, current).toString().toStdString(), first == "index.html" ? "2 Home" : "2 About");

    // Another page, picked by keyboard.
    loaded.clear();
    d.previewBox->setFocus();
    QTest::keyClick(d.previewBox, Qt::Key_Down);
    ASSERT_EQ(d.previewBox->currentIndex(), 1);
    ASSERT_TRUE(loaded.wait(20000));
    const std::string second = d.previewBox->currentText().toStdString();
    EXPECT_TRUE(d.previewView->url().toLocalFile().endsWith(QString::fromStdString("/" + second)));
    EXPECT_EQ(RunIn(*d.previewView, current).toString().toStdString(), second == "index.html" ? "2 Home" : "2 About");
    EXPECT_EQ(Read("index.html"), kIndex);
    EXPECT_EQ(Read("docs/about.html"), kAbout);
    EXPECT_FALSE(fs::exists(site + "/menu"));
    d.closeButton->click();
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(Read("index.html"), kIndex);
  EXPECT_EQ(Read("docs/about.html"), kAbout);
  EXPECT_FALSE(fs::exists(site + "/menu"));
}

// After a check the preview follows the settings as they change, once the typing pauses: where
// the markers go, the element's id; an id still to be typed shows why there is no page. The
// site is never written.
TEST_F(PublishDialog, ThePreviewFollowsTheSettingsAfterACheck) {
  frmMain& w = TwoPageDocument();
  bool shown = WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    d.siteEdit->setText(QString::fromStdString(site));
    QTest::mouseClick(d.bodyRadio, Qt::LeftButton, {}, QPoint(8, d.bodyRadio->height() / 2));
    QSignalSpy loaded(d.previewView, &QWebEngineView::loadFinished);
    QTest::mouseClick(d.checkButton, Qt::LeftButton);
    const int about = d.previewBox->findText("docs/about.html");
    ASSERT_GE(about, 0);
    if (d.previewBox->currentIndex() != about) {
      ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));
      loaded.clear();
      d.previewBox->setCurrentIndex(about);
    }
    // Where the menu stands against the element of the id "side", or the page's text without one.
    const QString where = "(function () { var t = document.querySelector('#tree'), side = document.getElementById('side');"
                          " if (!t || !side) return document.body.textContent.trim();"
                          " return side.contains(t) ? 'inside' : side.compareDocumentPosition(t) & 4 ? 'after' : 'before'; })()";
    auto shownAfter = [&](auto change) {
      loaded.clear();
      change();
      EXPECT_TRUE(loaded.wait(20000));
      return RunIn(*d.previewView, where).toString().toStdString();
    };
    EXPECT_EQ(shownAfter([] {}), "before");
    EXPECT_EQ(shownAfter([&] { QTest::mouseClick(d.afterRadio, Qt::LeftButton, {}, QPoint(8, d.afterRadio->height() / 2)); }),
              "Type the id of the element for the markers, or choose another place for them.");
    EXPECT_EQ(shownAfter([&] {
                d.idEdit->setFocus();
                QTest::keyClicks(d.idEdit, "side");
              }),
              "after");
    EXPECT_EQ(loaded.count(), 1) << "one preview for the word typed, not one for each key";
    EXPECT_EQ(shownAfter([&] { QTest::mouseClick(d.contentsRadio, Qt::LeftButton, {}, QPoint(8, d.contentsRadio->height() / 2)); }),
              "inside");
    EXPECT_FALSE(d.publishButton->isEnabled()) << "the changed settings are not checked yet";
    EXPECT_EQ(Read("index.html"), kIndex);
    EXPECT_EQ(Read("docs/about.html"), kAbout);
    EXPECT_FALSE(fs::exists(site + "/menu"));
    d.closeButton->click();
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(Read("docs/about.html"), kAbout);
  EXPECT_FALSE(fs::exists(site + "/menu"));
}

// The site's address typed in the dialog writes the sitemap; a bad one is refused by the check
// with its reason; the tree remembers the address and the trail's data with the site, and the
// next dialog shows them.
TEST_F(PublishDialog, TheSitesAddressWritesTheSitemapAndIsRemembered) {
  frmMain& w = TwoPageDocument();
  bool shown = WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    EXPECT_TRUE(d.addressEdit->text().isEmpty());
    d.siteEdit->setText(QString::fromStdString(site));
    d.addressEdit->setText("example.org");
    d.checkButton->click();
    EXPECT_FALSE(d.publishButton->isEnabled());
    d.addressEdit->setText(" https://example.org/docs ");
    EXPECT_FALSE(d.trailDataCheck->isChecked());
    d.trailDataCheck->click();
    d.checkButton->click();
    EXPECT_TRUE(d.pageList->toPlainText().contains("Would change\tsitemap.xml: 2 addresses")) << d.pageList->toPlainText().toStdString();
    d.publishButton->click();
    d.closeButton->click();
  });
  ASSERT_TRUE(shown);
  ASSERT_GE(prompts.Messages().size(), 2u);
  EXPECT_EQ(prompts.Messages()[prompts.Messages().size() - 2],
            "The site's address [example.org] must be an absolute address starting with http:// or https://.");
  EXPECT_NE(Read("sitemap.xml").find("<loc>https://example.org/docs/docs/about.html</loc>"), std::string::npos) << Read("sitemap.xml");
  EXPECT_EQ(w.nBase()->Text("SiteAddress"), "https://example.org/docs");
  EXPECT_TRUE(w.nBase()->Bool("TrailData"));
  bool again = WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    EXPECT_EQ(d.addressEdit->text(), "https://example.org/docs");
    EXPECT_TRUE(d.trailDataCheck->isChecked());
    d.closeButton->click();
  });
  EXPECT_TRUE(again);
  // Cleared, the tree keeps no address.
  const std::string none;
  clsPropSet props = frmPublish::Remembering(w.nBase()->Props(), site, "menu", &none);
  EXPECT_FALSE(props.Exists("SiteAddress"));
}

// The status bar's last word is the last export or publish: a publish after an export hides the
// buttons that would open the old export, and another tree starts without either.
TEST_F(PublishDialog, TheStatusBarNamesOnlyTheLastExportOrPublishOfTheTreeOpen) {
  fs::create_directories(folders.ExportPath);
  fs::copy(std::string(BW_APP_DIR) + "/Engine/Media", folders.EnginePath + "Media",
           fs::copy_options::recursive | fs::copy_options::skip_existing);
  frmMain& w = TwoPageDocument();
  w.show();
  auto exportTree = [&] {
    ASSERT_TRUE(WithDialog<frmExport>([&] { w.mnuExport->trigger(); }, [](frmExport& d) {
      QTimer::singleShot(0, &d, [&d] { d.closeButton->click(); });
      d.exportButton->click();
    }));
    ASSERT_TRUE(w.openPageButton->isVisible());
    ASSERT_TRUE(w.statusLast->text().startsWith("Exported to "));
  };
  exportTree();
  ASSERT_TRUE(WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    d.siteEdit->setText(QString::fromStdString(site));
    d.checkButton->click();
    d.publishButton->click();
    d.closeButton->click();
  }));
  EXPECT_TRUE(w.statusLast->text().startsWith("Published to ")) << w.statusLast->text().toStdString();
  EXPECT_FALSE(w.openPageButton->isVisible());
  EXPECT_FALSE(w.showFolderButton->isVisible());
  exportTree();
  prompts.answers = {PromptAnswer::No}; // the changes are not saved
  w.mnuClose->trigger();
  EXPECT_EQ(w.statusLast->text(), "");
  EXPECT_FALSE(w.openPageButton->isVisible());
  EXPECT_FALSE(w.showFolderButton->isVisible());
}

// A link clicked in the preview leaves the page previewed where it is: the link goes to the
// system browser, not into the dialog's view.
TEST_F(PublishDialog, ALinkClickedInThePreviewOpensOutsideTheDialog) {
  Page("index.html", "<body>\r\n<!-- branchwork menu --><!-- /branchwork menu -->\r\n"
                     "<p><a id=\"out\" href=\"docs/about.html\" style=\"display:block;width:300px;height:60px\">About</a></p>\r\n</body>\r\n");
  std::vector<QUrl> opened;
  const auto systemBrowser = frmPublish::LinkOpener;
  frmPublish::LinkOpener = [&](const QUrl& url) { opened.push_back(url); };
  frmMain& w = TwoPageDocument();
  bool shown = WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.siteEdit->setText(QString::fromStdString(site));
    QSignalSpy loaded(d.previewView, &QWebEngineView::loadFinished);
    QTest::mouseClick(d.checkButton, Qt::LeftButton);
    d.previewBox->setCurrentIndex(d.previewBox->findText("index.html"));
    for (int i = 0; i < 2000 && !d.previewView->url().toLocalFile().endsWith("/index.html"); i += 10) QTest::qWait(10);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));
    const QUrl previewed = d.previewView->url();
    ASSERT_TRUE(previewed.toLocalFile().endsWith("/index.html")) << previewed.toString().toStdString();
    const QStringList box = RunIn(*d.previewView, "(function () { var r = document.getElementById('out').getBoundingClientRect();"
                                                  " return Math.round(r.left + 20) + ',' + Math.round(r.top + 20); })()")
                                .toString()
                                .split(',');
    ASSERT_EQ(box.size(), 2);
    QWidget* input = d.previewView->focusProxy();
    ASSERT_NE(input, nullptr);
    loaded.clear();
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
    for (int i = 0; i < 3000 && opened.empty(); i += 10) QTest::qWait(10);
    EXPECT_FALSE(loaded.wait(500)) << "the view loaded another page";
    EXPECT_EQ(d.previewView->url(), previewed);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened.front().toString().endsWith("docs/about.html")) << opened.front().toString().toStdString();
    d.closeButton->click();
  });
  frmPublish::LinkOpener = systemBrowser;
  ASSERT_TRUE(shown);
}
