// Check Site: the items whose links are broken are marked in the outline with a tool tip naming
// the missing file, and the pages no item links to are added below the selected item, titled as
// New from Site titles them, as one undo step. Publish's dry run lists the same findings.
#include "MainFixture.h"
#include "support/WithDialog.h"

#include "gui/ui/ctlNav.h"
#include "gui/web/frmPublish.h"
#include "gui/app/frmSiteCheck.h"

#include <QHelpEvent>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QTreeWidgetItem>

using namespace guitest;

namespace {

class CheckSite : public MainFixture {
protected:
  void SetUp() override {
    MainFixture::SetUp();
    site = app.string() + "/site";
    for (auto [page, title] : {std::pair{"index.html", "Home"}, std::pair{"docs/guide.html", "Guide"},
                               std::pair{"old/notes.html", "Notes"}}) {
      fs::create_directories(fs::path(site + "/" + page).parent_path());
      std::ofstream(site + "/" + page) << "<!DOCTYPE html><title>Garden - " << title << "</title><body></body>";
    }
  }
  ItemPtr Linked(const std::string& label, const std::string& link) {
    ItemPtr item = MakeItem("Item", label);
    item->setValue("UseText", true);
    item->setValue("Text", std::string_view(label));
    item->setValue("LinkURL", std::string_view(link));
    return item;
  }
  // Home, and Docs holding Install, whose page is missing.
  frmMain& Document() {
    frmMain& w = NewDocument();
    clsDocument& doc = w.Document();
    EXPECT_TRUE(doc.Insert(w.nBase(), Linked("Home", "index.html"), 0, "Add"));
    docs = Linked("Docs", "");
    EXPECT_TRUE(doc.Insert(w.nBase(), docs, 1, "Add"));
    install = Linked("Install", "docs/install.html");
    EXPECT_TRUE(doc.Insert(docs, install, 0, "Add"));
    return w;
  }
  void Click(QAbstractItemView* view, const QRect& at, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, at.center());
  }
  std::string site;
  ItemPtr docs, install;
};

} // namespace

TEST_F(CheckSite, MarksABrokenItemAndAddsTheChosenOrphansBelowTheSelectedItemAsOneUndoStep) {
  frmMain& w = Document();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  NavView* outline = w.nTree()->nView();
  Click(outline, outline->visualItemRect(w.nTree()->NodeOf(docs->Key())));
  ASSERT_EQ(w.nTree()->SelectedKey(), docs->Key());

  prompts.folders.push_back(site); // the tree was never published: the check asks for the site
  w.EnableTreeMenu();
  ASSERT_TRUE(w.mnuCheckSite->isEnabled());
  bool shown = WithDialog<frmSiteCheck>([&] { w.mnuCheckSite->trigger(); }, [&](frmSiteCheck& d) {
    EXPECT_TRUE(d.findingList->toPlainText().contains(
        "broken       Docs \u203A Install: it leads to no file of the site: docs/install.html"))
        << d.findingList->toPlainText().toStdString();
    ASSERT_EQ(d.orphanList->count(), 2);
    EXPECT_EQ(d.orphanList->item(0)->text(), "docs/guide.html");
    EXPECT_EQ(d.orphanList->item(1)->text(), "old/notes.html");
    EXPECT_FALSE(d.addButton->isEnabled());
    Click(d.orphanList, d.orphanList->visualItemRect(d.orphanList->item(0)));
    Click(d.orphanList, d.orphanList->visualItemRect(d.orphanList->item(1)), Qt::ControlModifier);
    ASSERT_TRUE(d.addButton->isEnabled());
    QTest::mouseClick(d.addButton, Qt::LeftButton);
  });
  ASSERT_TRUE(shown);
  EXPECT_EQ(Labels(docs), (std::vector<std::string>{"Install", "Guide", "Notes"}));
  EXPECT_EQ(docs->SubItems()[1]->Text("LinkURL"), "docs/guide.html");
  EXPECT_EQ(docs->SubItems()[2]->Text("LinkURL"), "old/notes.html");
  EXPECT_EQ(w.Document().UndoName(), "Add to Menu");

  // The broken item is marked and says what is missing, under the pointer too; the others are not.
  QTreeWidgetItem* node = w.nTree()->NodeOf(install->Key());
  ASSERT_NE(node, nullptr);
  const QString tip = "Broken link: it leads to no file of the site: docs/install.html";
  EXPECT_EQ(node->toolTip(0), tip);
  EXPECT_TRUE(node->font(0).italic());
  EXPECT_EQ(node->data(0, ctlNav::MarkRole).toString(), tip);
  EXPECT_FALSE(w.nTree()->NodeOf(w.nBase()->SubItems()[0]->Key())->data(0, ctlNav::MarkRole).isValid());
  QRect at = outline->visualItemRect(node);
  QHelpEvent help(QEvent::ToolTip, at.center(), outline->viewport()->mapToGlobal(at.center()));
  QApplication::sendEvent(outline->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), tip);
  QToolTip::hideText();

  // One undo takes both pages out again; the mark stays until the next check.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(outline, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Labels(docs), (std::vector<std::string>{"Install"}));
  EXPECT_EQ(w.Document().UndoName(), "Add"); // the document's own last step
  EXPECT_EQ(w.Document().RedoName(), "Add to Menu");
  EXPECT_EQ(w.nTree()->NodeOf(install->Key())->toolTip(0), tip);
}

TEST_F(CheckSite, CloseAddsNothingAndPublishsDryRunListsTheFindings) {
  frmMain& w = Document();
  prompts.folders.push_back(site);
  ASSERT_TRUE(WithDialog<frmSiteCheck>([&] { w.mnuCheckSite->trigger(); }, [&](frmSiteCheck& d) {
    Click(d.orphanList, d.orphanList->visualItemRect(d.orphanList->item(0)));
    QTest::mouseClick(d.closeButton, Qt::LeftButton);
  }));
  EXPECT_EQ(w.Document().UndoName(), "Add");
  EXPECT_EQ(Labels(docs), (std::vector<std::string>{"Install"}));

  ASSERT_TRUE(WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    d.siteEdit->setText(QString::fromStdString(site));
    QTest::mouseClick(d.checkButton, Qt::LeftButton);
    QString list = d.pageList->toPlainText();
    EXPECT_TRUE(list.contains("broken       Docs \u203A Install: it leads to no file of the site: docs/install.html")) << list.toStdString();
    EXPECT_TRUE(list.contains("orphan       old/notes.html: no item links to it")) << list.toStdString();
    EXPECT_TRUE(d.summaryLabel->text().contains("Checked 3 pages and 2 links: 1 broken link, 2 pages no item links to"))
        << d.summaryLabel->text().toStdString();
    d.closeButton->click();
  }));
}

// The report's parts are reached by Alt and their letters: the findings, the pages, Add to Menu
// and Close.
TEST_F(CheckSite, AltKeysReachTheFindingsThePagesAndTheButtons) {
  frmMain& w = Document();
  prompts.folders.push_back(site);
  ASSERT_TRUE(WithDialog<frmSiteCheck>([&] { w.mnuCheckSite->trigger(); }, [&](frmSiteCheck& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(d.findingList->hasFocus());
    QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(d.orphanList->hasFocus());
    Click(d.orphanList, d.orphanList->visualItemRect(d.orphanList->item(0)));
    QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
  }));
  EXPECT_EQ(w.Document().UndoName(), "Add to Menu") << "Alt+A adds the chosen page";
  w.mnuUndo->trigger();
  prompts.folders.push_back(site);
  ASSERT_TRUE(WithDialog<frmSiteCheck>([&] { w.mnuCheckSite->trigger(); }, [&](frmSiteCheck& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier);
  }));
  EXPECT_EQ(w.Document().UndoName(), "Add") << "Alt+C closes and adds nothing";

  // In Publish to Site, Alt+W chooses the element's whole content for the markers.
  ASSERT_TRUE(WithDialog<frmPublish>([&] { w.mnuPublish->trigger(); }, [&](frmPublish& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(&d, Qt::Key_W, Qt::AltModifier);
    // A mnemonic clicks its button as the mouse would, a moment later.
    for (int i = 0; i < 1000 && !d.contentsRadio->isChecked(); i += 10) QTest::qWait(10);
    EXPECT_TRUE(d.contentsRadio->isChecked());
    d.closeButton->click();
  }));
}
