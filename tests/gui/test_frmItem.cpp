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
  frmItem& Open(const std::string& xml, const std::string& height = "20") {
    dialog = std::make_unique<frmItem>(prompts, height, false);
    dialog->setXMLText(xml);
    return *dialog;
  }
  std::unique_ptr<frmItem> dialog;
};

uint32_t BoxColor(const QWidget* w) {
  QColor c = w->palette().color(QPalette::Base);
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// An item with every property of the mapping, as an older document holds it.
std::string FullItem(const std::string& useFont, const std::string& useTarget, const std::string& target) {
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
  EXPECT_EQ(d.Text3->text(), "New Item");
  EXPECT_TRUE(d.Check2->isChecked());
  EXPECT_EQ(d.Text1->text(), "New Item");
  // "Default" font: Font unchecked and disabled, the three boxes disabled but keeping values.
  EXPECT_TRUE(d.Check4[2]->isChecked());
  EXPECT_FALSE(d.Check3->isChecked());
  EXPECT_FALSE(d.Check3->isEnabled());
  EXPECT_EQ(d.Combo1[0]->currentText(), "Sans-Serif");
  for (QComboBox* c : d.Combo1) {
    EXPECT_FALSE(c->isEnabled());
    EXPECT_EQ(BoxColor(c), 14737632u);
  }
  EXPECT_TRUE(d.Check4[3]->isChecked());
  EXPECT_FALSE(d.Text2[5]->isEnabled());
  for (cltMedia* m : {d.ctlMedia1, d.ctlMedia2, d.ctlMedia3, d.ctlMedia4}) {
    EXPECT_FALSE(m->Enabled());
    EXPECT_EQ(m->Value(), "");
  }
  EXPECT_EQ(Read(d.XMLText())->XMLText(), Read(BlankItem())->XMLText());
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ItemDialog, ValueListsOfferTheirEntriesAndTheItemsValuesReplaceTheFirstSelection) {
  frmItem d(prompts, "20", false);
  auto entries = [](QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out.join(",").toStdString();
  };
  EXPECT_EQ(entries(d.Combo1[0]), "Serif,Sans-Serif,Cursive,Fantasy,Monospace");
  EXPECT_EQ(entries(d.Combo1[1]),
            "Black,White,Gray,Silver,Red,Green,Blue,Yellow,Purple,Olive,Navy,Aqua,Lime,Maroon,Teal,Fuchsia");
  EXPECT_EQ(entries(d.Combo1[2]), "1,2,3,4,5,+1,-1");
  EXPECT_EQ(d.Combo1[0]->currentText(), "Serif");
  EXPECT_EQ(d.Combo1[1]->currentText(), "Black");
  EXPECT_EQ(d.Combo1[2]->currentText(), "2");
  d.setXMLText(FullItem("True", "False", ""));
  // Values not in the lists are shown and kept as typed.
  EXPECT_EQ(d.Combo1[0]->currentText(), "Cursive");
  EXPECT_EQ(d.Combo1[1]->currentText(), "DarkBlue");
  EXPECT_EQ(d.Combo1[2]->currentText(), "+2");
  ItemPtr back = Read(d.XMLText());
  EXPECT_EQ(back->Text("FontColor"), "DarkBlue");
  EXPECT_EQ(back->Text("FontSize"), "+2");
}

TEST_F(ItemDialog, EveryControlIsWrittenBackEnabledOrNot) {
  frmItem& d = Open(FullItem("True", "False", ""));
  // Unchecked switches leave their fields disabled and grey, with their values.
  EXPECT_FALSE(d.ctlMedia1->Enabled());
  EXPECT_TRUE(d.ctlMedia2->Enabled());
  EXPECT_FALSE(d.Text1->isEnabled());
  EXPECT_EQ(BoxColor(d.Text1), 14737632u);
  EXPECT_EQ(BoxColor(d.Text3), 16777215u);
  ItemPtr back = Read(d.XMLText());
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
  // Sub-items and properties the dialog does not show pass through.
  ASSERT_EQ(back->SubItems().size(), 1u);
  EXPECT_EQ(back->SubItem(1)->Text("Label"), "Child");
  EXPECT_EQ(back->Text("Opened"), "False");
}

TEST_F(ItemDialog, FontDefaultAndFontSwitchEnableInTurn) {
  frmItem& d = Open(BlankItem());
  d.Check4[2]->click(); // Default off
  EXPECT_TRUE(d.Check3->isEnabled());
  EXPECT_FALSE(d.Combo1[0]->isEnabled());
  d.Check3->click(); // Font on
  for (QComboBox* c : d.Combo1) {
    EXPECT_TRUE(c->isEnabled());
    EXPECT_EQ(BoxColor(c), 16777215u);
  }
  EXPECT_TRUE(Read(d.XMLText())->Bool("UseFont"));
  d.Check4[2]->click(); // Default on again: Font keeps its tick but is disabled, and so are the boxes
  EXPECT_FALSE(d.Check3->isEnabled());
  EXPECT_FALSE(d.Combo1[2]->isEnabled());
  ItemPtr back = Read(d.XMLText());
  EXPECT_EQ(back->Cast("UseFont"), 'd');
  EXPECT_EQ(back->Text("UseFont"), "Default");
}

TEST_F(ItemDialog, LinkTargetSwitchFollowsTheDefaultBoxAndTheTargetText) {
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
    if (c.untickDefault) d.Check4[3]->click();
    EXPECT_EQ(d.Text2[5]->isEnabled(), !d.Check4[3]->isChecked());
    ItemPtr back = Read(d.XMLText());
    EXPECT_EQ(back->Cast("UseLinkTarget"), c.cast) << c.stored << " " << c.target;
    EXPECT_EQ(back->Text("UseLinkTarget"), c.value) << c.stored << " " << c.target;
  }
}

TEST_F(ItemDialog, LabelFollowsTheTextOnlyAfterLoading) {
  frmItem& d = Open(FullItem("True", "False", ""));
  EXPECT_EQ(d.Text3->text(), "Home"); // loading "Home page" into the text box copied nothing
  d.Check2->click();
  d.Text1->setFocus();
  d.Text1->end(false);
  QTest::keyClicks(d.Text1, "!");
  EXPECT_EQ(d.Text3->text(), "Home page!");
  QTest::keyClick(d.Text1, Qt::Key_Backspace);
  EXPECT_EQ(d.Text3->text(), "Home page");
  EXPECT_EQ(Read(d.XMLText())->Text("Label"), "Home page");
}

TEST_F(ItemDialog, OkNeedsALabelAndTakesOneFromTheText) {
  const std::string message = "You must enter a label for this item.\r\n\r\n"
                              "The label value is not visible in the final tree\r\n"
                              "and would generally be the same as the text value.\r\n"
                              "However, since the text value can be disabled,\r\n"
                              "the label value is used to identify the item.";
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
    prompts.shown.clear();
    frmItem& d = Open(BlankItem());
    d.show();
    d.Text1->setText(c.text);
    d.Text3->setText(c.label);
    d.Command1[1]->click();
    EXPECT_EQ(d.IsOk(), c.ok) << c.label.toStdString() << "|" << c.text.toStdString();
    EXPECT_EQ(d.isVisible(), !c.ok);
    EXPECT_EQ(d.Text3->text(), c.finalLabel);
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
      d.Command1[0]->click();
    } else {
      d.close();
    }
    EXPECT_FALSE(d.IsOk());
    EXPECT_FALSE(d.isVisible());
  }
}

TEST_F(ItemDialog, MediaFieldsRequireTheTreeHeight) {
  frmItem& d = Open(BlankItem(), " 24 ");
  EXPECT_EQ(d.ctlMedia1->Library(), "Bullet Icons");
  EXPECT_EQ(d.ctlMedia2->ForcedDimensions(), "24x24");
  EXPECT_EQ(d.ctlMedia3->Library(), "Menu Pictures");
  EXPECT_EQ(d.ctlMedia4->ForcedDimensions(), "24x0");
}

TEST_F(ItemDialog, AnItemLackingPropertiesOpensEmptyAndIsCompleted) {
  frmItem& d = Open("<Item><Type>Item</Type><Label>Bare</Label></Item>");
  EXPECT_EQ(d.Text3->text(), "Bare");
  EXPECT_FALSE(d.Check1[0]->isChecked());
  EXPECT_FALSE(d.Check4[2]->isChecked());
  EXPECT_EQ(d.Combo1[0]->currentText(), "Serif");
  d.Check1[0]->click();
  d.Text2[5]->setText("main");
  ItemPtr back = Read(d.XMLText());
  EXPECT_TRUE(back->Bool("UseCollapsed"));
  EXPECT_EQ(back->Cast("Collapsed"), 'i');
  EXPECT_EQ(back->Cast("UseFont"), 'b');
  EXPECT_EQ(back->Text("FontFamily"), "Serif");
  EXPECT_TRUE(back->Bool("UseLinkTarget"));
  EXPECT_EQ(back->Text("LinkTarget"), "main");
  EXPECT_EQ(back->Text("Type"), "Item");
}
