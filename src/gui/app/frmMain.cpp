#include "gui/app/frmMain.h"

#include "gui/app/frmImport.h"

#include "gui/base/Codec.h"
#include "gui/base/PreviewPage.h"
#include "core/web/modScript.h"
#include "gui/base/WaitCursor.h"
#include "gui/app/clsRecentFiles.h"
#include "gui/app/ctlStartPage.h"
#include "gui/app/modDroppedFiles.h"
#include "core/import/modImport.h"
#include "core/app/clsRecoveryKeeper.h"
#include "core/app/modItems.h"
#include "core/app/modMain.h"
#include "core/model/ModelError.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "gui/ui/ctlNav.h"
#include "gui/ui/cltMedia.h"
#include "core/files/modRecovery.h"
#include "core/files/modTree.h"
#include "gui/media/frmMedia.h"
#include "gui/ui/frmItem.h"
#include "gui/ui/frmTree.h"
#include "gui/base/modLayout.h"
#include "gui/web/frmExport.h"
#include "gui/web/frmPublish.h"
#include "gui/app/frmSiteCheck.h"
#include "core/web/modPage.h"
#include "core/base/Prompts.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QUrl>
#include <QWebEngineView>


using modCommon::FileNameOf;

namespace {

using modLayout::TwipsToPixels;

// Writes tree.html, head.js, custom.js and body.js into folder, with the pictures of the media
// library mediaPath; failures reach the caller.
void WritePreviewFiles(const clsItem& base, const std::string& folder, const std::string& mediaPath) {
  modPage::WriteTreePage(base, folder, mediaPath, false, false);
}

Outcome DefaultUrlOpener(const QUrl& url) {
  if (QStandardPaths::findExecutable("xdg-open").isEmpty())
    return Outcome::Failed("Could not find your default internet browser!");
  return QDesktopServices::openUrl(url) ? Outcome::Done() : Outcome::Failed("Unable to open site.");
}

// The media fields of a properties dialog open the media library shown as it was last left.
void KeepMediaView(QWidget& dialog, clsIniFile& settings) {
  for (cltMedia* field : dialog.findChildren<cltMedia*>()) field->setSettings(&settings);
}

} // namespace

std::function<Outcome(const QUrl&)> frmMain::UrlOpener = DefaultUrlOpener;

frmMain::frmMain(Prompts& prompts, const AppFolders& folders, const std::string& iniFile, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), folders_(folders),
      iniFile_(iniFile.empty() ? folders.SettingsFile : iniFile), form_(prompts, doc_, folders.MediaPath) {
  setWindowTitle("Branchwork");
  // The outline and the preview side by side, or the start page while no tree is open.
  panes_ = new QStackedWidget(this);
  setCentralWidget(panes_);
  split_ = new QSplitter(Qt::Horizontal, panes_);
  split_->setChildrenCollapsible(false);
  panes_->addWidget(split_);
  tree_ = new ctlNav(split_);
  tree_->setPictureFolder(folders_.EnginePath + "Media/");
  tree_->setMediaFolder(folders_.MediaPath);
  tree_->hide();
  browser_ = new QWebEngineView(split_);
  preview_ = new PreviewPage(
      [this](const QUrl& url) { OpenWebSite(Codec::LinkFromQString(url.toString(QUrl::FullyEncoded)), false); },
      std::vector<std::string>{folders_.PreviewPath, folders_.EnginePath, folders_.MediaPath}, browser_);
  browser_->setPage(preview_);
  split_->addWidget(tree_);
  split_->addWidget(browser_);
  split_->installEventFilter(this);
  setAcceptDrops(true);
  BuildMenus(*this);
  startPage_ = new ctlStartPage(mnuNew, mnuNewFromSite, mnuOpen, panes_);
  panes_->addWidget(startPage_);
  BuildStatusBar();

  connect(tree_, &ctlNav::KeyDown, this, &frmMain::OnTreeKeyDown);
  connect(tree_, &ctlNav::MouseUp, this, &frmMain::OnTreeMouseUp);
  connect(tree_, &ctlNav::DblClick, this, [this] { Guarded("Properties", [this] { ItemProperties(); }); });
  connect(tree_, &ctlNav::TextEdited, this, [this](const std::string& key, const std::string& text) {
    Guarded("Edit Text", [&] { EditText(key, text); });
  });
  tree_->Opening = [this](clsItem& item, bool opened) { doc_.SetOpened(item, opened); };
  tree_->DragText = [](const std::vector<ItemPtr>& items) {
    return Codec::TextToQString(modItems::ClipboardText(items));
  };
  tree_->Dropping = [this](const QMimeData* data, QTreeWidgetItem* node, ctlNav::DropPlace place, bool copy,
                           bool drop) {
    bool taken = false;
    Guarded("Drop", [&] { taken = OnDrop(data, node, place, copy, drop); });
    return taken;
  };
  doc_.AddListener(this);
  outline_ = std::make_unique<clsOutlineEdit>(
      doc_, *tree_, [this](const std::string& select) { RefreshForm(select); }, [this] { Followed(); });
  connect(tree_, &ctlNav::SelectionChanged, this, [this] {
    EnableItemMenu();
    ShowStatus();
    ShowInPreview();
  });
  connect(preview_, &PreviewPage::ItemClicked, this, &frmMain::SelectFromPreview);
  // Each edit loads the preview afresh; the selection is marked in the new page.
  connect(preview_, &QWebEnginePage::loadFinished, this, [this](bool ok) { if (ok) ShowInPreview(); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { EnableItemMenu(); });
  connect(browser_, &QWebEngineView::titleChanged, this, &frmMain::TitleChanged);

  // Load: settings over the defaults, the controller, the About flag, then the first refresh.
  ShowOutcome(prompts_, settings_.LoadIniFile(iniFile_, AppFolders::DefaultIniText));
  recent_ = new clsRecentFiles(settings_, prompts_, mnuTree, mnuExit, [this](const std::string& file) {
    OpenFile(file);
  });
  form_.setFileExt(AppFolders::TreeExt);
  form_.setFilter("Branchwork (*" + AppFolders::TreeExt + ")|*" + AppFolders::TreeExt + "|" + form_.Filter());
  form_.setDefaultPath(folders_.TreesPath);
  form_.setCaption("Tree");
  form_.Guard().setMarksFolder(folders_.RecoveryPath);
  form_.setWorking([this](bool busy) {
    if (busy) wait_.emplace();
    else wait_.reset();
  });
  recovery_ = std::make_unique<clsRecoveryOffer>(
      prompts_, doc_, form_, folders_.RecoveryPath,
      [this](const QString& what, const std::function<void()>& step) { Guarded(what, step); }, nullptr);
  tree_->setLinksShown(Option("ViewLinks", false));
  toolBar->setVisible(Option("ViewToolbar", true));
  RefreshForm();
  RestoreLayout();
}

frmMain::~frmMain() {
  recovery_.reset(); // its last write done, before the window it reports to goes
  doc_.RemoveListener(this);
}

// Adds an entry whose action runs inside Guarded and after MayRun has agreed. Since Guarded
// swallows exceptions, the focus returns to the outline after a failed command as well. An empty
// shortcut leaves the entry without one.
QAction* frmMain::Entry(QMenu* menu, const char* caption, std::function<void()> action, QKeySequence shortcut) {
  QAction* a = menu->addAction(caption);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  connect(a, &QAction::triggered, this, [this, a, action] {
    Guarded(a->text(), [&] {
      if (MayRun(a)) action();
    });
    FocusOutline();
  });
  return a;
}

// Decides by the present state, not by what the menu last showed: a shortcut runs an entry without
// opening its menu, so aboutToShow has not updated it. Commands behind an entry rely on this
// check, and so do the outline's keys.
bool frmMain::MayRun(QAction* entry) {
  EnableTreeMenu();
  EnableItemMenu();
  return entry->isEnabled();
}

void frmMain::FocusOutline() {
  // The keyboard goes back to the outline after every command, also from the preview, which
  // holds it while it is all the window shows.
  if (tree_->isVisibleTo(this)) tree_->nView()->setFocus(Qt::OtherFocusReason);
}

// Stores the opposite of the present value. The default has to be the one used where the setting
// is read: ViewPreviewPane counts as true while unset, so the first toggle stores false and hides
// the pane.
void frmMain::ToggleSetting(const char* name, bool defaultValue) {
  settings_.setSetting(name, !Option(name, defaultValue));
}

// ---- The file commands: the controller does the work, the window shows what came of it.

void frmMain::NewFile() {
  if (!ShowOutcome(prompts_, form_.QuerySave())) return;
  const std::string file = itemCommands_.ChooseTreeFile(Option("PromptForTemplate", true));
  // A template that cannot be read keeps the open document as it was.
  if (!file.empty()) ShowOutcome(prompts_, form_.NewFile(file));
}

void frmMain::OpenFile(const std::string& file) { ShowOutcome(prompts_, form_.OpenFile(file)); }

bool frmMain::SaveFile(bool forcePrompt) { return ShowOutcome(prompts_, form_.SaveFile(forcePrompt)); }

void frmMain::OpenAtStart(const std::string& path) {
  if (path.empty()) return;
  OpenFile(Codec::PathFromQString(QFileInfo(Codec::PathToQString(path)).absoluteFilePath()));
}

// ---- Refresh and layout.

void frmMain::RefreshForm(const std::string& selectedKey) {
  outline_->Rebuilt();
  ShowCaption();
  if (doc_.IsOpen()) {
    std::string key = selectedKey.empty() ? tree_->SelectedKey() : selectedKey;
    tree_->Refresh(doc_.Base(), false, Option("ViewGraphicalEdit", false));
    tree_->setSelectedKey(key);
  } else {
    tree_->Refresh(nullptr, false, Option("ViewGraphicalEdit", false));
  }
  EnableTreeMenu();
  EnableItemMenu();
  ShowStatus();
  RefreshPreview();
}

void frmMain::ShowCaption() {
  if (!doc_.IsOpen()) {
    setWindowTitle("Branchwork");
    return;
  }
  // For a changed read-only file labelled Site the caption is "Branchwork - [Site] (Read-Only)*".
  const std::string label = modTree::TreeLabel(form_.FileName());
  setWindowTitle(Codec::TextToQString("Branchwork - [" + label + "]" + (form_.ReadOnly() ? " (Read-Only)" : "") +
                                      (doc_.Changed() ? "*" : "")));
}

void frmMain::BuildStatusBar() {
  statusItems = new QLabel(this);
  statusSelection = new QLabel(this);
  statusLink = new QLabel(this);
  statusLink->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusLast = new QLabel(this);
  openPageButton = new QPushButton("Open &Page", this);
  showFolderButton = new QPushButton("Show F&older", this);
  for (QPushButton* b : {openPageButton, showFolderButton}) {
    b->setFlat(true);
    b->hide();
  }
  connect(openPageButton, &QPushButton::clicked, this, [this] {
    OpenWebSite(Codec::LinkFromQString(QUrl::fromLocalFile(Codec::PathToQString(exportedFolder_ + "tree.html")).toString(QUrl::FullyEncoded)), false);
  });
  connect(showFolderButton, &QPushButton::clicked, this, [this] {
    OpenWebSite(Codec::LinkFromQString(QUrl::fromLocalFile(Codec::PathToQString(exportedFolder_)).toString(QUrl::FullyEncoded)), false);
  });
  statusBar()->addWidget(statusItems);
  statusBar()->addWidget(statusSelection);
  statusBar()->addWidget(statusLink, 1);
  statusBar()->addPermanentWidget(statusLast);
  statusBar()->addPermanentWidget(openPageButton);
  statusBar()->addPermanentWidget(showFolderButton);
}

void frmMain::ShowStatus() {
  const bool loaded = doc_.IsOpen();
  const size_t items = loaded ? tree_->NodeCount() - 1 : 0; // the base item is the tree itself
  statusItems->setText(loaded ? QString("%1 item%2").arg(items).arg(items == 1 ? "" : "s") : QString());
  const size_t selected = loaded ? tree_->SelectedItems().size() : 0;
  statusSelection->setText(selected > 1 ? QString("%1 selected").arg(selected) : QString());
  ItemPtr item = loaded ? tree_->SelectedItem() : nullptr;
  statusLink->setText(item && item != doc_.Base() ? Codec::LinkToQString(item->TextOr(PropNames::LinkURL)) : QString());
}

void frmMain::RefreshPreview() {
  std::string page;
  if (aboutShown_ || !doc_.IsOpen()) {
    page = folders_.EnginePath + "About/About.html";
  } else if (Option("ViewPreviewPane", true)) {
    try {
      WritePreviewFiles(*doc_.Base(), folders_.PreviewPath, folders_.MediaPath);
      page = folders_.PreviewPath + "tree.html";
      lastPreviewFailure_.clear();
    } catch (const std::exception& e) {
      // The last page stays in the pane; the same failure is told once, not at every edit.
      if (lastPreviewFailure_ != e.what()) {
        lastPreviewFailure_ = e.what();
        prompts_.Message(FailureText("write the preview", e.what()), PromptIcon::Information);
      }
    }
  }
  if (!page.empty()) {
    loadedPage_ = page;
    browser_->load(QUrl::fromLocalFile(Codec::PathToQString(page)));
  }
  EnableForm();
}

void frmMain::ShowInPreview() {
  if (!doc_.IsOpen() || loadedPage_ != folders_.PreviewPath + "tree.html" || !browser_->isVisible()) return;
  ItemPtr item = tree_->SelectedItem();
  if (!item) return;
  const std::vector<int> place = modScript::MenuPath(*doc_.Base(), *item);
  preview_->ShowItem(QList<int>(place.begin(), place.end()));
}

void frmMain::SelectFromPreview(const QList<int>& place) {
  if (!doc_.IsOpen()) return;
  ItemPtr item = modScript::MenuItemAt(*doc_.Base(), std::vector<int>(place.begin(), place.end()));
  if (!item || !tree_->NodeOf(item->Key())) return;
  // The outline tells its selection's change, which keeps the menus, the status and the mark.
  tree_->setSelectedKey(item->Key());
}

void frmMain::TitleChanged(const QString& title) {
  if (modCommon::LCase(modCommon::Trim(Codec::TextFromQString(title))) != "hide") return;
  // The preview page is titled with the tree's label, which may read "hide" too: reloading it
  // for that would only bring the same title back, over and over.
  if (!aboutShown_ && loadedPage_ == folders_.PreviewPath + "tree.html") return;
  aboutShown_ = false;
  RefreshPreview();
}

void frmMain::EnableTreeMenu() { EnableTree(*this); }
void frmMain::EnableItemMenu() { EnableItem(*this); }
void frmMain::EnableOptionMenu() { EnableOption(*this); }

void frmMain::EnableForm() {
  EnableOptionMenu();
  // The splitter gives the space of a hidden pane to the other one.
  bool loaded = doc_.IsOpen();
  bool documentView = loaded && !aboutShown_;
  bool both = documentView && Option("ViewPreviewPane", true);
  if (bothPanes_ && !both) splitSizes_ = split_->sizes();
  tree_->setVisible(documentView);
  // With no tree open the start page shows; the About page only when asked for.
  panes_->setCurrentWidget(!loaded && !aboutShown_ ? static_cast<QWidget*>(startPage_) : split_);
  // A recent tree is opened through its menu entry, which drops one that no longer exists.
  if (!loaded && recent_) startPage_->setRecent(recent_->Files(), [this](size_t row) {
    if (row < recent_->Entries().size()) recent_->Entries()[row]->trigger();
  });
  browser_->setVisible(aboutShown_ || both);
  if (both && !bothPanes_) split_->setSizes(splitSizes_);
  bothPanes_ = both;
  split_->refresh(); // at once, not at the next pass of the event loop
  if (loaded) aboutShown_ = false;
}

void frmMain::RestoreLayout() {
  // A setting that is not text gives an empty array; the checks below then treat it like a missing
  // one.
  auto text = [this](const char* key) {
    clsIniFile::Value v = settings_.Setting(key);
    const std::string* t = std::get_if<std::string>(&v);
    return t ? QByteArray::fromStdString(*t) : QByteArray();
  };
  // "300,500" gives the panes 300 and 500 pixels once EnableForm shows both. Text with another
  // number of parts, or with a part that is not a positive number, leaves the sizes as they were.
  QList<QByteArray> split = text("WindowSplit").split(',');
  if (split.size() == 2 && split[0].toInt() > 0 && split[1].toInt() > 0)
    splitSizes_ = {split[0].toInt(), split[1].toInt()};
  if (restoreGeometry(QByteArray::fromBase64(text("WindowGeometry")))) return;
  // First start: the design's size, centred.
  resize(TwipsToPixels(8745), TwipsToPixels(6855));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

void frmMain::StoreLayout() {
  settings_.setSetting("WindowGeometry", saveGeometry().toBase64().toStdString());
  // With one pane hidden the present sizes say nothing useful, so the last ones of both panes are
  // stored.
  QList<int> sizes = bothPanes_ ? split_->sizes() : splitSizes_;
  if (sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 0)
    settings_.setSetting("WindowSplit", std::to_string(sizes[0]) + "," + std::to_string(sizes[1]));
}

// The event is only watched; the base class gets it afterwards as usual.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == split_ && event->type() == QEvent::Resize) EnableForm();
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    if (const Outcome asked = form_.QueryUnload(); !asked) {
      ShowOutcome(prompts_, asked);
      event->ignore();
      return;
    }
  }
  if (!unloaded_) {
    unloaded_ = true;
    StoreLayout();
    ShowOutcome(prompts_, settings_.SaveIniFile(iniFile_));
    doc_.Close(); // nothing unsaved is left: the recovery copy goes
    form_.Guard().Release();
  }
  event->accept();
}

bool frmMain::event(QEvent* event) {
  // After the activation itself, so that a question asked is not part of it.
  if (event->type() == QEvent::WindowActivate) QTimer::singleShot(0, this, [this] { CheckDisk(); });
  return QMainWindow::event(event);
}

void frmMain::CheckDisk() {
  if (checkingDisk_ || unloaded_) return;
  checkingDisk_ = true;
  Guarded("Reload", [this] { ShowOutcome(prompts_, form_.ReloadIfChanged()); });
  checkingDisk_ = false;
}

// ---- Recovery.

void frmMain::ScheduleRecovery() {
  if (recovery_) recovery_->Schedule(unloaded_);
}

void frmMain::OfferRecovery() { recovery_->Offer(); }

// ---- Web site.

std::string frmMain::WebSiteAddress() {
  clsIniFile::Value v = settings_.Setting("WebSite");
  if (const std::string* text = std::get_if<std::string>(&v); text && !modCommon::Trim(*text).empty())
    return modCommon::Trim(*text);
  return kWebSite;
}

bool frmMain::OpenWebSite(const std::string& address, bool silent) {
  const Outcome opened = UrlOpener(QUrl(Codec::LinkToQString(address)));
  if (!opened && !silent) prompts_.Message(opened.reason(), PromptIcon::Exclamation, "Open Website");
  return opened.ok();
}

// ---- Navigator events.

void frmMain::OnTreeKeyDown(int& keyCode, int& shift) {
  if (!doc_.IsOpen()) return;
  if (shift == 0 && (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter)) {
    Guarded("Properties", [this] {
      if (MayRun(mnuItemProperties)) ItemProperties();
    });
    keyCode = 0;
    return;
  }
  // An exact comparison: Shift together with another modifier does not move the item.
  if (shift != ctlNav::ShiftKey) return;
  if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
    QAction* move = keyCode == Qt::Key_Up ? mnuMoveUp : mnuMoveDown;
    Guarded(move->text(), [&] {
      if (MayRun(move)) MoveItem(keyCode == Qt::Key_Up ? 0 : 1);
    });
    keyCode = 0;
  }
}

void frmMain::OnTreeMouseUp(int button, int, float x, float y) {
  if (button != ctlNav::RightButton) return;
  // Brings the entries in line with the selection before the menu is shown at the mouse.
  EnableItemMenu();
  mnuItem->popup(tree_->nView()->viewport()->mapToGlobal(QPoint(int(x), int(y))));
}

// ---- The Item menu's commands do their work in clsItemCommands, through the document; the
// ---- document tells the window what to refresh.

void frmMain::NewFromSite() {
  if (!ShowOutcome(prompts_, form_.QuerySave())) return;
  frmImport dialog(prompts_, folders_, frmImport::Mode::NewTree, nullptr, this);
  dialog.exec();
  if (!dialog.IsOk() || !dialog.Base()) return;
  form_.NewFile(dialog.Base());
  // The new document starts empty; the import is its first step, so Undo leaves it empty again.
  const std::vector<ItemPtr> items = dialog.Items();
  if (items.empty()) return;
  Edit([&] { doc_.InsertItems(doc_.Base(), items, doc_.Base()->SubItems().size(), "Import"); }, items.front()->Key());
}

void frmMain::ImportItems() {
  ItemPtr parent = tree_->SelectedItem();
  if (!parent || !doc_.IsOpen()) return;
  frmImport dialog(prompts_, folders_, frmImport::Mode::BelowItem, doc_.Base(), this);
  dialog.exec();
  if (!dialog.IsOk() || dialog.Items().empty()) return;
  std::vector<ItemPtr> items = dialog.Items();
  Edit([&] { doc_.InsertItems(parent, items, parent->SubItems().size(), "Import"); }, items.front()->Key());
}

void frmMain::AddItem() {
  if (ItemPtr item = tree_->SelectedItem())
    RunCommand([&] { return itemCommands_.Add(doc_, item, Option("PromptForTemplate", true)); });
}
void frmMain::CutItem() {
  const std::vector<ItemPtr> items = tree_->SelectedItems();
  const std::string next = tree_->KeyAfterRemoving();
  if (!items.empty()) RunCommand([&] { return Placed(itemCommands_.Cut(doc_, items), next); });
}
void frmMain::CopyItem() {
  const std::vector<ItemPtr> items = tree_->SelectedItems();
  if (!items.empty()) itemCommands_.Copy(items);
}
void frmMain::PasteItem() {
  if (ItemPtr item = tree_->SelectedItem()) RunCommand([&] { return itemCommands_.Paste(doc_, item); });
}
void frmMain::MoveItem(int index) {
  RunCommand([&] { return itemCommands_.Move(doc_, *tree_, index); });
}
void frmMain::IndentItem(bool indent) {
  RunCommand([&] { return indent ? itemCommands_.Indent(doc_, *tree_) : itemCommands_.Outdent(doc_, *tree_); });
}
void frmMain::RemoveItem() {
  const std::vector<ItemPtr> items = tree_->SelectedItems();
  bool branch = false;
  for (const ItemPtr& item : items)
    if (QTreeWidgetItem* node = tree_->NodeOf(item->Key())) branch = branch || node->childCount() > 0;
  const std::string next = tree_->KeyAfterRemoving();
  if (!items.empty()) RunCommand([&] { return Placed(itemCommands_.Remove(doc_, items, branch), next); });
}
clsItemCommands::Result frmMain::Placed(clsItemCommands::Result result, const std::string& next) {
  // The selection takes the removed items' place rather than falling to the base item.
  if (result.changed && result.selectKey.empty()) result.selectKey = next;
  return result;
}
void frmMain::RunCommand(const std::function<clsItemCommands::Result()>& command) {
  clsItemCommands::Result result;
  // The outline stays where it was; the selection is brought into sight only if it left it.
  QScrollBar* scroll = tree_->nView()->verticalScrollBar();
  const int top = scroll->value();
  std::vector<std::string> selected;
  for (const ItemPtr& item : tree_->SelectedItems()) selected.push_back(item->Key());
  Edit([&] { result = command(); });
  // A command that changed nothing leaves the selection as it was, several rows and all.
  if (!result.changed && selected.size() > 1) tree_->setSelectedKeys(selected);
  else if (result.changed && !result.selectKeys.empty()) tree_->setSelectedKeys(result.selectKeys);
  else if (result.changed && !result.selectKey.empty()) tree_->setSelectedKey(result.selectKey);
  scroll->setValue(top);
  if (QTreeWidgetItem* node = tree_->SelectedNode()) tree_->nView()->scrollToItem(node);
}

void frmMain::Undo() {
  // No key is given, so an undo or redo that puts items back selects the first of them, through
  // touched_; otherwise the selection stays.
  Edit([this] { doc_.Undo(); });
}
void frmMain::Redo() {
  Edit([this] { doc_.Redo(); });
}

void frmMain::ItemProperties() {
  ItemPtr item = doc_.IsOpen() ? tree_->SelectedItem() : nullptr;
  if (!item) return;
  const std::vector<ItemPtr> items = tree_->SelectedItems();
  // The base item's row alone is the tree's properties; with items selected beside it, theirs.
  // The base item is known by identity: an item without a Type (a file can hold one) is no base.
  if (items.empty()) {
    if (item == doc_.Base()) TreeProperties();
    return;
  }
  if (item == doc_.Base()) item = items.front();
  const ItemPtr& base = doc_.Base();
  const std::string height = base->Props().Exists(PropNames::Height) ? base->Text(PropNames::Height) : "";
  frmItem dialog(prompts_, height, Option("ForceDimensions", false), this);
  KeepMediaView(dialog, settings_);
  dialog.setImportFolder(folders_.ImportPath);
  dialog.setMediaFolder(folders_.MediaPath);
  if (items.size() > 1) return ItemsProperties(dialog, items);
  // The dialog edits a copy of the item's own properties; the document takes the changed copy.
  dialog.setProps(item->Props());
  dialog.exec();
  if (!dialog.IsOk()) return;
  Edit([&] { doc_.SetProps(item, dialog.Props(), "Item Properties"); });
}

void frmMain::ItemsProperties(frmItem& dialog, const std::vector<ItemPtr>& items) {
  std::vector<clsPropSet> all;
  for (const ItemPtr& item : items) all.push_back(item->Props());
  dialog.setProps(all);
  dialog.exec();
  if (!dialog.IsOk()) return;
  // Only the fields the user changed reach the items, each keeping the rest of its own.
  const std::vector<std::string> changed = dialog.ChangedNames();
  const clsPropSet edited = dialog.Props();
  RunCommand([&] {
    const bool done = doc_.Group("Item Properties", [&] {
      for (const ItemPtr& item : items) {
        clsPropSet props = item->Props();
        for (const std::string& name : changed)
          if (clsProp* prop = props.Find(name); prop && edited.Exists(name)) *prop = edited.Item(name);
        doc_.SetProps(item, std::move(props), "Item Properties");
      }
    });
    return clsItemCommands::Result::Selecting(done, items);
  });
}

void frmMain::TreeProperties() {
  if (!doc_.IsOpen()) return;
  const ItemPtr base = doc_.Base();
  frmTree dialog(prompts_, Option("ForceDimensions", false), this);
  KeepMediaView(dialog, settings_);
  dialog.setImportFolder(folders_.ImportPath);
  dialog.setMediaFolder(folders_.MediaPath);
  dialog.setProps(base->Props());
  dialog.exec();
  if (!dialog.IsOk()) return;
  Edit([&] { doc_.SetProps(base, dialog.Props(), "Tree Properties"); });
}

void frmMain::EditText(const std::string& key, const std::string& text) {
  ItemPtr item = tree_->ItemOf(tree_->NodeOf(key));
  // An item needs a label, so an emptied text is taken as a cancelled edit.
  if (!item || item == doc_.Base() || modCommon::Trim(text).empty()) return;
  clsPropSet props = item->Props();
  // The label follows the text, as in the Item Properties dialog.
  for (std::string_view name : {PropNames::Text, PropNames::Label}) {
    if (props.Exists(name))
      props.Item(name).setValue(std::string_view(text));
    else
      props.Add(name, text);
  }
  Edit([&] { doc_.SetProps(item, std::move(props), "Edit Text"); });
}

bool frmMain::OnDrop(const QMimeData* data, QTreeWidgetItem* node, ctlNav::DropPlace place, bool copy, bool drop) {
  if (data && data->hasUrls() && !data->hasFormat(ctlNav::kKeyFormat)) return DropFiles(data, node, drop);
  ItemPtr target = tree_->ItemOf(node);
  if (!target || !doc_.IsOpen() || !data) return false;
  ItemPtr parent = target;
  size_t position = target->SubItems().size();
  if (place != ctlNav::DropPlace::Onto) {
    parent = doc_.ParentOf(*target);
    if (!parent) return false; // nothing lies beside the base item
    position = parent->ItemSet().IndexOf(target.get()) + (place == ctlNav::DropPlace::After ? 1 : 0);
  }
  // A drag from this outline names its items; without Ctrl they are moved, keys and all, in
  // their order, as one step.
  std::vector<ItemPtr> moving;
  const QList<QByteArray> source = data->data(ctlNav::kKeyFormat).split(' ');
  if (source.size() >= 3 && source[0] == QByteArray::number(QCoreApplication::applicationPid()) &&
      source[1] == QByteArray::number(quintptr(tree_)))
    for (qsizetype i = 2; i < source.size(); ++i)
      if (ItemPtr item = tree_->ItemOf(tree_->NodeOf(source[i].toStdString()))) moving.push_back(item);
  if (!moving.empty() && !copy) {
    position = std::min(position, parent->SubItems().size());
    // They land before the first item at the place that is not one of them.
    ItemPtr anchor;
    for (size_t at = position; at < parent->SubItems().size() && !anchor; ++at)
      if (std::find(moving.begin(), moving.end(), parent->SubItems()[at]) == moving.end()) anchor = parent->SubItems()[at];
    bool allowed = false;
    for (const ItemPtr& item : moving) {
      if (!doc_.CanMove(*item, *parent)) return false;
      allowed = allowed || doc_.CanMove(*item, *parent, position);
    }
    if (!allowed && moving.size() == 1) return false;
    if (!drop) return true;
    bool moved = false;
    const std::string name = clsItemCommands::StepName("Move", moving.size());
    RunCommand([&] {
      moved = doc_.Group(name, [&] {
        for (const ItemPtr& item : moving)
          doc_.Move(item, parent, anchor ? parent->ItemSet().IndexOf(anchor.get()) : parent->SubItems().size(), name);
      });
      return clsItemCommands::Result::Selecting(moved, moving);
    });
    return moved;
  }
  // A copy, or an item from another editor: the clipboard's text, read as Paste reads it.
  const std::string text = Codec::TextFromQString(data->text());
  if (!modItems::IsClipboardText(text)) return false;
  if (!drop) return true;
  bool added = false;
  RunCommand([&] {
    clsItemCommands::Result result =
        itemCommands_.InsertClipboardText(doc_, parent, position, text, copy ? "Copy" : "Drop");
    added = result.changed;
    return result;
  });
  return added;
}

std::vector<std::string> frmMain::DroppedFiles(const QMimeData* data) {
  std::vector<std::string> files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(Codec::PathFromQString(url.toLocalFile()));
  return files;
}

bool frmMain::DropFiles(const QMimeData* data, QTreeWidgetItem* node, bool drop) {
  const std::vector<std::string> files = DroppedFiles(data);
  // A tree file opens, as Open would open it.
  for (const std::string& file : files)
    if (modCommon::EqualsNoCase(modCommon::ExtensionOf(file), AppFolders::TreeExt)) {
      if (drop) QTimer::singleShot(0, this, [this, file] { Guarded("Open", [&] { OpenFile(file); }); });
      return true;
    }
  ItemPtr parent = tree_->ItemOf(node);
  if (!parent || !doc_.IsOpen()) return false;
  // Links lead from the site the tree is published to, else from the tree's own folder.
  std::string linkBase = frmPublish::RememberedSite(*doc_.Base());
  if (linkBase.empty()) linkBase = doc_.TreeFolder();
  ImportNode outline;
  {
    WaitCursor wait;
    modImport::ReadOptions options;
    options.exportFolder = folders_.ExportPath; // a dropped site's folder leaves the export out, as New from Site does
    outline = modDroppedFiles::Outline(files, linkBase, options);
  }
  if (outline.children.empty()) return false;
  if (!drop) return true;
  const modImport::ItemStyles styles =
      modImport::StylesOf(*doc_.Base(), modTree::ReadItemFile(folders_.BlankItemFile).value);
  const std::vector<ItemPtr> items = modImport::BuildItems(outline, styles);
  bool added = false;
  Edit([&] { added = doc_.InsertItems(parent, items, parent->SubItems().size(), "Drop Items"); },
       items.empty() ? std::string() : items.front()->Key());
  return added;
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
  // A tree file dropped anywhere on the window opens.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
  if (DropFiles(event->mimeData(), nullptr, true)) event->acceptProposedAction();
}

// ---- The document's events.

void frmMain::DocumentStateChanged() {
  // A document that came to a file (opened, saved there, recovered for it) heads the recent files.
  if (doc_.FileName() != recentFile_) {
    recentFile_ = doc_.FileName();
    if (!recentFile_.empty() && recent_) recent_->Add(recentFile_);
  }
  ShowCaption();
  EnableItemMenu();
  ScheduleRecovery();
}

void frmMain::Followed() {
  ShowCaption();
  ShowStatus();
  EnableTreeMenu();
  EnableItemMenu();
  RefreshPreview();
}

void frmMain::Edit(const std::function<void()>& change, const std::string& select) { outline_->Edit(change, select); }

// The outer boundary for commands started by Qt signals: an exception must not travel through Qt's
// event handling, so it ends here as a message. The mnemonic sign is taken out of the name, so
// "&Save" is told as "Save".
void frmMain::Guarded(const QString& what, const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    prompts_.Message(FailureText("complete the command [" + Codec::TextFromQString(QString(what).remove('&')) + "]", e.what()),
                     PromptIcon::Critical);
  } catch (...) {
    prompts_.Message(FailureText("complete the command [" + Codec::TextFromQString(QString(what).remove('&')) + "]",
                                 "An unexpected error occurred."),
                     PromptIcon::Critical);
  }
}

void frmMain::ExportTree() {
  if (!doc_.IsOpen()) return;
  frmExport dialog(prompts_, settings_, folders_.ExportPath, folders_.MediaPath, this);
  dialog.ShowForm(doc_.Base());
  dialog.exec();
  if (!dialog.Exported()) return;
  // The status bar says where the page went, and offers to open it and its folder.
  ShowLast("Exported to " + Codec::PathToQString(dialog.ExportedFolder()), dialog.ExportedFolder());
}
void frmMain::ShowLast(const QString& text, const std::string& exportedFolder) {
  // The buttons open the export the status names, and only while it names one.
  exportedFolder_ = exportedFolder;
  statusLast->setText(text);
  openPageButton->setVisible(!exportedFolder_.empty());
  showFolderButton->setVisible(!exportedFolder_.empty());
}
void frmMain::DocumentChanged(const clsDocument::Change& change) {
  // The last export or publish was of the tree that was open.
  if (change.kind == clsDocument::Change::Kind::Reset) ShowLast({}, {});
}
void frmMain::PublishToSite() {
  if (!doc_.IsOpen()) return;
  const ItemPtr base = doc_.Base();
  frmPublish dialog(prompts_, folders_.MediaPath, this);
  dialog.ShowForm(base, frmPublish::RememberedSite(*base), frmPublish::RememberedMenu(*base));
  dialog.exec();
  // The tree remembers where it was published, as one step that Undo takes back.
  if (dialog.Published()) ShowLast("Published to " + Codec::PathToQString(dialog.SiteFolder()), {});
  if (dialog.Published())
    Edit([&] {
      const std::string address = dialog.SiteAddress();
      const bool trailData = dialog.TrailData();
      doc_.SetProps(base, frmPublish::Remembering(base->Props(), dialog.SiteFolder(), dialog.MenuFolder(), &address, &trailData),
                    "Site Folder");
    });
}

void frmMain::UndoLastPublish() {
  if (!doc_.IsOpen()) return;
  std::string site = frmPublish::RememberedSite(*doc_.Base()), menu = frmPublish::RememberedMenu(*doc_.Base());
  if (menu.empty()) menu = "menu";
  if (!frmPublish::CanUndo(*doc_.Base())) {
    prompts_.Message("There is no publish of this tree to undo.", PromptIcon::Information);
    return;
  }
  if (prompts_.Question("Put back the pages of [" + site + "] as they were before the last publish?", PromptButtons::YesNo,
                        PromptIcon::Question) != PromptAnswer::Yes)
    return;
  modPublish::Report report;
  {
    WaitCursor wait;
    report = modPublish::UndoLastPublish(site, menu);
  }
  bool failed = !report.outcome.ok() || report.Count(modPublish::PageOutcome::Failed) > 0;
  prompts_.Message(modPublish::UndoSummary(report), failed ? PromptIcon::Exclamation : PromptIcon::Information);
}

void frmMain::CheckSite() {
  if (!doc_.IsOpen()) return;
  const ItemPtr base = doc_.Base();
  std::string site = frmPublish::RememberedSite(*base);
  if (site.empty()) site = prompts_.PickFolder("Site's folder", {});
  if (site.empty()) return;
  modSiteCheck::Options options;
  if (std::string menu = frmPublish::RememberedMenu(*base); !menu.empty()) options.menuFolder = menu;
  modSiteCheck::Report report;
  {
    WaitCursor wait;
    report = modSiteCheck::CheckSite(*base, site, options);
  }
  if (!ShowOutcome(prompts_, report.outcome)) return;
  tree_->setMarks(frmSiteCheck::Marks(report));
  frmSiteCheck dialog(report, this);
  dialog.exec();
  if (!dialog.IsOk()) return;
  ItemPtr parent = tree_->SelectedItem() ? tree_->SelectedItem() : base;
  std::vector<ItemPtr> items = frmSiteCheck::NewItems(prompts_, site, dialog.Chosen(), options, *base, folders_.BlankItemFile);
  if (!items.empty()) Edit([&] { doc_.InsertItems(parent, items, parent->SubItems().size(), "Add to Menu"); }, items.front()->Key());
}

void frmMain::MediaLibrary() {
  frmMedia dialog(prompts_, Option("ForceDimensions", false), this);
  dialog.setSettings(&settings_);
  dialog.setImportFolder(folders_.ImportPath);
  dialog.setMediaFolder(folders_.MediaPath);
  dialog.exec();
}
