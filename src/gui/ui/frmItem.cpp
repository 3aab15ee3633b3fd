#include "gui/ui/frmItem.h"

#include "core/base/Prompts.h"
#include "core/model/modCommon.h"
#include "gui/ui/cltMedia.h"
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
#include <QPushButton>
#include <QVBoxLayout>

using namespace modProps;
using namespace modLayout;

namespace {

const char* const kMediaProps[4] = {"Collapsed", "Expanded", "MouseOut", "MouseOver"};
const char* const kUseProps[4] = {"UseCollapsed", "UseExpanded", "UseMouseOut", "UseMouseOver"};
const char* const kFontProps[3] = {"FontFamily", "FontColor", "FontSize"};
// The size the dialog is designed at, and never smaller than.
constexpr QSize kDesign(453, 452);

} // namespace

frmItem::frmItem(Prompts& prompts, const std::string& height, bool forceDimensions, QWidget* parent)
    : QDialog(parent), prompts_(prompts), item_(NewItem()) {
  setObjectName("frmItem");
  setWindowTitle("Item Properties");
  modLayout::FixedDialog(this);
  modValues::SetBackColor(this, modValues::kEnabledColor);
  setAutoFillBackground(true);

  auto* top = Tight(new QHBoxLayout, 0, 6);
  top->addWidget(Caption(this, "Label:"));
  Text3 = Box(this, 225);
  Text3->setText("(None Specifyed)");
  top->addWidget(Text3, 1);
  top->addWidget(Caption(this, "(Not used in actual tree)"));

  // A frame of two image fields, each under its check box, and a note below them.
  auto mediaFrame = [&](const QString& title, const QString& first, const QString& second, const QString& note,
                        int index, cltMedia*& one, cltMedia*& two) {
    QGroupBox* frame = Frame(this, title, 215);
    auto* rows = Tight(new QVBoxLayout(frame), 8, 4);
    Check1[index] = Check(frame, first);
    one = new cltMedia(prompts_, forceDimensions, frame);
    AtLeast(one, {195, 0});
    Check1[index + 1] = Check(frame, second);
    two = new cltMedia(prompts_, forceDimensions, frame);
    AtLeast(two, {195, 0});
    for (QWidget* w : {static_cast<QWidget*>(Check1[index]), static_cast<QWidget*>(one),
                       static_cast<QWidget*>(Check1[index + 1]), static_cast<QWidget*>(two)})
      rows->addWidget(w);
    rows->addWidget(Note(frame, note, 195));
    rows->addStretch(1);
    return frame;
  };
  QGroupBox* bullet = mediaFrame("Bullet", "Collapsed Bullet", "Expanded Bullet",
                                 "Note: Bullet height and width should be the same as the 'Height of Each Item' "
                                 "value in the 'Tree Properties'.",
                                 0, ctlMedia1, ctlMedia2);
  QGroupBox* pictures = mediaFrame(
      "Pictures", "Mouse Out Picture", "Mouse Over Picture",
      "Note: The height should be the same as the 'Height of Each Item' value in the 'Tree Properties'.", 2,
      ctlMedia3, ctlMedia4);

  for (QCheckBox*& box : Check4) box = nullptr;
  for (QLineEdit*& box : Text2) box = nullptr;

  QGroupBox* text = Frame(this, "Text", 215);
  auto* textRows = Tight(new QGridLayout(text), 8, 4);
  Check2 = Check(text, "Text");
  Text1 = Box(text, 195);
  Check3 = Check(text, "Font");
  Check4[2] = Check(text, "Default");
  textRows->addWidget(Check2, 0, 0, 1, 2);
  textRows->addWidget(Text1, 1, 0, 1, 2);
  textRows->addWidget(Caption(text, "(Can include some HTML tags)"), 2, 0, 1, 2);
  auto* fontRow = Tight(new QHBoxLayout, 0, 12);
  fontRow->addWidget(Check3);
  fontRow->addWidget(Check4[2]);
  fontRow->addStretch(1);
  textRows->addLayout(fontRow, 3, 0, 1, 2);
  const char* const fontCaptions[3] = {"Family:", "Color:", "Size:"};
  for (int i = 0; i < 3; ++i) {
    textRows->addWidget(Caption(text, fontCaptions[i]), 4 + i, 0);
    Combo1[i] = Combo(text, 145, true);
    textRows->addWidget(Combo1[i], 4 + i, 1);
  }
  textRows->setColumnStretch(1, 1);
  textRows->setRowStretch(7, 1);

  QGroupBox* anchor = Frame(this, "Anchor", 215);
  auto* anchorRows = Tight(new QVBoxLayout(anchor), 8, 4);
  Text2[4] = Box(anchor, 195);
  Text2[6] = Box(anchor, 195);
  Check4[3] = Check(anchor, "Default");
  Text2[5] = Box(anchor, 195);
  anchorRows->addWidget(Caption(anchor, "Link URL"));
  anchorRows->addWidget(Text2[4]);
  anchorRows->addWidget(Caption(anchor, "Link ToolTip"));
  anchorRows->addWidget(Text2[6]);
  auto* targetRow = Tight(new QHBoxLayout, 0, 12);
  targetRow->addWidget(Caption(anchor, "Link Target"));
  targetRow->addWidget(Check4[3]);
  targetRow->addStretch(1);
  anchorRows->addLayout(targetRow);
  anchorRows->addWidget(Text2[5]);
  anchorRows->addStretch(1);

  Command1[1] = Button(this, "&OK", {75, 25});
  Command1[1]->setDefault(true);
  Command1[0] = Button(this, "&Cancel", {75, 25});

  auto* frames = Tight(new QGridLayout, 0, 7);
  frames->addWidget(bullet, 0, 0);
  frames->addWidget(pictures, 0, 1);
  frames->addWidget(text, 1, 0);
  frames->addWidget(anchor, 1, 1);
  frames->setColumnStretch(0, 1);
  frames->setColumnStretch(1, 1);
  auto* rows = Tight(new QVBoxLayout(this), 8, 6);
  rows->addLayout(top);
  rows->addLayout(frames, 1);
  rows->addLayout(ButtonRow(Command1[1], Command1[0]));
  FitDialog(this, kDesign);

  connect(Command1[1], &QPushButton::clicked, this, &frmItem::Confirm);
  connect(Command1[0], &QPushButton::clicked, this, &frmItem::reject);

  for (QCheckBox* box : {Check1[0], Check1[1], Check1[2], Check1[3], Check2, Check3, Check4[2], Check4[3]})
    connect(box, &QCheckBox::clicked, this, &frmItem::EnableForm);
  connect(Text1, &QLineEdit::textChanged, this, &frmItem::TextChanged);

  // On load: the value lists, then the media fields with their categories and required sizes.
  modValues::FillFontFamilies(Combo1[0]);
  modValues::FillColors(Combo1[1]);
  modValues::FillFontSizes(Combo1[2]);
  const std::string h = modCommon::Trim(height);
  ctlMedia1->Inititialize("Bullet Icons", h + "x" + h);
  ctlMedia2->Inititialize("Bullet Icons", h + "x" + h);
  ctlMedia3->Inititialize("Menu Pictures", h + "x0");
  ctlMedia4->Inititialize("Menu Pictures", h + "x0");
}

cltMedia* frmItem::Media(int index) const {
  cltMedia* const fields[4] = {ctlMedia1, ctlMedia2, ctlMedia3, ctlMedia4};
  return fields[index];
}

void frmItem::setXMLText(const std::string& xml) {
  loaded_ = false;
  item_->setXMLText(xml);
  const clsItem& item = *item_;
  if (Has(item, "Label")) Text3->setText(Text(item, "Label"));
  for (int i = 0; i < 4; ++i) {
    Check1[i]->setChecked(Bool(item, kUseProps[i]));
    Media(i)->setValue(Has(item, kMediaProps[i]) ? item.Text(kMediaProps[i]) : std::string());
  }
  Check2->setChecked(Bool(item, "UseText"));
  Text1->setText(Text(item, "Text"));
  const bool fontDefault = Cast(item, "UseFont") == 'd';
  Check4[2]->setChecked(fontDefault);
  Check3->setChecked(!fontDefault && Bool(item, "UseFont"));
  for (int i = 0; i < 3; ++i)
    if (Has(item, kFontProps[i])) Combo1[i]->setEditText(Text(item, kFontProps[i]));
  Text2[4]->setText(Text(item, "LinkURL"));
  Text2[6]->setText(Text(item, "LinkToolTip"));
  Check4[3]->setChecked(Cast(item, "UseLinkTarget") == 'd');
  Text2[5]->setText(Text(item, "LinkTarget"));
  EnableForm();
  loaded_ = true;
}

std::string frmItem::XMLText() {
  clsItem& item = *item_;
  SetText(item, "Label", Text3->text());
  for (int i = 0; i < 4; ++i) {
    SetBool(item, kUseProps[i], Check1[i]->isChecked());
    SetImage(item, kMediaProps[i], Media(i)->Value());
  }
  SetBool(item, "UseText", Check2->isChecked());
  SetText(item, "Text", Text1->text());
  if (Check4[2]->isChecked()) SetDefault(item, "UseFont");
  else SetBool(item, "UseFont", Check3->isChecked());
  for (int i = 0; i < 3; ++i) SetText(item, kFontProps[i], Combo1[i]->currentText());
  SetText(item, "LinkURL", Text2[4]->text());
  SetText(item, "LinkToolTip", Text2[6]->text());
  if (Check4[3]->isChecked()) SetDefault(item, "UseLinkTarget");
  else SetBool(item, "UseLinkTarget", !Text2[5]->text().trimmed().isEmpty());
  SetText(item, "LinkTarget", Text2[5]->text());
  return item.XMLText();
}

void frmItem::EnableForm() {
  for (int i = 0; i < 4; ++i) {
    const bool on = Check1[i]->isChecked();
    Media(i)->setEnabled(on);
    Media(i)->setBackColor(on ? modValues::kEnabledColor : modValues::kDisabledColor);
  }
  modValues::EnableBox(Text1, Check2->isChecked());
  Check3->setEnabled(!Check4[2]->isChecked());
  const bool font = Check3->isChecked() && Check3->isEnabled();
  for (QComboBox* combo : Combo1) modValues::EnableBox(combo, font);
  modValues::EnableBox(Text2[5], !Check4[3]->isChecked());
  for (QLineEdit* box : {Text3, Text2[4], Text2[6]}) modValues::EnableBox(box, true);
}

void frmItem::showEvent(QShowEvent* event) {
  // The fields now hold the item's images, whose names may need more room.
  FitDialog(this, kDesign);
  QDialog::showEvent(event);
}

void frmItem::TextChanged() {
  if (loaded_) Text3->setText(Text1->text());
}

void frmItem::Confirm() {
  if (Text3->text().trimmed().isEmpty() && !Text1->text().trimmed().isEmpty()) Text3->setText(Text1->text());
  if (Text3->text().trimmed().isEmpty()) {
    prompts_.Message("You must enter a label for this item.\r\n\r\n"
                     "The label value is not visible in the final tree\r\n"
                     "and would generally be the same as the text value.\r\n"
                     "However, since the text value can be disabled,\r\n"
                     "the label value is used to identify the item.",
                     PromptIcon::Information);
    return;
  }
  isOk_ = true;
  accept();
}

void frmItem::reject() {
  isOk_ = false;
  QDialog::reject();
}
