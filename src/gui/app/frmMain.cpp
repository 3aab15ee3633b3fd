#include "app/frmMain.h"

#include "app/Codec.h"
#include "app/PreviewPage.h"
#include "app/WaitCursor.h"
#include "app/clsRecentFiles.h"
#include "app/modMain.h"
#include "model/ModelError.h"
#include "model/modCommon.h"
#include "model/modPaths.h"
#include "model/modState.h"
#include "ui/ctlNav.h"
#include "files/modTree.h"
#include "media/frmMedia.h"
#include "ui/frmItem.h"
#include "ui/frmTree.h"
#include "ui/modLayout.h"
#include "web/frmExport.h"
#include "web/modPage.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTreeWidgetItem>
#include <QUrl>
#include <QWebEngineView>


using modCommon::FileNameOf;
using modCommon::FolderOf;

namespace {

using modLayout::TwipsToPixels;

// ---- Calls into the tree files and the page writer. Each is one small function, so that the
// ---- modules behind them can be swapped in with one line.

// Reads a tree file into a fresh base item; warns and returns false when it cannot.
bool ReadTreeFile(const std::string& path, ItemPtr& base, Prompts& prompts) {
  return modTree::OpenTreeFile(path, base, prompts);
}

// Writes the document as a tree file; warns and returns false when it cannot.
bool WriteTreeFile(const std::string& path, const clsItem& base, Prompts& prompts) {
  return modTree::SaveTreeFile(path, base, prompts);
}

// Writes tree.html, head.js, custom.js and body.js into folder; failures reach the caller.
void WritePreviewFiles(const clsItem& base, const std::string& folder) {
  modPage::WriteTreePage(base, folder, false, false);
}

// Every occurrence of what removed from text, compared exactly.
std::string RemoveAll(std::string text, const std::string& what) {
  if (what.empty()) return text;
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

int DefaultUrlOpener(const QUrl& url) {
  if (QStandardPaths::findExecutable("xdg-open").isEmpty()) return 1;
  return QDesktopServices::openUrl(url) ? 0 : 2;
}

} // namespace

std::function<int(const QUrl&)> frmMain::UrlOpener = DefaultUrlOpener;

frmMain::frmMain(Prompts& prompts, const std::string& iniFile, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts),
      iniFile_(iniFile.empty() ? modMain::SettingsFile : iniFile), form_(prompts, this) {
  setWindowTitle("Branchwork");
  split_ = new QSplitter(Qt::Horizontal, this);
  split_->setChildrenCollapsible(false);
  setCentralWidget(split_);
  tree_ = new ctlNav(split_);
  tree_->hide();
  browser_ = new QWebEngineView(split_);
  browser_->setPage(new PreviewPage(
      [this](const QUrl& url) { OpenWebSite(Codec::FromQString(url.toString(QUrl::FullyEncoded)), false); }, browser_));
  split_->addWidget(tree_);
  split_->addWidget(browser_);
  split_->installEventFilter(this);
  BuildMenus();

  connect(tree_, &ctlNav::KeyDown, this, &frmMain::OnTreeKeyDown);
  connect(tree_, &ctlNav::MouseUp, this, &frmMain::OnTreeMouseUp);
  connect(tree_, &ctlNav::DblClick, this, [this] { ItemProperties(); });
  connect(tree_, &ctlNav::SelectionChanged, this, [this] { EnableItemMenu(); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { EnableItemMenu(); });
  connect(browser_, &QWebEngineView::titleChanged, this, &frmMain::TitleChanged);

  // Load: settings over the defaults, the controller, the About flag, then the first refresh.
  settings_.LoadIniFile(iniFile_, modMain::DefaultIniText, false, prompts_);
  recent_ = new clsRecentFiles(settings_, prompts_, mnuTree, mnuExit, [this](const std::string& file) {
    form_.OpenFile(file);
  });
  form_.setFileExt(modMain::TreeExt);
  form_.setFilter("Branchwork (*" + modMain::TreeExt + ")|*" + modMain::TreeExt + "|" + form_.Filter());
  form_.setFilePath(modMain::TreesPath);
  form_.setDefaultPath(modMain::TreesPath);
  form_.setFileExt(modMain::TreeExt);
  form_.setCaption("Tree");
  mnuAbout->setProperty("Tag", "False");
  RefreshForm();
  RestoreLayout();
}

frmMain::~frmMain() = default;

void frmMain::BuildMenus() {
  auto entry = [this](QMenu* menu, const char* caption, std::function<void()> action,
                      QKeySequence shortcut = {}) {
    QAction* a = menu->addAction(caption);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, [this, a, action] {
      if (MayRun(a)) action();
      FocusOutline();
    });
    return a;
  };

  mnuTree = menuBar()->addMenu("&Tree");
  mnuNew = entry(mnuTree, "&New..", [this] { form_.NewFile(); }, QKeySequence("Ctrl+N"));
  mnuOpen = entry(mnuTree, "&Open...", [this] { form_.OpenFile(); }, QKeySequence("Ctrl+O"));
  mnuClose = entry(mnuTree, "&Close", [this] { form_.CloseFile(); });
  mnuTree->addSeparator();
  mnuSave = entry(mnuTree, "&Save", [this] { form_.SaveFile(false); }, QKeySequence("Ctrl+S"));
  mnuSaveAs = entry(mnuTree, "Save &As..", [this] { form_.SaveFile(true); });
  mnuTree->addSeparator();
  mnuProperties = entry(mnuTree, "Propert&ies..", [this] { TreeProperties(); });
  mnuTree->addSeparator();
  mnuExport = entry(mnuTree, "&Export..", [this] { ExportTree(); }, QKeySequence("Ctrl+E"));
  mnuTree->addSeparator();
  // Exit closes the window the way its close box does, so a changed document is offered to save.
  mnuExit = entry(mnuTree, "E&xit", [this] { close(); });
  connect(mnuTree, &QMenu::aboutToShow, this, &frmMain::EnableTreeMenu);

  mnuItem = menuBar()->addMenu("&Item");
  mnuNewSubItem = entry(mnuItem, "&Add", [this] { AddItem(); }, QKeySequence("Ctrl+A"));
  mnuItem->addSeparator();
  mnuCutItem = entry(mnuItem, "Cu&t", [this] { CutItem(); }, QKeySequence("Ctrl+X"));
  mnuCopyItem = entry(mnuItem, "&Copy", [this] { CopyItem(); }, QKeySequence("Ctrl+C"));
  mnuPasteItem = entry(mnuItem, "&Paste", [this] { PasteItem(); }, QKeySequence("Ctrl+V"));
  mnuItem->addSeparator();
  mnuMove[0] = entry(mnuItem, "Move &Up", [this] { MoveItem(0); });
  mnuMove[1] = entry(mnuItem, "Move &Down", [this] { MoveItem(1); });
  mnuItem->addSeparator();
  mnuRemoveItem = entry(mnuItem, "&Remove", [this] { RemoveItem(); }, QKeySequence(Qt::Key_Delete));
  mnuItem->addSeparator();
  mnuItemProperties = entry(mnuItem, "Propert&ies..", [this] { ItemProperties(); }, QKeySequence("Ctrl+I"));
  connect(mnuItem, &QMenu::aboutToShow, this, &frmMain::EnableItemMenu);

  mnuOptions = menuBar()->addMenu("&Options");
  mnuGraphicalEditing = entry(mnuOptions, "&Graphical Editing", [this] {
    ToggleSetting("ViewGraphicalEdit", false);
    RefreshForm();
  });
  mnuPreviewPane = entry(mnuOptions, "&Preview Pane", [this] {
    ToggleSetting("ViewPreviewPane", true);
    RefreshPreview();
  }, QKeySequence(Qt::Key_F5));
  mnuOptions->addSeparator();
  mnuForceDimensions = entry(mnuOptions, "&Force Dimensions", [this] {
    ToggleSetting("ForceDimensions", false);
    EnableForm();
  });
  mnuOptions->addSeparator();
  mnuPromptForTemplate = entry(mnuOptions, "&Use Templates", [this] {
    settings_.setSetting("PromptForTemplate", true);
    EnableForm();
  });
  mnuAlwaysUseBlank = entry(mnuOptions, "Use &Blank Tree", [this] {
    settings_.setSetting("PromptForTemplate", false);
    EnableForm();
  });
  mnuOptions->addSeparator();
  mnuMedia = entry(mnuOptions, "&Media Library..", [this] { MediaLibrary(); });
  for (QAction* a : {mnuGraphicalEditing, mnuPreviewPane, mnuForceDimensions, mnuPromptForTemplate, mnuAlwaysUseBlank})
    a->setCheckable(true);
  connect(mnuOptions, &QMenu::aboutToShow, this, &frmMain::EnableOptionMenu);

  mnuHelp = menuBar()->addMenu("&Help");
  mnuExamples = mnuHelp->addMenu("&Examples");
  auto example = [this, &entry](const char* caption, std::string file) {
    return entry(mnuExamples, caption, [this, file] { form_.OpenFile(modMain::ExamplesPath + file); });
  };
  mnuExplorerStyleTree = example("Explorer Style Tree", "Explorer Style.tree");
  mnuHelpStyleTree = example("Help Style Tree", "Help Style.tree");
  mnuMacintoshStyleTree = example("Macintosh Style Tree", "Macintosh Style.tree");
  mnuMenuStyleTree = example("Menu Style Tree", "Menu Style.tree");
  mnuHelp->addSeparator();
  mnuOsterly = entry(mnuHelp, "&Osterly..", [this] { OpenWebSite(WebSiteAddress(), false); });
  mnuHelp->addSeparator();
  mnuAbout = entry(mnuHelp, "&About..", [this] {
    mnuAbout->setProperty("Tag", "True");
    RefreshPreview();
  });

  // The Item menu is also the navigator's context menu; its shortcuts act in the whole window.
  for (QAction* a : mnuItem->actions()) a->setShortcutContext(Qt::WindowShortcut);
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

QString frmMain::AboutFlag() const { return mnuAbout->property("Tag").toString(); }

void frmMain::ToggleSetting(const char* name, bool defaultValue) {
  settings_.setSetting(name, !Option(name, defaultValue));
}

// ---- The controller's events.

void frmMain::NewFile(bool& cancel) {
  std::string file = commands_.ChooseTreeFile(Option("PromptForTemplate", true));
  // A template that cannot be read keeps the open document as it was.
  if (file.empty() || !LoadBase(file)) cancel = true;
}

bool frmMain::OpenFile() {
  bool opened = LoadBase(form_.FileName(1));
  if (opened) recent_->Add(form_.FileName(1));
  return opened;
}

bool frmMain::SaveFile() {
  if (!base_) return false;
  WaitCursor wait;
  bool saved = WriteTreeFile(form_.FileName(1), *base_, prompts_);
  if (saved) recent_->Add(form_.FileName(1));
  return saved;
}

void frmMain::OpenAtStart(const std::string& path) {
  if (path.empty()) return;
  form_.OpenFile(Codec::PathFromQString(QFileInfo(Codec::PathToQString(path)).absoluteFilePath()));
}

void frmMain::CloseFile(bool&) { base_.reset(); }

void frmMain::Refresh() { RefreshForm(); }

bool frmMain::LoadBase(const std::string& file) {
  WaitCursor wait;
  ItemPtr fresh = NewItem();
  if (!ReadTreeFile(file, fresh, prompts_)) return false;
  // A file that reads but holds no tree would leave an item without the tree's properties.
  bool isBase = false;
  try {
    isBase = fresh->IsBase() && fresh->Props().Exists("Label");
  } catch (const ModelError&) {
  }
  if (!isBase) {
    prompts_.Message(FailureText("open tree file - [" + FileNameOf(file) + "]", "The file holds no tree."),
                     PromptIcon::Critical);
    return false;
  }
  base_ = fresh;
  return true;
}

// ---- Refresh and layout.

void frmMain::RefreshForm(const std::string& selectedKey) {
  if (base_) {
    std::string key = selectedKey.empty() ? tree_->SelectedKey() : selectedKey;
    std::string label = RemoveAll(FileNameOf(form_.FileName(1)), modMain::TreeExt);
    try {
      base_->setValue("Label", std::string_view(label));
    } catch (const ModelError&) {
    }
    setWindowTitle(Codec::ToQString("Branchwork - [" + label + "]" + (form_.Changed() ? "*" : "")));
    tree_->Refresh(base_, false, Option("ViewGraphicalEdit", false));
    tree_->setSelectedKey(key);
  } else {
    setWindowTitle("Branchwork");
    tree_->Refresh(nullptr, false, Option("ViewGraphicalEdit", false));
  }
  EnableTreeMenu();
  EnableItemMenu();
  RefreshPreview();
}

void frmMain::RefreshPreview() {
  std::string page;
  if (AboutFlag() == "True" || !form_.Loaded() || !base_) {
    page = modMain::EnginePath + "About/About.html";
  } else if (Option("ViewPreviewPane", true)) {
    try {
      WritePreviewFiles(*base_, modMain::PreviewPath);
      page = modMain::PreviewPath + "tree.html";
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
  if (modCommon::LCase(modCommon::Trim(Codec::FromQString(title))) != "hide") return;
  mnuAbout->setProperty("Tag", "False");
  RefreshPreview();
}

void frmMain::EnableTreeMenu() {
  bool loaded = form_.Loaded();
  for (QAction* a : {mnuClose, mnuSave, mnuSaveAs, mnuProperties, mnuExport}) a->setEnabled(loaded);
  for (QAction* a : {mnuNew, mnuOpen, mnuExit}) a->setEnabled(true);
}

void frmMain::EnableItemMenu() {
  bool loaded = form_.Loaded() && base_;
  ItemPtr item = tree_->SelectedItem();
  bool selected = item != nullptr;
  bool editable = false;
  try {
    editable = loaded && selected && !item->IsBase();
  } catch (const ModelError&) {
  }
  bool first = false, last = false;
  if (QTreeWidgetItem* node = tree_->SelectedNode()) {
    QTreeWidgetItem* parent = node->parent();
    int count = parent ? parent->childCount() : tree_->nView()->topLevelItemCount();
    int at = parent ? parent->indexOfChild(node) : tree_->nView()->indexOfTopLevelItem(node);
    first = at == 0;
    last = at == count - 1;
  }
  std::string clip = Codec::FromQString(QGuiApplication::clipboard()->text());
  bool pasteable = clip.rfind("Branchwork:", 0) == 0;
  mnuNewSubItem->setEnabled(selected && loaded);
  mnuCutItem->setEnabled(selected && editable);
  mnuCopyItem->setEnabled(selected && editable);
  mnuPasteItem->setEnabled(selected && loaded && pasteable);
  mnuMove[0]->setEnabled(selected && editable && !first);
  mnuMove[1]->setEnabled(selected && editable && !last);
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
  bool loaded = form_.Loaded() && base_;
  bool documentView = loaded && AboutFlag() == "False";
  bool both = documentView && Option("ViewPreviewPane", true);
  if (bothPanes_ && !both) splitSizes_ = split_->sizes();
  tree_->setVisible(documentView);
  browser_->setVisible(!documentView || both);
  if (both && !bothPanes_) split_->setSizes(splitSizes_);
  bothPanes_ = both;
  split_->refresh(); // at once, not at the next pass of the event loop
  if (loaded && AboutFlag() == "True") mnuAbout->setProperty("Tag", "False");
}

void frmMain::RestoreLayout() {
  auto text = [this](const char* key) {
    clsIniFile::Value v = settings_.Exists(key) ? settings_.Setting(key) : clsIniFile::Value(std::string());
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
    base_.reset();
  }
  event->accept();
}

// ---- Web site.

std::string frmMain::WebSiteAddress() {
  // Read only when present, so that the settings file does not gain an empty line for it.
  if (settings_.Exists("WebSite")) {
    clsIniFile::Value v = settings_.Setting("WebSite");
    if (const std::string* text = std::get_if<std::string>(&v); text && !modCommon::Trim(*text).empty())
      return modCommon::Trim(*text);
  }
  return kWebSite;
}

bool frmMain::OpenWebSite(const std::string& address, bool silent) {
  int result = UrlOpener(QUrl(Codec::ToQString(address)));
  if (result == 0) return true;
  if (!silent)
    prompts_.Message(result == 1 ? "Could not find your default internet browser!" : "Unable to open site.",
                     PromptIcon::Exclamation, "Open Website");
  return false;
}

// ---- Navigator events.

void frmMain::OnTreeKeyDown(int& keyCode, int& shift) {
  if (shift != ctlNav::ShiftKey || !form_.Loaded()) return;
  if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
    QAction* move = mnuMove[keyCode == Qt::Key_Up ? 0 : 1];
    if (MayRun(move)) MoveItem(keyCode == Qt::Key_Up ? 0 : 1);
    keyCode = 0;
  }
}

void frmMain::OnTreeMouseUp(int button, int, float x, float y) {
  if (button != ctlNav::RightButton) return;
  EnableItemMenu();
  mnuItem->popup(tree_->nView()->viewport()->mapToGlobal(QPoint(int(x), int(y))));
}

// ---- The Item menu's commands do their work in clsItemCommands; the window refreshes after them.
// ---- Tree Properties and Export keep their enabling rules and do nothing yet.

void frmMain::AddItem() {
  if (ItemPtr item = tree_->SelectedItem()) Apply(commands_.Add(base_, *item, Option("PromptForTemplate", true)));
}
void frmMain::CutItem() {
  ItemPtr item = tree_->SelectedItem(), parent = tree_->SelectedItem(true);
  if (item && parent) Apply(commands_.Cut(*parent, *item));
}
void frmMain::CopyItem() {
  if (ItemPtr item = tree_->SelectedItem()) commands_.Copy(*item);
}
void frmMain::PasteItem() {
  if (ItemPtr item = tree_->SelectedItem()) Apply(commands_.Paste(*item));
}
void frmMain::MoveItem(int index) { Apply(commands_.Move(*tree_, index)); }
void frmMain::RemoveItem() {
  ItemPtr item = tree_->SelectedItem(), parent = tree_->SelectedItem(true);
  if (item && parent) Apply(commands_.Remove(*parent, *item, tree_->SelectedNode()->childCount() > 0));
}
void frmMain::Apply(const clsItemCommands::Result& result) {
  if (!result.changed) return;
  form_.setChanged(true);
  RefreshForm(result.selectKey);
}

void frmMain::ItemProperties() {
  ItemPtr item = base_ ? tree_->SelectedItem() : nullptr;
  if (!item) return;
  if (item->IsBase()) return TreeProperties();
  const std::string height = base_->Props().Exists("Height") ? base_->Text("Height") : "";
  frmItem dialog(prompts_, height, Option("ForceDimensions", false), this);
  dialog.setXMLText(item->XMLText());
  dialog.exec();
  if (!dialog.IsOk()) return;
  item->setXMLText(dialog.XMLText());
  Apply({true, item->Key()});
}

void frmMain::TreeProperties() {
  if (!base_) return;
  frmTree dialog(prompts_, Option("ForceDimensions", false), this);
  dialog.setXMLText(base_->XMLText());
  dialog.exec();
  if (!dialog.IsOk()) return;
  base_->setXMLText(dialog.XMLText());
  Apply({true, base_->Key()});
}

void frmMain::ExportTree() {
  if (!base_) return;
  frmExport dialog(prompts_, settings_, this);
  dialog.ShowForm(base_);
  dialog.exec();
}
void frmMain::MediaLibrary() {
  frmMedia dialog(prompts_, Option("ForceDimensions", false), this);
  dialog.exec();
}
