/*
 * Opens the item dialog on stored item XML, works its widgets directly, and checks both what is
 * shown and what is written back. Open parses the XML and loads the properties; the fixture's
 * Edited then yields the item as the dialog returns it, and its texts and cast letters are
 * compared. Messages are recorded in the fixture's prompts, where the tests read them. A later
 * Open replaces the dialog, so a reference from an earlier one must not be used again.
 */
#include "DialogFixture.h"

#include "gui/ui/cltMedia.h"
#include "gui/ui/frmItem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dialogtest;

namespace {

class ItemDialog : public DialogFixture {
protected:
  // The media folder is given before the properties, so that the media fields know it when their
  // values arrive. Assigning to dialog destroys the one from an earlier call, so a loop over cases
  // starts with a fresh dialog each time.
  frmItem& Open(const std::string& xml, const std::string& height = "20") {
    dialog = std::make_unique<frmItem>(prompts, height, false);
    dialog->setMediaFolder(folders.MediaPath);
    dialog->setProps(Read(xml)->Props());
    return *dialog;
  }
  std::unique_ptr<frmItem> dialog;
};

// Packs the background colour with red in the lowest byte and blue in the third. The grey of a
// disabled field, 224 in each channel, gives 224 + 224*256 + 224*65536 = 14737632; white gives
// 16777215.
uint32_t BoxColor(const QWidget* w) {
  QColor c = w->palette().color(QPalette::Base);
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// An item with every property of the mapping, as an older document holds it.
std::string FullItem(const std::string& useFont, const std::string& useTarget, const std::string& target) {
  // Values are stored in URL encoding: a plus stands for a blank and %5C for a backslash, so
  // Bullet+Icons%5Carrow%5F20%2Egif is read as Bullet Icons\arrow_20.gif. The arguments are
  // inserted as they are, so a caller has to encode them itself, as with %5Ftop.
  return "<Item><Type>Item</Type><Label>Home</Label><Opened>False</Opened>"
         "<Usecollapsed>False</Usecollapsed><imgCollapsed>Bullet+Icons%5Carrow%5F20%2Egif</imgCollapsed>"
         "<Useexpanded>True</Useexpanded><imgExpanded>Bullet+Icons%5Cdot%5F16%2Egif</imgExpanded>"
         "<Usemouseout>True</Usemouseout><imgMouseout>Menu+Pictures%5Chome%2Egif</imgMouseout>"
         "<Usemouseover>False</Usemouseover><imgMouseover></imgMouseover>"
         "<Usetext>False</Usetext><Text>Home+page</Text><Usefont>" + useFont + "</Usefont>"
         "<Fontfamily>Cursive</Fontfamily><Fontcolor>DarkBlue</Fontcolor><Fontsize>%2B2</Fontsize>"
         "<Linkurl>index%2Ehtml</Linkurl><Linktooltip>Start</Linktooltip>"
         "<Uselinktarget>" + useTarget + "</Uselinktarget><Linktarget>" + target + "</Linktarget>"
         "<Item><Type>Item</Type><Label>Child</Label></Item></Item>";
}

} // namespace

TEST_F(ItemDialog, BlankItemOpensAsDesignedAndComesBackUnchanged) {
  frmItem& d = Open(BlankItem());
  EXPECT_EQ(d.windowTitle(), "Item Properties");
  EXPECT_GE(d.width(), 453); // the designed size at least, more where the texts need it
  EXPECT_GE(d.height(), 452);
  EXPECT_EQ(d.labelEdit->text(), "New Item");
  EXPECT_TRUE(d.textCheck->isChecked());
  EXPECT_EQ(d.textEdit->text(), "New Item");
  // "Default" font: Font unchecked and disabled, the three boxes disabled but keeping values.
  EXPECT_TRUE(d.fontDefaultCheck->isChecked());
  EXPECT_FALSE(d.fontCheck->isChecked());
  EXPECT_FALSE(d.fontCheck->isEnabled());
  EXPECT_EQ(d.fontFamilyCombo->currentText(), "Sans-Serif");
  for (QComboBox* c : {d.fontFamilyCombo, d.fontColorCombo, d.fontSizeCombo}) {
    EXPECT_FALSE(c->isEnabled());
    EXPECT_EQ(BoxColor(c), 14737632u);
  }
  EXPECT_TRUE(d.linkTargetDefaultCheck->isChecked());
  EXPECT_FALSE(d.linkTargetEdit->isEnabled());
  for (cltMedia* m : {d.collapsedBullet, d.expandedBullet, d.mouseOutPicture, d.mouseOverPicture}) {
    EXPECT_FALSE(m->Enabled());
    EXPECT_EQ(m->Value(), "");
  }
  EXPECT_EQ(Edited(d)->XMLText(), Read(BlankItem())->XMLText());
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ItemDialog, ValueListsOfferTheirEntriesAndTheItemsValuesReplaceTheFirstSelection) {
  // Built without Open, because the lists' own first selections can be seen only before setProps
  // runs.
  frmItem d(prompts, "20", false);
  d.setMediaFolder(folders.MediaPath);
  auto entries = [](QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out.join(",").toStdString();
  };
  EXPECT_EQ(entries(d.fontFamilyCombo), "Serif,Sans-Serif,Cursive,Fantasy,Monospace");
  EXPECT_EQ(entries(d.fontColorCombo),
            "Black,White,Gray,Silver,Red,Green,Blue,Yellow,Purple,Olive,Navy,Aqua,Lime,Maroon,Teal,Fuchsia");
  EXPECT_EQ(entries(d.fontSizeCombo), "1,2,3,4,5,+1,-1");
  EXPECT_EQ(d.fontFamilyCombo->currentText(), "Serif");
  EXPECT_EQ(d.fontColorCombo->currentText(), "Black");
  EXPECT_EQ(d.fontSizeCombo->currentText(), "2");
  d.setProps(Read(FullItem("True", "False", ""))->Props());
  // Values not in the lists are shown and kept as typed.
  EXPECT_EQ(d.fontFamilyCombo->currentText(), "Cursive");
  EXPECT_EQ(d.fontColorCombo->currentText(), "DarkBlue");
  EXPECT_EQ(d.fontSizeCombo->currentText(), "+2");
  ItemPtr back = Edited(d);
  EXPECT_EQ(back->Text("FontColor"), "DarkBlue");
  EXPECT_EQ(back->Text("FontSize"), "+2");
}

TEST_F(ItemDialog, EveryControlIsWrittenBackEnabledOrNot) {
  frmItem& d = Open(FullItem("True", "False", ""));
  // Unchecked switches leave their fields disabled and grey, with their values.
  EXPECT_FALSE(d.collapsedBullet->Enabled());
  EXPECT_TRUE(d.expandedBullet->Enabled());
  EXPECT_FALSE(d.textEdit->isEnabled());
  EXPECT_EQ(BoxColor(d.textEdit), 14737632u);
  EXPECT_EQ(BoxColor(d.labelEdit), 16777215u);
  ItemPtr back = Edited(d);
  // Switches and values are independent: UseCollapsed is False here, yet the picture under it must
  // survive, so that ticking the switch later brings it back.
  EXPECT_FALSE(back->Bool("UseCollapsed"));
  EXPECT_EQ(back->Text("Collapsed"), "Bullet Icons\\arrow_20.gif");
  EXPECT_EQ(back->Text("Expanded"), "Bullet Icons\\dot_16.gif");
  EXPECT_EQ(back->Text("MouseOut"), "Menu Pictures\\home.gif");
  EXPECT_EQ(back->Text("MouseOver"), "");
  EXPECT_FALSE(back->Bool("UseText"));
  EXPECT_EQ(back->Text("Text"), "Home page");
  EXPECT_EQ(back->Cast("UseFont"), 'b');
  EXPECT_TRUE(back->Bool("UseFont"));
  EXPECT_EQ(back->Text("LinkURL"), "index.html");
  EXPECT_EQ(back->Text("LinkToolTip"), "Start");
  // Properties the dialog does not show pass through.
  EXPECT_EQ(back->Text("Opened"), "False");
}

TEST_F(ItemDialog, FontDefaultAndFontSwitchEnableInTurn) {
  frmItem& d = Open(BlankItem());
  d.fontDefaultCheck->click(); // Default off
  EXPECT_TRUE(d.fontCheck->isEnabled());
  EXPECT_FALSE(d.fontFamilyCombo->isEnabled());
  d.fontCheck->click(); // Font on
  for (QComboBox* c : {d.fontFamilyCombo, d.fontColorCombo, d.fontSizeCombo}) {
    EXPECT_TRUE(c->isEnabled());
    EXPECT_EQ(BoxColor(c), 16777215u);
  }
  EXPECT_TRUE(Edited(d)->Bool("UseFont"));
  d.fontDefaultCheck->click(); // Default on again: Font keeps its tick but is disabled, and so are the boxes
  EXPECT_FALSE(d.fontCheck->isEnabled());
  EXPECT_FALSE(d.fontSizeCombo->isEnabled());
  ItemPtr back = Edited(d);
  // Default wins over the ticked Font box: both are on at this point, and the stored value is the
  // text Default instead of True.
  EXPECT_EQ(back->Cast("UseFont"), 'd');
  EXPECT_EQ(back->Text("UseFont"), "Default");
}

TEST_F(ItemDialog, LinkTargetSwitchFollowsTheDefaultBoxAndTheTargetText) {
  // With Default off, the switch is worked out from whether the target holds anything but blanks.
  // The stored value loses to that, so False with %5Ftop, read as _top, comes back as True.
  struct Case {
    const char* stored;
    const char* target;
    bool untickDefault;
    char cast;
    const char* value;
  } cases[] = {
      {"Default", "", false, 'd', "Default"},
      {"Default", "", true, 'b', "False"},
      {"Default", "x", true, 'b', "True"},
      {"True", "+++", false, 'b', "False"}, // blanks only: no target
      {"False", "%5Ftop", false, 'b', "True"},
  };
  for (const Case& c : cases) {
    frmItem& d = Open(FullItem("True", c.stored, c.target));
    if (c.untickDefault) d.linkTargetDefaultCheck->click();
    EXPECT_EQ(d.linkTargetEdit->isEnabled(), !d.linkTargetDefaultCheck->isChecked());
    ItemPtr back = Edited(d);
    EXPECT_EQ(back->Cast("UseLinkTarget"), c.cast) << c.stored << " " << c.target;
    EXPECT_EQ(back->Text("UseLinkTarget"), c.value) << c.stored << " " << c.target;
  }
}

TEST_F(ItemDialog, LabelFollowsTheTextOnlyAfterLoading) {
  frmItem& d = Open(FullItem("True", "False", ""));
  EXPECT_EQ(d.labelEdit->text(), "Home"); // loading "Home page" into the text box copied nothing
  // The item is stored with Usetext False, so the text box is disabled and would take no keys
  // until this click enables it.
  d.textCheck->click();
  d.textEdit->setFocus();
  // Puts the cursor behind the last character without selecting, so that the typed mark is
  // appended and Backspace removes just that.
  d.textEdit->end(false);
  QTest::keyClicks(d.textEdit, "!");
  EXPECT_EQ(d.labelEdit->text(), "Home page!");
  QTest::keyClick(d.textEdit, Qt::Key_Backspace);
  EXPECT_EQ(d.labelEdit->text(), "Home page");
  EXPECT_EQ(Edited(d)->Text("Label"), "Home page");
}

TEST_F(ItemDialog, OkNeedsALabelAndTakesOneFromTheText) {
  const std::string message = "You must enter a label for this item.\r\n\r\n"
                              "The label value is not visible in the final tree\r\n"
                              "and would generally be the same as the text value.\r\n"
                              "However, since the text value can be disabled,\r\n"
                              "the label value is used to identify the item.";
  // The text is copied into the label only when the label is blank and the text is not. It is
  // copied untrimmed: a label of two blanks and the text " Products " end as " Products ", while
  // three blanks with a blank text stay as they are and are refused.
  struct Case {
    QString label, text;
    bool ok;
    QString finalLabel;
  } cases[] = {
      {"", "Products", true, "Products"},
      {"  ", " Products ", true, " Products "},
      {"", "", false, ""},
      {"   ", "  ", false, "   "},
      {"Shop", "", true, "Shop"},
  };
  for (const Case& c : cases) {
    // The recorded prompts outlive each dialog, and the whole list is compared below, so a refusal
    // from the previous case has to be cleared first.
    prompts.shown.clear();
    frmItem& d = Open(BlankItem());
    d.show();
    d.textEdit->setText(c.text);
    // Set after the text, since a change of the text can carry over into the label and replace the
    // case's own value.
    d.labelEdit->setText(c.label);
    d.okButton->click();
    EXPECT_EQ(d.IsOk(), c.ok) << c.label.toStdString() << "|" << c.text.toStdString();
    EXPECT_EQ(d.isVisible(), !c.ok);
    EXPECT_EQ(d.labelEdit->text(), c.finalLabel);
    EXPECT_EQ(prompts.Messages(), c.ok ? std::vector<std::string>{} : std::vector<std::string>{message});
    if (!c.ok) {
      EXPECT_EQ(prompts.shown.back().icon, PromptIcon::Information);
    }
  }
}

TEST_F(ItemDialog, CancelAndTheCloseBoxAreNotOk) {
  for (int how = 0; how < 2; ++how) {
    frmItem& d = Open(BlankItem());
    d.show();
    if (how == 0) {
      d.cancelButton->click();
    } else {
      d.close();
    }
    EXPECT_FALSE(d.IsOk());
    EXPECT_FALSE(d.isVisible());
  }
}

TEST_F(ItemDialog, MediaFieldsRequireTheTreeHeight) {
  // The height is trimmed and becomes part of the forced size: " 24 " gives 24x24 for the expanded
  // bullet and 24x0 for the mouse-over picture.
  frmItem& d = Open(BlankItem(), " 24 ");
  EXPECT_EQ(d.collapsedBullet->Library(), "Bullet Icons");
  EXPECT_EQ(d.expandedBullet->ForcedDimensions(), "24x24");
  EXPECT_EQ(d.mouseOutPicture->Library(), "Menu Pictures");
  EXPECT_EQ(d.mouseOverPicture->ForcedDimensions(), "24x0");
}

TEST_F(ItemDialog, AnItemLackingPropertiesOpensEmptyAndIsCompleted) {
  // Absent properties leave these switches off and the font list on its first entry. Writing back
  // then creates the missing properties with their casts, which is why Collapsed comes back as 'i'
  // though the item never held it.
  frmItem& d = Open("<Item><Type>Item</Type><Label>Bare</Label></Item>");
  EXPECT_EQ(d.labelEdit->text(), "Bare");
  EXPECT_FALSE(d.collapsedBulletCheck->isChecked());
  EXPECT_FALSE(d.fontDefaultCheck->isChecked());
  EXPECT_EQ(d.fontFamilyCombo->currentText(), "Serif");
  d.collapsedBulletCheck->click();
  d.linkTargetEdit->setText("main");
  ItemPtr back = Edited(d);
  EXPECT_TRUE(back->Bool("UseCollapsed"));
  EXPECT_EQ(back->Cast("Collapsed"), 'i');
  EXPECT_EQ(back->Cast("UseFont"), 'b');
  EXPECT_EQ(back->Text("FontFamily"), "Serif");
  EXPECT_TRUE(back->Bool("UseLinkTarget"));
  EXPECT_EQ(back->Text("LinkTarget"), "main");
  EXPECT_EQ(back->Text("Type"), "Item");
}
