// The editor from a new document to a menu running in the browser engine: items edited through
// Item Properties with a bullet picked in the media library, the tree through Tree Properties,
// saved, opened again, exported through the Export dialog and loaded.
#include "support/WithDialog.h"
#include "InstalledApp.h"
#include "MenuPage.h"

#include "gui/app/frmMain.h"
#include "core/app/modMain.h"
#include "gui/media/frmMedia.h"
#include "core/model/modCommon.h"
#include "gui/ui/cltMedia.h"
#include "gui/ui/ctlNav.h"
#include "gui/ui/frmItem.h"
#include "gui/ui/frmTree.h"
#include "gui/web/frmExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

using guitest::WithDialog;

namespace {


// Highlights the library row of a file and selects it.
void PickInLibrary(frmMedia& library, const QString& fileName) {
  // The match is exact and case-sensitive on the first column, which holds the name without its
  // extension: "arrow_20" finds the row of arrow_20.gif. Only top-level rows are searched, and the
  // first match ends the loop.
  for (int i = 0; i < library.imageList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = library.imageList->topLevelItem(i);
    if (row->text(0) == fileName) {
      library.imageList->clearSelection();
      row->setSelected(true);
      library.imageList->setCurrentItem(row);
      library.selectButton->click();
      return;
    }
  }
  // A missing row is a non-fatal failure, so the dialog still has to be closed here for the Browse
  // call that opened it to return.
  ADD_FAILURE() << "no row " << fileName.toStdString();
  library.reject();
}

class EditorRoundTrip : public InstalledApp {};

} // namespace

TEST_F(EditorRoundTrip, NewEditSaveReopenExportAndRun) {
  const std::string treeFile = folders.TreesPath + "Shop.tree";
  {
    // This window lives only inside the block. It is gone before the second one is built, so the
    // tree values checked after reopening come from the saved file and not from this window's
    // items.
    frmMain w(prompts, folders, app.string() + "/Branchwork.ini");
    w.resize(800, 600);
    w.Settings().setSetting("PromptForTemplate", false);
    w.Settings().setSetting("ForceDimensions", true);
    w.mnuNew->trigger();
    ASSERT_TRUE(w.nBase());

    // Two items through the Item menu's Add, the second inside the first.
    w.mnuNewSubItem->trigger();
    // Add leaves its new item selected. That is how the test gets hold of each item, and why the
    // next Add nests under this one.
    ItemPtr top = w.nTree()->SelectedItem();
    ASSERT_TRUE(top && !top->IsBase());
    w.mnuNewSubItem->trigger();
    ItemPtr child = w.nTree()->SelectedItem();
    ASSERT_TRUE(child && child != top);
    ASSERT_EQ(top->SubItems().size(), 1u);
    // The child is filled directly in the model, without the dialog, so the form has to be
    // refreshed afterwards. The refresh is given the parent's key, and the dialog opened next
    // edits the parent.
    child->setValue("Text", "Widgets");
    child->setValue("Label", "Widgets");
    w.RefreshForm(top->Key());

    ASSERT_TRUE(WithDialog<frmItem>([&] { w.mnuItemProperties->trigger(); }, [](frmItem& d) {
      d.textEdit->setText("Products");
      // A click toggles the box, so this counts on a new item starting with it unchecked;
      // UseCollapsed is checked below.
      d.collapsedBulletCheck->click();
      EXPECT_TRUE(WithDialog<frmMedia>([&] { d.collapsedBullet->Browse(); },
                                       [](frmMedia& m) { PickInLibrary(m, "arrow_20"); }));
      EXPECT_EQ(d.collapsedBullet->Value(), "Bullet Icons\\arrow_20.gif");
      d.okButton->click();
    }));
    // Only the text was typed in the dialog, yet the label follows it.
    EXPECT_EQ(top->Text("Label"), "Products");
    EXPECT_EQ(top->Text("Collapsed"), "Bullet Icons\\arrow_20.gif");
    EXPECT_TRUE(top->Bool("UseCollapsed"));

    ASSERT_TRUE(WithDialog<frmTree>([&] { w.mnuProperties->trigger(); }, [](frmTree& d) {
      // findText gives -1 for an entry that does not exist, which would clear the combo; the
      // values read after reopening would then differ.
      d.heightCombo->setCurrentIndex(d.heightCombo->findText("24"));
      d.treelineColorCombo->setCurrentIndex(d.treelineColorCombo->findText("Blue"));
      d.plusMinusColorCombo->setCurrentIndex(d.plusMinusColorCombo->findText("Red"));
      d.okButton->click();
    }));
    EXPECT_EQ(w.windowTitle().toStdString(), "Branchwork - [Untitled]*");

    // The reply has to be in place before the action is triggered, because the file prompt is
    // answered during the trigger.
    prompts.fileResults = {{true, {treeFile}, 1}};
    w.mnuSaveAs->trigger();
    ASSERT_TRUE(fs::exists(treeFile));
    EXPECT_EQ(w.windowTitle().toStdString(), "Branchwork - [Shop]");
  }

  frmMain w(prompts, folders, app.string() + "/Branchwork.ini");
  prompts.fileResults = {{true, {treeFile}, 1}};
  w.mnuOpen->trigger();
  ASSERT_TRUE(w.nBase());
  EXPECT_EQ(w.nBase()->Text("Height"), "24");
  EXPECT_EQ(w.nBase()->Text("TreelineColor"), "Blue");
  EXPECT_EQ(w.nBase()->Text("PlusMinusColor"), "Red");

  ASSERT_TRUE(WithDialog<frmExport>([&] { w.mnuExport->trigger(); },
                                    [](frmExport& d) { d.exportButton->click(); }));
  // The export folder is named after the tree file: Shop.tree goes to Export/Shop/.
  const std::string folder = folders.TreesPath + "Export/Shop/";
  ASSERT_TRUE(fs::exists(folder + "tree.html"));
  // Each file stems from one edit above: the picked bullet, the treeline colour and the plus/minus
  // colour. The bullet's stored backslash has become a folder separator.
  for (const char* f : {"Media/Bullet Icons/arrow_20.gif", "Media/Treelines/Blue/vline.gif",
                        "Media/PlusMinus/Red/plus.gif"})
    EXPECT_TRUE(fs::exists(folder + f)) << f;
  EXPECT_TRUE(prompts.Messages().empty());

  ASSERT_TRUE(MenuPage::Load(folder + "tree.html"));
  MenuPage::Js(ExportedMenu::kProbe);
  // Joins the texts of the items now shown, so a closed branch drops out of the result.
  auto texts = [] {
    return MenuPage::JsText(
        "var t = []; for (var i = 0; i < itemsPtr.length; i++) t.push(bwText(i).textContent); t.join()");
  };
  EXPECT_EQ(texts(), "Products,Widgets"); // Add leaves its new item open
  const std::string images = MenuPage::JsText("bwImages()");
  EXPECT_NE(images.find("arrow_20.gif"), std::string::npos) << images;
  EXPECT_NE(MenuPage::JsText("bwRow(0).innerHTML").find("PlusMinus/Red/"), std::string::npos);
  // Products has a sub-item and was given no link, so a click on its text closes it and the next
  // click opens it again.
  MenuPage::Js("bwText(0).click()");
  EXPECT_EQ(texts(), "Products");
  MenuPage::Js("bwText(0).click()");
  EXPECT_EQ(texts(), "Products,Widgets");
}
