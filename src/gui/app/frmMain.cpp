#include "gui/app/frmMain.h"

#include "gui/app/frmImport.h"

#include "gui/base/Codec.h"
#include "gui/app/PreviewPage.h"
#include "gui/base/WaitCursor.h"
#include "gui/app/clsRecentFiles.h"
#include "core/app/clsRecoveryKeeper.h"
#include "core/app/modItems.h"
#include "core/app/modMain.h"
#include "core/model/ModelError.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"
#include "gui/ui/ctlNav.h"
#include "core/files/modRecovery.h"
#include "core/files/modTree.h"
#include "gui/media/frmMedia.h"
#include "gui/ui/frmItem.h"
#include "gui/ui/frmTree.h"
#include "gui/base/modLayout.h"
#include "gui/web/frmExport.h"
#include "gui/web/frmPublish.h"
#include "core/web/modPage.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QUrl>
#include <QWebEngineView>


using modCommon::FileNameOf;

namespace {

using modLayout::TwipsToPixels;

// Writes tree.html, head.js, custom.js and body.js into folder; failures reach the caller.
void WritePreviewFiles(const clsItem& base, const std::string& folder) {
  modPage::WriteTreePage(base, folder, false, false);
}

int DefaultUrlOpener(const QUrl& url) {
  if (QStandardPaths::findExecutable("xdg-open").isEmpty()) return 1;
  return QDesktopServices::openUrl(url) ? 0 : 2;
}

} // namespace

std::function<int(const QUrl&)> frmMain::UrlOpener = DefaultUrlOpener;
int frmMain::RecoveryDelay = 2000;

frmMain::frmMain(Prompts& prompts, const std::string& iniFile, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts),
      iniFile_(iniFile.empty() ? modPaths::SettingsFile : iniFile), form_(prompts, doc_, this) {
  setWindowTitle("Branchwork");
  split_ = new QSplitter(Qt::Horizontal, this);
  split_->setChildrenCollapsible(false);
  setCentralWidget(split_);
  tree_ = new ctlNav(split_);
  tree_->hide();
  browser_ = new QWebEngineView(split_);
  browser_->setPage(new PreviewPage(
      [this](const QUrl& url) { OpenWebSite(Codec::LinkFromQString(url.toString(QUrl::FullyEncoded)), false); }, browser_));
  split_->addWidget(tree_);
  split_->addWidget(browser_);
  split_->installEventFilter(this);
  BuildMenus();

  connect(tree_, &ctlNav::KeyDown, this, &frmMain::OnTreeKeyDown);
  connect(tree_, &ctlNav::MouseUp, this, &frmMain::OnTreeMouseUp);
  connect(tree_, &ctlNav::DblClick, this, [this] { Guarded("Properties", [this] { ItemProperties(); }); });
  connect(tree_, &ctlNav::TextEdited, this, [this](const std::string& key, const std::string& text) {
    Guarded("Edit Text", [&] { EditText(key, text); });
  });
  tree_->DragText = [](const clsItem& item) { return Codec::TextToQString(modItems::ClipboardText(item)); };
  tree_->Dropping = [this](const QMimeData* data, QTreeWidgetItem* node, ctlNav::DropPlace place, bool copy,
                           bool drop) {
    bool taken = false;
    Guarded("Drop", [&] { taken = OnDrop(data, node, place, copy, drop); });
    return taken;
  };
  doc_.AddListener(this);
  connect(tree_, &ctlNav::SelectionChanged, this, [this] { EnableItemMenu(); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { EnableItemMenu(); });
  connect(browser_, &QWebEngineView::titleChanged, this, &frmMain::TitleChanged);

  // Load: settings over the defaults, the controller, the About flag, then the first refresh.
  settings_.LoadIniFile(iniFile_, modPaths::DefaultIniText, false, prompts_);
  recent_ = new clsRecentFiles(settings_, prompts_, mnuTree, mnuExit, [this](const std::string& file) {
    form_.OpenFile(file);
  });
  form_.setFileExt(modPaths::TreeExt);
  form_.setFilter("Branchwork (*" + modPaths::TreeExt + ")|*" + modPaths::TreeExt + "|" + form_.Filter());
  form_.setDefaultPath(modPaths::TreesPath);
  form_.setCaption("Tree");
  form_.Guard().setMarksFolder(modPaths::RecoveryPath);
  // Each window of the run keeps its own copy. The keeper tells from its own thread how a write
  // went; the window hears it on its own.
  static int windows = 0;
  recovery_ = std::make_unique<clsRecoveryKeeper>(
      modRecovery::CopyPath(modPaths::RecoveryPath, ++windows), [this](const std::string& failure) {
        QMetaObject::invokeMethod(this, [this, failure] { RecoveryWritten(failure); }, Qt::QueuedConnection);
      });
  recoveryTimer_ = new QTimer(this);
  recoveryTimer_->setSingleShot(true);
  connect(recoveryTimer_, &QTimer::timeout, this, [this] { Guarded("Recovery", [this] { KeepRecovery(); }); });
  RefreshForm();
  RestoreLayout();
}

frmMain::~frmMain() {
  recovery_.reset(); // its last write done, before the window it reports to goes
  doc_.RemoveListener(this);
}

void frmMain::BuildMenus() {
  BuildTreeMenu();
  BuildItemMenu();
  BuildOptionsMenu();
  BuildHelpMenu();
  // The Item menu is also the navigator's context menu; its shortcuts act in the whole window.
  for (QAction* a : mnuItem->actions()) a->setShortcutContext(Qt::WindowShortcut);
}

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

void frmMain::BuildTreeMenu() {
  mnuTree = menuBar()->addMenu("&Tree");
  mnuNew = Entry(mnuTree, "&New..", [this] { form_.NewFile(); }, QKeySequence("Ctrl+N"));
  mnuNewFromSite = Entry(mnuTree, "New from &Site\u2026", [this] { NewFromSite(); });
  mnuOpen = Entry(mnuTree, "&Open...", [this] { form_.OpenFile(); }, QKeySequence("Ctrl+O"));
  mnuClose = Entry(mnuTree, "&Close", [this] { form_.CloseFile(); });
  mnuTree->addSeparator();
  mnuSave = Entry(mnuTree, "&Save", [this] { form_.SaveFile(false); }, QKeySequence("Ctrl+S"));
  mnuSaveAs = Entry(mnuTree, "Save &As..", [this] { form_.SaveFile(true); });
  mnuTree->addSeparator();
  mnuProperties = Entry(mnuTree, "Propert&ies..", [this] { TreeProperties(); });
  mnuTree->addSeparator();
  mnuExport = Entry(mnuTree, "&Export..", [this] { ExportTree(); }, QKeySequence("Ctrl+E"));
  mnuPublish = Entry(mnuTree, "&Publish to Site\u2026", [this] { PublishToSite(); });
  mnuUndoPublish = Entry(mnuTree, "Undo &Last Publish", [this] { UndoLastPublish(); });
  mnuTree->addSeparator();
  // Exit closes the window the way its close box does, so a changed document is offered to save.
  mnuExit = Entry(mnuTree, "E&xit", [this] { close(); });
  connect(mnuTree, &QMenu::aboutToShow, this, &frmMain::EnableTreeMenu);
}

void frmMain::BuildItemMenu() {
  mnuItem = menuBar()->addMenu("&Item");
  mnuUndo = Entry(mnuItem, "&Undo", [this] { Undo(); }, QKeySequence::Undo);
  mnuRedo = Entry(mnuItem, "&Redo", [this] { Redo(); });
  mnuRedo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  mnuItem->addSeparator();
  mnuNewSubItem = Entry(mnuItem, "&Add", [this] { AddItem(); }, QKeySequence("Ctrl+A"));
  mnuImportItems = Entry(mnuItem, "&Import\u2026", [this] { ImportItems(); });
  mnuItem->addSeparator();
  mnuCutItem = Entry(mnuItem, "Cu&t", [this] { CutItem(); }, QKeySequence("Ctrl+X"));
  mnuCopyItem = Entry(mnuItem, "&Copy", [this] { CopyItem(); }, QKeySequence("Ctrl+C"));
  mnuPasteItem = Entry(mnuItem, "&Paste", [this] { PasteItem(); }, QKeySequence("Ctrl+V"));
  mnuItem->addSeparator();
  mnuMoveUp = Entry(mnuItem, "Move &Up", [this] { MoveItem(0); });
  mnuMoveDown = Entry(mnuItem, "Move &Down", [this] { MoveItem(1); });
  mnuItem->addSeparator();
  mnuRemoveItem = Entry(mnuItem, "&Remove", [this] { RemoveItem(); }, QKeySequence(Qt::Key_Delete));
  mnuItem->addSeparator();
  mnuItemProperties = Entry(mnuItem, "Propert&ies..", [this] { ItemProperties(); }, QKeySequence("Ctrl+I"));
  connect(mnuItem, &QMenu::aboutToShow, this, &frmMain::EnableItemMenu);
}

void frmMain::BuildOptionsMenu() {
  mnuOptions = menuBar()->addMenu("&Options");
  mnuGraphicalEditing = Entry(mnuOptions, "&Graphical Editing", [this] {
    ToggleSetting("ViewGraphicalEdit", false);
    RefreshForm();
  });
  mnuPreviewPane = Entry(mnuOptions, "&Preview Pane", [this] {
    ToggleSetting("ViewPreviewPane", true);
    RefreshPreview();
  }, QKeySequence(Qt::Key_F5));
  mnuOptions->addSeparator();
  mnuForceDimensions = Entry(mnuOptions, "&Force Dimensions", [this] {
    ToggleSetting("ForceDimensions", false);
    EnableForm();
  });
  mnuOptions->addSeparator();
  mnuPromptForTemplate = Entry(mnuOptions, "&Use Templates", [this] {
    settings_.setSetting("PromptForTemplate", true);
    EnableForm();
  });
  mnuAlwaysUseBlank = Entry(mnuOptions, "Use &Blank Tree", [this] {
    settings_.setSetting("PromptForTemplate", false);
    EnableForm();
  });
  mnuOptions->addSeparator();
  mnuMedia = Entry(mnuOptions, "&Media Library..", [this] { MediaLibrary(); });
  for (QAction* a : {mnuGraphicalEditing, mnuPreviewPane, mnuForceDimensions, mnuPromptForTemplate, mnuAlwaysUseBlank})
    a->setCheckable(true);
  connect(mnuOptions, &QMenu::aboutToShow, this, &frmMain::EnableOptionMenu);
}

void frmMain::BuildHelpMenu() {
  mnuHelp = menuBar()->addMenu("&Help");
  mnuExamples = mnuHelp->addMenu("&Examples");
  auto example = [this](const char* caption, std::string file) {
    return Entry(mnuExamples, caption, [this, file] { form_.OpenFile(modPaths::ExamplesPath + file); });
  };
  mnuExplorerStyleTree = example("Explorer Style Tree", "Explorer Style.tree");
  mnuHelpStyleTree = example("Help Style Tree", "Help Style.tree");
  mnuMacintoshStyleTree = example("Macintosh Style Tree", "Macintosh Style.tree");
  mnuMenuStyleTree = example("Menu Style Tree", "Menu Style.tree");
  mnuHelp->addSeparator();
  mnuOsterly = Entry(mnuHelp, "&Osterly..", [this] { OpenWebSite(WebSiteAddress(), false); });
  mnuHelp->addSeparator();
  mnuAbout = Entry(mnuHelp, "&About..", [this] {
    aboutShown_ = true;
    RefreshPreview();
  });
}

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

void frmMain::ToggleSetting(const char* name, bool defaultValue) {
  settings_.setSetting(name, !Option(name, defaultValue));
}

// ---- The controller's events.

ItemPtr frmMain::NewFile() {
  if (importing_) {
    frmImport dialog(prompts_, frmImport::Mode::NewTree, nullptr, this);
    dialog.exec();
    if (!dialog.IsOk() || !dialog.Base()) return nullptr;
    imported_ = dialog.Items();
    return dialog.Base();
  }
  std::string file = commands_.ChooseTreeFile(Option("PromptForTemplate", true));
  // A template that cannot be read keeps the open document as it was.
  return file.empty() ? nullptr : LoadBase(file);
}

ItemPtr frmMain::OpenFile(const std::string& file) {
  ItemPtr base = LoadBase(file);
  if (base) recent_->Add(file);
  return base;
}

bool frmMain::SaveFile(const std::string& file) {
  if (!doc_.IsOpen()) return false;
  WaitCursor wait;
  if (!modTree::SaveTreeFile(file, *doc_.Base(), prompts_)) return false;
  recent_->Add(file);
  return true;
}

void frmMain::OpenAtStart(const std::string& path) {
  if (path.empty()) return;
  form_.OpenFile(Codec::PathFromQString(QFileInfo(Codec::PathToQString(path)).absoluteFilePath()));
}

void frmMain::Refresh() {
  // The base item's label is the file's name; it follows the name, not the undo stack.
  ++editing_;
  doc_.SetTitle(modTree::TreeLabel(form_.FileName()));
  --editing_;
  RefreshForm();
}

ItemPtr frmMain::LoadBase(const std::string& file) {
  WaitCursor wait;
  ItemPtr fresh = NewItem();
  if (!modTree::OpenTreeFile(file, fresh, prompts_)) return nullptr;
  // A file that reads but holds no tree would leave an item without the tree's properties.
  bool isBase = false;
  try {
    isBase = fresh->IsBase() && fresh->Props().Exists("Label");
  } catch (const ModelError&) {
  }
  if (!isBase) {
    prompts_.Message(FailureText("open tree file - [" + FileNameOf(file) + "]", "The file holds no tree."),
                     PromptIcon::Critical);
    return nullptr;
  }
  return fresh;
}

// ---- Refresh and layout.

void frmMain::RefreshForm(const std::string& selectedKey) {
  outlineStale_ = false;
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
  RefreshPreview();
}

void frmMain::ShowCaption() {
  if (!doc_.IsOpen()) {
    setWindowTitle("Branchwork");
    return;
  }
  const std::string label = modTree::TreeLabel(form_.FileName());
  setWindowTitle(Codec::TextToQString("Branchwork - [" + label + "]" + (form_.ReadOnly() ? " (Read-Only)" : "") +
                                      (doc_.Changed() ? "*" : "")));
}

void frmMain::RefreshPreview() {
  std::string page;
  if (aboutShown_ || !doc_.IsOpen()) {
    page = modPaths::EnginePath + "About/About.html";
  } else if (Option("ViewPreviewPane", true)) {
    try {
      WritePreviewFiles(*doc_.Base(), modPaths::PreviewPath);
      page = modPaths::PreviewPath + "tree.html";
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

void frmMain::TitleChanged(const QString& title) {
  if (modCommon::LCase(modCommon::Trim(Codec::TextFromQString(title))) != "hide") return;
  // The preview page is titled with the tree's label, which may read "hide" too: reloading it
  // for that would only bring the same title back, over and over.
  if (!aboutShown_ && loadedPage_ == modPaths::PreviewPath + "tree.html") return;
  aboutShown_ = false;
  RefreshPreview();
}

void frmMain::EnableTreeMenu() {
  bool loaded = doc_.IsOpen();
  for (QAction* a : {mnuClose, mnuSave, mnuSaveAs, mnuProperties, mnuExport}) a->setEnabled(loaded);
  for (QAction* a : {mnuNew, mnuNewFromSite, mnuOpen, mnuExit}) a->setEnabled(true);
  mnuPublish->setEnabled(loaded && doc_.IsOpen());
  mnuUndoPublish->setEnabled(loaded && doc_.IsOpen() && frmPublish::CanUndo(*doc_.Base()));
}

void frmMain::EnableItemMenu() {
  bool loaded = doc_.IsOpen();
  ItemPtr item = tree_->SelectedItem();
  bool selected = item != nullptr;
  bool editable = loaded && selected && item != doc_.Base();
  mnuUndo->setEnabled(loaded && doc_.CanUndo());
  mnuUndo->setText(Codec::TextToQString(doc_.CanUndo() ? "&Undo " + doc_.UndoName() : std::string("&Undo")));
  mnuRedo->setEnabled(loaded && doc_.CanRedo());
  mnuRedo->setText(Codec::TextToQString(doc_.CanRedo() ? "&Redo " + doc_.RedoName() : std::string("&Redo")));
  bool first = false, last = false;
  if (QTreeWidgetItem* node = tree_->SelectedNode()) {
    QTreeWidgetItem* parent = node->parent();
    int count = parent ? parent->childCount() : tree_->nView()->topLevelItemCount();
    int at = parent ? parent->indexOfChild(node) : tree_->nView()->indexOfTopLevelItem(node);
    first = at == 0;
    last = at == count - 1;
  }
  bool pasteable = modItems::IsClipboardText(Codec::TextFromQString(QGuiApplication::clipboard()->text()));
  mnuNewSubItem->setEnabled(selected && loaded);
  mnuImportItems->setEnabled(selected && loaded);
  mnuCutItem->setEnabled(selected && editable);
  mnuCopyItem->setEnabled(selected && editable);
  mnuPasteItem->setEnabled(selected && loaded && pasteable);
  mnuMoveUp->setEnabled(selected && editable && !first);
  mnuMoveDown->setEnabled(selected && editable && !last);
  mnuRemoveItem->setEnabled(selected && editable);
  mnuItemProperties->setEnabled(selected && loaded);
}

void frmMain::EnableOptionMenu() {
  mnuPreviewPane->setChecked(Option("ViewPreviewPane", true));
  mnuGraphicalEditing->setChecked(Option("ViewGraphicalEdit", false));
  mnuForceDimensions->setChecked(Option("ForceDimensions", false));
  bool templates = Option("PromptForTemplate", true);
  mnuPromptForTemplate->setChecked(templates);
  mnuAlwaysUseBlank->setChecked(!templates);
}

void frmMain::EnableForm() {
  EnableOptionMenu();
  // The splitter gives the space of a hidden pane to the other one.
  bool loaded = doc_.IsOpen();
  bool documentView = loaded && !aboutShown_;
  bool both = documentView && Option("ViewPreviewPane", true);
  if (bothPanes_ && !both) splitSizes_ = split_->sizes();
  tree_->setVisible(documentView);
  browser_->setVisible(!documentView || both);
  if (both && !bothPanes_) split_->setSizes(splitSizes_);
  bothPanes_ = both;
  split_->refresh(); // at once, not at the next pass of the event loop
  if (loaded) aboutShown_ = false;
}

void frmMain::RestoreLayout() {
  auto text = [this](const char* key) {
    clsIniFile::Value v = settings_.Setting(key);
    const std::string* t = std::get_if<std::string>(&v);
    return t ? QByteArray::fromStdString(*t) : QByteArray();
  };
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
  QList<int> sizes = bothPanes_ ? split_->sizes() : splitSizes_;
  if (sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 0)
    settings_.setSetting("WindowSplit", std::to_string(sizes[0]) + "," + std::to_string(sizes[1]));
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == split_ && event->type() == QEvent::Resize) EnableForm();
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (!unloaded_ && form_.QueryUnload()) {
    event->ignore();
    return;
  }
  if (!unloaded_) {
    unloaded_ = true;
    StoreLayout();
    settings_.SaveIniFile(iniFile_, false, prompts_);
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
  Guarded("Reload", [this] { form_.ReloadIfChanged(); });
  checkingDisk_ = false;
}

// ---- Recovery.

void frmMain::ScheduleRecovery() {
  if (!recovery_) return;
  if (doc_.IsOpen() && doc_.Changed() && !unloaded_) {
    // A little after the changes stop, but never much later than the first of them.
    if (!recoveryTimer_->isActive()) recoveryWaiting_.start();
    if (!recoveryTimer_->isActive() || recoveryWaiting_.elapsed() < 5 * RecoveryDelay) recoveryTimer_->start(RecoveryDelay);
    return;
  }
  recoveryTimer_->stop();
  if (recovery_->Kept()) recovery_->Discard();
}

void frmMain::KeepRecovery() {
  if (!doc_.IsOpen() || !doc_.Changed()) return;
  // Copying the items is all the window does; the copy is written on the keeper's thread.
  recovery_->Keep(modRecovery::Take(*doc_.Base(), doc_.FileName()));
}

void frmMain::RecoveryWritten(const std::string& failure) {
  if (failure.empty() || failure == recoveryFailure_) {
    recoveryFailure_ = failure;
    return;
  }
  recoveryFailure_ = failure;
  prompts_.Message(failure + "\r\nUntil it can be written, the changes are only in this window: save them to keep them.",
                   PromptIcon::Exclamation);
}

void frmMain::OfferRecovery() {
  for (const modRecovery::Copy& copy : modRecovery::Orphans(modPaths::RecoveryPath)) {
    if (!copy.ok) {
      // Kept for whoever can still read it, and told once.
      std::string kept = copy.path;
      try {
        kept = modRecovery::SetAside(copy.path);
      } catch (const std::exception&) {
      }
      prompts_.Message(copy.message + "\r\nThe recovery copy is kept as [" + kept + "].", PromptIcon::Exclamation);
      continue;
    }
    const std::string name = copy.fileName.empty() ? std::string("Untitled") : copy.fileName;
    const int answer = prompts_.Choose(
        "Branchwork ended without saving the changes to [" + name + "]. They were last changed on " +
            modRecovery::TimeText(copy.made) + ".\r\nRecover them now, discard them, or decide at the next start?",
        {"Recover", "Discard", "Later"}, 0, 2, PromptIcon::Question);
    if (answer == 1) modRecovery::Discard(copy.path);
    else if (answer == 0) Guarded("Recover", [&] { RecoverCopy(copy); });
  }
}

void frmMain::RecoverCopy(const modRecovery::Copy& copy) {
  WaitCursor wait;
  const bool recovered = form_.Recover(copy.fileName, [&] {
    ItemPtr base;
    modRecovery::Copy read = modRecovery::Read(copy.path, base, true);
    if (!read.ok) {
      prompts_.Message(read.message, PromptIcon::Critical);
      return false;
    }
    doc_.Open(base, copy.fileName);
    doc_.MarkChanged();
    return true;
  });
  if (!recovered || !doc_.IsOpen() || !doc_.Changed()) return;
  if (!copy.fileName.empty()) recent_->Add(copy.fileName);
  // This window's own copy stands on the disk before the old one goes.
  recovery_->Keep(modRecovery::Take(*doc_.Base(), copy.fileName));
  recovery_->Wait();
  if (recovery_->Failure().empty()) modRecovery::Discard(copy.path);
}

// ---- Web site.

std::string frmMain::WebSiteAddress() {
  clsIniFile::Value v = settings_.Setting("WebSite");
  if (const std::string* text = std::get_if<std::string>(&v); text && !modCommon::Trim(*text).empty())
    return modCommon::Trim(*text);
  return kWebSite;
}

bool frmMain::OpenWebSite(const std::string& address, bool silent) {
  int result = UrlOpener(QUrl(Codec::LinkToQString(address)));
  if (result == 0) return true;
  if (!silent)
    prompts_.Message(result == 1 ? "Could not find your default internet browser!" : "Unable to open site.",
                     PromptIcon::Exclamation, "Open Website");
  return false;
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
  EnableItemMenu();
  mnuItem->popup(tree_->nView()->viewport()->mapToGlobal(QPoint(int(x), int(y))));
}

// ---- The Item menu's commands do their work in clsItemCommands, through the document; the
// ---- document tells the window what to refresh.

void frmMain::NewFromSite() {
  importing_ = true;
  imported_.clear();
  try {
    form_.NewFile();
  } catch (...) {
    importing_ = false;
    throw;
  }
  importing_ = false;
  std::vector<ItemPtr> items = std::move(imported_);
  imported_.clear();
  // The new document starts empty; the import is its first step, so Undo leaves it empty again.
  if (items.empty() || !doc_.IsOpen()) return;
  Edit([&] { doc_.InsertItems(doc_.Base(), items, doc_.Base()->SubItems().size(), "Import"); }, items.front()->Key());
}

void frmMain::ImportItems() {
  ItemPtr parent = tree_->SelectedItem();
  if (!parent || !doc_.IsOpen()) return;
  frmImport dialog(prompts_, frmImport::Mode::BelowItem, doc_.Base(), this);
  dialog.exec();
  if (!dialog.IsOk() || dialog.Items().empty()) return;
  std::vector<ItemPtr> items = dialog.Items();
  Edit([&] { doc_.InsertItems(parent, items, parent->SubItems().size(), "Import"); }, items.front()->Key());
}

void frmMain::AddItem() {
  if (ItemPtr item = tree_->SelectedItem())
    RunCommand([&] { return commands_.Add(doc_, item, Option("PromptForTemplate", true)); });
}
void frmMain::CutItem() {
  if (ItemPtr item = tree_->SelectedItem()) RunCommand([&] { return commands_.Cut(doc_, item); });
}
void frmMain::CopyItem() {
  if (ItemPtr item = tree_->SelectedItem()) commands_.Copy(*item);
}
void frmMain::PasteItem() {
  if (ItemPtr item = tree_->SelectedItem()) RunCommand([&] { return commands_.Paste(doc_, item); });
}
void frmMain::MoveItem(int index) {
  RunCommand([&] { return commands_.Move(doc_, *tree_, index); });
}
void frmMain::RemoveItem() {
  ItemPtr item = tree_->SelectedItem();
  bool branch = tree_->SelectedNode() && tree_->SelectedNode()->childCount() > 0;
  if (item) RunCommand([&] { return commands_.Remove(doc_, item, branch); });
}
void frmMain::RunCommand(const std::function<clsItemCommands::Result()>& command) {
  clsItemCommands::Result result;
  Edit([&] { result = command(); });
  if (result.changed && !result.selectKey.empty()) tree_->setSelectedKey(result.selectKey);
}

void frmMain::Undo() {
  Edit([this] { doc_.Undo(); });
}
void frmMain::Redo() {
  Edit([this] { doc_.Redo(); });
}

void frmMain::ItemProperties() {
  ItemPtr item = doc_.IsOpen() ? tree_->SelectedItem() : nullptr;
  if (!item) return;
  // The base item is known by identity: an item without a Type (a file can hold one) is no base.
  if (item == doc_.Base()) return TreeProperties();
  const ItemPtr& base = doc_.Base();
  const std::string height = base->Props().Exists("Height") ? base->Text("Height") : "";
  frmItem dialog(prompts_, height, Option("ForceDimensions", false), this);
  // The dialog edits a copy of the item's own properties; the document takes the changed copy.
  dialog.setProps(item->Props());
  dialog.exec();
  if (!dialog.IsOk()) return;
  Edit([&] { doc_.SetProps(item, dialog.Props(), "Item Properties"); });
}

void frmMain::TreeProperties() {
  if (!doc_.IsOpen()) return;
  const ItemPtr base = doc_.Base();
  frmTree dialog(prompts_, Option("ForceDimensions", false), this);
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
  for (const char* name : {"Text", "Label"}) {
    if (props.Exists(name))
      props.Item(name).setValue(std::string_view(text));
    else
      props.Add(name, text);
  }
  Edit([&] { doc_.SetProps(item, std::move(props), "Edit Text"); });
}

bool frmMain::OnDrop(const QMimeData* data, QTreeWidgetItem* node, ctlNav::DropPlace place, bool copy, bool drop) {
  ItemPtr target = tree_->ItemOf(node);
  if (!target || !doc_.IsOpen() || !data) return false;
  ItemPtr parent = target;
  size_t position = target->SubItems().size();
  if (place != ctlNav::DropPlace::Onto) {
    parent = doc_.ParentOf(*target);
    if (!parent) return false; // nothing lies beside the base item
    position = parent->ItemSet().IndexOf(target.get()) + (place == ctlNav::DropPlace::After ? 1 : 0);
  }
  // A drag from this outline names its item; without Ctrl it is moved, keys and all.
  ItemPtr moving;
  const QList<QByteArray> source = data->data(ctlNav::kKeyFormat).split(' ');
  if (source.size() == 3 && source[0] == QByteArray::number(QCoreApplication::applicationPid()) &&
      source[1] == QByteArray::number(quintptr(tree_)))
    moving = tree_->ItemOf(tree_->NodeOf(source[2].toStdString()));
  if (moving && !copy) {
    position = std::min(position, parent->SubItems().size());
    if (!doc_.CanMove(*moving, *parent, position)) return false;
    if (!drop) return true;
    bool moved = false;
    Edit([&] { moved = doc_.Move(moving, parent, position, "Move Item"); }, moving->Key());
    return moved;
  }
  // A copy, or an item from another editor: the clipboard's text, read as Paste reads it.
  const std::string text = Codec::TextFromQString(data->text());
  if (!modItems::IsClipboardText(text)) return false;
  if (!drop) return true;
  bool added = false;
  RunCommand([&] {
    clsItemCommands::Result result =
        commands_.InsertClipboardText(doc_, parent, position, text, copy ? "Copy Item" : "Drop Item");
    added = result.changed;
    return result;
  });
  return added;
}

// ---- The document's events.

void frmMain::DocumentChanged(const clsDocument::Change& change) {
  using Kind = clsDocument::Change::Kind;
  switch (change.kind) {
  case Kind::Reset:
    return; // the controller refreshes the whole window after New, Open and Close
  case Kind::Props:
    // The base item's properties set the outline's decorations: that takes a rebuild.
    if (change.item == doc_.Base()) outlineStale_ = true;
    else tree_->ItemChanged(*change.item);
    break;
  case Kind::Inserted:
    tree_->ItemInserted(*change.parent, change.item);
    if (touched_.empty()) touched_ = change.item->Key();
    break;
  case Kind::Removed:
    tree_->ItemRemoved(*change.item);
    break;
  case Kind::Moved:
    tree_->ItemRemoved(*change.item);
    tree_->ItemInserted(*change.parent, change.item);
    break;
  }
  if (!editing_) AfterEdit({});
}

void frmMain::DocumentStateChanged() {
  ShowCaption();
  EnableItemMenu();
  ScheduleRecovery();
}

void frmMain::Edit(const std::function<void()>& change, const std::string& select) {
  const std::string selected = tree_->SelectedKey();
  if (!editing_) touched_.clear();
  ++editing_;
  try {
    change();
  } catch (...) {
    --editing_;
    AfterEdit(selected);
    throw;
  }
  --editing_;
  AfterEdit(!select.empty() ? select : !touched_.empty() ? touched_ : selected);
  touched_.clear();
}

void frmMain::AfterEdit(std::string select) {
  if (editing_) return;
  if (select.empty()) select = tree_->SelectedKey();
  if (outlineStale_) {
    RefreshForm(select);
    return;
  }
  // setSelectedKey falls to the base item when the item is gone.
  tree_->setSelectedKey(select);
  ShowCaption();
  EnableTreeMenu();
  EnableItemMenu();
  RefreshPreview();
}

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
  frmExport dialog(prompts_, settings_, this);
  dialog.ShowForm(doc_.Base());
  dialog.exec();
}
void frmMain::PublishToSite() {
  if (!doc_.IsOpen()) return;
  const ItemPtr base = doc_.Base();
  frmPublish dialog(prompts_, this);
  dialog.ShowForm(base, frmPublish::RememberedSite(*base), frmPublish::RememberedMenu(*base));
  dialog.exec();
  // The tree remembers where it was published, as one step that Undo takes back.
  if (dialog.Published())
    Edit([&] {
      doc_.SetProps(base, frmPublish::Remembering(base->Props(), dialog.SiteFolder(), dialog.MenuFolder()), "Site Folder");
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

void frmMain::MediaLibrary() {
  frmMedia dialog(prompts_, Option("ForceDimensions", false), this);
  dialog.exec();
}
