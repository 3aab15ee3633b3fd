/*
 * Fills a list with tree or item templates and previews the current entry until the user confirms
 * or cancels. SetupTree and SetupItem both start from Clear, add their entries and then select the
 * first, which already triggers Preview. The window title doubles as the mode: Preview, Template
 * and TemplateFile compare it with the two captions to decide which stored data applies. Preview
 * also runs when the dialog is shown or activated, and previewed_ keeps it from loading the same
 * entry twice in a row.
 */
#include "gui/app/frmNew.h"

#include "gui/base/modLayout.h"

#include "gui/base/Codec.h"
#include "core/app/modItems.h"
#include "core/app/modMain.h"
#include "core/files/modTree.h"
#include "core/model/ModelError.h"
#include "gui/ui/ctlNav.h"
#include "core/base/Prompts.h"
#include "core/model/PropNames.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using modLayout::TwipsToPixels;
// These sizes are in twips and go through TwipsToPixels before Qt sees them.
constexpr int kWidth = 4800;
constexpr int kHeight = 4080;
constexpr int kFrameHeight = 3270;
constexpr int kButtonTop = 3300;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kMargin = 120;
constexpr int kListHeight = 1215;

// Numbered from Qt::UserRole up so that they cannot collide with Qt's own roles. FileRole is
// filled for tree templates only.
enum Role { ValueRole = Qt::UserRole, FileRole };

const QString kNewTree = QStringLiteral("New Tree");
const QString kNewItem = QStringLiteral("New Item");

// Keys and paths are kept as raw bytes beside the displayed text, so they come back unchanged
// whatever the conversion for display does.
std::string Bytes(const QVariant& v) { return v.toByteArray().toStdString(); }
QVariant Data(const std::string& bytes) { return QByteArray::fromStdString(bytes); }

void MakeWhite(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::white);
  w->setPalette(p);
  // A child widget does not paint its palette's background unless this is on.
  w->setAutoFillBackground(true);
}

} // namespace

frmNew::frmNew(Prompts& prompts, const AppFolders& folders, QWidget* owner)
    : QDialog(owner), prompts_(prompts), folders_(folders) {
  setObjectName("frmNew");
  modLayout::FixedDialog(this);
  MakeWhite(this);

  choiceFrame = new QFrame(this);
  choiceFrame->setObjectName("choiceFrame");
  MakeWhite(choiceFrame);
  modLayout::AtLeast(choiceFrame, TwipsToPixels(kWidth, kFrameHeight));

  templateList = new QTreeWidget(choiceFrame);
  templateList->setObjectName("templateList");
  templateList->setColumnCount(1);
  templateList->header()->hide();
  templateList->setRootIsDecorated(false);
  templateList->setSelectionMode(QAbstractItemView::SingleSelection);
  templateList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  modLayout::AtLeast(templateList, TwipsToPixels(kWidth - 2 * kMargin, kListHeight));

  previewNav = new ctlNav(choiceFrame, ctlNav::FindField::None);
  previewNav->setPictureFolder(folders_.EnginePath + "Media/");
  previewNav->setMediaFolder(folders_.MediaPath);
  previewNav->setObjectName("previewNav");
  // The preview starts at 120 + 1215 + 120 = 1455, which leaves it 3270 - 1455 - 120 = 1695 twips
  // of height.
  const int navTop = kMargin + kListHeight + kMargin;
  modLayout::AtLeast(previewNav, TwipsToPixels(kWidth - 2 * kMargin, kFrameHeight - navTop - kMargin));
  previewNav->setVisible(true);
  auto* frameRows = modLayout::Tight(new QVBoxLayout(choiceFrame), TwipsToPixels(kMargin), TwipsToPixels(kMargin));
  frameRows->addWidget(templateList);
  frameRows->addWidget(previewNav, 1);

  const QSize buttonSize = TwipsToPixels(kButtonWidth, kButtonHeight);
  okButton = modLayout::Button(this, "&OK", buttonSize);
  okButton->setObjectName("okButton");
  cancelButton = modLayout::Button(this, "&Cancel", buttonSize);
  cancelButton->setObjectName("cancelButton");
  // Push buttons in a dialog are auto-default, so Enter on a focused Cancel would press it; with
  // this off, OK stays the default.
  cancelButton->setAutoDefault(false);
  okButton->setDefault(true);
  QBoxLayout* buttons = modLayout::ButtonRow(okButton, cancelButton);
  buttons->setSpacing(TwipsToPixels(kMargin));
  buttons->setContentsMargins(0, 0, TwipsToPixels(kMargin), 0);
  auto* rows = modLayout::Tight(new QVBoxLayout(this), 0, TwipsToPixels(kButtonTop - kFrameHeight));
  rows->addWidget(choiceFrame);
  rows->addLayout(buttons);
  rows->addStretch(1);
  modLayout::FitDialog(this, TwipsToPixels(kWidth, kHeight));

  connect(okButton, &QPushButton::clicked, this, &frmNew::accept);
  connect(cancelButton, &QPushButton::clicked, this, &frmNew::reject);
  connect(templateList, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(templateList, &QTreeWidget::currentItemChanged, this, [this] { Preview(); });
}

frmNew::~frmNew() = default;

// The title is set first because Preview takes the mode from it. previewed_ is dropped before the
// entries are deleted: it would dangle, and a new entry at the same address would pass for one
// already shown.
void frmNew::Clear(const QString& caption) {
  setWindowTitle(caption);
  previewed_ = nullptr;
  base_.reset();
  templateList->clear();
  previewNav->Refresh(nullptr, true, true);
}

void frmNew::SelectFirst() {
  if (templateList->topLevelItemCount() > 0) templateList->setCurrentItem(templateList->topLevelItem(0));
}

int frmNew::SetupTree() {
  Clear(kNewTree);
  for (const modItems::TreeTemplate& t : modItems::TreeTemplates(folders_.TemplatePath, AppFolders::TreeExt, &folderMissing_)) {
    auto* entry = new QTreeWidgetItem(templateList, {Codec::PathToQString(t.name)});
    entry->setData(0, ValueRole, Data(t.name));
    entry->setData(0, FileRole, Data(t.file));
  }
  // Selecting runs Preview at once, so both roles of the entries must be stored by now.
  SelectFirst();
  return templateList->topLevelItemCount();
}

int frmNew::SetupItem(const ItemPtr& base) {
  Clear(kNewItem);
  folderMissing_ = false;
  // Set after Clear, which resets base_, and before SelectFirst, whose Preview looks the template
  // up in it. With a null base the list stays empty and the result is 0.
  base_ = base;
  if (base_) {
    for (const ItemPtr& t : modItems::ItemTemplates(*base_)) {
      const std::string label = t->TextOr(PropNames::Label);
      auto* entry = new QTreeWidgetItem(templateList, {Codec::TextToQString(label)});
      entry->setData(0, ValueRole, Data(t->Key()));
    }
  }
  SelectFirst();
  return templateList->topLevelItemCount();
}

std::string frmNew::Template() const {
  const QTreeWidgetItem* entry = templateList->currentItem();
  if (!entry || (windowTitle() != kNewTree && windowTitle() != kNewItem)) return {};
  return Bytes(entry->data(0, ValueRole));
}

std::string frmNew::TemplateFile() const {
  const QTreeWidgetItem* entry = templateList->currentItem();
  if (!entry || windowTitle() != kNewTree) return {};
  return Bytes(entry->data(0, FileRole));
}

void frmNew::accept() {
  // Set before the base call, which emits the dialog's signals, so that a handler asking IsOk gets
  // the new answer.
  isOk_ = true;
  QDialog::accept();
}

void frmNew::reject() {
  // Cancel, Escape and the close box: the dialog only hides; its caller deletes it.
  isOk_ = false;
  QDialog::reject();
}

void frmNew::showEvent(QShowEvent* event) {
  modLayout::FitDialog(this, TwipsToPixels(kWidth, kHeight));
  QDialog::showEvent(event);
  // Centres the dialog on its owner: with the owner's centre at (500, 400) and a dialog of 321 by
  // 273, whose own centre is (160, 136), the corner goes to (340, 264).
  if (QWidget* owner = parentWidget()) move(owner->frameGeometry().center() - rect().center());
  Preview();
}

void frmNew::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // ActivationChange also arrives when the dialog loses activation, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Preview();
}

void frmNew::Preview() {
  const QTreeWidgetItem* entry = templateList->currentItem();
  if (!entry || entry == previewed_) return;
  // Recorded before the read, so a template that fails is not read and reported again each time
  // the dialog regains activation.
  previewed_ = entry;
  ItemPtr shown = NewItem();
  try {
    if (windowTitle() == kNewTree) {
      // The reader reports a template it cannot read; the preview then stays empty.
      if (!ShowOutcome(prompts_, modTree::ReadTreeFile(Bytes(entry->data(0, FileRole)), shown, {.mediaPath = folders_.MediaPath}))) shown.reset();
    } else if (base_) {
      // The template's XML is copied into a fresh item, so the preview is not handed the item that
      // belongs to base_.
      shown->setXMLText(base_->SubItem(Bytes(entry->data(0, ValueRole)))->XMLText());
    }
    previewNav->Refresh(shown, true, true);
  } catch (const std::exception&) {
    previewNav->Refresh(nullptr, true, true);
  }
}
