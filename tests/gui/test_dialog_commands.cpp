// The main window's commands that open the property and export dialogs.
#include "support/WithDialog.h"
#include "MainFixture.h"

#include "gui/media/frmMedia.h"
#include "gui/ui/cltMedia.h"
#include "gui/ui/ctlNav.h"
#include "gui/ui/frmItem.h"
#include "gui/ui/frmTree.h"
#include "gui/web/frmExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace guitest;

namespace {


class DialogCommands : public MainFixture {
protected:
  // A new document with one leaf item, selected.
  ItemPtr DocumentWithLeaf() {
    frmMain& w = NewDocument();
    ItemPtr leaf = MakeItem("Item", "Leaf");
    AddChild(w.nBase(), leaf);
    w.RefreshForm(leaf->Key());
    return leaf;
  }
};

} // namespace

TEST_F(DialogCommands, ItemPropertiesWritesTheItemBackAndMarksTheDocument) {
  ItemPtr leaf = DocumentWithLeaf();
  frmMain& w = *window;
  w.nBase()->setValue("Height", "24");
  ASSERT_TRUE(WithDialog<frmItem>([&] { w.mnuItemProperties->trigger(); }, [](frmItem& d) {
    EXPECT_EQ(d.labelEdit->text(), "Leaf");
    EXPECT_EQ(d.collapsedBullet->ForcedDimensions(), "24x24");
    d.labelEdit->setText("Products");
    d.okButton->click();
  }));
  EXPECT_EQ(w.nBase()->SubItem(leaf->Key()), leaf); // same item, same key
  EXPECT_EQ(leaf->Text("Label"), "Products");
  EXPECT_EQ(w.nTree()->SelectedKey(), leaf->Key());
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]*");
}

// The dialog edits the item's own properties, never a text of them: a property whose name no
// item text can hold (a blank in it) once made the edited text unreadable, and the item lost
// every property.
TEST_F(DialogCommands, ItemPropertiesKeepsPropertiesThatNoItemTextCanHold) {
  ItemPtr leaf = DocumentWithLeaf();
  frmMain& w = *window;
  leaf->Props().Add("Odd Name", "kept");
  ItemPtr readBack = NewItem();
  readBack->setXMLText(leaf->XMLText());
  ASSERT_EQ(readBack->Props().Count(), 0u); // the item's text cannot be read back
  ASSERT_TRUE(WithDialog<frmItem>([&] { w.mnuItemProperties->trigger(); }, [](frmItem& d) {
    d.labelEdit->setText("Products");
    d.okButton->click();
  }));
  EXPECT_EQ(leaf->Text("Label"), "Products");
  EXPECT_EQ(leaf->Text("Odd Name"), "kept");
  EXPECT_EQ(leaf->Text("Type"), "Item");
  w.mnuUndo->trigger();
  EXPECT_EQ(leaf->Text("Label"), "Leaf");
  EXPECT_EQ(leaf->Text("Odd Name"), "kept");
}

TEST_F(DialogCommands, CancelChangesNothing) {
  ItemPtr leaf = DocumentWithLeaf();
  const std::string before = leaf->XMLText();
  ASSERT_TRUE(WithDialog<frmItem>([&] { window->mnuItemProperties->trigger(); }, [](frmItem& d) {
    d.labelEdit->setText("Other");
    d.cancelButton->click();
  }));
  EXPECT_EQ(leaf->XMLText(), before);
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]");
}

TEST_F(DialogCommands, DoubleClickOnALeafOpensItemProperties) {
  ItemPtr leaf = DocumentWithLeaf();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTreeWidgetItem* node = window->nTree()->NodeOf(leaf->Key());
  QRect r = window->nTree()->nView()->visualItemRect(node);
  EXPECT_TRUE(WithDialog<frmItem>(
      [&] {
        QWidget* viewport = window->nTree()->nView()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, r.center());
      },
      [](frmItem& d) { d.cancelButton->click(); }));
}

TEST_F(DialogCommands, TheBaseItemsPropertiesAreTheTreeProperties) {
  frmMain& w = NewDocument();
  // The base item is selected; Item Properties gives the Tree Properties dialog.
  ASSERT_TRUE(WithDialog<frmTree>([&] { w.mnuItemProperties->trigger(); }, [](frmTree& d) {
    d.heightCombo->setEditText("28");
    d.okButton->click();
  }));
  EXPECT_EQ(w.nBase()->Text("Height"), "28");
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]*");
  EXPECT_EQ(w.nTree()->SelectedKey(), w.nBase()->Key());
  EXPECT_TRUE(WithDialog<frmTree>([&] { w.mnuProperties->trigger(); }, [](frmTree& d) {
    EXPECT_EQ(d.heightCombo->currentText(), "28");
    d.close();
  }));
}

// The site's address and the trails' data set in Tree Properties are one undo step with the
// dialog's other fields.
TEST_F(DialogCommands, TreePropertiesSetTheSitesAddressAndTrailDataAsOneStep) {
  frmMain& w = NewDocument();
  ASSERT_FALSE(w.nBase()->Props().Exists("SiteAddress"));
  ASSERT_TRUE(WithDialog<frmTree>([&] { w.mnuProperties->trigger(); }, [](frmTree& d) {
    d.heightCombo->setEditText("28");
    d.siteAddressEdit->setFocus();
    QTest::keyClicks(d.siteAddressEdit, "https://example.org/");
    QTest::mouseClick(d.trailDataCheck, Qt::LeftButton, {}, QPoint(8, d.trailDataCheck->height() / 2));
    QTest::mouseClick(d.okButton, Qt::LeftButton);
  }));
  EXPECT_EQ(w.nBase()->Text("SiteAddress"), "https://example.org/");
  EXPECT_TRUE(w.nBase()->Bool("TrailData"));
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]*");
  w.mnuUndo->trigger();
  EXPECT_FALSE(w.nBase()->Props().Exists("SiteAddress"));
  EXPECT_FALSE(w.nBase()->Props().Exists("TrailData"));
  EXPECT_NE(w.nBase()->Text("Height"), "28");
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]");
}

// The media library shows its images as the user last left it, as a list or as icons, whether
// opened from the Options menu or from an image field of Item Properties.
TEST_F(DialogCommands, TheMediaLibrarysViewIsKeptInTheSettings) {
  DocumentWithLeaf();
  frmMain& w = *window;
  ASSERT_TRUE(WithDialog<frmMedia>([&] { w.mnuMedia->trigger(); }, [](frmMedia& d) {
    EXPECT_FALSE(d.IconView());
    QTest::mouseClick(d.iconsCheck, Qt::LeftButton);
    d.closeButton->click();
  }));
  EXPECT_TRUE(w.Settings().SettingBool("MediaIconView", false));
  bool shownAsIcons = false;
  ASSERT_TRUE(WithDialog<frmItem>([&] { w.mnuItemProperties->trigger(); }, [&](frmItem& d) {
    EXPECT_TRUE(WithDialog<frmMedia>([&] { d.collapsedBullet->Browse(); }, [&](frmMedia& media) {
      shownAsIcons = media.IconView();
      QTest::mouseClick(media.iconsCheck, Qt::LeftButton);
      media.closeButton->click();
    }));
    d.cancelButton->click();
  }));
  EXPECT_TRUE(shownAsIcons);
  EXPECT_FALSE(w.Settings().SettingBool("MediaIconView", true));
}

TEST_F(DialogCommands, ExportOpensTheExportDialogForTheDocument) {
  frmMain& w = NewDocument();
  EXPECT_TRUE(WithDialog<frmExport>([&] { w.mnuExport->trigger(); }, [](frmExport& d) {
    EXPECT_EQ(d.folderNote->text(), QString("Folder '%1Untitled' will be created under the above folder.").arg(QDir::separator()));
    d.closeButton->click();
  }));
  EXPECT_EQ(Caption(), "Branchwork - [Untitled]");
}

// After Export the status bar names the folder written, and its buttons open the page and the
// folder in the desktop's programs.
TEST_F(MainFixture, ExportIsToldInTheStatusBarWithItsPageAndFolder) {
  fs::create_directories(folders.ExportPath);
  // The installed menu pictures that an export copies.
  fs::copy(std::string(BW_APP_DIR) + "/Engine/Media", folders.EnginePath + "Media",
           fs::copy_options::recursive | fs::copy_options::skip_existing);
  frmMain& w = NewDocument();
  w.show();
  std::vector<QUrl> opened;
  frmMain::UrlOpener = [&](const QUrl& url) {
    opened.push_back(url);
    return Outcome::Done();
  };
  EXPECT_FALSE(w.openPageButton->isVisible());
  EXPECT_TRUE(WithDialog<frmExport>([&] { w.mnuExport->trigger(); }, [](frmExport& d) {
    // Should the export fail, the dialog comes back: it is closed rather than waited on.
    QTimer::singleShot(0, &d, [&d] { d.closeButton->click(); });
    d.exportButton->click();
  }));
  for (const auto& shown : prompts.shown) ADD_FAILURE() << shown.text;
  const std::string folder = folders.ExportPath + "Untitled" + std::string(1, QDir::separator().toLatin1());
  ASSERT_TRUE(fs::exists(folder + "tree.html"));
  EXPECT_EQ(w.statusLast->text().toStdString(), "Exported to " + folder);
  ASSERT_TRUE(w.openPageButton->isVisible());
  QTest::mouseClick(w.openPageButton, Qt::LeftButton);
  QTest::mouseClick(w.showFolderButton, Qt::LeftButton);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].toLocalFile().toStdString(), folder + "tree.html");
  EXPECT_EQ(opened[1].toLocalFile().toStdString(), folder);
}
