// New from Site and Import: the dialog's preview, count and left-out pages, the template choice,
// Cancel of a long read, and the import as one undo step of the document.
#include "MainFixture.h"
#include "support/WithDialog.h"

#include "gui/app/frmImport.h"
#include "gui/ui/ctlNav.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace guitest;

namespace {

class ImportDialog : public MainFixture {
protected:
  // The three readable pages make the figures used below: Home and Shop at the top and Apples
  // under Shop, so 3 items in all but 2 at the top level. The fourth page is the one left out.
  void SetUp() override {
    MainFixture::SetUp();
    site = app.string() + "/site";
    Page("index.html", "<title>Home</title>");
    Page("shop/index.html", "<title>Shop</title>");
    Page("shop/apples.html", "<title>Apples</title>");
    // The length is needed: built from the literal alone, the string would end at its first zero
    // byte and the file would be empty instead of holding two bytes that are not text.
    Page("broken.html", std::string("\0\0", 2));
    // A second template whose item templates carry a bullet.
    ItemPtr base = BareBase(folders.MediaPath);
    // This bullet path is what the template test looks for in "Collapsed" of the imported items.
    ItemPtr leaf = MakeItem("Template", "Dot", false, "Bullet Icons\\dot.gif", "", false);
    AddChild(base, leaf);
    Write(folders.TemplatePath + "Dotted.tree", *base);
  }
  // The parent folders come first because ofstream creates none. Binary mode writes the bytes
  // unchanged, line ends and zeros included.
  void Page(const std::string& relative, const std::string& bytes) {
    fs::create_directories(fs::path(site + "/" + relative).parent_path());
    std::ofstream(site + "/" + relative, std::ios::binary) << bytes;
  }
  // Lists only the children of the first top-level row, neither that row itself nor deeper levels.
  // An empty view has a null root, which ends the loop at once and gives an empty vector.
  static std::vector<std::string> TopTexts(const ctlNav& nav) {
    std::vector<std::string> out;
    QTreeWidgetItem* root = nav.nView()->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) out.push_back(root->child(i)->text(0).toStdString());
    return out;
  }
  std::string site;
};

} // namespace

TEST_F(ImportDialog, PreviewShowsTheItemsTheirNumberAndWhatWasLeftOut) {
  frmImport dialog(prompts, folders, frmImport::Mode::NewTree);
  EXPECT_EQ(dialog.windowTitle(), "New from Site");
  // OK is off until a source has given something to import, and on after the read below.
  EXPECT_FALSE(dialog.okButton->isEnabled());
  EXPECT_EQ(dialog.templateCombo->currentText(), "Blank Tree");
  // Queued before the click, because the folder button asks the prompts for its folder while
  // click() runs.
  prompts.folders.push_back(site);
  dialog.folderButton->click();
  // The count takes in all levels, so Apples is in it, although the next check sees only Home and
  // Shop.
  EXPECT_EQ(dialog.countLabel->text(), "3 items, 1 left out");
  EXPECT_EQ(TopTexts(*dialog.previewNav), (std::vector<std::string>{"Home", "Shop"}));
  ASSERT_EQ(dialog.problemList->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.problemList->topLevelItem(0)->text(0), "broken.html");
  EXPECT_EQ(dialog.problemList->topLevelItem(0)->text(1), "not a text file");
  EXPECT_TRUE(dialog.okButton->isEnabled());

  // A source that cannot be read is told and keeps what was read before.
  EXPECT_FALSE(dialog.setSource(app.string() + "/nowhere"));
  ASSERT_EQ(prompts.Messages().size(), 1u);
  EXPECT_EQ(prompts.Messages()[0].rfind("WARNING!! Unable to import [" + app.string() + "/nowhere]\r\nReason: ", 0), 0u)
      << prompts.Messages()[0];
  // Still the 3 items of the first read: a failed read must not empty the preview.
  EXPECT_EQ(dialog.Count(), 3u);
}

// Links and markup that would run a script once published are listed as warnings, and imported
// as they came: the user decides.
TEST_F(ImportDialog, ScriptLinksAndHandlersAreWarnedOfAndKept) {
  // Of the three items only the first is harmless. The second link has a leading blank and mixed
  // case, so the test for a script address must cope with both; the third has its handler in the
  // text, not in the link.
  const std::string outline = app.string() + "/scripts.json";
  std::ofstream(outline, std::ios::binary)
      << R"j({"items": [{"text": "Safe", "link": "a.html"}, {"text": "Run", "link": " JavaScript:alert(1)"},)j"
      << R"j( {"text": "<b onclick=\"x()\">Bold</b>", "label": "Bold", "link": "b.html"}]})j";
  frmImport dialog(prompts, folders, frmImport::Mode::NewTree);
  ASSERT_TRUE(dialog.setSource(outline));
  // The dialog is never shown in this test, so isVisible would be false for every widget in it.
  // isVisibleTo tells whether the list itself is hidden.
  EXPECT_TRUE(dialog.warningList->isVisibleTo(&dialog));
  ASSERT_EQ(dialog.warningList->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.warningList->topLevelItem(0)->text(0), "Run");
  EXPECT_EQ(dialog.warningList->topLevelItem(0)->text(1), "its link is a javascript: address, kept as it came");
  EXPECT_EQ(dialog.warningList->topLevelItem(1)->text(1), "its text holds an event handler (onclick), kept as it came");
  // Warned items are counted and kept, unlike the pages left out.
  EXPECT_EQ(dialog.Count(), 3u);
  // Only the address is searched for, in its original case, so the check does not depend on what
  // becomes of the leading blank.
  EXPECT_NE(dialog.Items()[1]->Text("LinkURL").find("JavaScript:alert(1)"), std::string::npos);
  // A source without them hides the list again.
  ASSERT_TRUE(dialog.setSource(site));
  EXPECT_FALSE(dialog.warningList->isVisibleTo(&dialog));
}

TEST_F(ImportDialog, TheChosenTemplateDressesTheItems) {
  frmImport dialog(prompts, folders, frmImport::Mode::NewTree);
  ASSERT_TRUE(dialog.setSource(site));
  EXPECT_EQ(dialog.Items()[0]->Text("Collapsed"), "");
  // No new setSource follows: choosing a template must dress the items that were already read.
  ASSERT_TRUE(dialog.setTemplate("Dotted"));
  ASSERT_EQ(dialog.Items().size(), 2u);
  EXPECT_EQ(dialog.Items()[0]->Text("Collapsed"), "Bullet Icons\\dot.gif");
  // Index 1 is Shop and its first sub item is Apples, which shows that the bullet reaches nested
  // items too.
  EXPECT_EQ(dialog.Items()[1]->SubItems()[0]->Text("Collapsed"), "Bullet Icons\\dot.gif");
  EXPECT_EQ(dialog.Base()->Text("Label"), "New Tree");
  // Base() holds nothing but item templates at this stage; the imported items are kept apart in
  // Items().
  for (const ItemPtr& sub : dialog.Base()->SubItems()) EXPECT_TRUE(sub->IsTemplate());
}

TEST_F(ImportDialog, CancelOfALongReadKeepsWhatWasThere) {
  frmImport dialog(prompts, folders, frmImport::Mode::NewTree);
  ASSERT_TRUE(dialog.setSource(site));
  QObject context;
  bool cancelled = false;
  // A zero timer fires only when events are processed, which here first happens inside the second
  // setSource. It must be started before that call, since the call returns only when the read is
  // over. If the read never processed events or showed no progress dialog, cancelled would stay
  // false and the check below would fail.
  QTimer::singleShot(0, &context, [&] {
    if (auto* progress = dialog.findChild<QProgressDialog*>()) {
      progress->cancel();
      cancelled = true;
    }
  });
  // The extra pages make the read longer and its result different: had it been completed and taken
  // over, the count could not still be 3.
  for (int i = 0; i < 50; ++i) Page("more/p" + std::to_string(i) + ".html", "<title>More</title>");
  // Cancel returns false as an unreadable source does, but without a message, since the user asked
  // for it.
  EXPECT_FALSE(dialog.setSource(site));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(dialog.Count(), 3u) << "the cancelled read replaced nothing";
  EXPECT_TRUE(prompts.Messages().empty());
}

// Alt+S reaches the Source field, and Enter there reads the source without closing the dialog:
// the preview and the template come before OK.
TEST_F(ImportDialog, AltSReachesTheSourceAndEnterThereReadsItAndStays) {
  frmMain& w = Window();
  bool stayed = false;
  // The first function opens the dialog and the second works in it. An ASSERT that fails inside
  // the second leaves only that function, not the test, so the result is checked again outside.
  ASSERT_TRUE(WithDialog<frmImport>([&] { w.mnuNewFromSite->trigger(); }, [&](frmImport& d) {
    // hasFocus is true only in the active window, so the keys must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Focus starts on another widget, so that Alt+S really has to move it.
    d.cancelButton->setFocus();
    QTest::keyClick(d.cancelButton, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(d.sourceText->hasFocus());
    QTest::keyClicks(d.sourceText, QString::fromStdString(site));
    QTest::keyClick(d.sourceText, Qt::Key_Return);
    // Read at once after Enter, because the click on OK below closes the dialog and would hide the
    // difference.
    stayed = d.isVisible();
    EXPECT_EQ(d.countLabel->text(), "3 items, 1 left out");
    EXPECT_TRUE(d.okButton->isEnabled());
    ASSERT_TRUE(d.setTemplate("Dotted"));
    d.okButton->click();
  }));
  EXPECT_TRUE(stayed) << "Enter in Source closed the dialog";
  EXPECT_TRUE(w.Document().IsOpen());
}

TEST_F(ImportDialog, NewFromSiteIsOneUndoStepOfANewDocument) {
  frmMain& w = Window();
  // The result tells whether the dialog appeared at all; without it the steps inside would never
  // have run and their checks would be missed silently.
  bool shown = WithDialog<frmImport>([&] { w.mnuNewFromSite->trigger(); }, [&](frmImport& d) {
    d.setSource(site);
    d.okButton->click();
  });
  ASSERT_TRUE(shown);
  ASSERT_TRUE(w.Document().IsOpen());
  // The base of a new document holds its item templates beside the imported items, so the
  // templates are skipped before comparing.
  std::vector<std::string> labels;
  for (const ItemPtr& sub : w.nBase()->SubItems())
    if (!sub->IsTemplate()) labels.push_back(sub->Text("Label"));
  EXPECT_EQ(labels, (std::vector<std::string>{"Home", "Shop"}));
  EXPECT_EQ(Caption().back(), '*') << Caption();
  EXPECT_EQ(w.Document().UndoName(), "Import");

  w.mnuUndo->trigger();
  // Undo takes away only the imported items. The templates stay because they belong to the new
  // document itself, which then counts as unchanged and loses its star.
  for (const ItemPtr& sub : w.nBase()->SubItems()) EXPECT_TRUE(sub->IsTemplate()) << sub->Text("Label");
  EXPECT_FALSE(w.Document().Changed());
  EXPECT_NE(Caption().back(), '*');

  // Cancel leaves the document as it was.
  w.mnuRedo->trigger();
  // Taken after the redo, so the text includes the imported items. The redo also makes the
  // document changed again, which is why the next New from Site asks about saving.
  std::string before = w.nBase()->XMLText();
  prompts.answers.push_back(PromptAnswer::No); // do not save the changed document
  // Even after No to saving, the open document may be replaced only once the dialog is confirmed.
  // Cancel must therefore leave the same XML.
  EXPECT_TRUE(WithDialog<frmImport>([&] { w.mnuNewFromSite->trigger(); }, [](frmImport& d) { d.cancelButton->click(); }));
  EXPECT_EQ(w.nBase()->XMLText(), before);
}

TEST_F(ImportDialog, ImportBelowTheSelectedItemIsOneUndoStep) {
  frmMain& w = NewDocument();
  w.nTree()->setSelectedKey(w.nBase()->Key());
  // A new document's base already has sub items, so positions are counted from here: Home lands at
  // index before and Shop at before + 1. Apples goes under Shop, which is why the base grows by 2
  // and not by 3.
  size_t before = w.nBase()->SubItems().size();
  ASSERT_TRUE(WithDialog<frmImport>([&] { w.mnuImportItems->trigger(); }, [&](frmImport& d) {
    EXPECT_EQ(d.windowTitle(), "Import Items");
    EXPECT_FALSE(d.templateCombo->isVisible());
    d.setSource(site);
    d.okButton->click();
  }));
  EXPECT_EQ(w.nBase()->SubItems().size(), before + 2);
  EXPECT_EQ(w.nBase()->SubItems()[before]->Text("Label"), "Home");
  w.mnuUndo->trigger();
  EXPECT_EQ(w.nBase()->SubItems().size(), before);
  // One undo used up the whole history, so the import was a single step and nothing was recorded
  // before it.
  EXPECT_FALSE(w.Document().CanUndo());
}

namespace {

// A real site's import in the dialog: titles that share the site's name, a fragment, a folder
// to exclude, and a page with a top bar and a sidebar.
class ImportRealSiteDialog : public ImportDialog {
protected:
  // The base SetUp must run first, because it sets site to its own folder. Page writes below
  // whatever site holds at the time, so the pages made after the change go to the admin folder and
  // the earlier four stay out of these tests.
  void SetUp() override {
    ImportDialog::SetUp();
    site = app.string() + "/admin";
    Page("index.html", "<title>SB Admin 2 - Dashboard</title>");
    Page("cards.html", "<title>SB Admin 2 - Cards</title>");
    Page("drafts/old.html", "<title>SB Admin 2 - Old</title>");
    Page("drafts/older.html", "<title>SB Admin 2 - Older</title>");
    // Has neither a head nor a title, which is the reason given when it is left out.
    Page("parts/nav.html", "<nav><a href=index.html>Home</a></nav>");
    // The top bar with 3 links comes before the sidebar with 4, so offering the sidebar first
    // cannot come from the order in the page.
    Page("pages/page.html", "<title>SB Admin 2 - Page</title><nav class=topbar><ul><li><a href=1>One</a><li><a href=2>Two</a>"
                            "<li><a href=3>Three</a></ul></nav><ul id=accordionSidebar class='sidebar'>"
                            "<li><a href=a>A</a><li><a href=b>B</a><li><a href=c>C</a><li><a href=d>D</a></ul>");
  }
  // Joins both columns of each row as "path: reason", so one comparison checks the files, their
  // reasons and their order.
  std::vector<std::string> LeftOut(const frmImport& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.problemList->topLevelItemCount(); ++i)
      out.push_back((d.problemList->topLevelItem(i)->text(0) + ": " + d.problemList->topLevelItem(i)->text(1)).toStdString());
    return out;
  }
};

} // namespace

TEST_F(ImportRealSiteDialog, SharedTitlesAreTakenOffUnlessKeptAndExcludedFoldersAreListed) {
  frmImport dialog(prompts, folders, frmImport::Mode::NewTree);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClicks(dialog.sourceText, QString::fromStdString(site + "/"));
  QTest::keyClick(dialog.sourceText, Qt::Key_Return);
  // A folder of pages lists no page's lists.
  EXPECT_FALSE(dialog.listCombo->isVisibleTo(&dialog));
  ASSERT_TRUE(dialog.keepTitlesCheck->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.keepTitlesCheck->text(), "&Keep \u201CSB Admin 2 - \u201D, which every title has");
  // The shared start is cut from each title, so "SB Admin 2 - Cards" becomes "Cards". The drafts
  // folder has two pages and no index page and appears under its own name, while the single page
  // in pages stands at the top level as "Page".
  EXPECT_EQ(TopTexts(*dialog.previewNav), (std::vector<std::string>{"Dashboard", "Cards", "Drafts", "Page"}));
  EXPECT_EQ(LeftOut(dialog), (std::vector<std::string>{"parts/nav.html: a fragment of a page (no <head> and no <title>)"}));

  // A check box reacts only on its box and text, and the default click point, the middle of the
  // widget, can lie beyond them in a wide row. Eight pixels from the left edge stays on it.
  QTest::mouseClick(dialog.keepTitlesCheck, Qt::LeftButton, {}, QPoint(8, dialog.keepTitlesCheck->height() / 2));
  EXPECT_TRUE(dialog.keepTitlesCheck->isChecked());
  // No Enter was pressed: the tick alone must change both the preview and the labels of the items
  // to be imported.
  EXPECT_EQ(TopTexts(*dialog.previewNav).front(), "SB Admin 2 - Dashboard");
  EXPECT_EQ(dialog.Items()[0]->Text("Label"), "SB Admin 2 - Dashboard");
  QTest::mouseClick(dialog.keepTitlesCheck, Qt::LeftButton, {}, QPoint(8, dialog.keepTitlesCheck->height() / 2));

  // Patterns typed in Exclude, then Enter: the read again leaves them out, and names them.
  QTest::keyClicks(dialog.excludeText, "drafts, pages");
  QTest::keyClick(dialog.excludeText, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible()) << "Enter in Exclude closed the dialog";
  EXPECT_EQ(TopTexts(*dialog.previewNav), (std::vector<std::string>{"Dashboard", "Cards"}));
  // An excluded folder takes one row however many pages it has. The two drafts count once, so
  // drafts, pages and parts/nav.html make the 3 left out.
  EXPECT_EQ(LeftOut(dialog), (std::vector<std::string>{"drafts: excluded by the pattern drafts",
                                                       "pages: excluded by the pattern pages",
                                                       "parts/nav.html: a fragment of a page (no <head> and no <title>)"}));
  EXPECT_EQ(dialog.countLabel->text(), "2 items, 3 left out");
  // Imported branches are closed.
  dialog.excludeText->clear();
  // Reading without patterns brings the drafts folder back, so there is a branch with pages below
  // it whose closed state can be checked.
  QTest::keyClick(dialog.excludeText, Qt::Key_Return);
  for (const ItemPtr& item : dialog.Items()) EXPECT_FALSE(item->Bool("Opened")) << item->Text("Label");
}

TEST_F(ImportRealSiteDialog, APagesListsAreOfferedTheSidebarFirst) {
  frmImport dialog(prompts, folders, frmImport::Mode::NewTree);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(dialog.setSource(site + "/pages/page.html"));
  ASSERT_TRUE(dialog.listCombo->isVisibleTo(&dialog));
  ASSERT_EQ(dialog.listCombo->count(), 3);
  // At most three link texts are shown. The sidebar has four, so an ellipsis stands for D, while
  // the top bar's three fit without one.
  EXPECT_EQ(dialog.listCombo->itemText(0), "ul#accordionSidebar (4 links): A, B, C, \u2026");
  EXPECT_EQ(dialog.listCombo->itemText(1), "nav.topbar (3 links): One, Two, Three");
  EXPECT_EQ(TopTexts(*dialog.previewNav), (std::vector<std::string>{"A", "B", "C", "D"}));
  // The keyboard picks the next list, which is read at once.
  dialog.listCombo->setFocus();
  // The arrow changes the choice directly in the closed box, and the preview must follow with no
  // Enter or further read asked for.
  QTest::keyClick(dialog.listCombo, Qt::Key_Down);
  EXPECT_EQ(dialog.listCombo->currentIndex(), 1);
  EXPECT_EQ(TopTexts(*dialog.previewNav), (std::vector<std::string>{"One", "Two", "Three"}));
  // Another source that is no page hides the lists.
  ASSERT_TRUE(dialog.setSource(site));
  EXPECT_FALSE(dialog.listCombo->isVisibleTo(&dialog));
}

// Patterns typed in Exclude and confirmed with OK, without Enter, still leave their pages out of
// the new tree: OK reads again when the fields changed since the last read.
TEST_F(ImportRealSiteDialog, PatternsTypedThenOkWithoutEnterLeaveTheirPagesOut) {
  frmMain& w = Window();
  ASSERT_TRUE(WithDialog<frmImport>([&] { w.mnuNewFromSite->trigger(); }, [&](frmImport& d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClicks(d.sourceText, QString::fromStdString(site));
    QTest::keyClick(d.sourceText, Qt::Key_Return);
    // Confirms that the first read still holds all four entries, so the two missing at the end can
    // only be the work of the patterns.
    ASSERT_EQ(TopTexts(*d.previewNav), (std::vector<std::string>{"Dashboard", "Cards", "Drafts", "Page"}));
    QTest::keyClicks(d.excludeText, "drafts, pages");
    // Clicked straight after typing, when the preview still shows the old read. Taking over that
    // preview would bring Drafts and Page into the tree.
    QTest::mouseClick(d.okButton, Qt::LeftButton);
  }));
  ASSERT_TRUE(w.Document().IsOpen());
  std::vector<std::string> labels;
  for (const ItemPtr& sub : w.nBase()->SubItems())
    if (!sub->IsTemplate()) labels.push_back(sub->Text("Label"));
  EXPECT_EQ(labels, (std::vector<std::string>{"Dashboard", "Cards"}));
}

// Tab walks the fields in the order the form shows them, the hidden rows skipped.
TEST_F(ImportRealSiteDialog, TabFollowsTheFormsOrder) {
  // A folder of pages shows the check box for shared titles and no list choice; a single page
  // shows the list choice, which comes before the template. The order ends with the fifth field,
  // so what follows it is not checked.
  struct Case {
    std::string source;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"", {"folderButton", "fileButton", "excludeText", "templateCombo", "keepTitlesCheck"}},
      {"/pages/page.html", {"folderButton", "fileButton", "excludeText", "listCombo", "templateCombo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Each case has its own dialog, so no row shown for one source is left over for the next.
    frmImport dialog(prompts, folders, frmImport::Mode::NewTree);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The source is set before the first Tab, because it decides which rows are shown and so which
    // fields the focus can reach.
    ASSERT_TRUE(dialog.setSource(site + c.source));
    dialog.sourceText->setFocus();
    std::vector<std::string> order;
    for (size_t i = 0; i < c.order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // Fields are compared by object name, so renaming one in the dialog changes the result here.
      // If no widget has the focus, an empty name is recorded and the comparison fails.
      order.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    }
    EXPECT_EQ(order, c.order);
  }
}
