#pragma once
#include "core/model/clsItem.h"

#include <QHash>
#include <QIcon>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QLineEdit;
class QTreeWidgetItem;
class ctlNav;

// The tree view inside the navigator. It draws tree lines and plus/minus signs itself, so that
// each can be on or off on its own, as the published menu shows them. Drags carry an item as the
// clipboard's text; drops are handed to the navigator, which never lets the view move its nodes
// itself: the outline changes only when the document does.
class NavView : public QTreeWidget {
  Q_OBJECT
public:
  explicit NavView(ctlNav* nav, QWidget* parent = nullptr);
  bool TreeLines() const { return lines_; }
  bool PlusMinus() const { return plusMinus_; }
  void setDecorations(bool lines, bool plusMinus);
  // The model index of a node's row, first column.
  QModelIndex IndexOf(const QTreeWidgetItem* node) const { return indexFromItem(node); }
  // Whether an item's text is being edited in place.
  bool Editing() const { return state() == EditingState; }

protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // Asks the navigator whether it takes the drag here (with drop, takes it) and answers the event.
  void Offer(QDropEvent* event, bool drop);
  ctlNav* nav_;
  bool lines_ = true;
  bool plusMinus_ = true;
};

// The outline of a tree document: one node per item, nested like the items, labelled with the
// item's display text and, in graphical mode, showing the item's bullet.
class ctlNav : public QWidget {
  Q_OBJECT
public:
  // Shift states of the key and mouse events.
  enum ShiftMask { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };
  // Mouse buttons of MouseUp.
  enum Button { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
  // The role under which each node keeps the key of its picture.
  static constexpr int ImageKeyRole = Qt::UserRole + 1;
  // The role under which each node keeps its item's Text, which editing in place starts from.
  static constexpr int TextRole = Qt::UserRole + 2;
  // The role under which each node keeps what Find looks in: its display text, label and link,
  // in lower case.
  static constexpr int SearchRole = Qt::UserRole + 3;
  // The format that names the dragged item's key beside the clipboard text; with it, a drop in
  // the same outline is a move.
  static constexpr const char* kKeyFormat = "application/x-branchwork-item-key";
  // Where a drop lands, seen from the node under it.
  enum class DropPlace { Before, After, Onto };

  // Whether the outline has its find field above it; a preview of a tree in a dialog has none.
  enum class FindField { Shown, None };
  explicit ctlNav(QWidget* parent = nullptr, FindField findField = FindField::Shown);

  // Rebuilds the whole outline from base. With showTemplates the outline holds base and its
  // direct sub-items, templates included; without, every item but templates and blanks.
  void Refresh(const ItemPtr& base, bool showTemplates, bool isGraphical);

  bool Graphical() const { return graphical_; }
  void setGraphical(bool graphical) { graphical_ = graphical; }
  // The style of the view: 1 pictures, 3 plus/minus and pictures, 5 lines and pictures, 7 all
  // three (graphical); 6 lines, plus/minus and text (text mode). Text is always shown.
  int Style() const { return style_; }

  // The selected node that has the keyboard's focus (the one Ctrl+click or a key chose last),
  // else the first selected one.
  QTreeWidgetItem* SelectedNode(bool getParent = false) const;
  ItemPtr SelectedItem(bool getParent = false) const;
  // The key of the selected item, or empty.
  std::string SelectedKey() const;
  // Selects the node with the key, or the root when no node has it; SelectionChanged tells it
  // once, when the selection changed.
  void setSelectedKey(const std::string& key);
  // Every selected item in the outline's order, top to bottom, without those whose ancestor is
  // selected too: what a command on the selection acts on, each item once with its branch. The
  // base item's row is never among them (it is the tree), though its selected sub-items are.
  std::vector<ItemPtr> SelectedItems() const;
  // The rows beside a node that the outline shows, itself among them, in order: a find's hidden
  // rows are left out, so that a move or an indent acts on what the user sees.
  static std::vector<QTreeWidgetItem*> ShownSiblings(QTreeWidgetItem* node);
  // The item that takes the selection's place once the selected items are gone: the next
  // unselected sibling of the first of them, else the one before it, else their parent.
  std::string KeyAfterRemoving() const;
  // Selects the nodes of the keys that have one, the first of them current; the root when none
  // has. SelectionChanged tells it once.
  void setSelectedKeys(const std::vector<std::string>& keys);

  // The item behind a node, and the node of a key.
  ItemPtr ItemOf(const QTreeWidgetItem* node) const;
  QTreeWidgetItem* NodeOf(const std::string& key) const;
  // ---- Keeping the outline in step with one change of the document, without a rebuild; the
  // ---- selection and the open branches stay as they are.
  // The node's text and picture.
  void ItemChanged(const clsItem& item);
  // Nodes for item (already in parent) and its visible descendants.
  void ItemInserted(const clsItem& parent, const ItemPtr& item);
  // The node of item and its descendants go.
  void ItemRemoved(const clsItem& item);

  // ---- Marks of a check of the site: the node of a key shows a mark (in red and in italics)
  // ---- and the tool tip says why; they stay, through rebuilds, until marks are set again or
  // ---- another document is shown.
  // The role under which a marked node keeps its mark's text.
  static constexpr int MarkRole = Qt::UserRole + 4;
  void setMarks(const std::unordered_map<std::string, QString>& marks);

  // Where a drop at a point of the view's viewport lands: the node and the place beside it.
  // False when no node is there.
  bool DropTarget(const QPoint& point, QTreeWidgetItem*& node, DropPlace& place) const;
  // Whether the owner takes the drop; the view asks while the mouse moves and at the drop.
  // (Set by the owner: the navigator does not know the document's rules.)
  std::function<bool(const QMimeData* data, QTreeWidgetItem* node, DropPlace place, bool copy, bool drop)> Dropping;
  // The clipboard text of the dragged items, which a drag carries.
  std::function<QString(const std::vector<ItemPtr>& items)> DragText;
  // A branch was opened or closed in the view: the owner records it in the document, where
  // whether an item shows open is kept. Without an owner the view alone shows it.
  std::function<void(clsItem& item, bool opened)> Opening;
  // The folder of the outline's own pictures (the blank and the missing image), 202.gif and
  // 404.gif; without one, nodes without a picture of their own show none.
  void setPictureFolder(const std::string& folder) { pictureFolder_ = folder; }
  // The media library the items' own pictures are looked up in; set before Refresh.
  void setMediaFolder(const std::string& folder) { mediaFolder_ = folder; }

  // The picture keys in the image list, and a picture by key.
  QStringList ImageKeys() const { return images_.keys(); }
  QIcon Image(const QString& key) const { return images_.value(key); }

  NavView* nView() const { return view_; }
  // How many items the outline shows a row for, the base item's among them.
  size_t NodeCount() const { return nodes_.size(); }

  // ---- Find: the field above the outline. Typing shows only the items whose display text,
  // ---- label or link holds what was typed (in any case), with their ancestors open around
  // ---- them, the matches in bold; Enter goes to the next match, Escape clears the field.
  QLineEdit* nFind() const { return find_; }
  // Filters as typing does; empty shows every item again, open as the document says.
  void Find(const QString& text);
  // Selects the first match after the selected row, from the top again after the last one;
  // false when nothing matches.
  bool FindNext();
  // A find in progress, applied again to the outline as it is now (after a change of the
  // document, rows added or changed show only if they match).
  void FindAgain();
  int MatchCount() const { return int(matches_.size()); }

  // Whether each item's link shows in a second column.
  bool LinksShown() const;
  void setLinksShown(bool shown);
  // Opens or closes every branch, as the user would one by one.
  void ExpandAll(bool expand);

signals:
  void KeyUp(int& keyCode, int& shift);
  void KeyPress(int& keyAscii);
  void KeyDown(int& keyCode, int& shift);
  void MouseUp(int button, int shift, float x, float y);
  void DblClick();
  // The selected node changed (the owner keeps its menus in step).
  void SelectionChanged();
  // The text of a node was edited in place and confirmed.
  void TextEdited(const std::string& key, const std::string& text);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void AddSubNodes(const ItemPtr& parent, QTreeWidgetItem* parentNode, bool showTemplates);
  QTreeWidgetItem* AddNode(const ItemPtr& item, QTreeWidgetItem* parentNode);
  void AddBulletImage(const clsItem& item, bool expanded);
  void SetOpened(QTreeWidgetItem* node, bool opened);
  // Puts a node into the maps, and takes a node and its descendants out of them.
  void Forget(QTreeWidgetItem* node);
  void ApplyOpened(QTreeWidgetItem* node);
  void OnDoubleClick();
  static QIcon LoadPicture(const std::string& path, const QIcon& fallback);
  // Shows the mark of the node's key, or none.
  void ApplyMark(QTreeWidgetItem* node, const std::string& key) const;

  // A node's texts as Find and the link column show them.
  void SetTexts(QTreeWidgetItem* node, const clsItem& item);

  NavView* view_;
  QLineEdit* find_;
  std::vector<QTreeWidgetItem*> matches_; // in the outline's order
  bool graphical_ = false;
  int style_ = 6;
  bool building_ = false;
  bool showTemplates_ = false;
  QHash<QString, QIcon> images_;
  std::string pictureFolder_;
  std::string mediaFolder_;
  std::unordered_map<std::string, ItemPtr> items_;
  std::unordered_map<std::string, QTreeWidgetItem*> nodes_;
  std::unordered_map<std::string, QString> marks_;
  const clsItem* markedBase_ = nullptr; // the base item shown, whose items the marks are of
};
