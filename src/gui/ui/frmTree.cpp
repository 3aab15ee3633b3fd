/*
 * Edits one property set through a form: the constructor lays out the controls and fills their
 * value lists, setProps loads a copy of a set into them, and Props writes them back into that copy
 * and returns it. EnableForm greys the boxes whose switch is off, both after loading and on the
 * user's changes. OK goes through accept, which keeps the dialog open when ValidSiteAddress
 * refuses the site address. setMediaFolder has to come before setProps, because it refills two
 * colour lists and so resets their selection.
 */
#include "gui/ui/frmTree.h"

#include "gui/ui/cltMedia.h"
#include "gui/base/modList.h"
#include "gui/base/modLayout.h"
#include "gui/ui/modProps.h"
#include "gui/ui/modValues.h"
#include "core/base/Prompts.h"
#include "core/model/PropNames.h"
#include "core/publish/modSitemapWriter.h"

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
  // The trunk hangs from the middle of the top bullet, which starts at x 8 and is 12 wide: 8 + 6 =
  // 14. The branches end at 30, just short of the lower bullets at 32. The lines come first so
  // that the bullet covers the trunk's upper end.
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

// Creates the controls before connecting or filling them, since Initialize and EnableForm use the
// pointers unchecked. The left column is built first because Qt's default tab order follows the
// order of creation.
frmTree::frmTree(Prompts& prompts, bool forceDimensions, QWidget* parent) : QDialog(parent), prompts_(prompts) {
  setObjectName("frmTree");
  setWindowTitle("Tree Properties");
  modLayout::FixedDialog(this);
  modValues::SetBackColor(this, modValues::kEnabledColor);
  setAutoFillBackground(true);

  QGroupBox* base = BaseFrame(forceDimensions);
  illustration = new QLabel(this);
  AtLeast(illustration, {157, 96});
  illustration->setFrameShape(QFrame::Box);
  illustration->setAlignment(Qt::AlignCenter);
  illustration->setPixmap(Illustration());
  QGroupBox* defaults = DefaultsFrame();

  okButton = Button(this, "&OK", {75, 25});
  okButton->setDefault(true);
  cancelButton = Button(this, "&Cancel", {75, 25});

  auto* right = Tight(new QVBoxLayout, 0, 6);
  right->addWidget(illustration);
  right->addWidget(defaults);
  right->addStretch(1);
  right->addLayout(ButtonRow(okButton, cancelButton));
  auto* columns = Tight(new QHBoxLayout(this), 8, 8);
  columns->addWidget(base, 1);
  columns->addLayout(right);
  FitDialog(this, kDesign);

  connect(okButton, &QPushButton::clicked, this, &frmTree::accept);
  connect(cancelButton, &QPushButton::clicked, this, &frmTree::reject);
  // A check box emits clicked for the user's click but not for setChecked, so setProps has to call
  // EnableForm itself. The look box's currentIndexChanged also fires when code changes the entry.
  for (QCheckBox* box : {treelinesCheck, plusMinusCheck}) connect(box, &QCheckBox::clicked, this, &frmTree::EnableForm);
  connect(lookCombo, &QComboBox::currentIndexChanged, this, &frmTree::EnableForm);
  Initialize();
}

// The base item's place, item height, tree lines, plus/minus signs and background.
QGroupBox* frmTree::BaseFrame(bool forceDimensions) {
  QGroupBox* base = Frame(this, "Base", 250);
  auto* grid = Tight(new QGridLayout(base), 8, 5);
  int row = 0;
  auto wide = [&](QWidget* w) { grid->addWidget(w, row++, 0, 1, 2); };
  // Both widgets share one row: only the second addWidget moves row on, so these two calls must
  // keep their order.
  auto pair = [&](QWidget* left, QWidget* right) {
    grid->addWidget(left, row, 0);
    grid->addWidget(right, row++, 1);
  };
  wide(Note(base, "Note: The first tree item (the base, or root) is not visible in the exported tree.", 230));
  saveImagesCheck = Check(base, "Save Images in Tree File");
  wide(saveImagesCheck);
  autoSizeBulletsCheck = Check(base, "Auto Size Bullet Images");
  wide(autoSizeBulletsCheck);
  leftEdit = Box(base, 60);
  pair(Caption(base, "Top Left X Pixel Position:"), leftEdit);
  topEdit = Box(base, 60);
  pair(Caption(base, "Top Left Y Pixel Position:"), topEdit);
  heightCombo = Combo(base, 60, true);
  pair(Caption(base, "Height of each item:"), heightCombo);
  treelinesCheck = Check(base, "Show Treelines");
  treelineColorCombo = Combo(base, 105, false);
  pair(treelinesCheck, treelineColorCombo);
  plusMinusCheck = Check(base, "Show Plus/Minus");
  plusMinusColorCombo = Combo(base, 105, false);
  pair(plusMinusCheck, plusMinusColorCombo);
  // Where the menu stands in a page, and how it follows the visitor through the site.
  flowCheck = Check(base, "Place Menu in Page Flow");
  flowCheck->setToolTip("Draw the menu where its script stands in the page, taking the room of its rows, "
                        "instead of at the X and Y position of the page");
  wide(flowCheck);
  openAtPageCheck = Check(base, "Open at Current Page");
  openAtPageCheck->setToolTip("Open the menu at the item that links to the page it stands in");
  wide(openAtPageCheck);
  rememberOpenCheck = Check(base, "Remember Opened Branches");
  rememberOpenCheck->setToolTip("Keep the branches a visitor opens and closes for the visit, on every page of the site");
  wide(rememberOpenCheck);
  // How the menu looks, and how it is used by keyboard in the Site look (the Classic look is a tree).
  lookCombo = Combo(base, 105, false);
  // setProps and Props go by index, so the order of the entries matters: 1 must stay "Site" here
  // and "Tree" in the keyboard box below.
  lookCombo->addItems({"Classic", "Site"});
  lookCombo->setToolTip("Classic: the menu as the first versions drew it. Site: nested lists of links in the page's own type");
  pair(Caption(base, "Look:"), lookCombo);
  keyboardCombo = Combo(base, 105, false);
  keyboardCombo->addItems({"Links and buttons", "Tree"});
  keyboardCombo->setToolTip("Links and buttons: every link and branch button in the tab order. Tree: one tab stop and the arrow keys");
  pair(Caption(base, "Keyboard:"), keyboardCombo);
  // What a publish writes beside the menu, as the Publish dialog sets it for one publish.
  wide(Caption(base, "Site's Address, for its Sitemap"));
  siteAddressEdit = Box(base, 230);
  siteAddressEdit->setPlaceholderText("https://example.org/");
  siteAddressEdit->setToolTip("The address the site's pages are published at: a publish writes sitemap.xml from it. "
                              "Empty: no sitemap");
  wide(siteAddressEdit);
  trailDataCheck = Check(base, "Trail with BreadcrumbList Data");
  trailDataCheck->setToolTip("Each page's trail also carries its schema.org BreadcrumbList data");
  wide(trailDataCheck);
  wide(Caption(base, "Background Color"));
  backColorEdit = Box(base, 230);
  wide(backColorEdit);
  wide(Caption(base, "Background Image"));
  backImage = new cltMedia(prompts_, forceDimensions, base);
  AtLeast(backImage, {230, 0});
  wide(backImage);
  grid->setRowStretch(row, 1);
  return base;
}

// The link target and the font that items take when they ask for the tree's.
QGroupBox* frmTree::DefaultsFrame() {
  QGroupBox* defaults = Frame(this, "Defaults", 157);
  auto* fonts = Tight(new QGridLayout(defaults), 8, 5);
  linkTargetEdit = Box(defaults, 137);
  fonts->addWidget(Caption(defaults, "Default Link Target"), 0, 0, 1, 2);
  fonts->addWidget(linkTargetEdit, 1, 0, 1, 2);
  fonts->addWidget(Caption(defaults, "Default Font"), 2, 0, 1, 2);
  int row = 3;
  // Each pair holds the address of a member pointer, so assigning through combo sets the dialog's
  // own field. The boxes take rows 3 to 5, which is why the stretch below goes to row 6.
  for (auto [combo, caption] : {std::pair{&fontFamilyCombo, "Family:"}, std::pair{&fontColorCombo, "Color:"},
                                std::pair{&fontSizeCombo, "Size:"}}) {
    fonts->addWidget(Caption(defaults, caption), row, 0);
    *combo = Combo(defaults, 92, true);
    fonts->addWidget(*combo, row++, 1);
  }
  fonts->setColumnStretch(1, 1);
  fonts->setRowStretch(6, 1);
  return defaults;
}

// The value lists and the background field, which takes a background of any size.
void frmTree::Initialize() {
  // mediaFolder_ is still empty while the constructor runs; setMediaFolder fills these two lists
  // again once the folder is known.
  FillMediaLists();
  modValues::FillHeights(heightCombo);
  modValues::FillFontFamilies(fontFamilyCombo);
  modValues::FillColors(fontColorCombo);
  modValues::FillFontSizes(fontSizeCombo);
  backImage->Inititialize("Backgrounds", "0x0");
}

// Loads the controls from a private copy, which also keeps the properties that no control shows. A
// treeline or plus/minus colour can be selected only if its list already holds it.
void frmTree::setProps(const clsPropSet& props) {
  props_ = props;
  leftEdit->setText(Text(props_, PropNames::Left));
  topEdit->setText(Text(props_, PropNames::Top));
  // The height and the colours select their list entry; a value not in the list selects none.
  const int height = modList::FindListIndex(heightCombo, Text(props_, PropNames::Height));
  heightCombo->setCurrentIndex(height);
  if (height < 0) heightCombo->setEditText({});
  saveImagesCheck->setChecked(Bool(props_, PropNames::SaveImages));
  autoSizeBulletsCheck->setChecked(Bool(props_, PropNames::StretchBullets));
  treelinesCheck->setChecked(Bool(props_, PropNames::UseTreelines));
  plusMinusCheck->setChecked(Bool(props_, PropNames::UsePlusMinus));
  treelineColorCombo->setCurrentIndex(
      modList::FindListIndex(treelineColorCombo, Text(props_, PropNames::TreelineColor)));
  plusMinusColorCombo->setCurrentIndex(
      modList::FindListIndex(plusMinusColorCombo, Text(props_, PropNames::PlusMinusColor)));
  // Only the word Flow ticks the box, whatever its case or surrounding blanks: " flow " does,
  // while "Page", another word or a missing property does not. The look and keyboard boxes below
  // read their words the same way and fall back to their first entry.
  flowCheck->setChecked(Text(props_, PropNames::Placement).trimmed().compare("Flow", Qt::CaseInsensitive) == 0);
  openAtPageCheck->setChecked(Bool(props_, PropNames::OpenAtPage));
  rememberOpenCheck->setChecked(Bool(props_, PropNames::RememberOpen));
  lookCombo->setCurrentIndex(Text(props_, PropNames::Look).trimmed().compare("Site", Qt::CaseInsensitive) == 0 ? 1 : 0);
  keyboardCombo->setCurrentIndex(Text(props_, PropNames::Keyboard).trimmed().compare("Tree", Qt::CaseInsensitive) == 0 ? 1 : 0);
  siteAddressEdit->setText(Text(props_, PropNames::SiteAddress));
  trailDataCheck->setChecked(Bool(props_, PropNames::TrailData));
  backColorEdit->setText(Text(props_, PropNames::BackColor));
  backImage->setValue(Bytes(props_, PropNames::BackImage));
  linkTargetEdit->setText(Text(props_, PropNames::LinkTarget));
  // These boxes are editable, so a value outside their list is shown as it stands. Without the
  // property the entry already there remains, at first Serif, Black and 2, and Props then writes
  // it into the set.
  if (Has(props_, PropNames::FontFamily)) fontFamilyCombo->setEditText(Text(props_, PropNames::FontFamily));
  if (Has(props_, PropNames::FontColor)) fontColorCombo->setEditText(Text(props_, PropNames::FontColor));
  if (Has(props_, PropNames::FontSize)) fontSizeCombo->setEditText(Text(props_, PropNames::FontSize));
  EnableForm();
}

// Changes props_ itself and returns the whole set by value, with the properties no control shows
// still in it. It does not look at isOk_, so the caller has to test IsOk() first.
clsPropSet frmTree::Props() {
  SetText(props_, PropNames::Left, leftEdit->text());
  SetText(props_, PropNames::Top, topEdit->text());
  SetText(props_, PropNames::Height, heightCombo->currentText());
  SetBool(props_, PropNames::UseTreelines, treelinesCheck->isChecked());
  SetBool(props_, PropNames::UsePlusMinus, plusMinusCheck->isChecked());
  SetBool(props_, PropNames::SaveImages, saveImagesCheck->isChecked());
  SetBool(props_, PropNames::StretchBullets, autoSizeBulletsCheck->isChecked());
  SetText(props_, PropNames::TreelineColor, treelineColorCombo->currentText());
  SetText(props_, PropNames::PlusMinusColor, plusMinusColorCombo->currentText());
  // The placement and the two settings for the visitor are optional: a tree that never had them
  // gets them only when they are set, so that its file stays as it was.
  const bool inFlow = flowCheck->isChecked();
  // With no Placement and an unticked box nothing is added. Once the property exists it is written
  // either way: unticking the box of a "Flow" tree stores "Page" rather than removing it.
  if (Has(props_, PropNames::Placement) || inFlow) SetText(props_, PropNames::Placement, inFlow ? "Flow" : "Page");
  if (Has(props_, PropNames::OpenAtPage) || openAtPageCheck->isChecked())
    SetBool(props_, PropNames::OpenAtPage, openAtPageCheck->isChecked());
  if (Has(props_, PropNames::RememberOpen) || rememberOpenCheck->isChecked())
    SetBool(props_, PropNames::RememberOpen, rememberOpenCheck->isChecked());
  const bool site = lookCombo->currentIndex() == 1, treeKeys = keyboardCombo->currentIndex() == 1;
  if (Has(props_, PropNames::Look) || site) SetText(props_, PropNames::Look, site ? "Site" : "Classic");
  // "Disclosure" is the stored word for the entry shown as "Links and buttons". The box is read
  // even while the Classic look has it disabled, so a "Tree" choice is kept for a later return to
  // Site.
  if (Has(props_, PropNames::Keyboard) || treeKeys) SetText(props_, PropNames::Keyboard, treeKeys ? "Tree" : "Disclosure");
  // A tree that never had an address gets none; one cleared is taken out: no sitemap.
  const QString address = siteAddressEdit->text().trimmed();
  // accept tests the same trimmed text, so after OK a stored address is one that passed the check.
  // Blanks alone count as empty and lead to the removal below.
  if (!address.isEmpty()) SetText(props_, PropNames::SiteAddress, address);
  else if (Has(props_, PropNames::SiteAddress)) props_.Remove(PropNames::SiteAddress);
  if (Has(props_, PropNames::TrailData) || trailDataCheck->isChecked())
    SetBool(props_, PropNames::TrailData, trailDataCheck->isChecked());
  SetText(props_, PropNames::BackColor, backColorEdit->text());
  SetImage(props_, PropNames::BackImage, backImage->Value());
  SetText(props_, PropNames::LinkTarget, linkTargetEdit->text());
  SetText(props_, PropNames::FontFamily, fontFamilyCombo->currentText());
  SetText(props_, PropNames::FontColor, fontColorCombo->currentText());
  SetText(props_, PropNames::FontSize, fontSizeCombo->currentText());
  return props_;
}

// Works out the three states from the controls as they stand, so it may run at any time after
// construction. Disabling a box leaves its selection alone, and Props still reads it. Keyboard is
// open only for entry 1 of the look box, "Site".
void frmTree::EnableForm() {
  modValues::EnableBox(treelineColorCombo, treelinesCheck->isChecked());
  modValues::EnableBox(plusMinusColorCombo, plusMinusCheck->isChecked());
  modValues::EnableBox(keyboardCombo, lookCombo->currentIndex() == 1);
}

void frmTree::showEvent(QShowEvent* event) {
  // The background field now holds the tree's image, whose name may need more room.
  FitDialog(this, kDesign);
  QDialog::showEvent(event);
}

void frmTree::accept() {
  // The address as a publish takes it, typed (as the Publish dialog's, so that the reason reads
  // alike); refused, the dialog stays open at the field.
  const std::string address = siteAddressEdit->text().trimmed().toStdString();
  // A blank address needs no check, as it means no sitemap. For any other, the result tests false
  // when the address is refused, and its outcome carries the reason to show. Returning here leaves
  // isOk_ unset for this OK.
  if (!address.empty()) {
    if (Made<std::string> valid = modSitemapWriter::ValidSiteAddress(address); !valid) {
      prompts_.Message(valid.outcome.reason(), PromptIcon::Exclamation);
      siteAddressEdit->setFocus();
      siteAddressEdit->selectAll();
      return;
    }
  }
  isOk_ = true;
  QDialog::accept();
}

// Escape and the close box also arrive here through Qt. Clearing the flag matters when one dialog
// is shown twice: an OK from the first time must not count for the second.
void frmTree::reject() {
  isOk_ = false;
  QDialog::reject();
}

void frmTree::setImportFolder(const std::string& folder) { backImage->setImportFolder(folder); }

// This also empties and refills the two colour lists, which puts them on their first entry. Called
// after setProps, it would drop the tree's colours, and Props would then write those first
// entries.
void frmTree::setMediaFolder(const std::string& folder) {
  mediaFolder_ = folder;
  backImage->setMediaFolder(folder);
  FillMediaLists();
}

void frmTree::FillMediaLists() {
  modValues::FillMediaColors(mediaFolder_, "Treelines", treelineColorCombo);
  modValues::FillMediaColors(mediaFolder_, "PlusMinus", plusMinusColorCombo);
}
