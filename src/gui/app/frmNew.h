#pragma once
#include "core/base/AppFolders.h"
#include "core/model/clsItem.h"

#include <QDialog>

#include <string>

class Prompts;
class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ctlNav;

// The small dialog that offers the templates of one kind, previews the selected one and returns
// the choice: tree templates for New, the document's item templates for Add. The caller fills it,
// shows it only when there is a choice to make, reads IsOk and Template, then deletes it.
class frmNew : public QDialog {
  Q_OBJECT
public:
  frmNew(Prompts& prompts, const AppFolders& folders, QWidget* owner = nullptr);
  ~frmNew() override;

  // "New Tree": lists the tree templates, selects the first, returns their number.
  int SetupTree();
  // "New Item": keeps base, lists its item templates, selects the first, returns their number.
  int SetupItem(const ItemPtr& base);

  // The chosen entry: the template's name for a tree, the template item's key for an item;
  // empty in any other mode or with nothing selected.
  std::string Template() const;
  // The file of the chosen tree template as it is spelt on disk, which may differ in case from
  // the name; empty in any other mode.
  std::string TemplateFile() const;
  bool IsOk() const { return isOk_; }
  // Whether the last SetupTree found no template folder at all.
  bool FolderMissing() const { return folderMissing_; }

  QFrame* choiceFrame; // the white frame around the list and the preview
  QTreeWidget* templateList;
  ctlNav* previewNav;
  QPushButton* okButton;
  QPushButton* cancelButton;

  void accept() override;
  void reject() override;

protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void Clear(const QString& caption);
  void SelectFirst();
  void Preview();

  Prompts& prompts_;
  const AppFolders& folders_;
  bool isOk_ = false;
  bool folderMissing_ = false;
  ItemPtr base_;
  // The entry shown in the preview, so that activating the dialog again reads nothing anew.
  const QTreeWidgetItem* previewed_ = nullptr;
};
