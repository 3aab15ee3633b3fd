#include "ui/frmTree.h"

#include "ui/cltMedia.h"
#include "ui/modList.h"
#include "ui/modLayout.h"
#include "ui/modProps.h"
#include "ui/modValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

using namespace modProps;
using namespace modLayout;

namespace {

// A small picture of an opened branch: bullets, tree lines and item bars.
QPixmap Illustration() {
  QPixmap pixmap(150, 90);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
  p.drawLine(14, 20, 14, 78);
  for (int y : {38, 58, 78}) p.drawLine(14, y, 30, y);
  p.setPen(Qt::NoPen);
  const QColor colours[4] = {QColor(0x33, 0x66, 0x99), QColor(0xCC, 0x99, 0x33), QColor(0x66, 0x99, 0x33),
                             QColor(0x99, 0x33, 0x66)};
  for (int i = 0; i < 4; ++i) {
    const int x = i ? 32 : 8, y = 10 + i * 20;
    p.setBrush(colours[i]);
    p.drawEllipse(x, y, 12, 12);
    p.setBrush(QColor(0xD0, 0xD0, 0xD0));
    p.drawRect(x + 18, y + 3, i ? 80 : 100, 6);
  }
  return pixmap;
}

} // namespace

frmTree::frmTree(Prompts& prompts, bool forceDimensions, QWidget* parent)
    : QDialog(parent), prompts_(prompts), item_(NewItem()) {
  setObjectName("frmTree");
  setWindowTitle("Tree Properties");
  modLayout::FixedDialog(this);
  setFixedSize(431, 402);
  modValues::SetBackColor(this, modValues::kEnabledColor);
  setAutoFillBackground(true);
  for (QLineEdit*& box : Text2) box = nullptr;

  auto* base = new QGroupBox("Base", this);
  base->setGeometry(8, 6, 250, 388);
  Caption(base, "Note: The first tree item (the base, or root) is not visible in the exported tree.", 10, 18,
          230, 32);
  Check1 = Check(base, "Save Images in Tree File", 10, 52, 230);
  Check3 = Check(base, "Auto Size Bullet Images", 10, 74, 230);
  Caption(base, "Top Left X Pixel Position:", 10, 102);
  Text1[1] = Box(base, 180, 99, 60);
  Caption(base, "Top Left Y Pixel Position:", 10, 128);
  Text1[0] = Box(base, 180, 125, 60);
  Caption(base, "Height of each item:", 10, 155);
  Combo2 = Combo(base, 180, 151, 60, true);
  Check2[0] = Check(base, "Show Treelines", 10, 182, 120);
  Combo1[0] = Combo(base, 135, 180, 105, false);
  Check2[1] = Check(base, "Show Plus/Minus", 10, 210, 120);
  Combo1[1] = Combo(base, 135, 208, 105, false);
  Caption(base, "Background Color", 10, 240);
  Text2[4] = Box(base, 10, 258, 230);
  Caption(base, "Background Image", 10, 290);
  ctlMedia1 = new cltMedia(prompts_, forceDimensions, base);
  ctlMedia1->setGeometry(10, 308, 230, 21);

  Picture1 = new QLabel(this);
  Picture1->setGeometry(266, 12, 157, 96);
  Picture1->setFrameShape(QFrame::Box);
  Picture1->setAlignment(Qt::AlignCenter);
  Picture1->setPixmap(Illustration());

  auto* defaults = new QGroupBox("Defaults", this);
  defaults->setGeometry(266, 114, 157, 220);
  Caption(defaults, "Default Link Target", 10, 18);
  Text2[3] = Box(defaults, 10, 36, 137);
  Caption(defaults, "Default Font", 10, 68);
  const char* const fontCaptions[3] = {"Family:", "Color:", "Size:"};
  const int fontIndex[3] = {3, 4, 2};
  for (int i = 0; i < 3; ++i) {
    Caption(defaults, fontCaptions[i], 10, 92 + i * 28);
    Combo1[fontIndex[i]] = Combo(defaults, 55, 89 + i * 28, 92, true);
  }

  Command1[1] = new QPushButton("&OK", this);
  Command1[1]->setGeometry(266, 366, 75, 25);
  Command1[1]->setDefault(true);
  Command1[0] = new QPushButton("&Cancel", this);
  Command1[0]->setGeometry(348, 366, 75, 25);
  connect(Command1[1], &QPushButton::clicked, this, &frmTree::accept);
  connect(Command1[0], &QPushButton::clicked, this, &frmTree::reject);
  for (QCheckBox* box : Check2) connect(box, &QCheckBox::clicked, this, &frmTree::EnableForm);

  // On load: the value lists and the background field, which takes a background of any size.
  modValues::FillMediaColors("Treelines", Combo1[0]);
  modValues::FillMediaColors("PlusMinus", Combo1[1]);
  modValues::FillHeights(Combo2);
  modValues::FillFontFamilies(Combo1[3]);
  modValues::FillColors(Combo1[4]);
  modValues::FillFontSizes(Combo1[2]);
  ctlMedia1->Inititialize("Backgrounds", "0x0");
}

void frmTree::setXMLText(const std::string& xml) {
  item_->setXMLText(xml);
  const clsItem& item = *item_;
  Text1[1]->setText(Text(item, "Left"));
  Text1[0]->setText(Text(item, "Top"));
  // The height and the colours select their list entry; a value not in the list selects none.
  const int height = modList::FindListIndex(Combo2, Text(item, "Height"));
  Combo2->setCurrentIndex(height);
  if (height < 0) Combo2->setEditText({});
  Check1->setChecked(Bool(item, "SaveImages"));
  Check3->setChecked(Bool(item, "StretchBullets"));
  Check2[0]->setChecked(Bool(item, "UseTreelines"));
  Check2[1]->setChecked(Bool(item, "UsePlusMinus"));
  Combo1[0]->setCurrentIndex(modList::FindListIndex(Combo1[0], Text(item, "TreelineColor")));
  Combo1[1]->setCurrentIndex(modList::FindListIndex(Combo1[1], Text(item, "PlusMinusColor")));
  Text2[4]->setText(Text(item, "BackColor"));
  ctlMedia1->setValue(Has(item, "BackImage") ? item.Text("BackImage") : std::string());
  Text2[3]->setText(Text(item, "LinkTarget"));
  if (Has(item, "FontFamily")) Combo1[3]->setEditText(Text(item, "FontFamily"));
  if (Has(item, "FontColor")) Combo1[4]->setEditText(Text(item, "FontColor"));
  if (Has(item, "FontSize")) Combo1[2]->setEditText(Text(item, "FontSize"));
  EnableForm();
}

std::string frmTree::XMLText() {
  clsItem& item = *item_;
  SetText(item, "Left", Text1[1]->text());
  SetText(item, "Top", Text1[0]->text());
  SetText(item, "Height", Combo2->currentText());
  SetBool(item, "UseTreelines", Check2[0]->isChecked());
  SetBool(item, "UsePlusMinus", Check2[1]->isChecked());
  SetBool(item, "SaveImages", Check1->isChecked());
  SetBool(item, "StretchBullets", Check3->isChecked());
  SetText(item, "TreelineColor", Combo1[0]->currentText());
  SetText(item, "PlusMinusColor", Combo1[1]->currentText());
  SetText(item, "BackColor", Text2[4]->text());
  SetImage(item, "BackImage", ctlMedia1->Value());
  SetText(item, "LinkTarget", Text2[3]->text());
  SetText(item, "FontFamily", Combo1[3]->currentText());
  SetText(item, "FontColor", Combo1[4]->currentText());
  SetText(item, "FontSize", Combo1[2]->currentText());
  return item.XMLText();
}

void frmTree::EnableForm() {
  modValues::EnableBox(Combo1[0], Check2[0]->isChecked());
  modValues::EnableBox(Combo1[1], Check2[1]->isChecked());
}

void frmTree::accept() {
  isOk_ = true;
  QDialog::accept();
}

void frmTree::reject() {
  isOk_ = false;
  QDialog::reject();
}
