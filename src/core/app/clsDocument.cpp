/*
 * Changes the open tree through command objects that can run backwards, and keeps them in a list
 * where done_ separates done steps from undone ones. The editing methods check their arguments and
 * hand commands to Record, which runs them and then puts them on the stack or into the open group.
 * A running command alters items and tells the listeners through Notify; StateChanged follows once
 * the stack has moved. Commands find items by position, so they rely on being undone and redone
 * strictly in order.
 */
#include "core/app/clsDocument.h"

#include "core/model/PropNames.h"
#include "core/model/modCommon.h"

#include <algorithm>
#include <utility>

namespace {

using Change = clsDocument::Change;

// The properties that belong to the view rather than to an edit: props gets the item's own.
void KeepViewState(const clsItem& item, bool isBase, clsPropSet& props) {
  // Copied only where both sets have the property, so none is added or dropped. With Opened true
  // on the item and false in props, props gets true, and the difference no longer counts as a
  // change.
  for (std::string_view name : {PropNames::Opened, PropNames::Label}) {
    if (!isBase && name == PropNames::Label) continue;
    if (!item.Props().Exists(name) || !props.Exists(name)) continue;
    props.Item(name) = item.Props().Item(name);
  }
}

// Compares by position and XML text, so the same properties in another order count as a change.
bool SameProps(const clsPropSet& a, const clsPropSet& b) {
  if (a.Count() != b.Count()) return false;
  for (size_t i = 0; i < a.Count(); ++i)
    if (a.Items()[i].XMLText() != b.Items()[i].XMLText()) return false;
  return true;
}

class SetPropsCommand : public clsCommand {
public:
  SetPropsCommand(ItemPtr item, clsPropSet props, bool isBase, std::string name)
      : item_(std::move(item)), props_(std::move(props)), isBase_(isBase), name_(std::move(name)) {}
  bool Do(clsDocument& document) override {
    // Done on each run, a redo included, since the item may have been opened or closed, or the
    // base item renamed, after props_ was filled.
    KeepViewState(*item_, isBase_, props_);
    if (SameProps(item_->Props(), props_)) return false;
    Swap(document);
    return true;
  }
  void Undo(clsDocument& document) override {
    KeepViewState(*item_, isBase_, props_);
    Swap(document);
  }
  const std::string& Name() const override { return name_; }

private:
  // The item's properties and the held ones change places, so one swap undoes the other.
  void Swap(clsDocument& document) {
    std::swap(item_->Props(), props_);
    document.Notify({Change::Kind::Props, item_, nullptr, 0, nullptr, 0});
  }
  ItemPtr item_;
  clsPropSet props_;
  bool isBase_;
  std::string name_;
};

// Puts item into parent at position and takes it out again; Remove is the same step backwards.
class InsertCommand : public clsCommand {
public:
  InsertCommand(ItemPtr parent, ItemPtr item, size_t position, bool insert, std::string name)
      : parent_(std::move(parent)), item_(std::move(item)), position_(position), insert_(insert),
        name_(std::move(name)) {}
  bool Do(clsDocument& document) override {
    insert_ ? In(document) : Out(document);
    return true;
  }
  void Undo(clsDocument& document) override { insert_ ? Out(document) : In(document); }
  const std::string& Name() const override { return name_; }

private:
  void In(clsDocument& document) {
    parent_->ItemSet().Insert(position_, item_);
    document.Notify({Change::Kind::Inserted, item_, parent_, position_, nullptr, 0});
  }
  void Out(clsDocument& document) {
    // Fits because undo and redo run in order: the list is again as it was when position_ was
    // worked out. item_ keeps the item alive while it is out of the tree.
    ItemPtr taken = parent_->ItemSet().TakeAt(position_);
    document.Notify({Change::Kind::Removed, taken, parent_, position_, nullptr, 0});
  }
  ItemPtr parent_, item_;
  size_t position_;
  bool insert_;
  std::string name_;
};

class MoveCommand : public clsCommand {
public:
  // Positions are where the item sits before and after the move.
  MoveCommand(ItemPtr from, size_t fromPosition, ItemPtr to, size_t toPosition, std::string name)
      : from_(std::move(from)), to_(std::move(to)), fromPosition_(fromPosition),
        toPosition_(toPosition), name_(std::move(name)) {}
  bool Do(clsDocument& document) override {
    Step(document, from_, fromPosition_, to_, toPosition_);
    return true;
  }
  void Undo(clsDocument& document) override { Step(document, to_, toPosition_, from_, fromPosition_); }
  const std::string& Name() const override { return name_; }

private:
  // toAt counts in the list after the item was taken out. In A B C, a step from 0 to 2 takes A,
  // leaving B C, and puts it behind C; the same step with its ends exchanged brings it back to 0.
  void Step(clsDocument& document, const ItemPtr& from, size_t fromAt, const ItemPtr& to, size_t toAt) {
    ItemPtr taken = from->ItemSet().TakeAt(fromAt);
    to->ItemSet().Insert(toAt, taken);
    document.Notify({Change::Kind::Moved, taken, to, toAt, from, fromAt});
  }
  ItemPtr from_, to_;
  size_t fromPosition_, toPosition_;
  std::string name_;
};

// Several commands as one step, undone in reverse order.
class MacroCommand : public clsCommand {
public:
  MacroCommand(std::vector<std::unique_ptr<clsCommand>> steps, std::string name)
      : steps_(std::move(steps)), name_(std::move(name)) {}
  bool Do(clsDocument& document) override {
    for (auto& step : steps_) step->Do(document);
    return true;
  }
  void Undo(clsDocument& document) override {
    // Each step's positions fit the list the steps before it left, so the last one has to go
    // first.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)->Undo(document);
  }
  const std::string& Name() const override { return name_; }

private:
  std::vector<std::unique_ptr<clsCommand>> steps_;
  std::string name_;
};

} // namespace

clsDocument::clsDocument() = default;
clsDocument::~clsDocument() = default;

void clsDocument::Open(ItemPtr base, const std::string& fileName) {
  commands_.clear();
  done_ = savePoint_ = 0;
  base_ = std::move(base);
  fileName_ = base_ ? fileName : std::string();
  treeFolder_ = fileName_.empty() ? std::string() : modCommon::FolderOf(fileName_);
  Notify({});
  StateChanged();
}

void clsDocument::Saved(const std::string& fileName) {
  fileName_ = fileName;
  treeFolder_ = modCommon::FolderOf(fileName);
  savePoint_ = done_;
  StateChanged();
}

void clsDocument::MarkChanged() {
  if (!base_) return;
  // done_ never has this value, so Changed() stays true until Saved or Open sets a real one.
  savePoint_ = clsItemSet::npos;
  StateChanged();
}

bool clsDocument::Record(std::unique_ptr<clsCommand> command) {
  // The command runs before it is on the stack, so listeners hear of the change while CanUndo()
  // still gives the old state.
  if (!command->Do(*this)) return false;
  if (group_) {
    group_->push_back(std::move(command));
    return true;
  }
  Push(std::move(command));
  return true;
}

void clsDocument::Push(std::unique_ptr<clsCommand> command) {
  // A new step drops the undone ones; a save point among them can no longer be reached.
  commands_.resize(done_);
  // Saved at 5, undone to 3, then a new step: without npos, that step and one more would bring
  // done_ back to 5, and the document would pass for saved. A save point equal to done_ stays, as
  // undo still leads there.
  if (savePoint_ != clsItemSet::npos && savePoint_ > done_) savePoint_ = clsItemSet::npos;
  commands_.push_back(std::move(command));
  ++done_;
  StateChanged();
}

bool clsDocument::Group(const std::string& name, const std::function<void()>& changes) {
  // An inner group adds to the outer one's list, and its own name goes unused; growth of the list
  // shows whether it recorded anything.
  if (group_) {
    const size_t before = group_->size();
    changes();
    return group_->size() > before;
  }
  std::vector<std::unique_ptr<clsCommand>> steps;
  group_ = &steps;
  auto close = [&] {
    group_ = nullptr;
    if (steps.empty()) return false;
    // Pushed rather than recorded: the steps have already run, and Record would run them a second
    // time.
    Push(std::make_unique<MacroCommand>(std::move(steps), name));
    return true;
  };
  try {
    changes();
  } catch (...) {
    // Without this, the changes made before the exception would stay in the tree with no way to
    // undo them, and group_ would point to a list that is gone.
    close();
    throw;
  }
  return close();
}

bool clsDocument::SetProps(const ItemPtr& item, clsPropSet props, const std::string& name) {
  if (!base_ || !item || (item != base_ && !ParentOf(*item))) return false;
  // No edit leaves an item without properties; an empty set can only come from a failed read.
  if (props.Count() == 0) return false;
  return Record(std::make_unique<SetPropsCommand>(item, std::move(props), item == base_, name));
}

bool clsDocument::Insert(const ItemPtr& parent, const ItemPtr& item, size_t position, const std::string& name) {
  if (!base_ || !parent || !item || (parent != base_ && !ParentOf(*parent))) return false;
  if (Contains(*base_, *item)) return false; // already in the document
  // The command needs the real place, as undoing the insertion takes the item out at this same
  // position.
  position = std::min(position, parent->SubItems().size());
  return Record(std::make_unique<InsertCommand>(parent, item, position, true, name));
}

bool clsDocument::InsertItems(const ItemPtr& parent, const std::vector<ItemPtr>& items, size_t position,
                              const std::string& name) {
  if (!base_ || !parent || items.empty() || (parent != base_ && !ParentOf(*parent))) return false;
  for (const ItemPtr& item : items)
    if (!item || Contains(*base_, *item)) return false;
  position = std::min(position, parent->SubItems().size());
  std::vector<std::unique_ptr<clsCommand>> steps;
  // Each place counts the items put in before it: three items from position 2 go to 2, 3 and 4.
  for (size_t i = 0; i < items.size(); ++i)
    steps.push_back(std::make_unique<InsertCommand>(parent, items[i], position + i, true, name));
  return Record(std::make_unique<MacroCommand>(std::move(steps), name));
}

bool clsDocument::Remove(const ItemPtr& item, const std::string& name) {
  ItemPtr parent = item ? ParentOf(*item) : nullptr;
  if (!parent) return false;
  size_t position = parent->ItemSet().IndexOf(item.get());
  return Record(std::make_unique<InsertCommand>(parent, item, position, false, name));
}

bool clsDocument::CanMove(const clsItem& item, const clsItem& parent) const {
  // Contains counts an item as inside itself, so moving an item into itself is refused here too.
  if (!base_ || &item == base_.get() || Contains(item, parent)) return false;
  return ParentOf(item) && (&parent == base_.get() || ParentOf(parent));
}

bool clsDocument::CanMove(const clsItem& item, const clsItem& parent, size_t position) const {
  if (!CanMove(item, parent)) return false;
  size_t at = 0;
  while (at < parent.SubItems().size() && parent.SubItems()[at].get() != &item) ++at;
  if (at == parent.SubItems().size()) return true; // from another list
  // Before itself or before the item after it, an item stays where it is.
  return position != at && position != at + 1;
}

bool clsDocument::Move(const ItemPtr& item, const ItemPtr& parent, size_t position, const std::string& name) {
  if (!item || !parent) return false;
  // Cut to the list's length before CanMove looks at it: the last of three items sent to position
  // 9 gets 3, the place right after itself, and is refused as no move.
  position = std::min(position, parent->SubItems().size());
  if (!CanMove(*item, *parent, position)) return false;
  ItemPtr from = ParentOf(*item);
  size_t fromPosition = from->ItemSet().IndexOf(item.get());
  // The position counts the item itself when it moves within its list.
  if (from == parent && position > fromPosition) --position;
  // MoveCommand wants the place as counted without the item. Moving A before D in A B C D asks for
  // 3, lowered to 2: taking A leaves B C D, and inserting at 2 gives B C A D.
  return Record(std::make_unique<MoveCommand>(from, fromPosition, parent, position, name));
}

bool clsDocument::Exchange(const ItemPtr& first, const ItemPtr& second, const std::string& name) {
  if (!first || !second || first == second) return false;
  ItemPtr parent = ParentOf(*first);
  if (!parent || parent != ParentOf(*second)) return false;
  size_t i = parent->ItemSet().IndexOf(first.get()), j = parent->ItemSet().IndexOf(second.get());
  if (i > j) std::swap(i, j);
  // The later item takes the earlier one's place, which pushes that one on by one; from there it
  // goes to the later one's place. Each move is whole, so listeners see a consistent list.
  std::vector<std::unique_ptr<clsCommand>> steps;
  // In A B C D with B and D: moving 3 to 1 gives A D B C, then 2 to 3 gives A D C B. For
  // neighbours i + 1 equals j, so the second move puts the item back where it was.
  steps.push_back(std::make_unique<MoveCommand>(parent, j, parent, i, name));
  steps.push_back(std::make_unique<MoveCommand>(parent, i + 1, parent, j, name));
  return Record(std::make_unique<MacroCommand>(std::move(steps), name));
}

void clsDocument::SetOpened(clsItem& item, bool opened) {
  // An item without Opened is shown closed; it gains nothing here.
  item.setValueIf(PropNames::Opened, opened);
}

void clsDocument::SetTitle(const std::string& label) {
  // Goes past the undo stack, so KeepViewState has to hold on to the base item's Label: undoing an
  // older property edit must not bring back a former file name.
  if (!base_ || !base_->setValueIf(PropNames::Label, PropValue(label))) return;
  Notify({Change::Kind::Props, base_, nullptr, 0, nullptr, 0});
}

std::string clsDocument::UndoName() const { return CanUndo() ? commands_[done_ - 1]->Name() : std::string(); }
std::string clsDocument::RedoName() const { return CanRedo() ? commands_[done_]->Name() : std::string(); }

void clsDocument::Undo() {
  if (!CanUndo()) return;
  // done_ moves before the command runs, so a listener told by it already finds CanUndo() and
  // CanRedo() in their new state; Redo does the same.
  commands_[--done_]->Undo(*this);
  StateChanged();
}

void clsDocument::Redo() {
  if (!CanRedo()) return;
  commands_[done_++]->Do(*this);
  StateChanged();
}

ItemPtr clsDocument::ParentOf(const clsItem& item) const {
  if (!base_) return nullptr;
  // Depth first with an explicit stack, so that a deep document costs no call stack.
  std::vector<const ItemPtr*> pending{&base_};
  while (!pending.empty()) {
    // Refers to the pointer held in the tree, not to the entry in pending, so it stays valid after
    // the pop below.
    const ItemPtr& current = *pending.back();
    pending.pop_back();
    for (const ItemPtr& sub : current->SubItems()) {
      if (sub.get() == &item) return current;
      pending.push_back(&sub);
    }
  }
  return nullptr;
}

bool clsDocument::Contains(const clsItem& outer, const clsItem& inner) {
  std::vector<const clsItem*> pending{&outer};
  while (!pending.empty()) {
    const clsItem* current = pending.back();
    pending.pop_back();
    if (current == &inner) return true;
    for (const ItemPtr& sub : current->SubItems()) pending.push_back(sub.get());
  }
  return false;
}

// The pointer is not owned: a listener has to be removed before it is destroyed.
void clsDocument::AddListener(Listener* listener) { listeners_.push_back(listener); }

void clsDocument::RemoveListener(Listener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void clsDocument::Notify(const Change& change) {
  // Walks a copy, because a listener may add or remove listeners while it is told; such a change
  // counts from the next call.
  for (Listener* listener : std::vector<Listener*>(listeners_)) listener->DocumentChanged(change);
}

void clsDocument::StateChanged() {
  for (Listener* listener : std::vector<Listener*>(listeners_)) listener->DocumentStateChanged();
}

