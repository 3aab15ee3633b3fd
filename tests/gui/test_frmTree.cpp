#include "DialogFixture.h"

#include "gui/ui/cltMedia.h"
#include "gui/ui/frmTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace dialogtest;

namespace {

class TreeDialog : public DialogFixture {
protected:
  frmTree& Open(const std::string& xml) {
    dialog = std::make_unique<frmTree>(prompts, false);
    dialog->setXMLText(xml);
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
  EXPECT_EQ(d.Text1[1]->text(), "10");
  EXPECT_EQ(d.Text1[0]->text(), "10");
  EXPECT_EQ(d.Combo2->currentText(), "20");
  EXPECT_TRUE(d.Check1->isChecked());
  EXPECT_FALSE(d.Check3->isChecked());
  EXPECT_EQ(d.Combo1[0]->currentText(), "Gray");
  EXPECT_EQ(d.Combo1[3]->currentText(), "Sans-Serif");
  EXPECT_EQ(d.ctlMedia1->Library(), "Backgrounds");
  EXPECT_EQ(d.ctlMedia1->ForcedDimensions(), "0x0");
  EXPECT_EQ(Read(d.XMLText())->XMLText(), Read(xml)->XMLText());
}

TEST_F(TreeDialog, ColourListsHoldTheColourFoldersByTheirAdjustedNames) {
  frmTree d(prompts, false);
  // Dotted names (files and folders alike) are left out; the rest are capitalised.
  EXPECT_EQ(Entries(d.Combo1[0]), QStringList({"Black", "Darkblue", "Gray"}));
  EXPECT_EQ(d.Combo1[0]->currentIndex(), 0);
  EXPECT_EQ(Entries(d.Combo1[1]), QStringList({"Gray"}));
  EXPECT_EQ(Entries(d.Combo2), QStringList({"16", "20", "24", "28", "32"}));
  EXPECT_EQ(d.Combo2->currentText(), "20");
  EXPECT_FALSE(d.Combo1[0]->isEditable());
  EXPECT_TRUE(d.Combo2->isEditable());
  fs::remove_all(root / "Media" / "PlusMinus");
  frmTree without(prompts, false);
  EXPECT_EQ(without.Combo1[1]->count(), 0);
}

TEST_F(TreeDialog, ValuesNotInTheListsAreHandledAsDesigned) {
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
    const QComboBox* box = std::string(c.name) == "Height"          ? d.Combo2
                           : std::string(c.name) == "TreelineColor"  ? d.Combo1[0]
                           : std::string(c.name) == "PlusMinusColor" ? d.Combo1[1]
                           : std::string(c.name) == "FontSize"       ? d.Combo1[2]
                                                                     : d.Combo1[4];
    EXPECT_EQ(box->currentText().toStdString(), c.shown) << c.name << "=" << c.stored;
    EXPECT_EQ(Read(d.XMLText())->Text(c.name), c.back) << c.name << "=" << c.stored;
  }
}

TEST_F(TreeDialog, SwitchesGreyTheirColourListsWhichAreStillWrittenBack) {
  frmTree& d = Open(Base({{"TreelineColor", "Black"}}));
  EXPECT_TRUE(d.Combo1[0]->isEnabled());
  d.Check2[0]->click();
  EXPECT_FALSE(d.Combo1[0]->isEnabled());
  EXPECT_EQ(d.Combo1[0]->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
  EXPECT_TRUE(d.Combo1[1]->isEnabled());
  d.Check2[1]->click();
  EXPECT_FALSE(d.Combo1[1]->isEnabled());
  ItemPtr back = Read(d.XMLText());
  EXPECT_FALSE(back->Bool("UseTreelines"));
  EXPECT_FALSE(back->Bool("UsePlusMinus"));
  EXPECT_EQ(back->Text("TreelineColor"), "Black");
  EXPECT_EQ(back->Text("PlusMinusColor"), "Gray");
}

TEST_F(TreeDialog, EveryControlIsWrittenToItsPropertyAndTheRestPassesThrough) {
  ItemPtr base = BlankBase();
  const size_t children = base->SubItems().size();
  frmTree& d = Open(base->XMLText());
  d.Text1[1]->setText("5");
  d.Text1[0]->setText("7");
  d.Combo2->setEditText("28");
  d.Check1->click();
  d.Check3->click();
  d.Combo1[0]->setCurrentIndex(0);
  d.Text2[4]->setText("#FFEEDD");
  d.ctlMedia1->setValue("Backgrounds\\paper.gif");
  d.Text2[3]->setText("_blank");
  d.Combo1[3]->setEditText("Monospace");
  d.Combo1[4]->setEditText("Navy");
  d.Combo1[2]->setEditText("3");
  ItemPtr back = Read(d.XMLText());
  const std::pair<const char*, const char*> expected[] = {
      {"Left", "5"},          {"Top", "7"},           {"Height", "28"},        {"SaveImages", "False"},
      {"StretchBullets", "True"}, {"TreelineColor", "Black"}, {"BackColor", "#FFEEDD"},
      {"BackImage", "Backgrounds\\paper.gif"}, {"LinkTarget", "_blank"}, {"FontFamily", "Monospace"},
      {"FontColor", "Navy"}, {"FontSize", "3"},   {"Label", "New Tree"},   {"Type", "Base"},
      {"StaticView", "False"}};
  for (auto [name, value] : expected) EXPECT_EQ(back->Text(name), value) << name;
  EXPECT_EQ(back->SubItems().size(), children);
}

TEST_F(TreeDialog, OkCancelAndTheCloseBox) {
  for (int how = 0; how < 3; ++how) {
    frmTree& d = Open(Base({}));
    d.show();
    if (how == 0) d.Command1[1]->click();
    else if (how == 1) d.Command1[0]->click();
    else d.close();
    EXPECT_EQ(d.IsOk(), how == 0);
    EXPECT_FALSE(d.isVisible());
  }
}

TEST_F(TreeDialog, ABaseItemLackingPropertiesOpensAndIsCompleted) {
  frmTree& d = Open("<Item><Type>Base</Type><Label>Old</Label></Item>");
  EXPECT_EQ(d.Combo2->currentText(), "");
  EXPECT_EQ(d.Combo1[0]->currentIndex(), -1);
  EXPECT_FALSE(d.Combo1[0]->isEnabled());
  ItemPtr back = Read(d.XMLText());
  for (const char* name : {"Left", "Top", "Height", "TreelineColor", "BackColor", "LinkTarget"})
    EXPECT_EQ(back->Cast(name), 's') << name;
  for (const char* name : {"UseTreelines", "UsePlusMinus", "SaveImages", "StretchBullets"})
    EXPECT_EQ(back->Cast(name), 'b') << name;
  EXPECT_EQ(back->Cast("BackImage"), 'i');
}
