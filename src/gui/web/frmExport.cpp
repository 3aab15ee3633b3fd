/*
 * Lets the user choose a folder and page options in a modal dialog, then exports the tree into a
 * folder of its own below the chosen one. ShowForm comes first: it takes the tree and loads the
 * stored options into the boxes. The Export button stores the options and raises exportAsked_;
 * exec, a loop round QDialog::exec, sees that flag once the dialog has closed, runs the export and
 * opens the dialog again if it failed. The export folder is the caller's own string, held by
 * reference, so a folder picked here stays picked even when the dialog is closed without an
 * export.
 */
#include "gui/web/frmExport.h"

#include "gui/base/modLayout.h"

#include "gui/base/Codec.h"
#include "core/app/clsIniFile.h"
#include "gui/web/BrowseButton.h"
#include "core/model/PropNames.h"
#include "core/web/modExport.h"
#include "core/web/modPage.h"
#include "core/base/Prompts.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The end of a stored folder path: FolderChosen adds it where it is missing, and exec relies on it
// when it appends the tree's name.
constexpr char kSeparator = '/';

} // namespace

using modLayout::TwipsToPixels;

// prompts, settings and exportFolder are kept as references and must outlive the dialog; mediaPath
// is the dialog's own copy.
frmExport::frmExport(Prompts& prompts, clsIniFile& settings, std::string& exportFolder, std::string mediaPath,
                     QWidget* parent)
    : QDialog(parent), prompts_(prompts), settings_(settings), exportFolder_(exportFolder),
      mediaPath_(std::move(mediaPath)) {
  setObjectName("frmExport");
  setWindowTitle("Export Tree");
  modLayout::FixedDialog(this);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);

  // The folder frame: the folder and its browse button, the note below them.
  auto* folder = modLayout::Frame(this, "Folder", TwipsToPixels(5805));
  folderEdit = modLayout::Box(folder, TwipsToPixels(5250));
  // Read-only because the box is just a view of exportFolder_: text typed here would not reach the
  // export, which never reads the box.
  folderEdit->setReadOnly(true);
  // The browse action stays at its default of 1, the folder browser, so FolderChosen is handed a
  // folder and not a file.
  browseButton = new BrowseButton(&prompts_, folder);
  // Empty for now: the text needs the tree's label, which ShowForm brings.
  folderNote = modLayout::Note(folder, {}, TwipsToPixels(5235));
  snippetNote = modLayout::Note(
      folder, QStringLiteral("Its file '%1' holds the menu ready to paste into your own pages.").arg(modPage::kSnippetFile),
      TwipsToPixels(5235));
  auto* folderGrid = modLayout::Tight(new QGridLayout(folder), 8, 4);
  folderGrid->addWidget(folderEdit, 0, 0);
  folderGrid->addWidget(browseButton, 0, 1);
  folderGrid->addWidget(folderNote, 1, 0, 1, 2);
  folderGrid->addWidget(snippetNote, 2, 0, 1, 2);

  auto* options = modLayout::Frame(this, "Options", TwipsToPixels(4500));
  includeCustomCheck = modLayout::Check(options, "Include custimization in html file.");
  includeCodeCheck = modLayout::Check(options, "Include tree code in html file.");
  classicPageCheck = modLayout::Check(options, "Classic page");
  classicPageCheck->setToolTip("Write tree.html as the first versions of the program wrote it, for pages built round it.");
  auto* optionRows = modLayout::Tight(new QVBoxLayout(options), 8, 4);
  optionRows->addWidget(includeCustomCheck);
  optionRows->addWidget(includeCodeCheck);
  optionRows->addWidget(classicPageCheck);

  const QSize buttonSize = TwipsToPixels(1170, 345);
  exportButton = modLayout::Button(this, "Export", buttonSize);
  closeButton = modLayout::Button(this, "Close", buttonSize);
  auto* buttons = modLayout::Tight(new QVBoxLayout, 0, TwipsToPixels(45));
  buttons->addSpacing(TwipsToPixels(120));
  buttons->addWidget(exportButton);
  buttons->addWidget(closeButton);
  buttons->addStretch(1);

  auto* grid = modLayout::Tight(new QGridLayout(this), TwipsToPixels(75), TwipsToPixels(75));
  grid->addWidget(folder, 0, 0, 1, 2);
  grid->addWidget(options, 1, 0);
  grid->addLayout(buttons, 1, 1);
  modLayout::FitDialog(this, Design());

  connect(exportButton, &QPushButton::clicked, this, &frmExport::ExportClicked);
  connect(closeButton, &QPushButton::clicked, this, &frmExport::reject);
  connect(browseButton, &BrowseButton::ButtonClick, this, &frmExport::FolderChosen);
}

QSize frmExport::Design() { return TwipsToPixels(5940, 1965); }

void frmExport::showEvent(QShowEvent* event) {
  // Runs at every show, so also after ShowForm has given the folder note its text, which came too
  // late for the fit in the constructor.
  modLayout::FitDialog(this, Design());
  QDialog::showEvent(event);
}

// tBase must not be null, as its label is read here. The dialog shares the item and keeps it for
// exec.
void frmExport::ShowForm(ItemPtr tBase) {
  base_ = std::move(tBase);
  std::string folder = exportFolder_;
  // Drops the last separator for display only: "/srv/www/" shows as "/srv/www", while "/" alone
  // stays whole. exportFolder_ itself keeps its separator.
  if (folder.size() > 1 && folder.back() == kSeparator) folder.pop_back();
  folderEdit->setText(Codec::PathToQString(folder));
  folderEdit->setCursorPosition(0);
  folderEdit->setToolTip(folderEdit->text());
  // The note names the new folder as this system writes paths.
  folderNote->setText(QStringLiteral("Folder '") + QDir::separator() +
                      Codec::TextToQString(base_->Text(PropNames::Label)) + "' will be created under the above folder.");
  includeCustomCheck->setChecked(settings_.SettingBool("IncludeCustom", false));
  includeCodeCheck->setChecked(settings_.SettingBool("IncludeCode", true));
  classicPageCheck->setChecked(settings_.SettingBool("ClassicPage", false));
}

void frmExport::FolderChosen(const QString& browseReturn) {
  // Leaving here on a cancelled browse keeps the old folder, and also keeps back() below from
  // being called on an empty string.
  if (browseReturn.isEmpty()) return;
  folderEdit->setText(browseReturn);
  folderEdit->setCursorPosition(0);
  folderEdit->setToolTip(browseReturn);
  std::string folder = Codec::PathFromQString(browseReturn);
  // "/srv/www" becomes "/srv/www/", and "/" stays as it is, so a second separator is not added.
  if (folder.back() != kSeparator) folder += kSeparator;
  exportFolder_ = folder;
}

void frmExport::ExportClicked() {
  // The options are stored before the export is tried, so they are kept even when it fails.
  settings_.setSetting("IncludeCustom", includeCustomCheck->isChecked());
  settings_.setSetting("IncludeCode", includeCodeCheck->isChecked());
  settings_.setSetting("ClassicPage", classicPageCheck->isChecked());
  // Must be set before accept(), since exec looks at this flag, not at the dialog's result, to
  // tell Export from Close.
  exportAsked_ = true;
  // The dialog hides first; the export runs once it is out of the way.
  accept();
}

int frmExport::exec() {
  // Only the flag is reset; exportedFolder_ still names the folder of an earlier successful
  // export.
  exported_ = false;
  for (;;) {
    // Cleared on every pass. Otherwise Close, after a failed export, would look like another
    // Export and the loop would run it again.
    exportAsked_ = false;
    QDialog::exec();
    if (!exportAsked_ || !base_) return Rejected;
    // The tree's folder is named after its label, which is its file name; a label that is no
    // single folder name would put the export beside the export folder or into it.
    const std::string label = base_->Text(PropNames::Label);
    if (!modExport::IsFolderName(label)) {
      prompts_.Message(FailureText("export tree.", "The tree's name [" + label +
                                                       "] cannot name a folder in the export folder. "
                                                       "Save the tree under another name and export it again."),
                       PromptIcon::Critical);
      // Opens the same dialog again with its boxes as the user left them; Close is then the way
      // out.
      continue;
    }
    // With exportFolder_ "/srv/www/" and the label "Menu" this gives "/srv/www/Menu/". Without the
    // separator at the end of exportFolder_ it would be "/srv/wwwMenu/", beside the chosen folder.
    const std::string folder = exportFolder_ + Codec::PathFromText(label) + kSeparator;
    const modPage::PageKind kind = classicPageCheck->isChecked() ? modPage::PageKind::Classic : modPage::PageKind::Modern;
    // The boxes can still be read here, because closing the dialog hides it and does not destroy
    // its widgets. A failed outcome falls through to the next pass of the loop.
    if (ShowOutcome(prompts_, modExport::ExportTree(*base_, folder, mediaPath_, includeCustomCheck->isChecked(),
                                                   includeCodeCheck->isChecked(), kind))) {
      exported_ = true;
      exportedFolder_ = folder;
      return Accepted;
    }
  }
}
