#include "gui/ui/frmTree.h"

#include "gui/ui/cltMedia.h"
#include "gui/base/modList.h"
#include "gui/base/modLayout.h"
#include "gui/ui/modProps.h"
#include "gui/ui/modValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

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

// The size the dialog is designed at, and never smaller than.
constexpr QSize kDesign(431, 402);

} // namespace

frmTree::frmTree(Prompts& prompts, bool forceDimensions, QWidget* parent)
    : QDialog(parent), prompts_(prompts), item_(NewItem()) {
  setObjectName("frmTree");
  setWindowTitle("Tree Properties");
  modLayout::FixedDialog(this);
  modValues::SetBackColor(this, modValues::kEnabledColor);
  setAutoFillBackground(true);
  for (QLineEdit*& box : Text2) box = nullptr;

  QGroupBox* base = Frame(this, "Base", 250);
  auto* grid = Tight(new QGridLayout(base), 8, 5);
  int row = 0;
  auto wide = [&](QWidget* w) { grid->addWidget(w, row++, 0, 1, 2); };
  auto pair = [&](QWidget* left, QWidget* right) {
    grid->addWidget(left, row, 0);
    grid->addWidget(right, row++, 1);
  };
  wide(Note(base, "Note: The first tree item (the base, or root) is not visible in the exported tree.", 230));
  Check1 = Check(base, "Save Images in Tree File");
  wide(Check1);
  Check3 = Check(base, "Auto Size Bullet Images");
  wide(Check3);
  Text1[1] = Box(base, 60);
  pair(Caption(base, "Top Left X Pixel Position:"), Text1[1]);
  Text1[0] = Box(base, 60);
  pair(Caption(base, "Top Left Y Pixel Position:"), Text1[0]);
  Combo2 = Combo(base, 60, true);
  pair(Caption(base, "Height of each item:"), Combo2);
  Check2[0] = Check(base, "Show Treelines");
  Combo1[0] = Combo(base, 105, false);
  pair(Check2[0], Combo1[0]);
  Check2[1] = Check(base, "Show Plus/Minus");
  Combo1[1] = Combo(base, 105, false);
  pair(Check2[1], Combo1[1]);
  wide(Caption(base, "Background Color"));
  Text2[4] = Box(base, 230);
  wide(Text2[4]);
  wide(Caption(base, "Background Image"));
  ctlMedia1 = new cltMedia(prompts_, forceDimensions, base);
  AtLeast(ctlMedia1, {230, 0});
  wide(ctlMedia1);
  grid->setRowStretch(row, 1);

  Picture1 = new QLabel(this);
  AtLeast(Picture1, {157, 96});
  Picture1->setFrameShape(QFrame::Box);
  Picture1->setAlignment(Qt::AlignCenter);
  Picture1->setPixmap(Illustration());

  QGroupBox* defaults = Frame(this, "Defaults", 157);
  auto* fonts = Tight(new QGridLayout(defaults), 8, 5);
  Text2[3] = Box(defaults, 137);
  fonts->addWidget(Caption(defaults, "Default Link Target"), 0, 0, 1, 2);
  fonts->addWidget(Text2[3], 1, 0, 1, 2);
  fonts->addWidget(Caption(defaults, "Default Font"), 2, 0, 1, 2);
  const char* const fontCaptions[3] = {"Family:", "Color:", "Size:"};
  const int fontIndex[3] = {3, 4, 2};
  for (int i = 0; i < 3; ++i) {
    fonts->addWidget(Caption(defaults, fontCaptions[i]), 3 + i, 0);
    Combo1[fontIndex[i]] = Combo(defaults, 92, true);
    fonts->addWidget(Combo1[fontIndex[i]], 3 + i, 1);
  }
  fonts->setColumnStretch(1, 1);
  fonts->setRowStretch(6, 1);

  Command1[1] = Button(this, "&OK", {75, 25});
  Command1[1]->setDefault(true);
  Command1[0] = Button(this, "&Cancel", {75, 25});

  auto* right = Tight(new QVBoxLayout, 0, 6);
  right->addWidget(Picture1);
  right->addWidget(defaults);
  right->addStretch(1);
  right->addLayout(ButtonRow(Command1[1], Command1[0]));
  auto* columns = Tight(new QHBoxLayout(this), 8, 8);
  columns->addWidget(base, 1);
  columns->addLayout(right);
  FitDialog(this, kDesign);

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

void frmTree::showEvent(QShowEvent* event) {
  // The background field now holds the tree's image, whose name may need more room.
  FitDialog(this, kDesign);
  QDialog::showEvent(event);
}

void frmTree::accept() {
  isOk_ = true;
  QDialog::accept();
}

void frmTree::reject() {
  isOk_ = false;
  QDialog::reject();
}
