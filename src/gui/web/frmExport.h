#pragma once
#include "core/model/clsItem.h"

#include <QDialog>

class Prompts;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsIniFile;
class BrowseButton;

// The Export Tree dialog: shows the folder the tree is exported under, lets the user pick
// another one for the rest of the run, offers the page options and runs the export. The note
// under the folder names the snippet that the export writes for the site's own pages.
//
// Use: construct, ShowForm(base item), exec(). exec() returns once the export succeeded or the
// user closed the dialog; after a failed export (the export has shown its message) the dialog
// comes back unchanged.
class frmExport : public QDialog {
  Q_OBJECT
public:
  // settings: the program's options, where Export stores "IncludeCustom", "IncludeCode" and
  // "ClassicPage".
  // exportFolder is the folder the export goes below; a folder chosen here replaces it. The images
  // are copied from the media library at mediaPath.
  frmExport(Prompts& prompts, clsIniFile& settings, std::string& exportFolder, std::string mediaPath,
            QWidget* parent = nullptr);

  void ShowForm(ItemPtr tBase);
  int exec() override;

  // "Export": keeps the options and closes the dialog, which then runs the export; "Close"
  // closes it as Escape does.
  void ExportClicked();
  // The browse button's result: a folder replaces the export folder for the rest of the run.
  void FolderChosen(const QString& browseReturn);
  // Whether the last exec() ended with a successful export.
  bool Exported() const { return exported_; }
  // The folder the last export wrote, with its separator; empty before one.
  const std::string& ExportedFolder() const { return exportedFolder_; }

  QLineEdit* folderEdit;
  BrowseButton* browseButton;
  QLabel* folderNote;
  QLabel* snippetNote;
  QCheckBox* includeCustomCheck; // Include custimization in html file.
  QCheckBox* includeCodeCheck; // Include tree code in html file.
  QCheckBox* classicPageCheck; // tree.html as the program's first versions wrote it
  QPushButton* exportButton;
  QPushButton* closeButton;

  // The size the dialog is designed at, and never smaller than.
  static QSize Design();

protected:
  void showEvent(QShowEvent* event) override;

private:
  Prompts& prompts_;
  clsIniFile& settings_;
  std::string& exportFolder_;
  std::string exportedFolder_;
  std::string mediaPath_;
  ItemPtr base_;
  bool exportAsked_ = false;
  bool exported_ = false;
};
