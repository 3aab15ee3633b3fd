/*
 * Shows an item's properties in a form and turns the form back into a property set, for one item
 * or several at once. Loading fills the controls, opens or closes them by their check boxes and
 * then takes a snapshot of what the form itself yields; asking for the changed names compares the
 * form with that snapshot. Where several items differ, the control is shown as mixed and counts as
 * changed only once the user has given it a value. The loading flag keeps the text box from
 * overwriting the label while code fills the fields, so both loaders must lower it first and raise
 * it last.
 */
#include "gui/ui/frmItem.h"

#include "core/base/Prompts.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "gui/base/modLayout.h"
#include "gui/ui/cltMedia.h"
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

#include <algorithm>

using namespace modProps;
using namespace modLayout;

namespace {

// The size the dialog is designed at, and never smaller than.
constexpr QSize kDesign(453, 452);

} // namespace

// The frames must be built before the connections and Initialize, because their builders set the
// member pointers that both use.
frmItem::frmItem(Prompts& prompts, const std::string& height, bool forceDimensions, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  setObjectName("frmItem");
  setWindowTitle("Item Properties");
  modLayout::FixedDialog(this);
  modValues::SetBackColor(this, modValues::kEnabledColor);
  setAutoFillBackground(true);

  auto* top = Tight(new QHBoxLayout, 0, 6);
  top->addWidget(Caption(this, "Label:"));
  labelEdit = Box(this, 225);
  // Real text, not a placeholder: it stays in the box when the loaded set has no label property,
  // and Props then returns it as the label.
  labelEdit->setText("(None Specifyed)");
  top->addWidget(labelEdit, 1);
  top->addWidget(Caption(this, "(Not used in actual tree)"));

  // The last four arguments are references to member pointers, which MediaFrame fills with the
  // controls it creates.
  QGroupBox* bullet = MediaFrame("Bullet", "Collapsed Bullet", "Expanded Bullet",
                                 "Note: Bullet height and width should be the same as the 'Height of Each Item' "
                                 "value in the 'Tree Properties'.",
                                 forceDimensions, collapsedBulletCheck, collapsedBullet, expandedBulletCheck,
                                 expandedBullet);
  QGroupBox* pictures = MediaFrame(
      "Pictures", "Mouse Out Picture", "Mouse Over Picture",
      "Note: The height should be the same as the 'Height of Each Item' value in the 'Tree Properties'.",
      forceDimensions, mouseOutCheck, mouseOutPicture, mouseOverCheck, mouseOverPicture);
  QGroupBox* text = TextFrame();
  QGroupBox* anchor = AnchorFrame();

  okButton = Button(this, "&OK", {75, 25});
  okButton->setDefault(true);
  cancelButton = Button(this, "&Cancel", {75, 25});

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
  rows->addLayout(ButtonRow(okButton, cancelButton));
  FitDialog(this, kDesign);

  connect(okButton, &QPushButton::clicked, this, &frmItem::Confirm);
  connect(cancelButton, &QPushButton::clicked, this, &frmItem::reject);
  // Uses clicked, which only the user's clicks emit. Setting the boxes from code does not run
  // EnableForm, so both setProps overloads call it themselves once all boxes are set.
  for (QCheckBox* box : {collapsedBulletCheck, expandedBulletCheck, mouseOutCheck, mouseOverCheck, textCheck,
                         fontCheck, fontDefaultCheck, linkTargetDefaultCheck})
    connect(box, &QCheckBox::clicked, this, &frmItem::EnableForm);
  // Unlike clicked, textChanged is also emitted when code sets the text, which is why TextChanged
  // has to look at loaded_.
  connect(textEdit, &QLineEdit::textChanged, this, &frmItem::TextChanged);
  Initialize(height);
}

// A frame of two image fields, each under its check box, and a note below them.
QGroupBox* frmItem::MediaFrame(const QString& title, const QString& first, const QString& second,
                               const QString& note, bool forceDimensions, QCheckBox*& firstCheck,
                               cltMedia*& firstField, QCheckBox*& secondCheck, cltMedia*& secondField) {
  QGroupBox* frame = Frame(this, title, 215);
  auto* rows = Tight(new QVBoxLayout(frame), 8, 4);
  firstCheck = Check(frame, first);
  firstField = new cltMedia(prompts_, forceDimensions, frame);
  AtLeast(firstField, {195, 0});
  secondCheck = Check(frame, second);
  secondField = new cltMedia(prompts_, forceDimensions, frame);
  AtLeast(secondField, {195, 0});
  // The element type is spelled out because a braced list of check boxes and media fields has no
  // common type to deduce.
  for (QWidget* w : std::initializer_list<QWidget*>{firstCheck, firstField, secondCheck, secondField})
    rows->addWidget(w);
  rows->addWidget(Note(frame, note, 195));
  rows->addStretch(1);
  return frame;
}

// The text, whether it has its own font or the tree's, and the font.
QGroupBox* frmItem::TextFrame() {
  QGroupBox* text = Frame(this, "Text", 215);
  auto* textRows = Tight(new QGridLayout(text), 8, 4);
  textCheck = Check(text, "Text");
  textEdit = Box(text, 195);
  fontCheck = Check(text, "Font");
  fontDefaultCheck = Check(text, "Default");
  textRows->addWidget(textCheck, 0, 0, 1, 2);
  textRows->addWidget(textEdit, 1, 0, 1, 2);
  textRows->addWidget(Caption(text, "(Can include some HTML tags)"), 2, 0, 1, 2);
  auto* fontRow = Tight(new QHBoxLayout, 0, 12);
  fontRow->addWidget(fontCheck);
  fontRow->addWidget(fontDefaultCheck);
  fontRow->addStretch(1);
  textRows->addLayout(fontRow, 3, 0, 1, 2);
  int row = 4;
  // Each pair holds the address of a member pointer, so the loop can store the new combo in the
  // member itself.
  for (auto [combo, caption] : {std::pair{&fontFamilyCombo, "Family:"}, std::pair{&fontColorCombo, "Color:"},
                                std::pair{&fontSizeCombo, "Size:"}}) {
    textRows->addWidget(Caption(text, caption), row, 0);
    *combo = Combo(text, 145, true);
    textRows->addWidget(*combo, row++, 1);
  }
  textRows->setColumnStretch(1, 1);
  // The font rows take 4, 5 and 6, so row 7 is the first free one and soaks up spare height.
  // Another font row would need this number raised.
  textRows->setRowStretch(7, 1);
  return text;
}

// The link: its address, tool tip and target.
QGroupBox* frmItem::AnchorFrame() {
  QGroupBox* anchor = Frame(this, "Anchor", 215);
  auto* anchorRows = Tight(new QVBoxLayout(anchor), 8, 4);
  linkUrlEdit = Box(anchor, 195);
  linkToolTipEdit = Box(anchor, 195);
  // The target has no check box for being used at all; Props derives that from whether the target
  // box holds text.
  linkTargetDefaultCheck = Check(anchor, "Default");
  linkTargetEdit = Box(anchor, 195);
  anchorRows->addWidget(Caption(anchor, "Link URL"));
  anchorRows->addWidget(linkUrlEdit);
  anchorRows->addWidget(Caption(anchor, "Link ToolTip"));
  anchorRows->addWidget(linkToolTipEdit);
  auto* targetRow = Tight(new QHBoxLayout, 0, 12);
  targetRow->addWidget(Caption(anchor, "Link Target"));
  targetRow->addWidget(linkTargetDefaultCheck);
  targetRow->addStretch(1);
  anchorRows->addLayout(targetRow);
  anchorRows->addWidget(linkTargetEdit);
  anchorRows->addStretch(1);
  return anchor;
}

// The value lists, then the media fields with their categories and required sizes.
void frmItem::Initialize(const std::string& height) {
  // The lists are filled before any properties are loaded. setProps leaves a combo alone when its
  // property is absent, so whatever the filling left in it stays on show.
  modValues::FillFontFamilies(fontFamilyCombo);
  modValues::FillColors(fontColorCombo);
  modValues::FillFontSizes(fontSizeCombo);
  // Trimmed first so that no blanks end up inside the size strings: " 18 " gives "18x18" for both
  // bullets and "18x0" for both pictures.
  const std::string h = modCommon::Trim(height);
  collapsedBullet->Inititialize("Bullet Icons", h + "x" + h);
  expandedBullet->Inititialize("Bullet Icons", h + "x" + h);
  mouseOutPicture->Inititialize("Menu Pictures", h + "x0");
  mouseOverPicture->Inititialize("Menu Pictures", h + "x0");
}

// Ties each image's check box and field to its two property names, so that loading, saving,
// comparing and enabling all walk the same table. The pointers are read at the call, so it is
// usable only after the frames are built.
std::array<frmItem::ImageField, 4> frmItem::ImageFields() const {
  return {{{collapsedBulletCheck, collapsedBullet, PropNames::CollapsedBullet},
           {expandedBulletCheck, expandedBullet, PropNames::ExpandedBullet},
           {mouseOutCheck, mouseOutPicture, PropNames::MouseOutPicture},
           {mouseOverCheck, mouseOverPicture, PropNames::MouseOverPicture}}};
}

std::array<frmItem::FontField, 3> frmItem::FontFields() const {
  return {{{fontFamilyCombo, PropNames::FontFamily},
           {fontColorCombo, PropNames::FontColor},
           {fontSizeCombo, PropNames::FontSize}}};
}

// Loads one set. The whole set is kept in props_, so properties that have no control here are
// still in what Props returns.
void frmItem::setProps(const clsPropSet& props) {
  // Without this, filling the text box would copy the text over the label set just before it.
  loaded_ = false;
  mixed_.clear();
  props_ = props;
  if (Has(props_, PropNames::Label)) labelEdit->setText(Text(props_, PropNames::Label));
  for (const ImageField& image : ImageFields()) {
    image.check->setChecked(Bool(props_, image.prop.use));
    image.field->setValue(Bytes(props_, image.prop.image));
  }
  textCheck->setChecked(Bool(props_, PropNames::UseText));
  textEdit->setText(Text(props_, PropNames::Text));
  // UseFont has three states in one property: 'd' ticks Default alone, true ticks Font alone, and
  // false ticks neither.
  const bool fontDefault = Cast(props_, PropNames::UseFont) == 'd';
  fontDefaultCheck->setChecked(fontDefault);
  fontCheck->setChecked(!fontDefault && Bool(props_, PropNames::UseFont));
  for (const FontField& font : FontFields())
    if (Has(props_, font.prop)) font.combo->setEditText(Text(props_, font.prop));
  linkUrlEdit->setText(Link(props_, PropNames::LinkURL));
  linkToolTipEdit->setText(Text(props_, PropNames::LinkToolTip));
  linkTargetDefaultCheck->setChecked(Cast(props_, PropNames::UseLinkTarget) == 'd');
  linkTargetEdit->setText(Text(props_, PropNames::LinkTarget));
  EnableForm();
  // The snapshot is read back from the controls rather than taken from props, so that anything the
  // form rewrites on the way is not reported as a change. A target with its use flag off, for
  // example, is already flagged as used in the snapshot.
  shown_ = Props();
  loaded_ = true;
}

// The names that are compared across items and reported as changed. A name added here also needs a
// branch in ShowMixed and in Touched; Touched answers false for names it does not know, so a mixed
// value would never be reported.
std::vector<std::string_view> frmItem::ShownNames() const {
  std::vector<std::string_view> names{PropNames::Label, PropNames::UseText, PropNames::Text, PropNames::UseFont,
                                      PropNames::LinkURL, PropNames::LinkToolTip, PropNames::UseLinkTarget,
                                      PropNames::LinkTarget};
  for (const ImageField& image : ImageFields()) {
    names.push_back(image.prop.use);
    names.push_back(image.prop.image);
  }
  for (const FontField& font : FontFields()) names.push_back(font.prop);
  return names;
}

// Loads several sets at once: the first fills the form, then each property that differs in any
// other set is shown as mixed. An empty list leaves the controls as they were.
void frmItem::setProps(const std::vector<clsPropSet>& all) {
  mixed_.clear();
  if (all.empty()) return;
  setProps(all.front());
  // The single-set overload has just raised the flag; it goes down again because ShowMixed may
  // empty the text box, which would otherwise blank the label too.
  loaded_ = false;
  // A missing property compares as an empty string, so it equals one whose XML text is empty.
  auto valueOf = [](const clsPropSet& props, std::string_view name) {
    const clsProp* prop = props.Find(name);
    return prop ? prop->XMLText() : std::string();
  };
  for (std::string_view name : ShownNames()) {
    const std::string first = valueOf(all.front(), name);
    // With texts "A", "A" and "B" the third set differs, Text is recorded once and the search
    // stops.
    for (const clsPropSet& props : all)
      if (valueOf(props, name) != first) {
        mixed_.emplace_back(name);
        ShowMixed(name);
        break;
      }
  }
  EnableForm();
  // Taken again because the mixed controls have been blanked since the first snapshot.
  shown_ = Props();
  loaded_ = true;
}

void frmItem::ShowMixed(std::string_view name) {
  const QString mixed = "(mixed)";
  auto box = [&](QLineEdit* edit) {
    // setText also resets the box's modified flag, so a mixed box starts out as untouched. The
    // hint is a placeholder and never becomes part of text().
    edit->setText({});
    edit->setPlaceholderText(mixed);
  };
  auto partly = [](QCheckBox* check) {
    // With three states, clicks go from partly checked to checked, unchecked and back to partly
    // checked, so the user can return to leaving the items as they are.
    check->setTristate(true);
    check->setCheckState(Qt::PartiallyChecked);
  };
  if (name == PropNames::Label) box(labelEdit);
  else if (name == PropNames::Text) box(textEdit);
  else if (name == PropNames::LinkURL) box(linkUrlEdit);
  else if (name == PropNames::LinkToolTip) box(linkToolTipEdit);
  else if (name == PropNames::LinkTarget) box(linkTargetEdit);
  else if (name == PropNames::UseText) partly(textCheck);
  else if (name == PropNames::UseLinkTarget) partly(linkTargetDefaultCheck);
  else if (name == PropNames::UseFont) {
    // One property drives both boxes, so both become undecided together.
    partly(fontCheck);
    partly(fontDefaultCheck);
  }
  // Needs editable combos, since lineEdit() is null for others.
  for (const FontField& font : FontFields())
    if (name == font.prop) box(font.combo->lineEdit());
  for (const ImageField& image : ImageFields()) {
    if (name == image.prop.use) partly(image.check);
    if (name == image.prop.image) image.field->setValue({});
  }
}

// Whether the user has given a mixed control a value for all items. Only meaningful for names in
// mixed_; others are judged against the snapshot.
bool frmItem::Touched(std::string_view name) const {
  // The modified flag catches a box typed in and emptied again, which means blank for all items.
  // The text check catches values set by code, such as a list choice or a label copied from the
  // text.
  auto typed = [](const QLineEdit* edit) { return edit->isModified() || !edit->text().isEmpty(); };
  auto set = [](const QCheckBox* check) { return check->checkState() != Qt::PartiallyChecked; };
  if (name == PropNames::Label) return typed(labelEdit);
  if (name == PropNames::Text) return typed(textEdit);
  if (name == PropNames::LinkURL) return typed(linkUrlEdit);
  if (name == PropNames::LinkToolTip) return typed(linkToolTipEdit);
  if (name == PropNames::LinkTarget) return typed(linkTargetEdit);
  if (name == PropNames::UseText) return set(textCheck);
  if (name == PropNames::UseLinkTarget) return set(linkTargetDefaultCheck);
  if (name == PropNames::UseFont) return set(fontCheck) || set(fontDefaultCheck);
  for (const FontField& font : FontFields())
    if (name == font.prop) return typed(font.combo->lineEdit());
  for (const ImageField& image : ImageFields()) {
    if (name == image.prop.use) return set(image.check);
    // A mixed image counts only once one is chosen; an empty field means that each item keeps its
    // own.
    if (name == image.prop.image) return !image.field->Value().empty();
  }
  return false;
}

// Returns the names in the order of ShownNames. It is not const because Props writes the form into
// props_.
std::vector<std::string> frmItem::ChangedNames() {
  const clsPropSet now = Props();
  std::vector<std::string> changed;
  for (std::string_view name : ShownNames()) {
    // Mixed properties cannot be judged by comparing: a partly checked box reads as checked, so
    // ticking it properly would look like no change, and a blank box emptied on purpose would look
    // the same as before.
    const bool mixed = std::find(mixed_.begin(), mixed_.end(), name) != mixed_.end();
    const clsProp *before = shown_.Find(name), *after = now.Find(name);
    const bool differs = (before ? before->XMLText() : "") != (after ? after->XMLText() : "");
    if (mixed ? Touched(name) : differs) changed.emplace_back(name);
  }
  return changed;
}

// Writes the controls into props_ and returns it. Values of closed controls are written too, so
// unticking Text keeps the text itself. After a load of several items the mixed fields yield
// blanks, so the result should be read together with ChangedNames.
clsPropSet frmItem::Props() {
  SetText(props_, PropNames::Label, labelEdit->text());
  for (const ImageField& image : ImageFields()) {
    SetBool(props_, image.prop.use, image.check->isChecked());
    SetImage(props_, image.prop.image, image.field->Value());
  }
  SetBool(props_, PropNames::UseText, textCheck->isChecked());
  SetText(props_, PropNames::Text, textEdit->text());
  // Default wins over Font, whose tick may still be there while the box is disabled.
  if (fontDefaultCheck->isChecked()) SetDefault(props_, PropNames::UseFont);
  else SetBool(props_, PropNames::UseFont, fontCheck->isChecked());
  for (const FontField& font : FontFields()) SetText(props_, font.prop, font.combo->currentText());
  SetLink(props_, PropNames::LinkURL, linkUrlEdit->text());
  SetText(props_, PropNames::LinkToolTip, linkToolTipEdit->text());
  // Without Default, the flag follows the target box: "_blank" sets it, and an empty or all-blank
  // box clears it. Emptying the box can therefore change two properties.
  if (linkTargetDefaultCheck->isChecked()) SetDefault(props_, PropNames::UseLinkTarget);
  else SetBool(props_, PropNames::UseLinkTarget, !linkTargetEdit->text().trimmed().isEmpty());
  SetText(props_, PropNames::LinkTarget, linkTargetEdit->text());
  return props_;
}

// Opens and closes controls to match the check boxes. Partly checked boxes read as checked here,
// so a mixed image field is open, while a mixed Default keeps Font closed until it is cleared.
void frmItem::EnableForm() {
  for (const ImageField& image : ImageFields()) {
    const bool on = image.check->isChecked();
    image.field->setEnabled(on);
    image.field->setBackColor(on ? modValues::kEnabledColor : modValues::kDisabledColor);
  }
  modValues::EnableBox(textEdit, textCheck->isChecked());
  // Must come before the next line, which reads the enabled state. Ticking Default leaves Font's
  // own tick in place but closes the combos; clearing Default brings the earlier choice back.
  fontCheck->setEnabled(!fontDefaultCheck->isChecked());
  const bool font = fontCheck->isChecked() && fontCheck->isEnabled();
  for (const FontField& field : FontFields()) modValues::EnableBox(field.combo, font);
  modValues::EnableBox(linkTargetEdit, !linkTargetDefaultCheck->isChecked());
  for (QLineEdit* box : {labelEdit, linkUrlEdit, linkToolTipEdit}) modValues::EnableBox(box, true);
}

void frmItem::showEvent(QShowEvent* event) {
  // The fields now hold the item's images, whose names may need more room.
  FitDialog(this, kDesign);
  QDialog::showEvent(event);
}

// Copies each change of the text into the label once loading is over, replacing a label typed by
// hand. A label edited afterwards lasts until the text changes again.
void frmItem::TextChanged() {
  if (loaded_) labelEdit->setText(textEdit->text());
}

// Closes the dialog only with a usable label. A blank label is first taken from the text; if that
// is blank as well, the message appears and the dialog stays open.
void frmItem::Confirm() {
  // Several items keep their own labels unless one is typed for all of them.
  const bool labelsKept = std::find(mixed_.begin(), mixed_.end(), PropNames::Label) != mixed_.end() &&
                          !Touched(PropNames::Label);
  // When labels are kept, a blank box is the expected sight, so neither the copying nor the
  // message applies.
  if (!labelsKept && labelEdit->text().trimmed().isEmpty() && !textEdit->text().trimmed().isEmpty())
    labelEdit->setText(textEdit->text());
  if (labelEdit->text().trimmed().isEmpty() && !labelsKept) {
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

// Besides the Cancel button, Escape and closing the window end up here, so the result flag is
// cleared for each of them.
void frmItem::reject() {
  isOk_ = false;
  QDialog::reject();
}

// Goes to the four media fields alone; the dialog keeps no folder of its own.
void frmItem::setImportFolder(const std::string& folder) {
  for (cltMedia* field : {collapsedBullet, expandedBullet, mouseOutPicture, mouseOverPicture}) field->setImportFolder(folder);
}

void frmItem::setMediaFolder(const std::string& folder) {
  for (cltMedia* field : {collapsedBullet, expandedBullet, mouseOutPicture, mouseOverPicture}) field->setMediaFolder(folder);
}
