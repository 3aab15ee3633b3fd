/*
 * Shows a document's items as a tree and reports the user's keys, clicks, drags, edits and
 * openings to the owner through signals and callbacks. Refresh builds all nodes from a base item;
 * ItemChanged, ItemInserted and ItemRemoved then keep single nodes in step with the document. Each
 * node carries its item's key, and items_ and nodes_ lead from that key to the item and the node,
 * so both maps must change whenever nodes come or go. While building_ is set, expansions and
 * selection changes made by the code itself are not reported as the user's.
 */
#include "gui/ui/ctlNav.h"

#include "gui/base/Codec.h"
#include "gui/base/modPicture.h"
#include "core/model/ModelError.h"
#include "core/model/PropNames.h"
#include "core/model/modMedia.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QResizeEvent>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPictureSize = 16;

// The flags add up, so Ctrl+Shift gives ShiftKey | CtrlKey. Other modifiers, such as the keypad
// flag, are dropped.
int ShiftOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ctlNav::ShiftKey;
  if (modifiers & Qt::ControlModifier) shift |= ctlNav::CtrlKey;
  if (modifiers & Qt::AltModifier) shift |= ctlNav::AltKey;
  return shift;
}

int ButtonOf(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton: return ctlNav::LeftButton;
  case Qt::RightButton: return ctlNav::RightButton;
  case Qt::MiddleButton: return ctlNav::MiddleButton;
  default: return 0;
  }
}

// Item data read for display; a document that lacks a property still shows.
std::string DisplayOf(const clsItem& item) { return item.DisplayIf().value_or(std::string()); }

bool BoolOf(const clsItem& item, std::string_view name) { return item.BoolOr(name, false); }

bool IsBaseItem(const clsItem& item) { return item.IsBase(); }

// Whether the item has what its bullets are drawn from; one that lacks any shows none.
bool HasBullets(const clsItem& item) {
  // AddBulletImage reads UseExpanded without a fallback value, so its callers ask here first.
  for (std::string_view name :
       {PropNames::UseExpanded, PropNames::UseCollapsed, PropNames::Expanded, PropNames::Collapsed})
    if (!item.Props().Exists(name)) return false;
  return true;
}

// F2 edits the item's own Text rather than the display text around it, and the document makes
// the change: the view's node is not written here but follows the document.
class TextDelegate : public QStyledItemDelegate {
public:
  TextDelegate(ctlNav* nav, QObject* parent) : QStyledItemDelegate(parent), nav_(nav) {}
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(index.data(ctlNav::TextRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    // The base method is not called, so the model stays untouched. The signal goes out even when
    // the text was left as it was; the node shows a new text once ItemChanged is called for it.
    emit nav_->TextEdited(index.data(Qt::UserRole).toString().toStdString(), Codec::TextFromQString(line->text()));
  }

private:
  ctlNav* nav_;
};

// Which part of a node's row a point is in, with the margins the view draws its drop indicator by.
ctlNav::DropPlace PlaceIn(const QRect& rect, const QPoint& point) {
  // A row 22 high gets a margin of 22 / 5.5 = 4: offsets 0 to 3 are Before, 18 to 21 After and 4
  // to 17 Onto. The clamp keeps low rows from losing the edge zones and high rows from giving them
  // too much room.
  const int margin = std::clamp(int(rect.height() / 5.5), 2, 12);
  if (point.y() - rect.top() < margin) return ctlNav::DropPlace::Before;
  if (rect.bottom() - point.y() < margin) return ctlNav::DropPlace::After;
  return ctlNav::DropPlace::Onto;
}

} // namespace

NavView::NavView(ctlNav* nav, QWidget* parent) : QTreeWidget(parent), nav_(nav) {
  setHeaderHidden(true);
  // The second column holds the links, shown on request.
  setColumnCount(2);
  setColumnHidden(1, true);
  setRootIsDecorated(true);
  // Lets the view measure one row and use that height for the others, which keeps large outlines
  // quick. It holds only as long as no row needs a height of its own.
  setUniformRowHeights(true);
  // Ctrl+click and Shift+click select several rows; so do Ctrl+arrows with Ctrl+Space and
  // Shift+Home, End, Page Up and Page Down (Shift+Up and Down are Move Up and Down).
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setIconSize(QSize(kPictureSize, kPictureSize));
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  // A double click opens the item's properties; only F2 edits in place.
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  setItemDelegate(new TextDelegate(nav, this));
}

// Names the two formats that mimeData writes. Qt's own drag handling compares incoming data with
// this list.
QStringList NavView::mimeTypes() const { return {"text/plain", ctlNav::kKeyFormat}; }

QMimeData* NavView::mimeData(const QList<QTreeWidgetItem*>& items) const {
  // Without a DragText callback there is no text to offer, and a null result makes startDrag give
  // up.
  if (items.isEmpty() || !nav_->DragText) return nullptr;
  // In the outline's order, whatever order the rows were selected in.
  std::vector<ItemPtr> dragged;
  const QSet<QTreeWidgetItem*> wanted(items.begin(), items.end());
  for (QTreeWidgetItemIterator it(const_cast<NavView*>(this)); *it; ++it)
    if (wanted.contains(*it))
      if (ItemPtr item = nav_->ItemOf(*it)) dragged.push_back(item);
  if (dragged.empty()) return nullptr;
  auto* data = new QMimeData;
  data->setText(nav_->DragText(dragged));
  // The keys with this outline's identity: only a drop back into the same outline is a move.
  QByteArray keys = QByteArray::number(QCoreApplication::applicationPid()) + " " + QByteArray::number(quintptr(nav_));
  for (const ItemPtr& item : dragged) keys += " " + QByteArray(item->Key().c_str());
  data->setData(ctlNav::kKeyFormat, keys);
  return data;
}

void NavView::startDrag(Qt::DropActions) {
  // The view would remove the dragged nodes after a move; the document moves items, not the view.
  QList<QTreeWidgetItem*> nodes;
  for (const ItemPtr& item : nav_->SelectedItems()) {
    QTreeWidgetItem* node = nav_->NodeOf(item->Key());
    // One node that is missing or may not be dragged cancels the whole drag, rather than dragging
    // part of the selection.
    if (!node || !(node->flags() & Qt::ItemIsDragEnabled)) return;
    nodes.push_back(node);
  }
  if (nodes.isEmpty()) return;
  QMimeData* data = mimeData(nodes);
  if (!data) return;
  // The drag object takes ownership of the data, and Qt deletes the drag object itself once the
  // drag is over.
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void NavView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasText() || event->mimeData()->hasUrls()) {
    QTreeWidget::dragEnterEvent(event);
    // Comes after the base call because the base turns down formats that mimeTypes does not list,
    // such as file URLs. Whether a place takes the data is settled later, in Offer.
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void NavView::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidget::dragMoveEvent(event); // the indicator and scrolling
  // Comes last so that its verdict replaces the one the base method has just given.
  Offer(event, false);
}

void NavView::dropEvent(QDropEvent* event) {
  // The base dropEvent is not called, since it would change the nodes itself. What it would have
  // tidied up is done here: scrolling ends, the dragging state is left and the drop indicator is
  // painted over.
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
  Offer(event, true);
}

// Serves both the move and the drop, so the answer shown while hovering comes from the same
// question as the drop itself. The drop flag tells the Dropping callback which of the two it is.
// Over empty space, or without a callback, the event is ignored.
void NavView::Offer(QDropEvent* event, bool drop) {
  QTreeWidgetItem* node = nullptr;
  ctlNav::DropPlace place{};
  const bool copy = event->modifiers().testFlag(Qt::ControlModifier);
  if (nav_->DropTarget(event->position().toPoint(), node, place) && nav_->Dropping &&
      nav_->Dropping(event->mimeData(), node, place, copy, drop)) {
    // Sets the action from the Ctrl key, so the cursor shows a copy or a move whatever action the
    // source proposed.
    event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void NavView::setDecorations(bool lines, bool plusMinus) {
  if (lines == lines_ && plusMinus == plusMinus_) return;
  lines_ = lines;
  plusMinus_ = plusMinus;
  viewport()->update();
}

void NavView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  const int indent = indentation();
  // The rectangle covers the indents of all levels left of the row, and the last one is the row's
  // own. With an indent of 20 and a right edge of 39, the own cell starts at 20 and its centre is
  // 30; the parent's line then runs at 10.
  const QRect own(rect.right() + 1 - indent, rect.top(), indent, rect.height());
  const int cx = own.left() + indent / 2;
  const int cy = own.top() + own.height() / 2;
  painter->save();
  if (lines_) {
    painter->setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
    const bool hasNext = index.sibling(index.row() + 1, 0).isValid();
    const bool hasAbove = index.row() > 0 || index.parent().isValid();
    // The upper half is left out for the first top row, which has nothing above it, and the lower
    // half for a last sibling, whose line ends in a corner.
    painter->drawLine(cx, hasAbove ? own.top() : cy, cx, hasNext ? own.bottom() : cy);
    painter->drawLine(cx, cy, own.right(), cy);
    int x = cx - indent;
    // An ancestor with a further sibling needs its line carried through this row, one indent
    // further left for each level up.
    for (QModelIndex a = index.parent(); a.isValid(); a = a.parent(), x -= indent)
      if (a.sibling(a.row() + 1, 0).isValid()) painter->drawLine(x, own.top(), x, own.bottom());
  }
  if (plusMinus_ && model()->hasChildren(index)) {
    const QRect box(cx - 4, cy - 4, 8, 8);
    painter->setPen(QPen(palette().color(QPalette::Dark), 1, Qt::SolidLine));
    painter->fillRect(box, palette().color(QPalette::Base));
    painter->drawRect(box);
    painter->setPen(palette().color(QPalette::Text));
    painter->drawLine(cx - 2, cy, cx + 2, cy);
    // The horizontal stroke alone is a minus; a closed branch gets the vertical one too, which
    // makes it a plus.
    if (!isExpanded(index)) painter->drawLine(cx, cy - 2, cx, cy + 2);
  }
  painter->restore();
}

ctlNav::ctlNav(QWidget* parent, FindField findField)
    : QWidget(parent), view_(new NavView(this, this)), find_(new QLineEdit(this)) {
  // Without the field a find is never typed, and the rest of the find stays idle.
  find_->setVisible(findField == FindField::Shown);
  find_->setPlaceholderText("Find (Ctrl+F)");
  find_->setClearButtonEnabled(true);
  find_->setAccessibleName("Find");
  find_->installEventFilter(this);
  connect(find_, &QLineEdit::textChanged, this, &ctlNav::Find);
  connect(find_, &QLineEdit::returnPressed, this, &ctlNav::FindNext);
  setFocusProxy(view_);
  // Keys arrive at the view but mouse events at its viewport, so the filter has to sit on both.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  // Qt also emits these signals when code expands a node, so building_ keeps restored or searched
  // branches from being written back as opened by the user.
  connect(view_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    if (!building_) SetOpened(node, true);
  });
  connect(view_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
    if (!building_) SetOpened(node, false);
  });
  connect(view_, &QTreeWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
  connect(view_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!building_) emit SelectionChanged();
  });
}

QIcon ctlNav::LoadPicture(const std::string& path, const QIcon& fallback) {
  QPixmap picture = modPicture::Load(path, QSize(kPictureSize, kPictureSize), qGuiApp->devicePixelRatio());
  // A file that exists but is no picture the loader reads shows as the error picture.
  if (picture.isNull()) return fallback;
  return QIcon(picture);
}

void ctlNav::Refresh(const ItemPtr& base, bool showTemplates, bool isGraphical) {
  graphical_ = isGraphical;
  showTemplates_ = showTemplates;
  // Marks belong to the document they were found in.
  if (base.get() != markedBase_) marks_.clear();
  markedBase_ = base.get();
  building_ = true;
  view_->setUpdatesEnabled(false);
  // Clearing may change the selection; building_ is already set, so the owner hears just the one
  // SelectionChanged at the end.
  view_->clear();
  items_.clear();
  nodes_.clear();
  if (graphical_) {
    images_.clear();
    // The order matters: the blank picture stands in for a missing error picture, and the error
    // picture for a bullet that cannot be loaded.
    QIcon blank = LoadPicture(pictureFolder_ + "202.gif", QIcon());
    images_.insert("blank", blank);
    images_.insert("error", LoadPicture(pictureFolder_ + "404.gif", blank));
    if (base && base->IsBase()) {
      bool plusMinus = BoolOf(*base, PropNames::UsePlusMinus);
      bool lines = BoolOf(*base, PropNames::UseTreelines);
      // The bits are 2 for plus and minus boxes and 4 for lines, so both together give 7 and
      // neither gives 1. Without a base item, style_ keeps its earlier value.
      style_ = 1 + (plusMinus ? 2 : 0) + (lines ? 4 : 0);
    }
  } else {
    style_ = 6;
  }
  view_->setDecorations((style_ & 4) != 0, (style_ & 2) != 0);

  if (base) {
    // The whole outline is built apart from the view and handed to it in one insertion.
    QTreeWidgetItem* root = AddNode(base, nullptr);
    AddSubNodes(base, root, showTemplates);
    view_->addTopLevelItem(root);
    // Expanded states only take once the nodes are in the view; nodes start closed, and a
    // node without children has nothing to open.
    ApplyOpened(root);
  }
  view_->setUpdatesEnabled(true);
  building_ = false;
  // The matches still point at nodes that view_->clear() deleted, so the search runs again before
  // the owner is told of anything. With an empty find text there are no matches to replace.
  FindAgain();
  emit SelectionChanged();
}

// With showTemplates the direct sub-items become nodes and the descent stops there; without it
// templates are left out and the whole depth is built. Blank items get no node either way.
// Branches are finished last one first, but each child list is added in document order.
void ctlNav::AddSubNodes(const ItemPtr& parent, QTreeWidgetItem* parentNode, bool showTemplates) {
  // Depth first with an explicit stack, so that a deep document costs no call stack.
  std::vector<std::pair<const clsItem*, QTreeWidgetItem*>> pending{{parent.get(), parentNode}};
  while (!pending.empty()) {
    auto [item, node] = pending.back();
    pending.pop_back();
    QList<QTreeWidgetItem*> children;
    for (const ItemPtr& sub : item->SubItems()) {
      bool blank = sub->IsBlank(), isTemplate = sub->IsTemplate();
      if (blank || (isTemplate && !showTemplates)) continue;
      QTreeWidgetItem* child = AddNode(sub, nullptr);
      children.push_back(child);
      if (!showTemplates) pending.emplace_back(sub.get(), child);
    }
    node->addChildren(children);
  }
}

QTreeWidgetItem* ctlNav::AddNode(const ItemPtr& item, QTreeWidgetItem* parentNode) {
  auto* node = parentNode ? new QTreeWidgetItem(parentNode) : new QTreeWidgetItem();
  SetTexts(node, *item);
  // Written as Latin-1 but read back as UTF-8 in ItemOf and Forget. The two agree for ASCII keys,
  // so a key has to stay within ASCII to be found again.
  node->setData(0, Qt::UserRole, QString::fromLatin1(item->Key().c_str()));
  if (IsBaseItem(*item)) {
    // The base item can be neither dragged nor edited in place: new tree items are draggable but
    // not editable, so one flag is removed here and the other is added for the rest.
    node->setFlags(node->flags() & ~Qt::ItemIsDragEnabled);
  } else {
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setData(0, TextRole, Codec::TextToQString(item->TextOr(PropNames::Text)));
  }
  if (graphical_ && HasBullets(*item)) {
    // Both pictures are put in images_, and the Opened property picks the one to show.
    AddBulletImage(*item, false);
    AddBulletImage(*item, true);
    QString key = QString::fromLatin1(item->BulletKey(mediaFolder_, BoolOf(*item, PropNames::Opened)).c_str());
    node->setIcon(0, images_.value(key));
    node->setData(0, ImageKeyRole, key);
  }
  items_[item->Key()] = item;
  nodes_[item->Key()] = node;
  // Marks outlive a Refresh of the same document, so new nodes have to pick theirs up here.
  if (!marks_.empty()) ApplyMark(node, item->Key());
  return node;
}

void ctlNav::setMarks(const std::unordered_map<std::string, QString>& marks) {
  // Gathers the old keys as well as the new ones, so that ApplyMark also visits nodes that lose
  // their mark. A key in both lists is visited twice, with the same result. Keys without a node
  // stay in marks_ and take effect when AddNode makes one.
  std::vector<std::string> shown;
  for (const auto& [key, text] : marks_) shown.push_back(key);
  marks_ = marks;
  for (const auto& [key, text] : marks_) shown.push_back(key);
  for (const std::string& key : shown)
    if (QTreeWidgetItem* node = NodeOf(key)) ApplyMark(node, key);
}

void ctlNav::ApplyMark(QTreeWidgetItem* node, const std::string& key) const {
  auto mark = marks_.find(key);
  const bool marked = mark != marks_.end();
  // Starts from the node's present font, so the bold type that Find gives to matches is kept.
  QFont font = node->font(0);
  font.setItalic(marked);
  node->setFont(0, font);
  // An empty variant removes the colour, and the row returns to the palette's text colour.
  node->setData(0, Qt::ForegroundRole, marked ? QVariant(QColor(0xB3, 0x26, 0x1E)) : QVariant());
  node->setToolTip(0, marked ? mark->second : QString());
  node->setData(0, MarkRole, marked ? QVariant(mark->second) : QVariant());
}

void ctlNav::SetTexts(QTreeWidgetItem* node, const clsItem& item) {
  const QString display = Codec::TextToQString(DisplayOf(item));
  const QString link = IsBaseItem(item) ? QString() : Codec::LinkToQString(item.TextOr(PropNames::LinkURL));
  node->setText(0, display);
  node->setText(1, link);
  // Kept in lower case because Find lowers its needle too. The line breaks stop a search from
  // matching across the end of one part and the start of the next.
  node->setData(0, SearchRole, (display + '\n' + Codec::TextToQString(item.TextOr(PropNames::Label)) + '\n' + link).toLower());
}

void ctlNav::Find(const QString& text) {
  const QString needle = text.toLower();
  matches_.clear();
  std::vector<QTreeWidgetItem*> order; // every node, parents before their children
  for (QTreeWidgetItemIterator it(view_); *it; ++it) order.push_back(*it);
  building_ = true; // opening branches to show matches is no change of the document
  view_->setUpdatesEnabled(false);
  // Children before their parents, so that a parent knows whether it leads to a match.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    QTreeWidgetItem* node = *it;
    const bool match = !needle.isEmpty() && node->data(0, SearchRole).toString().contains(needle);
    bool leads = false;
    // A child still visible at this point either matches or leads to a match. If only a grandchild
    // matches, its parent stays visible for it, and so do all the nodes above.
    for (int i = 0; i < node->childCount() && !leads; ++i) leads = !node->child(i)->isHidden();
    const bool shown = needle.isEmpty() || match || leads;
    // Equal values mean that the node's state is wrong: hidden though it should show, or the
    // reverse. Changing just those spares the view needless work.
    if (node->isHidden() == shown) node->setHidden(!shown);
    if (node->font(0).bold() != match) {
      QFont font = node->font(0);
      font.setBold(match);
      node->setFont(0, font);
    }
    if (match) matches_.push_back(node);
    // An emptied search returns branches to the Opened state in the document, so those that were
    // opened merely to show a match close again.
    if (needle.isEmpty()) {
      ItemPtr item = node->childCount() > 0 ? ItemOf(node) : nullptr;
      const bool opened = item && BoolOf(*item, PropNames::Opened);
      if (item && node->isExpanded() != opened) node->setExpanded(opened);
    } else if (leads && !node->isExpanded()) {
      node->setExpanded(true);
    }
  }
  // The walk ran from the last row up, while FindNext needs the matches in row order.
  std::reverse(matches_.begin(), matches_.end());
  view_->setUpdatesEnabled(true);
  building_ = false;
}

void ctlNav::FindAgain() {
  if (!find_->text().isEmpty()) Find(find_->text());
}

bool ctlNav::FindNext() {
  if (matches_.empty()) return false;
  // The selected row's place among the rows, against the matches' places.
  QTreeWidgetItem* current = SelectedNode();
  QTreeWidgetItem* next = matches_.front();
  // Passes over matches up to and including the current row, then takes the next one. With matches
  // in rows 1 and 4, row 2 leads to 4, while row 4 uses up the matches and wraps round to 1.
  // Without a selection the first match is taken.
  if (current) {
    bool passed = false;
    size_t m = 0;
    for (QTreeWidgetItemIterator it(view_); *it && m < matches_.size(); ++it) {
      if (passed && *it == matches_[m]) {
        next = *it;
        break;
      }
      if (*it == matches_[m]) ++m;
      if (*it == current) passed = true;
    }
  }
  view_->setCurrentItem(next, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollToItem(next);
  return true;
}

bool ctlNav::LinksShown() const { return !view_->isColumnHidden(1); }

void ctlNav::setLinksShown(bool shown) {
  view_->setColumnHidden(1, !shown);
  // Three fifths go to the text and the rest to the links: a view 500 wide gives 300. The lower
  // limit of 100 keeps the text readable in a narrow or not yet laid out view.
  if (shown) view_->setColumnWidth(0, std::max(view_->viewport()->width() * 3 / 5, 100));
}

// Leaves building_ unset, unlike Find, so each branch that changes goes through SetOpened and is
// reported through Opening.
void ctlNav::ExpandAll(bool expand) {
  view_->setUpdatesEnabled(false);
  for (QTreeWidgetItemIterator it(view_); *it; ++it)
    if ((*it)->childCount() > 0 && (*it)->isExpanded() != expand) (*it)->setExpanded(expand);
  view_->setUpdatesEnabled(true);
}

void ctlNav::AddBulletImage(const clsItem& item, bool expanded) {
  QString key = QString::fromLatin1(item.BulletKey(mediaFolder_, expanded).c_str());
  // Items with the same bullet key share one picture, which is loaded the first time the key turns
  // up.
  if (images_.contains(key)) return;
  // The expanded bullet is asked for only if the item uses one. A value that leads to no file
  // shows the error picture.
  std::string value = item.Bullet(mediaFolder_, expanded && item.Bool(PropNames::UseExpanded));
  std::optional<std::string> file = modMedia::MediaFile(mediaFolder_, value);
  images_.insert(key, file ? LoadPicture(*file, images_.value("error")) : images_.value("error"));
}

void ctlNav::SetOpened(QTreeWidgetItem* node, bool opened) {
  ItemPtr item = ItemOf(node);
  if (!item) return;
  // The icon is changed only when BulletUse holds for the new state; Opening is told of the change
  // in either case.
  if (graphical_ && HasBullets(*item) && item->BulletUse(opened)) {
    AddBulletImage(*item, opened);
    QString key = QString::fromLatin1(item->BulletKey(mediaFolder_, opened).c_str());
    node->setIcon(0, images_.value(key));
    node->setData(0, ImageKeyRole, key);
  }
  if (Opening) Opening(*item, opened);
}

// Updates the node's texts and bullet but not its children, its expansion or its mark. An item
// without a node, such as a hidden template, is passed over.
void ctlNav::ItemChanged(const clsItem& item) {
  QTreeWidgetItem* node = NodeOf(item.Key());
  if (!node) return;
  SetTexts(node, item);
  if (!IsBaseItem(item))
    node->setData(0, TextRole, Codec::TextToQString(item.TextOr(PropNames::Text)));
  if (!graphical_ || !HasBullets(item)) return;
  AddBulletImage(item, false);
  AddBulletImage(item, true);
  QString key = QString::fromLatin1(item.BulletKey(mediaFolder_, BoolOf(item, PropNames::Opened)).c_str());
  node->setIcon(0, images_.value(key));
  node->setData(0, ImageKeyRole, key);
}

void ctlNav::ItemInserted(const clsItem& parent, const ItemPtr& item) {
  QTreeWidgetItem* parentNode = NodeOf(parent.Key());
  if (!parentNode || NodeOf(item->Key())) return;
  // Leaves out the same items as AddSubNodes, so an inserted item shows exactly when a Refresh
  // would show it.
  if (item->IsBlank() || (item->IsTemplate() && !showTemplates_)) return;
  // Its place among the nodes: the visible items before it in its list.
  int at = 0;
  for (const ItemPtr& sub : parent.SubItems()) {
    if (sub == item) break;
    if (nodes_.count(sub->Key())) ++at;
  }
  building_ = true;
  QTreeWidgetItem* node = AddNode(item, nullptr);
  if (!showTemplates_) AddSubNodes(item, node, showTemplates_);
  parentNode->insertChild(at, node);
  ApplyOpened(node);
  // A parent that had no children could not be shown open before.
  if (BoolOf(parent, PropNames::Opened)) parentNode->setExpanded(true);
  building_ = false;
}

void ctlNav::ItemRemoved(const clsItem& item) {
  QTreeWidgetItem* node = NodeOf(item.Key());
  if (!node) return;
  // Has to run before the delete: it reads the keys from the node and its children, and deleting a
  // node deletes its children with it.
  Forget(node);
  building_ = true;
  delete node;
  building_ = false;
}

void ctlNav::Forget(QTreeWidgetItem* node) {
  std::vector<QTreeWidgetItem*> pending{node};
  while (!pending.empty()) {
    QTreeWidgetItem* current = pending.back();
    pending.pop_back();
    std::string key = current->data(0, Qt::UserRole).toString().toStdString();
    items_.erase(key);
    nodes_.erase(key);
    for (int i = 0; i < current->childCount(); ++i) pending.push_back(current->child(i));
  }
}

// Opens nodes but closes none, so it is meant for fresh ones. Nodes below a closed branch are
// opened as well and show so once the branch is.
void ctlNav::ApplyOpened(QTreeWidgetItem* node) {
  std::vector<QTreeWidgetItem*> pending{node};
  while (!pending.empty()) {
    QTreeWidgetItem* current = pending.back();
    pending.pop_back();
    ItemPtr item = ItemOf(current);
    if (current->childCount() > 0 && item && BoolOf(*item, PropNames::Opened)) current->setExpanded(true);
    for (int i = 0; i < current->childCount(); ++i) pending.push_back(current->child(i));
  }
}

bool ctlNav::DropTarget(const QPoint& point, QTreeWidgetItem*& node, DropPlace& place) const {
  // Empty space below the rows gives no node, and place is then left as it was.
  node = view_->itemAt(point);
  if (!node) return false;
  place = PlaceIn(view_->visualItemRect(node), point);
  return true;
}

void ctlNav::OnDoubleClick() {
  QTreeWidgetItem* node = SelectedNode();
  // A node with children opens or closes in the view itself.
  if (!node || node->childCount() > 0) return;
  emit DblClick();
  // The owner's handler may have changed the selection or rebuilt the tree, so the earlier pointer
  // must not be used again.
  node = SelectedNode();
  if (ItemPtr item = ItemOf(node)) SetOpened(node, !BoolOf(*item, PropNames::Opened));
}

QTreeWidgetItem* ctlNav::SelectedNode(bool getParent) const {
  QTreeWidgetItem* node = view_->currentItem();
  // The current row need not be selected: Ctrl+click can deselect it and leave it current. Then
  // the first of the selected rows is used, if there is one.
  if (!node || !node->isSelected()) {
    QList<QTreeWidgetItem*> selected = view_->selectedItems();
    if (selected.isEmpty()) return nullptr;
    node = selected.front();
  }
  return getParent ? node->parent() : node;
}

std::vector<ItemPtr> ctlNav::SelectedItems() const {
  std::vector<ItemPtr> out;
  std::vector<QTreeWidgetItem*> pending;
  // Pushed last to first because the stack gives back the last one pushed; children 2, 1, 0 come
  // out as 0, 1, 2.
  for (int i = view_->topLevelItemCount() - 1; i >= 0; --i) pending.push_back(view_->topLevelItem(i));
  // Depth first in the outline's order; a selected node's branch goes with it.
  while (!pending.empty()) {
    QTreeWidgetItem* node = pending.back();
    pending.pop_back();
    // The top row is the tree itself: no command on a selection takes it, but its selected
    // sub-items are still taken.
    if (node->isSelected() && node->parent()) {
      if (ItemPtr item = ItemOf(node)) out.push_back(item);
      continue;
    }
    for (int i = node->childCount() - 1; i >= 0; --i) pending.push_back(node->child(i));
  }
  return out;
}

std::vector<QTreeWidgetItem*> ctlNav::ShownSiblings(QTreeWidgetItem* node) {
  std::vector<QTreeWidgetItem*> out;
  QTreeWidgetItem* parent = node->parent();
  const QTreeWidget* view = node->treeWidget();
  const int count = parent ? parent->childCount() : view->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* row = parent ? parent->child(i) : view->topLevelItem(i);
    // The node itself is listed even if the search hides it, so a caller can rely on finding its
    // place among the others.
    if (row == node || !row->isHidden()) out.push_back(row);
  }
  return out;
}

// Has to be asked while the rows are still there and selected. Of children A, B, C, D with B and C
// selected it gives D; with C and D selected it gives B; with all four selected it gives their
// parent. Nothing selected below the top row gives an empty key.
std::string ctlNav::KeyAfterRemoving() const {
  const std::vector<ItemPtr> items = SelectedItems();
  QTreeWidgetItem* first = items.empty() ? nullptr : NodeOf(items.front()->Key());
  QTreeWidgetItem* parent = first ? first->parent() : nullptr;
  if (!parent) return {};
  const int at = parent->indexOfChild(first);
  auto keyOf = [](QTreeWidgetItem* node) { return node->data(0, Qt::UserRole).toString().toStdString(); };
  for (int i = at + 1; i < parent->childCount(); ++i)
    if (!parent->child(i)->isSelected()) return keyOf(parent->child(i));
  for (int i = at - 1; i >= 0; --i)
    if (!parent->child(i)->isSelected()) return keyOf(parent->child(i));
  return keyOf(parent);
}

void ctlNav::setSelectedKeys(const std::vector<std::string>& keys) {
  std::vector<QTreeWidgetItem*> nodes;
  // Keys without a node are skipped; if none is left, setSelectedKey falls back to the top row.
  for (const std::string& key : keys)
    if (QTreeWidgetItem* node = NodeOf(key)) nodes.push_back(node);
  if (nodes.empty()) return setSelectedKey({});
  // One selection of every row, so that the owner hears of it once, not once per row; the
  // current row moves first, without a selection of its own.
  QItemSelection selection;
  for (QTreeWidgetItem* node : nodes) {
    const QModelIndex index = view_->IndexOf(node);
    selection.select(index, index);
  }
  view_->selectionModel()->setCurrentIndex(view_->IndexOf(nodes.front()), QItemSelectionModel::NoUpdate);
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollToItem(nodes.front());
}

// Accepts null and gives null for it or for an unknown key, so the result of SelectedNode can be
// passed in unchecked.
ItemPtr ctlNav::ItemOf(const QTreeWidgetItem* node) const {
  if (!node) return nullptr;
  auto it = items_.find(node->data(0, Qt::UserRole).toString().toStdString());
  return it == items_.end() ? nullptr : it->second;
}

QTreeWidgetItem* ctlNav::NodeOf(const std::string& key) const {
  auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : it->second;
}

ItemPtr ctlNav::SelectedItem(bool getParent) const { return ItemOf(SelectedNode(getParent)); }

std::string ctlNav::SelectedKey() const {
  ItemPtr item = SelectedItem();
  return item ? item->Key() : std::string();
}

void ctlNav::setSelectedKey(const std::string& key) {
  QTreeWidgetItem* node = NodeOf(key);
  // An unknown key selects the top row, so an outline with any rows ends up with a selection. An
  // empty one is left alone.
  if (!node) node = view_->topLevelItem(0);
  if (!node) return;
  // The current row becomes the only selected one.
  view_->setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->scrollToItem(node);
}

bool ctlNav::eventFilter(QObject* watched, QEvent* event) {
  if (watched == find_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      // Escape clears the find and gives the keyboard back to the outline, at the row it found.
      find_->clear();
      if (QTreeWidgetItem* node = SelectedNode()) view_->scrollToItem(node);
      view_->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    if (key == Qt::Key_Down) {
      view_->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  // Keys that the in-place editor leaves unused (Enter, Esc) reach the view too; they are the
  // editor's, not the outline's.
  if (view_->Editing() &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    return QWidget::eventFilter(watched, event);
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = key->key();
    int shift = ShiftOf(key->modifiers());
    emit KeyDown(code, shift);
    // A code that is 0 after the signal ends the event here: the view does not act on the key and
    // no KeyPress follows.
    if (code == 0) return true;
    if (!key->text().isEmpty()) {
      // KeyPress carries the first character typed, 97 for "a"; keys without text, such as the
      // arrows, send KeyDown alone.
      int ascii = key->text().at(0).unicode();
      emit KeyPress(ascii);
      if (ascii == 0) return true;
    }
  } else if (watched == view_ && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = key->key();
    int shift = ShiftOf(key->modifiers());
    emit KeyUp(code, shift);
    if (code == 0) return true;
  } else if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The position is relative to the viewport, as DropTarget expects its point to be. The release
    // still goes on to the view.
    emit MouseUp(ButtonOf(mouse->button()), ShiftOf(mouse->modifiers()), float(mouse->position().x()),
                 float(mouse->position().y()));
  }
  return QWidget::eventFilter(watched, event);
}

void ctlNav::resizeEvent(QResizeEvent* event) {
  // Asks isHidden rather than isVisible, which is also false while the window has not been shown
  // yet and would cost the field its room in the first layout. With a field 24 high in a height of
  // 300, the outline starts at 24 and gets 276.
  const int findHeight = find_->isHidden() ? 0 : find_->sizeHint().height();
  find_->setGeometry(0, 0, event->size().width(), findHeight);
  view_->setGeometry(0, findHeight, event->size().width(), std::max(event->size().height() - findHeight, 0));
}
