#include "web/frmExport.h"

#include "ui/modLayout.h"

#include "app/Codec.h"
#include "app/clsIniFile.h"
#include "model/modPaths.h"
#include "web/BrowseButton.h"
#include "web/modExport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The dialog is laid out in twips: 15 to a pixel at 96 dots per inch.
QRect Twips(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

constexpr char kSeparator = '/';

} // namespace

frmExport::frmExport(Prompts& prompts, clsIniFile& settings, QWidget* parent)
    : QDialog(parent), prompts_(prompts), settings_(settings) {
  setObjectName("frmExport");
  setWindowTitle("Export Tree");
  modLayout::FixedDialog(this);
  setFixedSize(Twips(0, 0, 5940, 1965).size());
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);

  auto* folder = new QGroupBox("Folder", this);
  folder->setGeometry(Twips(75, 30, 5805, 930));
  Text1 = new QLineEdit(folder);
  Text1->setReadOnly(true);
  Text1->setGeometry(Twips(120, 255, 5250, 285));
  BrowseButton1 = new BrowseButton(&prompts_, folder);
  BrowseButton1->move(Twips(5385, 225, 0, 0).topLeft());
  Label1 = new QLabel(folder);
  Label1->setGeometry(Twips(120, 600, 5235, 240));

  auto* options = new QGroupBox("Options", this);
  options->setGeometry(Twips(75, 975, 4500, 930));
  Check1 = new QCheckBox("Include custimization in html file.", options);
  Check1->setGeometry(Twips(135, 255, 2715, 240));
  Check2 = new QCheckBox("Include tree code in html file.", options);
  Check2->setGeometry(Twips(135, 540, 2715, 240));

  Command1[0] = new QPushButton("Export", this);
  Command1[0]->setGeometry(Twips(4650, 1095, 1170, 345));
  Command1[1] = new QPushButton("Close", this);
  Command1[1]->setGeometry(Twips(4650, 1485, 1170, 345));
  for (int i = 0; i < 2; ++i) connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  connect(BrowseButton1, &BrowseButton::ButtonClick, this, &frmExport::BrowseButton1_ButtonClick);
}

void frmExport::ShowForm(ItemPtr tBase) {
  base_ = std::move(tBase);
  std::string folder = modMain::ExportPath;
  if (folder.size() > 1 && folder.back() == kSeparator) folder.pop_back();
  Text1->setText(Codec::PathToQString(folder));
  Label1->setText("Folder '\\" + Codec::ToQString(base_->Text("Label")) + "' will be created under the above folder.");
  Check1->setChecked(settings_.SettingBool("IncludeCustom", false));
  Check2->setChecked(settings_.SettingBool("IncludeCode", true));
}

void frmExport::BrowseButton1_ButtonClick(const QString& browseReturn) {
  if (browseReturn.isEmpty()) return;
  Text1->setText(browseReturn);
  std::string folder = Codec::PathFromQString(browseReturn);
  if (folder.back() != kSeparator) folder += kSeparator;
  modMain::ExportPath = folder;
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
    const std::string folder = modMain::ExportPath + base_->Text("Label") + kSeparator;
    if (modExport::ExportTree(*base_, folder, Check1->isChecked(), Check2->isChecked(), prompts_)) {
      exported_ = true;
      return Accepted;
    }
  }
}
