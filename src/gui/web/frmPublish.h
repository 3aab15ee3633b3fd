#pragma once
#include "core/model/clsItem.h"
#include "core/publish/modPublish.h"

#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <optional>

class Prompts;
class PreviewPage;
class QCheckBox;
class QComboBox;
class QLabel;
class QWebEngineView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The Publish to Site dialog: the site's folder and the menu folder inside it, where markers go
// into pages that have none, and the list of the site's pages. Check lists what a publish would
// change and how, changing nothing, and shows a page of the site (the first, or the one chosen)
// with the menu as it would be published, from a temporary copy, which follows the settings as they
// change; Publish, open once the list is checked for these settings, writes the menu and tells the
// summary.
//
// Use: construct, ShowForm(base item, remembered site and menu folders), exec(); Published()
// tells whether anything was written, SiteFolder() and MenuFolder() what to remember.
class frmPublish : public QDialog {
  Q_OBJECT
public:
  // The menu's images are copied from the media library at mediaPath.
  frmPublish(Prompts& prompts, std::string mediaPath, QWidget* parent = nullptr);

  // siteFolder and menuFolder are paths in the system's encoding; an empty menuFolder is "menu".
  void ShowForm(ItemPtr base, const std::string& siteFolder, const std::string& menuFolder);

  // The dry run: the list of pages and what would change.
  void CheckClicked();
  // The publish itself, after a check of the same settings.
  void PublishClicked();
  void BrowseClicked();

  bool Published() const { return published_; }

  // The site and menu folders a tree remembers (optional tree properties), as paths; empty when
  // it has none.
  static std::string RememberedSite(const clsItem& base);
  static std::string RememberedMenu(const clsItem& base);
  // Whether the site the tree remembers holds a publish to undo.
  static bool CanUndo(const clsItem& base);
  // The tree's properties with the two folders set, for the document's property step; with
  // siteAddress, also the site's address (none when it is empty).
  // With trailData, also whether trails carry their BreadcrumbList data.
  static clsPropSet Remembering(clsPropSet props, const std::string& siteFolder, const std::string& menuFolder,
                                const std::string* siteAddress = nullptr, const bool* trailData = nullptr);
  std::string SiteFolder() const;
  std::string MenuFolder() const;
  // The site's address the sitemap lists the pages from; empty: no sitemap.
  std::string SiteAddress() const;
  bool TrailData() const;
  modPublish::Options Options() const;

  QLineEdit* siteEdit;
  QPushButton* browseButton;
  QLineEdit* menuEdit;
  QLineEdit* addressEdit;
  QCheckBox* trailDataCheck; // each trail with its schema.org BreadcrumbList data
  QRadioButton* leaveRadio;  // pages without markers are left alone
  QRadioButton* afterRadio;  // markers after the element of an id
  QRadioButton* contentsRadio; // markers as the whole content of the element of an id
  QLineEdit* idEdit;
  QRadioButton* bodyRadio;   // markers at the start of the body
  QPlainTextEdit* pageList;
  QComboBox* previewBox;       // the page shown, one of the site's after a check
  QWebEngineView* previewView; // that page as it would be published
  // Opens a link clicked in the preview, outside the dialog: the system browser.
  static std::function<void(const QUrl&)> LinkOpener;
  QTimer* previewTimer;        // a pause in the changes of the settings, then the preview follows
  QLabel* summaryLabel;
  QPushButton* checkButton;
  QPushButton* publishButton;
  QPushButton* closeButton;

private:
  // The choice of where markers go into pages that have none.
  QWidget* MarkersFrame();
  // Any change of the settings asks for a new check before a publish.
  void SettingsChanged();
  void ShowReport(const modPublish::Report& report, bool dryRun);
  // The site's check after the dry run's pages: broken links, pages no item links to.
  void ShowSiteCheck();
  // Shows the checked plan's page at index in the preview, written into the temporary folder.
  void ShowPreview(int index);
  void WritePreviewOf(int index, bool wait);
  // The preview anew from the settings as they are now, for the checked site's page shown; a
  // setting that makes no publish shows its reason instead of the page.
  void FollowSettings();

  Prompts& prompts_;
  std::string mediaPath_;
  ItemPtr base_;
  bool published_ = false;
  modPublish::Plan plan_;     // of the last check, or of the settings the preview follows
  std::string checkedSite_;  // the site's folder of the last check: the preview's pages are its
  QTemporaryDir previewDir_; // where the page shown is written, never the site
  PreviewPage* previewPage_;  // shows local files of the preview, the site and the library only
};
