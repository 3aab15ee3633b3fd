/*
 * Checks the dialog that offers templates for a new tree or item, first alone and then through the
 * New command of the main window. SetupTree fills it from the template files on disk and SetupItem
 * from the templates inside an open tree; each returns the number of entries, and the highlighted
 * one feeds the preview and the answer read back afterwards. The dialog and the command block
 * while open, so a test hands WhenShown a callback to close the dialog before starting either.
 * Folders and prompts come from the fixture and are rearranged per test.
 */
#include "DialogDriver.h"
#include "MainFixture.h"

#include "gui/app/frmNew.h"
#include "gui/ui/ctlNav.h"
#include "gui/base/modPicture.h"

#include <algorithm>

#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

using namespace guitest;

namespace {

// Keeps the order of the list, so a position in the result is also the row number in the dialog.
std::vector<std::string> Entries(const frmNew& dialog) {
  std::vector<std::string> out;
  for (int i = 0; i < dialog.templateList->topLevelItemCount(); ++i)
    out.push_back(dialog.templateList->topLevelItem(i)->text(0).toStdString());
  return out;
}

// The helpers are public because lambdas in the tests call them through a NewDialog reference;
// protected access would not allow that from the class TEST_F derives.
class NewDialog : public MainFixture {
public:
  // A tree template whose only item is labelled with the template's own name.
  void Template(const std::string& fileName, const std::string& itemLabel) {
    ItemPtr base = BareBase(folders.MediaPath);
    AddChild(base, MakeItem("Item", itemLabel));
    Write(folders.TemplatePath + fileName, *base);
  }
  // Leaves the templates folder without tree templates and the blank tree beside it.
  void NoTemplates() {
    // The path is changed first and then used as the target of the move. The blank tree must be in
    // the templates folder at this point, as fs::rename throws when its source is missing.
    folders.BlankTreeFile = folders.EnginePath + "Blank Tree.tree";
    fs::rename(folders.TemplatePath + "Blank Tree.tree", folders.BlankTreeFile);
  }
};

} // namespace

TEST_F(NewDialog, TreeTemplatesAreListedByNameWithTheirFilesAndPreviewed) {
  Write(folders.BlankTreeFile, *BareBase(folders.MediaPath));
  Template("Corporate.tree", "corporate item");
  Template("Simple.TREE", "simple item");
  // Stays out of the count of 3, while "Simple.TREE" is in: the extension is matched without
  // regard to case and dropped from the name shown.
  std::ofstream(folders.TemplatePath + "readme.txt") << "not a template";
  frmNew dialog(prompts, folders);
  EXPECT_EQ(dialog.Template(), "") << "no mode yet";
  EXPECT_EQ(dialog.SetupTree(), 3);
  EXPECT_EQ(dialog.windowTitle(), "New Tree");
  EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"Blank Tree", "Corporate", "Simple"}));
  EXPECT_EQ(dialog.Template(), "Blank Tree");

  dialog.show();
  ASSERT_EQ(dialog.previewNav->nView()->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.previewNav->nView()->topLevelItem(0)->childCount(), 0) << "the blank tree has no items";

  // Row 2 is "Simple". Template gives the name as listed, while TemplateFile gives the full path
  // with the extension spelt as on disk.
  dialog.templateList->setCurrentItem(dialog.templateList->topLevelItem(2));
  EXPECT_EQ(dialog.Template(), "Simple");
  EXPECT_EQ(dialog.TemplateFile(), folders.TemplatePath + "Simple.TREE");
  QTreeWidgetItem* root = dialog.previewNav->nView()->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_NE(root->child(0)->text(0).toStdString().find("simple item"), std::string::npos);
  EXPECT_TRUE(prompts.shown.empty());
}

// The shipped templates of the Site look are offered, and their preview draws their SVG bullets
// (not the picture of a missing or unreadable one).
TEST_F(NewDialog, ShippedSiteTemplatesAreListedAndPreviewedWithTheirSvgBullets) {
  // Points the fixture's folders at the installed media and templates, so the real files are read
  // in place of the ones made for tests.
  const std::string installed = std::string(BW_APP_DIR) + "/";
  folders.MediaPath = installed + "Engine/Media/";
  folders.TemplatePath = installed + "Engine/Templates/";
  frmNew dialog(prompts, folders);
  dialog.SetupTree();
  std::vector<std::string> entries = Entries(dialog);
  dialog.show();
  for (const char* name : {"Documentation Menu", "Site Sidebar"}) {
    SCOPED_TRACE(name);
    auto at = std::find(entries.begin(), entries.end(), name);
    ASSERT_NE(at, entries.end());
    dialog.templateList->setCurrentItem(dialog.templateList->topLevelItem(int(at - entries.begin())));
    EXPECT_EQ(dialog.Template(), name);
    QTreeWidgetItem* root = dialog.previewNav->nView()->topLevelItem(0);
    ASSERT_GT(root->childCount(), 0);
    // The first row is the template of a branch, closed: its bullet is the closed folder.
    QImage shown = root->child(0)->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // Both pictures are converted to one format, because QImage does not count images of different
    // formats as equal even when they look the same.
    QImage folder = modPicture::Load(folders.MediaPath + "Bullet Icons/folder_closed.svg", QSize(16, 16))
                        .toImage()
                        .convertToFormat(QImage::Format_ARGB32);
    // Two empty images compare equal, so without this check a bullet that failed to load on both
    // sides would pass.
    EXPECT_FALSE(folder.isNull());
    EXPECT_EQ(shown, folder);
  }
}

TEST_F(NewDialog, ItemTemplatesAreTheBasesOwnInOrderWithTheirKeys) {
  // Four children go in, and only those of a template type sitting directly under the base count.
  // "Item Template" and "TEMPLATE" both qualify, "Plain" does not, and "Deep" is passed over
  // because it lies inside Holder. The two found keep their order in the tree.
  ItemPtr base = BareBase(folders.MediaPath);
  ItemPtr holder = MakeItem("Item", "Holder");
  AddChild(holder, MakeItem("Template", "Deep"));
  ItemPtr first = MakeItem("Item Template", "First");
  ItemPtr second = MakeItem("TEMPLATE", "Second");
  for (const ItemPtr& sub : {MakeItem("Item", "Plain"), first, holder, second}) AddChild(base, sub);

  frmNew dialog(prompts, folders);
  EXPECT_EQ(dialog.SetupItem(base), 2);
  EXPECT_EQ(dialog.windowTitle(), "New Item");
  EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"First", "Second"}));
  // For items the answer is the key of the template, which identifies it within the tree, and
  // there is no file to name.
  EXPECT_EQ(dialog.Template(), first->Key());
  EXPECT_EQ(dialog.TemplateFile(), "");
  dialog.templateList->setCurrentItem(dialog.templateList->topLevelItem(1));
  EXPECT_EQ(dialog.Template(), second->Key());
  dialog.show();
  ASSERT_EQ(dialog.previewNav->nView()->topLevelItemCount(), 1);
  // Here the template itself is the top row of the preview, whereas a tree template shows its
  // items beneath a root.
  EXPECT_NE(dialog.previewNav->nView()->topLevelItem(0)->text(0).toStdString().find("Second"), std::string::npos);

  // The same dialog is set up again with a base that has no templates, so the earlier choice has
  // to be cleared and not merely left unlisted.
  EXPECT_EQ(dialog.SetupItem(BareBase(folders.MediaPath)), 0);
  EXPECT_EQ(dialog.Template(), "");
}

TEST_F(NewDialog, EveryWayOfClosingSetsIsOkAndOnlyHides) {
  // The double-click case below picks entry 1, so the list needs a second template.
  Template("Corporate.tree", "corporate item");
  struct Case {
    const char* how;
    std::function<void(frmNew&)> close;
    bool ok;
  } cases[] = {
      {"OK", [](frmNew& d) { d.okButton->click(); }, true},
      {"Cancel", [](frmNew& d) { d.cancelButton->click(); }, false},
      {"close box", [](frmNew& d) { d.close(); }, false},
      {"Escape", [](frmNew& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
      {"Enter", [](frmNew& d) { QTest::keyClick(d.templateList, Qt::Key_Return); }, true},
      {"double click",
       [](frmNew& d) {
         QTreeWidgetItem* entry = d.templateList->topLevelItem(1);
         QRect at = d.templateList->visualItemRect(entry);
         QTest::mouseClick(d.templateList->viewport(), Qt::LeftButton, {}, at.center());
         QTest::mouseDClick(d.templateList->viewport(), Qt::LeftButton, {}, at.center());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    frmNew dialog(prompts, folders);
    dialog.SetupTree();
    // Has to come before exec, which returns only once the dialog is closed. The dialog is a local
    // object and outlives its closing, so its answers can be read afterwards.
    WhenShown<frmNew>(c.close);
    dialog.exec();
    EXPECT_EQ(dialog.IsOk(), c.ok) << c.how;
    EXPECT_FALSE(dialog.isVisible()) << c.how;
    EXPECT_FALSE(dialog.Template().empty()) << c.how << ": the choice stays readable";
  }
}

TEST_F(NewDialog, LaysOutWhiteWithFixedSizesCentredOnItsOwner) {
  frmMain& w = Window();
  w.show();
  frmNew dialog(prompts, folders, &w);
  dialog.SetupTree();
  dialog.show();
  // 4800 by 4080 twips at the default font; the frame 3270 twips high with the buttons below it.
  EXPECT_GE(dialog.width(), 320);
  // At 15 twips to the pixel, 4800 by 4080 is 320 by 272, and the frame's 3270 is 218. These are
  // lower limits, leaving room for a larger font; equal minimum and maximum sizes then stop the
  // user from resizing.
  EXPECT_GE(dialog.height(), 272);
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_GE(dialog.choiceFrame->height(), 218);
  EXPECT_GE(dialog.okButton->y(), dialog.choiceFrame->height());
  EXPECT_EQ(dialog.cancelButton->y(), dialog.okButton->y());
  EXPECT_LT(dialog.okButton->x(), dialog.cancelButton->x());
  EXPECT_TRUE(dialog.okButton->isDefault());
  EXPECT_EQ(dialog.okButton->text(), "&OK");
  EXPECT_EQ(dialog.cancelButton->text(), "&Cancel");
  EXPECT_TRUE(dialog.previewNav->isVisible());
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(dialog.choiceFrame->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
  // Allows a few pixels between the two centres, counted across and down together, and does not
  // ask for an exact match.
  EXPECT_LE((dialog.frameGeometry().center() - w.frameGeometry().center()).manhattanLength(), 8);
}

TEST_F(NewDialog, NewOffersTemplatesOnlyWhenThereIsAChoice) {
  struct Case {
    const char* name;
    std::function<void(NewDialog&)> arrange;
    const char* pick; // entry to choose when the dialog shows; nullptr: no dialog expected
    std::vector<std::string> items;
  };
  // The dialog is expected only with two or more templates in the folder. A single one is used at
  // once, as with "Corporate.tree" once the blank tree is moved out, and with none the new tree
  // comes from the blank tree file beside the folder.
  std::vector<Case> cases = {
      {"no templates", [](NewDialog& t) { t.NoTemplates(); }, nullptr, {}},
      {"no template folder",
       [](NewDialog& t) {
         t.NoTemplates();
         fs::remove_all(t.folders.TemplatePath);
       },
       nullptr, {}},
      {"only the blank tree", [](NewDialog&) {}, nullptr, {}},
      {"one other template",
       [](NewDialog& t) {
         t.NoTemplates();
         t.Template("Corporate.tree", "corporate item");
       },
       nullptr, std::vector<std::string>{"corporate item"}},
      {"several, spelt in another case",
       [](NewDialog& t) {
         t.Template("Corporate.tree", "corporate item");
         t.Template("Simple.TREE", "simple item");
       },
       "Simple", std::vector<std::string>{"simple item"}},
  };
  for (Case& c : cases) {
    // Rebuilds the fixture so that files from one case do not reach the next. Tearing down first
    // keeps the calls paired with the SetUp before the test and the TearDown after it.
    TearDown();
    SetUp();
    prompts.shown.clear();
    // Written before arrange runs, since some cases move this file out of the templates folder.
    Write(folders.BlankTreeFile, *BareBase(folders.MediaPath));
    c.arrange(*this);
    frmMain& w = Window();
    // Prompting is on in every case, so a dialog that stays away does so for lack of a choice and
    // not because of the setting.
    w.Settings().setSetting("PromptForTemplate", true);
    bool shown = false;
    if (c.pick)
      WhenShown<frmNew>([&](frmNew& d) {
        shown = true;
        for (int i = 0; i < d.templateList->topLevelItemCount(); ++i)
          if (d.templateList->topLevelItem(i)->text(0) == c.pick) d.templateList->setCurrentItem(d.templateList->topLevelItem(i));
        d.okButton->click();
      });
    w.mnuNew->trigger();
    EXPECT_EQ(shown, c.pick != nullptr) << c.name;
    ASSERT_TRUE(w.nBase()) << c.name;
    EXPECT_EQ(Labels(w.nBase()), c.items) << c.name;
    // The new tree is untitled even when made from a template: it does not take over the
    // template's name or file.
    EXPECT_EQ(Caption(), "Branchwork - [Untitled]") << c.name;
    EXPECT_TRUE(prompts.shown.empty()) << c.name;
  }
}

TEST_F(NewDialog, CancelledNewKeepsTheOpenDocument) {
  // Adds a template to the folder so that New has something to ask about; without the question
  // there would be nothing to cancel.
  Template("Corporate.tree", "corporate item");
  Write(Trees("Mine.tree"), *BareBase(folders.MediaPath));
  frmMain& w = Window();
  w.OpenFile(Trees("Mine.tree"));
  ItemPtr before = w.nBase();
  ASSERT_TRUE(before);
  // Each lambda has a type of its own, so both are wrapped in std::function to give the loop's
  // list a single element type.
  for (auto close : {std::function<void(frmNew&)>([](frmNew& d) { d.cancelButton->click(); }),
                     std::function<void(frmNew&)>([](frmNew& d) { d.close(); })}) {
    WhenShown<frmNew>(close);
    w.mnuNew->trigger();
    // Compares with the document held from before, so reloading the same file into a new one would
    // not pass.
    EXPECT_EQ(w.nBase(), before);
    EXPECT_EQ(Caption(), "Branchwork - [Mine]");
    EXPECT_EQ(w.nForm().FileName(), Trees("Mine.tree"));
  }
}

TEST_F(NewDialog, NewWithoutAnyBlankTreeNamesTheBrokenInstallationOnce) {
  // Takes the blank tree away together with the templates, leaving New nothing to start from.
  fs::remove_all(folders.TemplatePath);
  frmMain& w = Window();
  // The outcome must be the same whether or not New is set to ask for a template. The prompts are
  // cleared in each pass, so the count of one holds for each trigger on its own.
  for (bool templates : {true, false}) {
    prompts.shown.clear();
    w.Settings().setSetting("PromptForTemplate", templates);
    w.mnuNew->trigger();
    EXPECT_FALSE(w.nBase());
    EXPECT_FALSE(w.nForm().Loaded());
    EXPECT_EQ(Caption(), "Branchwork");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompts.shown[0].text, "Unable to start a new tree: the blank tree file [" + folders.BlankTreeFile +
                                         "] is missing.\r\nThe installation is incomplete; please install Branchwork again.");
  }
}
