#pragma once
#include "core/base/AppFolders.h"
#include "core/import/ImportNode.h"
#include "core/import/modImport.h"
#include "core/model/clsItem.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class Prompts;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class ctlNav;

// The dialog that makes items from what the user already has: a site's folder, its sitemap, a
// page's navigation list, or an OPML or JSON outline. It reads the source (with a progress bar
// and Cancel), previews the items to be made with their number and lists what it left out and
// why. A page's lists are offered to choose from, the likeliest navigation first; the text all
// titles share (the site's name) is taken off unless the user keeps it; patterns leave out a
// site's files and folders.
// For a new tree it also offers the templates whose bullets and fonts the items take; below an
// item of a document they take the document's own item templates. The caller reads IsOk, Base
// and Items, then deletes the dialog. Reading only reads: nothing is written anywhere.
class frmImport : public QDialog {
  Q_OBJECT
public:
  enum class Mode { NewTree, BelowItem };
  // document: the open document's base item, whose item templates dress the items BelowItem.
  frmImport(Prompts& prompts, const AppFolders& folders, Mode mode, const ItemPtr& document = nullptr,
            QWidget* owner = nullptr);
  ~frmImport() override;

  // Reads a source; false (the previous outline kept) when it cannot be read or is cancelled.
  bool setSource(const std::string& path);
  // The tree template chosen, by its name; false when there is no such template.
  bool setTemplate(const std::string& name);

  bool IsOk() const { return isOk_; }
  // NewTree: the new document's base item (the template's, without its sample items).
  const ItemPtr& Base() const { return base_; }
  // The items made, in order, for the caller to insert.
  const std::vector<ItemPtr>& Items() const { return items_; }
  // The number of items the import makes, sub-items included.
  size_t Count() const { return count_; }

  QLineEdit* sourceText;
  QPushButton* folderButton;
  QPushButton* fileButton;
  QComboBox* templateCombo; // NewTree only
  QComboBox* listCombo;     // a page's candidate lists, shown for a page
  QCheckBox* keepTitlesCheck; // shown when the titles share a prefix or suffix
  QLineEdit* excludeText;   // patterns of files and folders to leave out; Enter reads again
  ctlNav* previewNav;
  QLabel* countLabel;
  QTreeWidget* problemList;
  QTreeWidget* warningList;
  QPushButton* okButton;
  QPushButton* cancelButton;

  void accept() override;
  void reject() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The shipped tree templates, the blank tree chosen.
  void FillTemplates();
  void ChooseFolder();
  void ChooseFile();
  bool LoadStyles();
  // Reads the source given last, with the list and patterns chosen.
  bool Read();
  void FillLists(const std::string& path);
  void Rebuild();

  Prompts& prompts_;
  const AppFolders& folders_;
  Mode mode_;
  ItemPtr document_;
  bool isOk_ = false;
  QFormLayout* form_ = nullptr;
  std::string source_;
  ImportNode read_;    // as read
  ImportNode outline_; // as imported: read_, its titles trimmed unless kept
  modImport::TitleAffix affix_;
  bool haveOutline_ = false;
  QString readExclude_; // the patterns and the list of the last read, which OK compares
  int readList_ = -1;
  ItemPtr base_;
  modImport::ItemStyles styles_;
  std::vector<ItemPtr> items_;
  ItemPtr previewBase_; // the items below a stand-in base item, as the preview shows them
  size_t count_ = 0;
};
