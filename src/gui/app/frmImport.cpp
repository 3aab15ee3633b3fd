/*
 * Turns a chosen source into items and previews them before the user accepts. setSource notes the
 * path and calls Read, which keeps the outline untouched in read_; Rebuild derives the trimmed
 * outline, the items and the preview from it, so another template or title choice needs no second
 * read. LoadStyles supplies the styles the items are built with and, for a new tree, its base
 * item. On OK the dialog first reads fields that were changed but not yet read, then leaves the
 * items for the caller to fetch.
 */
#include "gui/app/frmImport.h"

#include "core/files/modTree.h"

#include "core/app/modItems.h"
#include "core/import/modLeaveOut.h"
#include "core/import/modSiteFolder.h"
#include "core/model/modCommon.h"
#include "gui/base/Codec.h"
#include "gui/base/WaitCursor.h"
#include "core/base/Prompts.h"
#include "gui/ui/ctlNav.h"
#include "core/base/AppFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The size is passed along, so a null character inside the text does not cut it short.
QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The list of what a read left out, with its reasons; hidden while there is nothing to list.
QTreeWidget* ProblemList(QWidget* parent, const char* name, const QString& what, const QString& why) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  list->setColumnCount(2);
  list->setHeaderLabels({what, why});
  list->setRootIsDecorated(false);
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // The cap keeps a long list from squeezing the preview, which is given the layout's spare room.
  list->setMaximumHeight(120);
  list->hide();
  return list;
}

} // namespace

frmImport::frmImport(Prompts& prompts, const AppFolders& folders, Mode mode, const ItemPtr& document, QWidget* owner)
    : QDialog(owner), prompts_(prompts), folders_(folders), mode_(mode), document_(document) {
  setObjectName("frmImport");
  setWindowTitle(mode == Mode::NewTree ? "New from Site" : "Import Items");

  sourceText = new QLineEdit(this);
  sourceText->setObjectName("sourceText");
  sourceText->setPlaceholderText("A site's folder, a sitemap, a web page, or an OPML or JSON outline");
  folderButton = new QPushButton("&Folder...", this);
  folderButton->setObjectName("folderButton");
  fileButton = new QPushButton("F&ile...", this);
  fileButton->setObjectName("fileButton");
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(sourceText, 1);
  sourceRow->addWidget(folderButton);
  sourceRow->addWidget(fileButton);

  templateCombo = new QComboBox(this);
  templateCombo->setObjectName("templateCombo");
  listCombo = new QComboBox(this);
  listCombo->setObjectName("listCombo");
  keepTitlesCheck = new QCheckBox(this);
  keepTitlesCheck->setObjectName("keepTitlesCheck");
  excludeText = new QLineEdit(this);
  excludeText->setObjectName("excludeText");
  excludeText->setPlaceholderText("Files and folders to leave out, such as drafts *.php shared/templates");

  previewNav = new ctlNav(this, ctlNav::FindField::None);
  previewNav->setPictureFolder(folders_.EnginePath + "Media/");
  previewNav->setMediaFolder(folders_.MediaPath);
  previewNav->setObjectName("previewNav");
  previewNav->setMinimumSize(320, 240);
  countLabel = new QLabel(this);
  countLabel->setObjectName("countLabel");

  problemList = ProblemList(this, "problemList", "Left out", "Reason");
  // What the import brings in that could run a script in a visitor's browser: the user decides.
  warningList = ProblemList(this, "warningList", "Imported as it came", "Warning");

  auto* buttons = new QDialogButtonBox(this);
  okButton = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  // Rebuild enables OK once there is at least one item to hand over.
  okButton->setEnabled(false);
  cancelButton = buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
  cancelButton->setObjectName("cancelButton");

  // A row that holds a layout gets no buddy of its own: the label is given its field, so that
  // Alt+S reaches it.
  auto* sourceLabel = new QLabel("&Source:", this);
  sourceLabel->setObjectName("sourceLabel");
  sourceLabel->setBuddy(sourceText);
  auto* form = new QFormLayout;
  form->addRow(sourceLabel, sourceRow);
  form->addRow("E&xclude:", excludeText);
  form->addRow("&List:", listCombo);
  // Hiding the row hides its label too; hiding the combo alone would leave "List:" standing. form_
  // is kept so that later reads can show the row again.
  form->setRowVisible(listCombo, false);
  form_ = form;
  // The combo is a child of the dialog in both modes. Below an item it gets no row in the form, so
  // it has to be hidden or it would float over the other fields.
  if (mode == Mode::NewTree) form->addRow("&Template:", templateCombo);
  else templateCombo->hide();
  form->addRow(keepTitlesCheck);
  form->setRowVisible(keepTitlesCheck, false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(previewNav, 1);
  layout->addWidget(countLabel);
  layout->addWidget(problemList);
  layout->addWidget(warningList);
  layout->addWidget(buttons);
  // The fields were made in another order than the form shows them: Tab follows the form.
  setTabOrder(sourceText, folderButton);
  setTabOrder(folderButton, fileButton);
  setTabOrder(fileButton, excludeText);
  setTabOrder(excludeText, listCombo);
  setTabOrder(listCombo, templateCombo);
  setTabOrder(templateCombo, keepTitlesCheck);
  setTabOrder(keepTitlesCheck, previewNav);

  connect(folderButton, &QPushButton::clicked, this, &frmImport::ChooseFolder);
  connect(fileButton, &QPushButton::clicked, this, &frmImport::ChooseFile);
  // Enter in the field reads the source and stays: the user sees the preview and picks the
  // template before OK, which is the default button everywhere else.
  sourceText->installEventFilter(this);
  excludeText->installEventFilter(this);
  // activated comes only from the user's own choice. currentIndexChanged would also fire while
  // FillLists clears and fills the combo, and start reads in the middle of it.
  connect(listCombo, &QComboBox::activated, this, [this] { Read(); });
  connect(keepTitlesCheck, &QCheckBox::toggled, this, [this] { Rebuild(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &frmImport::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &frmImport::reject);

  // The order matters: LoadStyles takes the file of the template now current in the combo, and
  // falls back to the blank tree file when the combo is empty.
  if (mode == Mode::NewTree) FillTemplates();
  LoadStyles();
  resize(520, 560);
}

void frmImport::FillTemplates() {
  for (const modItems::TreeTemplate& t : modItems::TreeTemplates(folders_.TemplatePath, AppFolders::TreeExt))
    templateCombo->addItem(Codec::TextToQString(t.name), Codec::PathToQString(t.file));
  // findText gives -1 when the default is not among the templates; the first entry then stays
  // current.
  int chosen = templateCombo->findText(
      Codec::TextToQString(modImport::DefaultTemplateName(folders_.TemplatePath, AppFolders::TreeExt)));
  if (chosen >= 0) templateCombo->setCurrentIndex(chosen);
  // Connected only after the combo is filled and its default chosen, so that neither loads a
  // template; the constructor does that once, afterwards.
  connect(templateCombo, &QComboBox::currentIndexChanged, this, [this] {
    if (LoadStyles()) Rebuild();
  });
}

frmImport::~frmImport() = default;

bool frmImport::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == sourceText || watched == excludeText) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad arrives with KeypadModifier set, so that flag is masked out
    // before asking for no modifiers. Shift or Ctrl with Enter is passed on.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      // The patterns apply to the source in the field: Enter in either reads it again.
      setSource(Codec::PathFromQString(sourceText->text()));
      // Taken here, the key does not reach the dialog, which would press the default button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// False means that the user has been told why and styles_ is empty, so a Rebuild makes no items
// until a later load succeeds. Only a new tree sets base_.
bool frmImport::LoadStyles() {
  std::string reason;
  if (mode_ == Mode::BelowItem) {
    // Without a blank item the tree's own items are the styles.
    styles_ = modImport::StylesOf(document_ ? *document_ : *NewItem(), modTree::ReadItemFile(folders_.BlankItemFile).value);
    // The leaf style is the one Rebuild insists on before it builds anything.
    if (styles_.leaf) return true;
    reason = "Neither the tree nor the blank item holds an item to copy.";
  } else {
    std::string file = templateCombo->count() ? Codec::PathFromQString(templateCombo->currentData().toString())
                                              : folders_.BlankTreeFile;
    WaitCursor wait;
    Made<modImport::Template> loaded = modImport::LoadTemplate(file, folders_.BlankItemFile);
    if (loaded) {
      base_ = std::move(loaded.value.base);
      styles_ = std::move(loaded.value.styles);
      return true;
    }
    reason = loaded.outcome.reason();
  }
  prompts_.Message("WARNING!! Unable to use the template\r\nReason: " + reason, PromptIcon::Critical);
  styles_ = {};
  return false;
}

// A changed index runs the same slot as the user's choice, so styles and items are renewed before
// this returns. True tells that the name was found, not that the template could be read. Below an
// item the combo is empty and the answer is false.
bool frmImport::setTemplate(const std::string& name) {
  int at = templateCombo->findText(Codec::TextToQString(name));
  if (at < 0) return false;
  templateCombo->setCurrentIndex(at);
  return true;
}

void frmImport::ChooseFolder() {
  std::string folder = prompts_.PickFolder("Choose the site's folder", Codec::PathFromQString(sourceText->text()));
  // An empty folder means the choice was cancelled; the field and the preview stay as they are.
  if (!folder.empty()) setSource(folder);
}

void frmImport::ChooseFile() {
  FileDialogRequest request;
  request.title = "Choose a Sitemap, Page or Outline";
  request.filter = "Sitemaps, pages and outlines|*.xml;*.html;*.htm;*.php;*.shtml;*.opml;*.json|All Files (*.*)|*.*";
  FileDialogResult chosen = prompts_.OpenFileDialog(request);
  if (chosen.ok && !chosen.files.empty()) setSource(chosen.files.front());
}

bool frmImport::setSource(const std::string& path) {
  sourceText->setText(Codec::PathToQString(path));
  if (path.empty()) return false;
  // Filling the combo makes its first list current. Doing so only for another path lets the user's
  // chosen list survive when the same page is read again, say with new patterns.
  if (path != source_) FillLists(path);
  source_ = path;
  return Read();
}

// Only a page offers lists. For other sources the combo stays empty, its row is hidden and Read
// sets no list index.
void frmImport::FillLists(const std::string& path) {
  listCombo->clear();
  if (modImport::KindOf(path) == modImport::SourceKind::Page) {
    Made<std::vector<modPageReader::CandidateList>> lists = modImport::ListsOf(path);
    for (const modPageReader::CandidateList& list : lists.value) {
      std::string links;
      for (const std::string& text : list.firstLinks) links += (links.empty() ? "" : ", ") + text;
      // The ellipsis, written as its UTF-8 bytes, shows that there are more links than those
      // named: with 5 links of which Home and About are given, the text is "Home, About, …".
      if (list.links > list.firstLinks.size()) links += ", \xE2\x80\xA6";
      // arg works on the middle piece alone, so a "%1" within a list's name or links stays plain
      // text.
      listCombo->addItem(Utf8(list.name) + QString(" (%1 links): ").arg(list.links) + Utf8(links));
    }
  }
  form_->setRowVisible(listCombo, listCombo->count() > 0);
}

// The result stays in a local until the cancelled and failed cases have returned; only then are
// read_, the lists and the preview replaced.
bool frmImport::Read() {
  const std::string& path = source_;
  modImport::ReadOptions options;
  options.exportFolder = folders_.ExportPath;
  options.exclude = modLeaveOut::SplitPatterns(Codec::PathFromQString(excludeText->text()));
  // The entries were added in the order of the lists, so the combo's index is the list's index.
  if (listCombo->count() > 0) options.list.index = listCombo->currentIndex();
  // Long reads show their progress and may be cancelled; a cancelled read changes nothing.
  QProgressDialog progress("Reading the pages...", "Cancel", 0, 0, this);
  progress.setWindowTitle(windowTitle());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  // Otherwise reaching the maximum would reset and hide the dialog, though the total may still
  // grow during the read.
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  ImportResult result;
  {
    WaitCursor wait;
    // Called as the read goes on; returning false asks it to stop. A total of 0 means not yet
    // known, and the bar then keeps its range of 0 to 0, which Qt shows as busy.
    result = modImport::ReadSource(path, options, [&](size_t done, size_t total) {
      if (total > 0 && progress.maximum() != static_cast<int>(total)) progress.setMaximum(static_cast<int>(total));
      progress.setValue(static_cast<int>(std::min(done, total)));
      // A modal progress dialog processes events when its value changes. With no total the value
      // stays 0, so events are processed here, or Cancel would not respond.
      if (total == 0) QApplication::processEvents();
      return !progress.wasCanceled();
    });
  }
  progress.close();
  // Closing a QProgressDialog counts as cancelling it, so the read's outcome is asked here and not
  // the dialog.
  if (result.outcome.cancelled()) return false;
  if (!result) {
    // The path and the reason are UTF-8, as messages take them.
    prompts_.Message("WARNING!! Unable to import [" + path + "]\r\nReason: " + result.outcome.reason(), PromptIcon::Critical);
    return false;
  }
  read_ = std::move(result.value);
  haveOutline_ = true;
  readExclude_ = excludeText->text();
  readList_ = listCombo->currentIndex();
  problemList->clear();
  for (const OutcomeDetail& p : result.outcome.details())
    problemList->addTopLevelItem(new QTreeWidgetItem(QStringList{Utf8(p.entry), Utf8(p.reason)}));
  problemList->setVisible(!result.outcome.details().empty());
  warningList->clear();
  for (const OutcomeDetail& w : modImport::Warnings(read_))
    warningList->addTopLevelItem(new QTreeWidgetItem(QStringList{Utf8(w.entry), Utf8(w.reason)}));
  warningList->setVisible(warningList->topLevelItemCount() > 0);
  // Found in the titles as read, not the trimmed ones, so the shared text can still be named and
  // kept.
  affix_ = modImport::SharedTitleAffix(read_);
  QStringList shared;
  // A check box takes "&" as the mark of its shortcut key, so it is doubled: a shared " - Salt &
  // Pepper" is set as " - Salt && Pepper" and shows with one.
  for (const std::string* part : {&affix_.prefix, &affix_.suffix})
    if (!part->empty()) shared << "\u201C" + Utf8(*part).replace("&", "&&") + "\u201D";
  keepTitlesCheck->setText("&Keep " + shared.join(" and ") + ", which every title has");
  form_->setRowVisible(keepTitlesCheck, !affix_.empty());
  Rebuild();
  return true;
}

// Starts from read_ each time, because trimming alters outline_ in place; titles come back whole
// when the user checks the box. Without an outline or a leaf style there are no items and OK is
// disabled.
void frmImport::Rebuild() {
  items_.clear();
  count_ = 0;
  outline_ = read_;
  if (!keepTitlesCheck->isChecked()) modImport::TrimTitles(outline_, affix_);
  if (haveOutline_ && styles_.leaf) {
    items_ = modImport::BuildItems(outline_, styles_);
    // Counts the sub-items too, while items_ holds only the top ones: two items with three below
    // them give a count_ of 5.
    count_ = CountNodes(outline_);
  }
  // The preview shows the items as the tree will show them, below a stand-in base item.
  previewBase_ = NewItem();
  if (mode_ == Mode::NewTree && base_) previewBase_->Props() = base_->Props();
  else if (document_) previewBase_->Props() = document_->Props();
  // These are the pointers held in items_, not copies, so the preview and the caller would share
  // them if accept did not let go first.
  for (const ItemPtr& item : items_) previewBase_->ItemSet().Append(item);
  previewNav->Refresh(haveOutline_ ? previewBase_ : nullptr, false, true);
  // Taken from the list's rows, which only Read changes, so the number holds through rebuilds. The
  // label reads, for example, "5 items, 2 left out".
  size_t left = static_cast<size_t>(problemList->topLevelItemCount());
  countLabel->setText(!haveOutline_ ? QString()
                                    : QString("%1 %2").arg(count_).arg(count_ == 1 ? "item" : "items") +
                                          (left ? QString(", %1 left out").arg(left) : QString()));
  okButton->setEnabled(!items_.empty());
}

void frmImport::accept() {
  // OK takes the fields as they are: a source or patterns typed without Enter, or another list,
  // are read now rather than silently left out of the tree.
  std::string source = Codec::PathFromQString(sourceText->text());
  // When this read fails or is cancelled the dialog stays open. An empty source field starts no
  // read, and the outline already there is used.
  if (!source.empty() &&
      (!haveOutline_ || source != source_ || excludeText->text() != readExclude_ || listCombo->currentIndex() != readList_))
    if (!setSource(source)) return;
  // A source can be read and still give no items. Returning before isOk_ is set means that IsOk
  // promises the caller at least one.
  if (items_.empty()) return;
  isOk_ = true;
  // The items go to the caller's document; the preview lets go of them.
  previewNav->Refresh(nullptr, false, true);
  previewBase_.reset();
  QDialog::accept();
}

// The items made so far are not cleared, so the caller has to ask IsOk before taking them.
void frmImport::reject() {
  isOk_ = false;
  QDialog::reject();
}
