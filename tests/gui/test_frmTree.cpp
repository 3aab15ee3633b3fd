/*
 * Opens the tree dialog on a base item's XML, works the widgets and compares the item written
 * back. The colour lists come from folders under the media path, so setMediaFolder has to run
 * before setProps, or a stored colour would find no entry to match. Tests of optional settings
 * open the dialog a second time on the XML the first one returned, to tell a property that was
 * never there from one that was switched off. Each Open destroys the previous dialog, so the
 * earlier reference must be dropped.
 */
#include "DialogFixture.h"

#include "gui/ui/cltMedia.h"
#include "gui/ui/frmTree.h"
#include "core/publish/modSitemapWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dialogtest;

namespace {

class TreeDialog : public DialogFixture {
protected:
  frmTree& Open(const std::string& xml) {
    dialog = std::make_unique<frmTree>(prompts, false);
    dialog->setMediaFolder(folders.MediaPath);
    dialog->setProps(Read(xml)->Props());
    return *dialog;
  }
  // The blank tree's base item with some of its values replaced.
  std::string Base(std::initializer_list<std::pair<const char*, const char*>> values) {
    ItemPtr base = BlankBase();
    for (auto [name, value] : values) base->setValue(name, value);
    return base->XMLText();
  }
  std::unique_ptr<frmTree> dialog;
};

QStringList Entries(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

} // namespace

TEST_F(TreeDialog, BlankTreeOpensAsDesignedAndComesBackUnchanged) {
  const std::string xml = BlankBase()->XMLText();
  frmTree& d = Open(xml);
  EXPECT_EQ(d.windowTitle(), "Tree Properties");
  EXPECT_GE(d.width(), 431); // the designed size at least, more where the texts need it
  EXPECT_GE(d.height(), 402);
  EXPECT_EQ(d.leftEdit->text(), "10");
  EXPECT_EQ(d.topEdit->text(), "10");
  EXPECT_EQ(d.heightCombo->currentText(), "20");
  EXPECT_TRUE(d.saveImagesCheck->isChecked());
  EXPECT_FALSE(d.autoSizeBulletsCheck->isChecked());
  EXPECT_EQ(d.treelineColorCombo->currentText(), "Gray");
  EXPECT_EQ(d.fontFamilyCombo->currentText(), "Sans-Serif");
  EXPECT_EQ(d.backImage->Library(), "Backgrounds");
  EXPECT_EQ(d.backImage->ForcedDimensions(), "0x0");
  ItemPtr own = NewItem();
  own->Props() = Read(xml)->Props();
  EXPECT_EQ(Edited(d)->XMLText(), own->XMLText());
}

TEST_F(TreeDialog, ColourListsHoldTheColourFoldersByTheirAdjustedNames) {
  frmTree d(prompts, false);
  d.setMediaFolder(folders.MediaPath);
  // Dotted names (files and folders alike) are left out; the rest are capitalised.
  EXPECT_EQ(Entries(d.treelineColorCombo), QStringList({"Black", "Darkblue", "Gray"}));
  EXPECT_EQ(d.treelineColorCombo->currentIndex(), 0);
  EXPECT_EQ(Entries(d.plusMinusColorCombo), QStringList({"Gray"}));
  EXPECT_EQ(Entries(d.heightCombo), QStringList({"16", "20", "24", "28", "32"}));
  EXPECT_EQ(d.heightCombo->currentText(), "20");
  EXPECT_FALSE(d.treelineColorCombo->isEditable());
  EXPECT_TRUE(d.heightCombo->isEditable());
  // The list of the open dialog is already filled, so a second dialog is needed to see the missing
  // folder. It must give an empty list and not fail.
  fs::remove_all(root / "Media" / "PlusMinus");
  frmTree without(prompts, false);
  without.setMediaFolder(folders.MediaPath);
  EXPECT_EQ(without.plusMinusColorCombo->count(), 0);
}

TEST_F(TreeDialog, ValuesNotInTheListsAreHandledAsDesigned) {
  // Three rules meet here. A height outside the list is emptied, so 18 comes back as nothing,
  // although the box can be edited. A folder colour is matched without regard to case and takes
  // the list's spelling, DarkBlue becoming Darkblue, or is emptied when no folder fits. Font
  // values are kept as stored.
  struct Case {
    const char* name;
    const char* stored;
    const char* shown;  // the box's text after opening
    const char* back;   // the value after OK
  } cases[] = {
      {"Height", "18", "", ""},
      {"Height", "24", "24", "24"},
      {"TreelineColor", "Purple", "", ""},        // its folder is gone
      {"TreelineColor", "DarkBlue", "Darkblue", "Darkblue"},
      {"PlusMinusColor", "gray", "Gray", "Gray"},
      {"FontSize", "+2", "+2", "+2"},
      {"FontColor", "Crimson", "Crimson", "Crimson"},
  };
  for (const Case& c : cases) {
    frmTree& d = Open(Base({{c.name, c.stored}}));
    const QComboBox* box = std::string(c.name) == "Height"          ? d.heightCombo
                           : std::string(c.name) == "TreelineColor"  ? d.treelineColorCombo
                           : std::string(c.name) == "PlusMinusColor" ? d.plusMinusColorCombo
                           : std::string(c.name) == "FontSize"       ? d.fontSizeCombo
                                                                     : d.fontColorCombo;
    EXPECT_EQ(box->currentText().toStdString(), c.shown) << c.name << "=" << c.stored;
    EXPECT_EQ(Edited(d)->Text(c.name), c.back) << c.name << "=" << c.stored;
  }
}

TEST_F(TreeDialog, SwitchesGreyTheirColourListsWhichAreStillWrittenBack) {
  frmTree& d = Open(Base({{"TreelineColor", "Black"}}));
  EXPECT_TRUE(d.treelineColorCombo->isEnabled());
  // Both switches are on in the blank tree, so each click turns one off; the check between the
  // clicks shows that one switch leaves the other's list alone.
  d.treelinesCheck->click();
  EXPECT_FALSE(d.treelineColorCombo->isEnabled());
  EXPECT_EQ(d.treelineColorCombo->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_TRUE(d.plusMinusColorCombo->isEnabled());
  d.plusMinusCheck->click();
  EXPECT_FALSE(d.plusMinusColorCombo->isEnabled());
  ItemPtr back = Edited(d);
  EXPECT_FALSE(back->Bool("UseTreelines"));
  EXPECT_FALSE(back->Bool("UsePlusMinus"));
  EXPECT_EQ(back->Text("TreelineColor"), "Black");
  EXPECT_EQ(back->Text("PlusMinusColor"), "Gray");
}

TEST_F(TreeDialog, EveryControlIsWrittenToItsPropertyAndTheRestPassesThrough) {
  ItemPtr base = BlankBase();
  frmTree& d = Open(base->XMLText());
  d.leftEdit->setText("5");
  d.topEdit->setText("7");
  // setEditText works because this box is editable. The tree line list is not, so its colour is
  // picked by index instead, 0 being Black with the fixture's folders.
  d.heightCombo->setEditText("28");
  d.saveImagesCheck->click();
  d.autoSizeBulletsCheck->click();
  d.treelineColorCombo->setCurrentIndex(0);
  d.backColorEdit->setText("#FFEEDD");
  d.backImage->setValue("Backgrounds\\paper.gif");
  d.linkTargetEdit->setText("_blank");
  d.fontFamilyCombo->setEditText("Monospace");
  d.fontColorCombo->setEditText("Navy");
  d.fontSizeCombo->setEditText("3");
  ItemPtr back = Edited(d);
  // Label, Type and StaticView are not set above: they show that properties without a control pass
  // through with the values of the blank base.
  const std::pair<const char*, const char*> expected[] = {
      {"Left", "5"},          {"Top", "7"},           {"Height", "28"},        {"SaveImages", "False"},
      {"StretchBullets", "True"}, {"TreelineColor", "Black"}, {"BackColor", "#FFEEDD"},
      {"BackImage", "Backgrounds\\paper.gif"}, {"LinkTarget", "_blank"}, {"FontFamily", "Monospace"},
      {"FontColor", "Navy"}, {"FontSize", "3"},   {"Label", "New Tree"},   {"Type", "Base"},
      {"StaticView", "False"}};
  for (auto [name, value] : expected) EXPECT_EQ(back->Text(name), value) << name;
}

TEST_F(TreeDialog, OkCancelAndTheCloseBox) {
  for (int how = 0; how < 3; ++how) {
    frmTree& d = Open(Base({}));
    d.show();
    if (how == 0) d.okButton->click();
    else if (how == 1) d.cancelButton->click();
    else d.close();
    EXPECT_EQ(d.IsOk(), how == 0);
    EXPECT_FALSE(d.isVisible());
  }
}

TEST_F(TreeDialog, ABaseItemLackingPropertiesOpensAndIsCompleted) {
  frmTree& d = Open("<Item><Type>Base</Type><Label>Old</Label></Item>");
  // A missing height empties the box, although a new dialog would show 20, and a missing colour
  // selects nothing. The missing tree line switch reads as off, which greys its colour list.
  EXPECT_EQ(d.heightCombo->currentText(), "");
  EXPECT_EQ(d.treelineColorCombo->currentIndex(), -1);
  EXPECT_FALSE(d.treelineColorCombo->isEnabled());
  ItemPtr back = Edited(d);
  // These are written back though the item held none of them: texts as 's', switches as 'b' and
  // the background picture as 'i'.
  for (const char* name : {"Left", "Top", "Height", "TreelineColor", "BackColor", "LinkTarget"})
    EXPECT_EQ(back->Cast(name), 's') << name;
  for (const char* name : {"UseTreelines", "UsePlusMinus", "SaveImages", "StretchBullets"})
    EXPECT_EQ(back->Cast(name), 'b') << name;
  EXPECT_EQ(back->Cast("BackImage"), 'i');
}

// Where the menu is placed and the two settings for the site's visitors are optional: a tree
// that never had them comes back without them unless they are set, so that its file stays as
// it was; a tree that has them shows them and keeps them, also when they are turned off.
TEST_F(TreeDialog, PlacementAndVisitorSettingsAreOptional) {
  const char* const names[] = {"Placement", "OpenAtPage", "RememberOpen"};
  frmTree& d = Open(BlankBase()->XMLText());
  EXPECT_EQ(d.flowCheck->text(), "Place Menu in Page Flow");
  EXPECT_EQ(d.openAtPageCheck->text(), "Open at Current Page");
  EXPECT_EQ(d.rememberOpenCheck->text(), "Remember Opened Branches");
  for (QCheckBox* box : {d.flowCheck, d.openAtPageCheck, d.rememberOpenCheck}) EXPECT_FALSE(box->isChecked());
  ItemPtr back = Edited(d);
  for (const char* name : names) EXPECT_FALSE(back->Props().Exists(name)) << name;
  for (QCheckBox* box : {d.flowCheck, d.openAtPageCheck, d.rememberOpenCheck}) box->click();
  back = Edited(d);
  EXPECT_EQ(back->Text("Placement"), "Flow");
  EXPECT_EQ(back->Cast("Placement"), 's');
  for (const char* name : {"OpenAtPage", "RememberOpen"}) {
    EXPECT_TRUE(back->Bool(name)) << name;
    EXPECT_EQ(back->Cast(name), 'b') << name;
  }
  frmTree& again = Open(back->XMLText());
  for (QCheckBox* box : {again.flowCheck, again.openAtPageCheck, again.rememberOpenCheck}) {
    EXPECT_TRUE(box->isChecked());
    box->click();
  }
  back = Edited(again);
  // Placement is present now, so unticking writes Page instead of removing it; the two visitor
  // settings turn to False in the same way.
  EXPECT_EQ(back->Text("Placement"), "Page");
  EXPECT_FALSE(back->Bool("OpenAtPage"));
  EXPECT_FALSE(back->Bool("RememberOpen"));
}

// The look and the keyboard's mode are optional too: a tree without them comes back without
// them unless one is chosen; the keyboard's mode is the Site look's and greyed for the Classic.
TEST_F(TreeDialog, LookAndKeyboardAreOptional) {
  frmTree& d = Open(BlankBase()->XMLText());
  EXPECT_EQ(Entries(d.lookCombo), QStringList({"Classic", "Site"}));
  // The shown texts are not always the stored ones: "Links and buttons" is saved as Disclosure, so
  // renaming an entry must not touch the stored word.
  EXPECT_EQ(Entries(d.keyboardCombo), QStringList({"Links and buttons", "Tree"}));
  EXPECT_EQ(d.lookCombo->currentText(), "Classic");
  EXPECT_EQ(d.keyboardCombo->currentText(), "Links and buttons");
  EXPECT_FALSE(d.keyboardCombo->isEnabled());
  ItemPtr back = Edited(d);
  for (const char* name : {"Look", "Keyboard"}) EXPECT_FALSE(back->Props().Exists(name)) << name;
  d.lookCombo->setCurrentIndex(1);
  EXPECT_TRUE(d.keyboardCombo->isEnabled());
  back = Edited(d);
  EXPECT_EQ(back->Text("Look"), "Site");
  // Choosing Site adds Look alone; the keyboard list still stands on its first entry and had no
  // property, so none is written.
  EXPECT_FALSE(back->Props().Exists("Keyboard"));
  d.keyboardCombo->setCurrentIndex(1);
  back = Edited(d);
  EXPECT_EQ(back->Text("Keyboard"), "Tree");
  frmTree& again = Open(back->XMLText());
  EXPECT_EQ(again.lookCombo->currentText(), "Site");
  EXPECT_EQ(again.keyboardCombo->currentText(), "Tree");
  // Both lists go back to their first entries, but the properties exist by now and are therefore
  // written, as Classic and Disclosure. The Classic look greys the keyboard list, and its value is
  // still saved.
  again.lookCombo->setCurrentIndex(0);
  again.keyboardCombo->setCurrentIndex(0);
  back = Edited(again);
  EXPECT_EQ(back->Text("Look"), "Classic");
  EXPECT_EQ(back->Text("Keyboard"), "Disclosure");
}

// The site's address and the trails' data are optional as well: a tree without them comes back
// without them; an address typed is checked on OK as a publish checks it, a bad one keeping the
// dialog open with the reason; a cleared address is taken out, so the tree has no sitemap.
TEST_F(TreeDialog, SiteAddressAndTrailDataAreOptionalAndTheAddressIsCheckedOnOk) {
  frmTree& d = Open(BlankBase()->XMLText());
  EXPECT_TRUE(d.siteAddressEdit->text().isEmpty());
  EXPECT_FALSE(d.trailDataCheck->isChecked());
  ItemPtr back = Edited(d);
  for (const char* name : {"SiteAddress", "TrailData"}) EXPECT_FALSE(back->Props().Exists(name)) << name;

  d.show();
  // One address for each kind of refusal: no scheme, a scheme other than http or https, and a
  // blank inside the path.
  const char* const refused[] = {"example.org", "ftp://example.org/", "https://example.org/a b/"};
  for (const char* typed : refused) {
    d.siteAddressEdit->clear();
    QTest::keyClicks(d.siteAddressEdit, typed);
    QTest::mouseClick(d.okButton, Qt::LeftButton);
    EXPECT_FALSE(d.IsOk()) << typed;
    EXPECT_TRUE(d.isVisible()) << typed;
    ASSERT_FALSE(prompts.Messages().empty());
    // The expected text is taken from the address check itself, so the dialog has to pass its
    // reason on unchanged and cannot drift into wording of its own.
    EXPECT_EQ(prompts.Messages().back(), modSitemapWriter::ValidSiteAddress(typed).outcome.reason());
    EXPECT_EQ(d.focusWidget(), d.siteAddressEdit) << "the field refused keeps the focus";
  }
  EXPECT_EQ(prompts.Messages().front(), "The site's address [example.org] must be an absolute address starting with http:// or https://.");
  d.siteAddressEdit->clear();
  // The address is trimmed before it is stored, so the blanks around it do no harm, unlike the one
  // inside the path that was refused above.
  QTest::keyClicks(d.siteAddressEdit, " https://example.org/docs ");
  // A check box takes a click only on its mark or text. In a wide dialog the centre may lie beyond
  // both, so the click goes 8 pixels in from the left, at half height.
  QTest::mouseClick(d.trailDataCheck, Qt::LeftButton, {}, QPoint(8, d.trailDataCheck->height() / 2));
  QTest::mouseClick(d.okButton, Qt::LeftButton);
  EXPECT_TRUE(d.IsOk());
  back = Edited(d);
  EXPECT_EQ(back->Text("SiteAddress"), "https://example.org/docs");
  EXPECT_TRUE(back->Bool("TrailData"));
  EXPECT_EQ(back->Cast("TrailData"), 'b');

  frmTree& again = Open(back->XMLText());
  EXPECT_EQ(again.siteAddressEdit->text(), "https://example.org/docs");
  EXPECT_TRUE(again.trailDataCheck->isChecked());
  again.show();
  again.siteAddressEdit->setFocus();
  QTest::keySequence(again.siteAddressEdit, QKeySequence::SelectAll);
  QTest::keyClick(again.siteAddressEdit, Qt::Key_Delete);
  QTest::mouseClick(again.trailDataCheck, Qt::LeftButton, {}, QPoint(8, again.trailDataCheck->height() / 2));
  // The refusals above are still recorded, so the count is taken before the click and must not
  // grow.
  const size_t told = prompts.Messages().size();
  QTest::mouseClick(again.okButton, Qt::LeftButton);
  EXPECT_TRUE(again.IsOk()) << "an empty address means no sitemap";
  EXPECT_EQ(prompts.Messages().size(), told);
  back = Edited(again);
  // The two settings leave differently: a cleared address removes its property, while an unticked
  // trail box stays as False.
  EXPECT_FALSE(back->Props().Exists("SiteAddress"));
  EXPECT_FALSE(back->Bool("TrailData"));
}
