#pragma once
#include "core/model/clsItem.h"
#include "core/publish/modSiteCheck.h"

#include <QDialog>
#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

class Prompts;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The report of a check of the site: what was found, one line a finding, with the summary, and
// the pages no item links to, to choose from. Add to Menu closes the dialog with the chosen
// pages, for the window to put below the selected item; Close changes nothing.
//
// Use: construct with the report, exec(); IsOk() and Chosen() tell what to add.
class frmSiteCheck : public QDialog {
  Q_OBJECT
public:
  explicit frmSiteCheck(const modSiteCheck::Report& report, QWidget* parent = nullptr);

  bool IsOk() const { return result() == QDialog::Accepted; }
  // The pages chosen, from the site's root as the report names them, in the list's order.
  std::vector<std::string> Chosen() const;

  // The outline's marks for the report's broken links: each item's key with its tool tip.
  static std::unordered_map<std::string, QString> Marks(const modSiteCheck::Report& report);
  // The chosen pages of the site as new items, titled as New from Site titles them and dressed
  // as the tree's items (or the blank item of blankItemFile); empty, told through prompts, when
  // the site cannot be read or there is nothing to dress them as.
  static std::vector<ItemPtr> NewItems(Prompts& prompts, const std::string& siteFolder, const std::vector<std::string>& pages,
                                       const modSiteCheck::Options& options, const clsItem& base,
                                       const std::string& blankItemFile);

  QPlainTextEdit* findingList;
  QLabel* summaryLabel;
  QListWidget* orphanList;
  QPushButton* addButton;
  QPushButton* closeButton;
};
