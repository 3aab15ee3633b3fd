#pragma once
#include "core/app/clsCommand.h"
#include "core/model/clsItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One open tree: its base item, its file and folder, and the undo stack of every change made to
// it. The window edits the tree only through the commands below; each is one undo step that
// keeps the keys and objects of the items it does not create.
class clsDocument {
public:
  // What one change did, for the listeners.
  struct Change {
    enum class Kind {
      Reset,    // a new base item (open, new, close): everything
      Props,    // item's own properties
      Inserted, // item now sits in parent at position
      Removed,  // item left parent, where it sat at position
      Moved,    // item went from fromParent/fromPosition to parent/position
    };
    Kind kind = Kind::Reset;
    ItemPtr item;
    ItemPtr parent;
    size_t position = 0;
    ItemPtr fromParent;
    size_t fromPosition = 0;
  };

  class Listener {
  public:
    virtual ~Listener() = default;
    virtual void DocumentChanged(const Change& change) = 0;
    // Changed(), CanUndo() or CanRedo() may differ from before.
    virtual void DocumentStateChanged() {}
  };

  clsDocument();
  ~clsDocument();
  clsDocument(const clsDocument&) = delete;
  clsDocument& operator=(const clsDocument&) = delete;

  // ---- The document as a whole. Each of these clears the undo stack and makes it unchanged.
  // Takes base (null closes) with the file it was read from (empty for a new document).
  void Open(ItemPtr base, const std::string& fileName = {});
  void Close() { Open(nullptr); }
  const ItemPtr& Base() const { return base_; }
  bool IsOpen() const { return base_ != nullptr; }
  const std::string& FileName() const { return fileName_; }
  // The folder File elements of this document are read from: the file's folder.
  const std::string& TreeFolder() const { return treeFolder_; }
  // The document was written to fileName: it becomes the document's file, and unchanged.
  void Saved(const std::string& fileName);

  // Changed is the distance of the undo stack from the last save (or open).
  bool Changed() const { return done_ != savePoint_; }
  // The document holds work that was never saved (put back after a crash, or a write that
  // failed): it is changed, and no undo or redo makes it unchanged until it is saved.
  void MarkChanged();

  // ---- Changes. Each returns false, recording nothing, when it would change nothing or is not
  // ---- allowed; name is what the Undo and Redo entries call the step.
  // Replaces only item's own properties; its sub-items stay the very same objects. Whether the
  // item is shown open (and the base item's Label, its file's name) is no part of the step: the
  // item keeps its own. An empty set is refused: it would wipe the item.
  bool SetProps(const ItemPtr& item, clsPropSet props, const std::string& name);
  // Inserts item (not yet in the document) into parent before the 0-based position (past the end
  // appends).
  bool Insert(const ItemPtr& parent, const ItemPtr& item, size_t position, const std::string& name);
  // Inserts several items (none yet in the document) one after the other from position, as one
  // step: an import is undone as a whole.
  bool InsertItems(const ItemPtr& parent, const std::vector<ItemPtr>& items, size_t position, const std::string& name);
  // Takes item and its descendants out of the document; the base item cannot be removed.
  bool Remove(const ItemPtr& item, const std::string& name);
  // Moves item so that it lands in parent before what is now at the 0-based position (past the
  // end appends). Refused for the base item and into the item itself or its descendants.
  bool Move(const ItemPtr& item, const ItemPtr& parent, size_t position, const std::string& name);
  bool CanMove(const clsItem& item, const clsItem& parent) const;
  // The same, and false too when the item would land where it is.
  bool CanMove(const clsItem& item, const clsItem& parent, size_t position) const;
  // Two items of one parent change places; whatever lies between them stays where it is.
  bool Exchange(const ItemPtr& first, const ItemPtr& second, const std::string& name);

  // Runs changes, and every step they record becomes part of one step named name: a command on
  // several items is undone as a whole. False, recording nothing, when they changed nothing. A
  // group inside a group is part of the outer one; steps done before an exception stay grouped.
  bool Group(const std::string& name, const std::function<void()>& changes);

  // Whether an item is shown open in the outline. Not an undo step, and no change of the file's
  // content worth asking about.
  void SetOpened(clsItem& item, bool opened);
  // The base item's Label follows the file's name; like Opened it is no undo step.
  void SetTitle(const std::string& label);

  // ---- Undo and redo.
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < commands_.size(); }
  // The name of the step Undo or Redo would take, or empty.
  std::string UndoName() const;
  std::string RedoName() const;
  void Undo();
  void Redo();

  // ---- Lookups.
  // The item that holds item as a sub-item; null for the base item and items not in the document.
  ItemPtr ParentOf(const clsItem& item) const;
  // Whether inner is outer or one of outer's descendants.
  static bool Contains(const clsItem& outer, const clsItem& inner);

  void AddListener(Listener* listener);
  void RemoveListener(Listener* listener);
  // Told by the commands.
  void Notify(const Change& change);

private:
  bool Record(std::unique_ptr<clsCommand> command);
  // Puts a command that is already done on the stack.
  void Push(std::unique_ptr<clsCommand> command);
  void StateChanged();

  ItemPtr base_;
  std::string fileName_;
  std::string treeFolder_;
  std::vector<std::unique_ptr<clsCommand>> commands_;
  size_t done_ = 0; // commands_[0, done_) are done, the rest undone
  // done_ at the last save; npos once that state can no longer be reached by undo or redo.
  size_t savePoint_ = 0;
  std::vector<Listener*> listeners_;
  // The steps of the open group, done and waiting to become one; null outside a group.
  std::vector<std::unique_ptr<clsCommand>>* group_ = nullptr;
};
