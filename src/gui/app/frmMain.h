#pragma once
#include "core/base/AppFolders.h"
#include "core/app/clsDocument.h"
#include "core/app/clsFileForm.h"
#include "gui/app/clsItemCommands.h"
#include "gui/app/clsMainMenus.h"
#include "gui/app/clsOutlineEdit.h"
#include "gui/app/clsRecoveryOffer.h"
#include "core/app/clsIniFile.h"
#include "core/model/clsItem.h"
#include "gui/base/WaitCursor.h"
#include "gui/ui/ctlNav.h"

#include <QKeySequence>
#include <QMainWindow>

#include <QElapsedTimer>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QMimeData;
class QSplitter;
class QTreeWidgetItem;
class frmItem;
class clsRecentFiles;
class QUrl;
class QWebEngineView;
class QTimer;
class clsRecoveryKeeper;
class ctlStartPage;
class PreviewPage;
class QLabel;
class QPushButton;
namespace modRecovery { struct Copy; }

// The editor's one main window: it owns the document, its controller and the settings, shows
// the document as an outline and as a live preview, and carries every menu.
class frmMain : public QMainWindow, public clsMainMenus, private clsDocument::Listener {
  Q_OBJECT
public:
  // The home page that Help opens when the settings name no other ("WebSite").
  static constexpr const char* kWebSite = "https://branchwork.example/";
  // How the web site is opened; a failure's reason says whether no browser was found or the
  // browser failed. Tests replace it so that no browser starts.
  static std::function<Outcome(const QUrl&)> UrlOpener;

  // folders: where the program reads and writes; iniFile: the settings file, empty for the
  // program's own (folders.SettingsFile).
  frmMain(Prompts& prompts, const AppFolders& folders, const std::string& iniFile = {}, QWidget* parent = nullptr);
  ~frmMain() override;

  // Brings caption, outline and preview up to date; selectedKey (or, when empty, the current
  // selection) is selected afterwards.
  void RefreshForm(const std::string& selectedKey = {});
  void EnableTreeMenu();
  void EnableItemMenu();
  void EnableOptionMenu();
  void EnableForm();

  clsFileForm& nForm() { return form_; }
  clsIniFile& Settings() { return settings_; }
  const ItemPtr& nBase() const { return doc_.Base(); }
  clsDocument& Document() { return doc_; }
  ctlNav* nTree() const { return tree_; }
  QWebEngineView* WebBrowser1() const { return browser_; }
  // The file last loaded into the browser pane.
  const std::string& LoadedPage() const { return loadedPage_; }
  // Whether the About page is asked for instead of the preview; with a document open it shows
  // until the next layout pass.
  bool AboutShown() const { return aboutShown_; }
  void setAboutShown(bool shown) { aboutShown_ = shown; }
  // The browser pane reported a new title of its page.
  void TitleChanged(const QString& title);
  // The file commands of the Tree menu; each shows what went wrong. New asks for the template.
  void NewFile();
  // Asks for the file when none is given.
  void OpenFile(const std::string& file = {});
  // Save, or with forcePrompt Save As; true when the document was written.
  bool SaveFile(bool forcePrompt);

  // Opens the tree named on the command line (relative to the current folder); one that cannot
  // be read is reported as any failed open and keeps the open document.
  void OpenAtStart(const std::string& path);
  clsRecentFiles& RecentFiles() { return *recent_; }
  // What shows while no tree is open.
  ctlStartPage* StartPage() const { return startPage_; }
  // The status bar's parts: the items, the selection, the selected item's link, the last export
  // or publish; after an export, the buttons that open its page and its folder.
  QLabel *statusItems, *statusSelection, *statusLink, *statusLast;
  QPushButton *openPageButton, *showFolderButton;
  // The outline and the preview, side by side.
  QSplitter* Splitter() const { return split_; }
  // Offers, one by one, the recovery copies that editors no longer running left behind.
  void OfferRecovery();
  // This window's recovery copy.
  clsRecoveryKeeper& Recovery() { return recovery_->Keeper(); }


protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Coming back to the window, the open file is checked for changes made by other programs.
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:

  friend class clsMainMenus;
  // A menu entry whose action runs guarded, only when the entry may run, and gives the keyboard
  // back to the outline.
  QAction* Entry(QMenu* menu, const char* caption, std::function<void()> action, QKeySequence shortcut = {});
  void RefreshPreview();
  // The outline and the preview follow each other: the selected item is marked in the preview,
  // and an item clicked there is selected in the outline.
  void ShowInPreview();
  void SelectFromPreview(const QList<int>& place);
  bool OpenWebSite(const std::string& address, bool silent);
  std::string WebSiteAddress();
  void ToggleSetting(const char* name, bool defaultValue);
  bool Option(const char* name, bool defaultValue) { return settings_.SettingBool(name, defaultValue); }
  // Whether an entry may run now: its state is recomputed first, so that a shortcut never runs
  // a command that its menu would show disabled.
  bool MayRun(QAction* entry);
  void FocusOutline();
  void OnTreeKeyDown(int& keyCode, int& shift);
  void OnTreeMouseUp(int button, int shift, float x, float y);
  // The window's place and size and the split between the panes, kept in the settings.
  void RestoreLayout();
  void StoreLayout();

  // A new document made from a site, a sitemap, a page's list or an outline: the import is its one
  // undo step.
  void NewFromSite();
  void PublishToSite();
  void UndoLastPublish();
  // Checks the site the tree was published to (asking for its folder when the tree has none):
  // marks the items whose links are broken and lists the pages no item links to, of which the
  // chosen ones go below the selected item as one undo step.
  void CheckSite();
  // The same below the selected item of the open document.
  void ImportItems();
  // Entries whose dialogs or commands are built elsewhere.
  void AddItem();
  void CutItem();
  void CopyItem();
  void PasteItem();
  void MoveItem(int index);
  // Indent, or with false Outdent, the selected items.
  void IndentItem(bool indent);
  void RemoveItem();
  // A command that removed the selection selects next, unless it names an item itself.
  static clsItemCommands::Result Placed(clsItemCommands::Result result, const std::string& next);
  void ItemProperties();
  // Item Properties on several items: one step that sets only the fields the user changed.
  void ItemsProperties(frmItem& dialog, const std::vector<ItemPtr>& items);
  // Runs an Item menu command as one edit and selects the item it names.
  void RunCommand(const std::function<clsItemCommands::Result()>& command);
  void Undo();
  void Redo();
  // Enter opens the selected item's properties; F2 edits its text in place.
  void EditText(const std::string& key, const std::string& text);
  // The outline's drop handling: whether a drop is taken, and with drop set, taking it.
  bool OnDrop(const QMimeData* data, QTreeWidgetItem* node, ctlNav::DropPlace place, bool copy, bool drop);
  // Files from the file manager: a tree file opens; pages and folders become the last sub-items
  // of node's item, named and linked as New from Site names and links them.
  bool DropFiles(const QMimeData* data, QTreeWidgetItem* node, bool drop);
  static std::vector<std::string> DroppedFiles(const QMimeData* data);

  // The document's state: caption, menus, recent files and the recovery copy follow it. Its
  // changes are the outline's.
  void DocumentChanged(const clsDocument::Change& change) override;
  // The status bar's last export or publish; the export's buttons show with its folder.
  void ShowLast(const QString& text, const std::string& exportedFolder);
  void DocumentStateChanged() override;
  // Runs a change of the document as one refresh (see clsOutlineEdit::Edit).
  void Edit(const std::function<void()>& change, const std::string& select = {});
  // After the outline followed a step: the rest of the window.
  void Followed();
  void ShowCaption();
  void ShowStatus();
  void BuildStatusBar();
  // Every menu command and outline action runs through here: an error is told, never fatal.
  void Guarded(const QString& what, const std::function<void()>& action);
  void TreeProperties();
  void ExportTree();
  void MediaLibrary();
  void ScheduleRecovery();
  void CheckDisk();

  Prompts& prompts_;
  // The Export dialog replaces the export folder for the rest of the run.
  AppFolders folders_;
  std::string iniFile_;
  clsIniFile settings_;
  clsDocument doc_;
  clsFileForm form_;
  ctlNav* tree_;
  std::unique_ptr<clsOutlineEdit> outline_;
  QWebEngineView* browser_;
  PreviewPage* preview_;
  QSplitter* split_;
  class QStackedWidget* panes_;
  ctlStartPage* startPage_ = nullptr;
  std::string exportedFolder_; // the last export's, for the status bar's buttons
  clsRecentFiles* recent_ = nullptr;
  // The split while both panes show; applied again when they show together next.
  QList<int> splitSizes_{1, 1};
  bool bothPanes_ = false;
  std::string loadedPage_;
  std::string lastPreviewFailure_;
  bool unloaded_ = false;
  bool aboutShown_ = false;
  clsItemCommands itemCommands_{prompts_, folders_, this};
  std::string recentFile_; // the document's file as last put in the recent files
  std::optional<WaitCursor> wait_; // while the controller reads or writes a file
  std::unique_ptr<clsRecoveryOffer> recovery_;
  bool checkingDisk_ = false;
};
