/*
 * Shows the images of one library category as a list or as icons, and lets the user import, view,
 * delete or, in selection mode, pick one. A change of folder or category leads to Refresh, which
 * rebuilds the rows, restores a highlight and updates the preview and the buttons. The highlighted
 * row is the state that the actions share; they read it through Highlighted and Value. A caller
 * that wants a choice sets the folder before the current value, because the value is looked up in
 * that folder, and asks for the result once Select has accepted the dialog.
 */
#include "gui/media/frmMedia.h"

#include "gui/base/modLayout.h"

#include "core/base/Prompts.h"
#include "core/app/clsIniFile.h"
#include "core/app/modMain.h"
#include "gui/media/frmView.h"
#include "core/media/modLibrary.h"
#include "core/model/modCommon.h"
#include "core/model/modMedia.h"
#include "gui/base/modList.h"
#include "gui/base/modPicture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

#include "gui/base/modPicture.h"
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Kept on column 0 of a row as raw bytes, because a file name decoded for display need not turn
// back into the same bytes.
enum Role { FileNameRole = Qt::UserRole, DimensionsRole, KeyRole };

// Rows compare their texts without regard to case, as names are compared everywhere else. Rows
// equal in the sort column (arrow.gif and arrow.png) follow the other column, so that reversing
// the order reverses the whole list.
class MediaRow : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // The list has exactly two columns, so 1 - column is the other one. An exact comparison follows
  // the caseless one, which gives A.gif and a.gif a fixed order; rows alike in both texts are
  // neither less nor greater, as sorting requires.
  bool operator<(const QTreeWidgetItem& other) const override {
    int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    for (int c : {column, 1 - column}) {
      int order = text(c).compare(other.text(c), Qt::CaseInsensitive);
      if (order == 0) order = text(c).compare(other.text(c));
      if (order != 0) return order < 0;
    }
    return false;
  }
};

// The size the dialog is designed at, and never smaller than.
constexpr QSize kDesign(384, 305);
// The least width of the name column in pixels; Refresh widens it for longer names.
constexpr int kNameWidth = 170;

std::string Bytes(const QVariant& v) { return v.toByteArray().toStdString(); }
// File names are shown as the file system spells them.
QString Shown(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// The pictures, small in the list and large in the icon view; each is loaded once, large.
constexpr int kSmallPicture = 16;
constexpr int kLargePicture = 48;
constexpr const char* kIconViewSetting = "MediaIconView";

} // namespace

// The combo is filled before Connect, so its index change from -1 to 0 does not reach RefreshList
// while the list does not exist yet. LayOut needs the widgets made before it, and the last call
// does the first fill.
frmMedia::frmMedia(Prompts& prompts, bool forceDimensions, QWidget* parent)
    : QDialog(parent), prompts_(prompts), forceDimensions_(forceDimensions) {
  setObjectName("frmMedia");
  setWindowTitle("Media Library");
  modLayout::FixedDialog(this);

  categoryCombo = new QComboBox(this);
  categoryCombo->setObjectName("categoryCombo");
  categoryCombo->setEditable(false);
  categoryCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents); // every category name shows whole
  for (const std::string& c : modLibrary::Categories()) categoryCombo->addItem(QString::fromStdString(c));
  MakeButtons();
  MakeList();
  MakePreview();
  MakeMenu();
  LayOut();
  Connect();
  RefreshList();
}

void frmMedia::setMediaFolder(const std::string& folder) {
  mediaFolder_ = folder;
  RefreshList();
}

void frmMedia::MakeButtons() {
  auto button = [this](const char* caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default, so Enter would press the one with the focus. With
    // that off, Enter goes to Select alone, and presses nothing while Select is hidden.
    b->setAutoDefault(false);
    return b;
  };
  importButton = button("Import", "importButton");
  viewButton = button("View", "viewButton");
  deleteButton = button("Delete", "deleteButton");
  selectButton = button("&Select", "selectButton");
  closeButton = button("&Close", "closeButton");
  selectButton->setDefault(true);
  // Stays hidden until setSelected turns on selection mode.
  selectButton->setVisible(false);
}

void frmMedia::MakeList() {
  imageList = new QTreeWidget(this);
  imageList->setObjectName("imageList");
  imageList->setHeaderLabels({"Name", "Format"});
  imageList->setRootIsDecorated(false);
  imageList->setUniformRowHeights(true);
  imageList->setSelectionMode(QAbstractItemView::SingleSelection);
  imageList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  imageList->setColumnWidth(0, kNameWidth);
  imageList->header()->setSectionsClickable(true);
  imageList->header()->setSortIndicatorShown(true);
  // Matches the order in which modList starts a list: first column, ascending.
  imageList->header()->setSortIndicator(0, Qt::AscendingOrder);
  // Mouse events of an item view arrive at its viewport, so the filter for the pop-up menu has to
  // sit there and not on the view.
  imageList->viewport()->installEventFilter(this);
  imageList->setIconSize(QSize(kSmallPicture, kSmallPicture));
  // The icon view shows the list's own rows, so that both share one highlight and one order.
  iconList = new QListView(this);
  iconList->setObjectName("iconList");
  iconList->setViewMode(QListView::IconMode);
  iconList->setMovement(QListView::Static);
  iconList->setResizeMode(QListView::Adjust);
  iconList->setWrapping(true);
  iconList->setWordWrap(true);
  iconList->setUniformItemSizes(true);
  iconList->setIconSize(QSize(kLargePicture, kLargePicture));
  // Leaves room for two lines of text under the picture: with a font 16 pixels high, a cell is 96
  // wide and 48 + 32 + 8 = 88 high.
  iconList->setGridSize(QSize(kLargePicture * 2, kLargePicture + 2 * fontMetrics().height() + 8));
  iconList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The model goes in before the selection model: setModel gives the view a new selection model,
  // which would undo the sharing if it came second. A list view shows column 0, where the names
  // and icons are.
  iconList->setModel(imageList->model());
  iconList->setSelectionModel(imageList->selectionModel());
  iconList->viewport()->installEventFilter(this);
  views_ = new QStackedWidget(this);
  views_->addWidget(imageList);
  views_->addWidget(iconList);
  iconsCheck = new QCheckBox("&Icons", this);
  iconsCheck->setObjectName("iconsCheck");
}

// With null settings the current view stays as it is and later switches are not stored.
void frmMedia::setSettings(clsIniFile* settings) {
  settings_ = settings;
  if (settings_) setIconView(settings_->SettingBool(kIconViewSetting, false));
}

bool frmMedia::IconView() const { return views_->currentWidget() == iconList; }

void frmMedia::setIconView(bool icons) {
  // When the box differs, setChecked emits toggled and this method runs once more inside itself;
  // that inner call finds the box already equal, so it goes no deeper.
  if (iconsCheck->isChecked() != icons) iconsCheck->setChecked(icons); // which comes back here
  views_->setCurrentWidget(icons ? static_cast<QWidget*>(iconList) : imageList);
  if (settings_) settings_->setSetting(kIconViewSetting, icons);
  // The two views share the highlight but not their scroll positions, so the one just shown is
  // brought to the highlighted row.
  if (QTreeWidgetItem* row = Highlighted()) {
    const QModelIndex index = imageList->currentIndex();
    icons ? iconList->scrollTo(index) : imageList->scrollToItem(row);
  }
}

// The highlighted image's name and description, and the image itself.
void frmMedia::MakePreview() {
  descriptionLabel = new QLabel(this);
  descriptionLabel->setObjectName("descriptionLabel");
  descriptionLabel->setWordWrap(true); // a long name takes a second line instead of being cut
  previewPicture = new QLabel(this);
  previewPicture->setObjectName("previewPicture");
  // A fixed size keeps a large image from changing the dialog's layout when the highlight moves.
  previewPicture->setFixedSize(90, 22);
  previewPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop); // the image at its own size, cut at the edges
  // A label paints no background of its own by default; with this on it fills itself with the
  // palette's Window colour, so the transparent parts of an image appear on white.
  previewPicture->setAutoFillBackground(true);
  QPalette white = previewPicture->palette();
  white.setColor(QPalette::Window, Qt::white);
  previewPicture->setPalette(white);
  previewPicture->setFrameShape(QFrame::StyledPanel);
}

// The list's pop-up menu.
void frmMedia::MakeMenu() {
  mnuMedia = new QMenu("Media", this);
  mnuMedia->setObjectName("mnuMedia");
  mnuView = mnuMedia->addAction("View");
  mnuView->setObjectName("mnuView");
  mnuDelete = mnuMedia->addAction("Delete");
  mnuDelete->setObjectName("mnuDelete");
  mnuMedia->addSeparator();
  mnuImport = mnuMedia->addAction("Import");
  mnuImport->setObjectName("mnuImport");
}

void frmMedia::LayOut() {
  auto* top = new QHBoxLayout;
  top->addWidget(categoryCombo, 1);
  for (QPushButton* b : {importButton, viewButton, deleteButton}) top->addWidget(b);
  top->addWidget(iconsCheck);
  auto* bottom = new QHBoxLayout;
  for (QPushButton* b : {selectButton, closeButton}) modLayout::AtLeast(b, {72, 0});
  bottom->addWidget(descriptionLabel, 1);
  bottom->addWidget(previewPicture);
  bottom->addWidget(selectButton);
  bottom->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(views_, 1);
  layout->addLayout(bottom);
  // Has to come last, as FitDialog measures through the layout installed above. Select is still
  // hidden and takes no room here; showEvent fits the dialog again when the buttons and texts are
  // final.
  modLayout::FitDialog(this, kDesign);
}

void frmMedia::Connect() {
  connect(categoryCombo, &QComboBox::currentIndexChanged, this, [this] { RefreshList(); });
  connect(iconsCheck, &QCheckBox::toggled, this, &frmMedia::setIconView);
  connect(importButton, &QPushButton::clicked, this, &frmMedia::Import);
  connect(viewButton, &QPushButton::clicked, this, &frmMedia::View);
  connect(deleteButton, &QPushButton::clicked, this, &frmMedia::Delete);
  connect(selectButton, &QPushButton::clicked, this, &frmMedia::Select);
  connect(closeButton, &QPushButton::clicked, this, &frmMedia::CloseDialog);
  connect(mnuView, &QAction::triggered, this, &frmMedia::View);
  connect(mnuDelete, &QAction::triggered, this, &frmMedia::Delete);
  connect(mnuImport, &QAction::triggered, this, &frmMedia::Import);
  connect(mnuMedia, &QMenu::aboutToShow, this, &frmMedia::EnableMenus);
  connect(imageList->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { modList::SortByColumn(imageList, column); });
  // The icon view uses the tree's selection model, so a choice made there raises this signal too
  // and needs no connection of its own.
  connect(imageList, &QTreeWidget::itemSelectionChanged, this, [this] {
    ShowPreview();
    EnableMenus();
  });
  // The press has already highlighted the row, so the handler drops the signal's arguments and
  // works on the highlight in both views.
  connect(imageList, &QTreeWidget::itemDoubleClicked, this, &frmMedia::ItemDoubleClicked);
  connect(iconList, &QListView::doubleClicked, this, &frmMedia::ItemDoubleClicked);
}

void frmMedia::setLibrary(const std::string& category) {
  int index = modList::FindListIndex(categoryCombo, QString::fromStdString(category));
  // Setting the index a combo box already has emits no signal, so that case must refresh by
  // itself. A category not in the list gives -1, which clears the combo and makes Category return
  // an empty string.
  if (index == categoryCombo->currentIndex()) RefreshList();
  else categoryCombo->setCurrentIndex(index); // refreshes
}

// Call it after setMediaFolder: the value is looked up in mediaFolder_ here, and a later change of
// folder refills the list without working out the key and file name again. The category is locked
// so that the choice stays in the one the caller set.
void frmMedia::setSelected(const std::string& value) {
  selectionMode_ = true;
  categoryCombo->setEnabled(false);
  selectButton->setVisible(true);
  closeButton->setText("&Cancel");
  modImage::ImageInfo info = modLibrary::ValueInfo(mediaFolder_, value);
  preselectKey_ = modLibrary::RowKey(info.Name);
  preselectFile_ = info.FileName;
  // This line describes the value handed in; moving the highlight changes the picture beside it,
  // not this text.
  descriptionLabel->setText(Shown(info.Name) + " " + QString::fromStdString(info.Description));
  RefreshList();
}

bool frmMedia::SelectionMode() const { return selectionMode_; }

// Single selection allows one row at most; value(0) gives a null pointer when there is none.
QTreeWidgetItem* frmMedia::Highlighted() const { return imageList->selectedItems().value(0); }

// The combo was filled from the same Categories list in the same order, so its index serves for
// both.
std::string frmMedia::Category() const {
  int index = categoryCombo->currentIndex();
  return index < 0 ? std::string() : modLibrary::Categories()[size_t(index)];
}

// Built from the stored file name, not from the text shown in the row; empty when nothing is
// highlighted.
std::string frmMedia::Value() const {
  QTreeWidgetItem* row = Highlighted();
  return row ? modLibrary::MediaValue(Category(), Bytes(row->data(0, FileNameRole))) : std::string();
}

std::string frmMedia::Dimensions() const {
  QTreeWidgetItem* row = Highlighted();
  return row ? Bytes(row->data(0, DimensionsRole)) : std::string();
}

// Forgets the user's highlight: the row of the value given to setSelected is preferred again,
// otherwise the first image.
void frmMedia::RefreshList() { Refresh(false); }

void frmMedia::Refresh(bool keepHighlight) {
  // A refresh on returning to the window keeps the row the user chose, so that Select after View
  // or after visiting another window takes the image the user was looking at.
  std::string keepFile;
  // The name has to be copied before clear() deletes the rows; a pointer to the old row would
  // dangle.
  if (keepHighlight)
    if (QTreeWidgetItem* row = Highlighted()) keepFile = Bytes(row->data(0, FileNameRole));

  imageList->clear();
  QTreeWidgetItem *first = nullptr, *byKey = nullptr, *byFile = nullptr, *kept = nullptr;
  for (const modLibrary::LibraryImage& image : modLibrary::ListImages(mediaFolder_, Category())) {
    // Given the tree as its parent, the row is appended to it and owned by it, so the next clear()
    // frees it.
    auto* row = new MediaRow(imageList);
    row->setText(0, Shown(image.Info.Name));
    row->setText(1, QString::fromStdString(image.Info.Description));
    row->setData(0, FileNameRole, QByteArray::fromStdString(image.Info.FileName));
    row->setData(0, DimensionsRole, QByteArray::fromStdString(image.Info.Dimensions));
    row->setData(0, KeyRole, QByteArray::fromStdString(image.Key));
    // The picture itself, scaled into the row; a file the loader cannot read shows none.
    if (std::optional<std::string> file =
            modMedia::MediaFile(mediaFolder_, modLibrary::MediaValue(Category(), image.Info.FileName)))
      row->setIcon(0, Picture(*file));
    if (!first) first = row;
    // Names that differ only in their extension share a key; the value's own file wins.
    if (!preselectKey_.empty() && !byKey && image.Key == preselectKey_) byKey = row;
    if (!preselectFile_.empty() && !byFile && modCommon::EqualsNoCase(image.Info.FileName, preselectFile_))
      byFile = row;
    // An exact comparison is enough here, since the name was taken from a row of this list; the
    // caller's value may differ in case.
    if (!keepFile.empty() && !kept && image.Info.FileName == keepFile) kept = row;
  }
  modList::ApplySort(imageList);
  // Long names widen their column rather than being cut.
  imageList->resizeColumnToContents(0);
  // A column fitted to 140 pixels goes back to 170, while one fitted to 230 stays at 230.
  imageList->setColumnWidth(0, std::max(kNameWidth, imageList->columnWidth(0)));
  // For the value arrow.png in a folder that also holds arrow.gif, both rows match the key but
  // only arrow.png matches the file, so it wins. If arrow.png is gone, arrow.gif is highlighted
  // instead. A kept row comes before both.
  QTreeWidgetItem* highlight = kept ? kept : byFile ? byFile : byKey ? byKey : first;
  if (highlight) {
    imageList->setCurrentItem(highlight);
    highlight->setSelected(true);
    imageList->scrollToItem(highlight);
    iconList->scrollTo(imageList->currentIndex());
  }
  // Called directly as well, because a list that was empty and stays empty raises no selection
  // signal.
  ShowPreview();
  EnableMenus();
}

void frmMedia::ShowPreview() {
  QPixmap picture;
  if (Highlighted())
    if (std::optional<std::string> file = modMedia::MediaFile(mediaFolder_, Value()))
      picture = modPicture::Load(*file, {}, devicePixelRatioF()); // a file the loader cannot read shows nothing
  // With no highlight or no file the pixmap is null, which clears the picture of the row before.
  previewPicture->setPixmap(picture);
}

// Import needs no row and stays enabled. Select stays enabled too, as it answers a missing
// highlight with a message.
void frmMedia::EnableMenus() {
  bool any = Highlighted() != nullptr;
  mnuView->setEnabled(any);
  mnuDelete->setEnabled(any);
  viewButton->setEnabled(any);
  deleteButton->setEnabled(any);
}

void frmMedia::Import() {
  FileDialogRequest request;
  request.title = "Import Images";
  request.filter = "GIF Image Format (*.GIF)|*.gif|JPG Image Format (*.JPG)|*.jpg|"
                   "PNG Image Format (*.PNG)|*.png|SVG Image Format (*.SVG)|*.svg|All Files (*.*)|*.*";
  request.initialDir = importFolder_;
  request.multiSelect = true;
  FileDialogResult result = prompts_.OpenFileDialog(request);
  if (!result.ok || result.files.empty()) return;
  std::string problems;
  // The texts are gathered, so that a batch of ten files leads to one report at most. The list is
  // refreshed before the report, and the new images are already there behind the message.
  for (const std::string& file : result.files) problems += modLibrary::ImportFile(mediaFolder_, file, Category());
  RefreshList();
  std::string report = modLibrary::ImportReport(result.files.size(), problems);
  if (!report.empty()) prompts_.Message(report, PromptIcon::Information);
}

void frmMedia::View() {
  if (!Highlighted()) return;
  frmView view(this);
  if (std::optional<std::string> file = modMedia::MediaFile(mediaFolder_, Value())) view.LoadImage(*file);
  // Runs until the viewer is closed. Coming back activates this dialog, and event() then refreshes
  // the list with the highlight kept.
  view.exec();
}

void frmMedia::Delete() {
  if (!Highlighted()) return;
  PromptAnswer answer = prompts_.Question(
      "WARNING: Deleting this file will cause missing file references in trees that use this file.\r\n\r\n"
      "Are you sure you want to delete this file?",
      PromptButtons::YesNo, PromptIcon::Question);
  if (answer != PromptAnswer::Yes) return;
  modLibrary::DeleteImage(mediaFolder_, Value());
  // The deleted row cannot keep its highlight, so the choice falls back to the value's own image
  // or, failing that, the first one.
  RefreshList();
}

void frmMedia::Select() {
  if (!Highlighted()) {
    prompts_.Message("You must highlight an image from the list above to select it.\r\n"
                     "If not images are displayed, you must import them using the import button above.",
                     PromptIcon::Information);
    return;
  }
  // An empty text means that the size is acceptable. Otherwise the dialog stays open after the
  // message, so that another image can be chosen.
  std::string problem = modLibrary::SizeProblem(forceDimensions_, Dimensions(), forcedDimensions_);
  if (!problem.empty()) {
    prompts_.Message(problem, PromptIcon::Information);
    return;
  }
  // Set before accept() hides the dialog. The rows stay in place, so Value and Dimensions still
  // answer for the chosen image.
  isOk_ = true;
  accept();
}

void frmMedia::CloseDialog() {
  // Clears a true left by an earlier Select, which would otherwise pass for the answer of this
  // run.
  isOk_ = false;
  reject();
}

void frmMedia::ItemDoubleClicked() {
  if (SelectionMode()) Select();
  else View();
}

// Spares decoding the pictures again on each refresh. A cached icon is used while the file's time
// and size and the screen's ratio are unchanged: moving from a screen of ratio 1 to one of ratio 2
// loads it anew. A file that cannot be decoded is remembered with its empty icon until it changes.
QIcon frmMedia::Picture(const std::string& file) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
  const qreal ratio = devicePixelRatioF();
  if (!ec) {
    auto cached = pictures_.find(file);
    if (cached != pictures_.end() && cached->second.written == written && cached->second.size == size && cached->second.ratio == ratio)
      return cached->second.icon;
  }
  QIcon icon(modPicture::Load(file, QSize(kLargePicture, kLargePicture), ratio));
  // Without a time and size a later change could not be noticed, so nothing is kept for this file.
  if (ec) pictures_.erase(file);
  else pictures_[file] = {written, size, ratio, icon};
  return icon;
}

bool frmMedia::event(QEvent* e) {
  // Activation counts only after a deactivation, so the first one on opening does not repeat the
  // refresh that showEvent does.
  if (e->type() == QEvent::WindowDeactivate) wasDeactivated_ = true;
  if (e->type() == QEvent::WindowActivate && wasDeactivated_) {
    wasDeactivated_ = false;
    Refresh(true); // files may have changed while another window was in front
  }
  return QDialog::event(e);
}

void frmMedia::showEvent(QShowEvent* e) {
  modLayout::FitDialog(this, kDesign); // the current value's line may need more room
  // Centred after the fit, since rect() must have its final size. On a free area of 1920 by 1040,
  // a dialog of 384 by 305 goes to 959 - 191 = 768 and 519 - 152 = 367.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(e);
  // The folder may have changed while the dialog was hidden.
  RefreshList();
}

// The title bar's close box arrives here without passing through CloseDialog, and counts as a
// cancel as well.
void frmMedia::closeEvent(QCloseEvent* e) {
  isOk_ = false;
  QDialog::closeEvent(e);
}

bool frmMedia::eventFilter(QObject* watched, QEvent* e) {
  // Waits for the release, because the press has by then moved the highlight to the row under the
  // pointer, which the menu's actions will use. The position is global, as popup() expects screen
  // coordinates, and returning true keeps the release from the view.
  if ((watched == imageList->viewport() || watched == iconList->viewport()) && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    EnableMenus();
    mnuMedia->popup(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    return true;
  }
  return QDialog::eventFilter(watched, e);
}
