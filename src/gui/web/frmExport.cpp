#include "gui/web/frmExport.h"

#include "gui/base/modLayout.h"

#include "gui/base/Codec.h"
#include "core/app/clsIniFile.h"
#include "core/model/modPaths.h"
#include "gui/web/BrowseButton.h"
#include "core/web/modExport.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kSeparator = '/';

} // namespace

using modLayout::TwipsToPixels;

frmExport::frmExport(Prompts& prompts, clsIniFile& settings, QWidget* parent)
    : QDialog(parent), prompts_(prompts), settings_(settings) {
  setObjectName("frmExport");
  setWindowTitle("Export Tree");
  modLayout::FixedDialog(this);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);

  // The folder frame: the folder and its browse button, the note below them.
  auto* folder = modLayout::Frame(this, "Folder", TwipsToPixels(5805));
  Text1 = modLayout::Box(folder, TwipsToPixels(5250));
  Text1->setReadOnly(true);
  BrowseButton1 = new BrowseButton(&prompts_, folder);
  Label1 = modLayout::Note(folder, {}, TwipsToPixels(5235));
  auto* folderGrid = modLayout::Tight(new QGridLayout(folder), 8, 4);
  folderGrid->addWidget(Text1, 0, 0);
  folderGrid->addWidget(BrowseButton1, 0, 1);
  folderGrid->addWidget(Label1, 1, 0, 1, 2);

  auto* options = modLayout::Frame(this, "Options", TwipsToPixels(4500));
  Check1 = modLayout::Check(options, "Include custimization in html file.");
  Check2 = modLayout::Check(options, "Include tree code in html file.");
  auto* optionRows = modLayout::Tight(new QVBoxLayout(options), 8, 4);
  optionRows->addWidget(Check1);
  optionRows->addWidget(Check2);

  const QSize buttonSize = TwipsToPixels(1170, 345);
  Command1[0] = modLayout::Button(this, "Export", buttonSize);
  Command1[1] = modLayout::Button(this, "Close", buttonSize);
  auto* buttons = modLayout::Tight(new QVBoxLayout, 0, TwipsToPixels(45));
  buttons->addSpacing(TwipsToPixels(120));
  buttons->addWidget(Command1[0]);
  buttons->addWidget(Command1[1]);
  buttons->addStretch(1);

  auto* grid = modLayout::Tight(new QGridLayout(this), TwipsToPixels(75), TwipsToPixels(75));
  grid->addWidget(folder, 0, 0, 1, 2);
  grid->addWidget(options, 1, 0);
  grid->addLayout(buttons, 1, 1);
  modLayout::FitDialog(this, Design());

  for (int i = 0; i < 2; ++i) connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  connect(BrowseButton1, &BrowseButton::ButtonClick, this, &frmExport::BrowseButton1_ButtonClick);
}

QSize frmExport::Design() { return TwipsToPixels(5940, 1965); }

void frmExport::showEvent(QShowEvent* event) {
  modLayout::FitDialog(this, Design());
  QDialog::showEvent(event);
}

void frmExport::ShowForm(ItemPtr tBase) {
  base_ = std::move(tBase);
  std::string folder = modPaths::ExportPath;
  if (folder.size() > 1 && folder.back() == kSeparator) folder.pop_back();
  Text1->setText(Codec::PathToQString(folder));
  Text1->setCursorPosition(0);
  Text1->setToolTip(Text1->text());
  // The note names the new folder as this system writes paths.
  Label1->setText(QStringLiteral("Folder '") + QDir::separator() + Codec::ToQString(base_->Text("Label")) +
                  "' will be created under the above folder.");
  Check1->setChecked(settings_.SettingBool("IncludeCustom", false));
  Check2->setChecked(settings_.SettingBool("IncludeCode", true));
}

void frmExport::BrowseButton1_ButtonClick(const QString& browseReturn) {
  if (browseReturn.isEmpty()) return;
  Text1->setText(browseReturn);
  Text1->setCursorPosition(0);
  Text1->setToolTip(browseReturn);
  std::string folder = Codec::PathFromQString(browseReturn);
  if (folder.back() != kSeparator) folder += kSeparator;
  modPaths::ExportPath = folder;
}

void frmExport::Command1_Click(int index) {
  if (index == 0) {
    settings_.setSetting("IncludeCustom", Check1->isChecked());
    settings_.setSetting("IncludeCode", Check2->isChecked());
    exportAsked_ = true;
  }
  // Both hide the dialog; Export then runs once the dialog is out of the way.
  done(index == 0 ? Accepted : Rejected);
}

int frmExport::exec() {
  exported_ = false;
  for (;;) {
    exportAsked_ = false;
    QDialog::exec();
    if (!exportAsked_ || !base_) return Rejected;
    // The tree's folder is named after its label, which is its file name.
    const std::string folder = modPaths::ExportPath + base_->Text("Label") + kSeparator;
    if (modExport::ExportTree(*base_, folder, Check1->isChecked(), Check2->isChecked(), prompts_)) {
      exported_ = true;
      return Accepted;
    }
  }
}
