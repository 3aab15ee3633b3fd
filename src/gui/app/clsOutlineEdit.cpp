#include "gui/app/clsOutlineEdit.h"

#include "gui/ui/ctlNav.h"

clsOutlineEdit::clsOutlineEdit(clsDocument& document, ctlNav& tree, std::function<void(const std::string&)> rebuild,
                               std::function<void()> followed)
    : document_(document), tree_(tree), rebuild_(std::move(rebuild)), followed_(std::move(followed)) {
  document_.AddListener(this);
}

clsOutlineEdit::~clsOutlineEdit() { document_.RemoveListener(this); }

void clsOutlineEdit::DocumentChanged(const clsDocument::Change& change) {
  using Kind = clsDocument::Change::Kind;
  switch (change.kind) {
  case Kind::Reset:
    outlineStale_ = true; // a new document, or none: everything
    break;
  case Kind::Props:
    // The base item's properties set the outline's decorations: that takes a rebuild.
    if (change.item == document_.Base()) outlineStale_ = true;
    else tree_.ItemChanged(*change.item);
    break;
  case Kind::Inserted:
    tree_.ItemInserted(*change.parent, change.item);
    if (touched_.empty()) touched_ = change.item->Key();
    break;
  case Kind::Removed:
    tree_.ItemRemoved(*change.item);
    break;
  case Kind::Moved:
    tree_.ItemRemoved(*change.item);
    tree_.ItemInserted(*change.parent, change.item);
    break;
  }
  if (!editing_) After({});
}

void clsOutlineEdit::Edit(const std::function<void()>& change, const std::string& select) {
  const std::string selected = tree_.SelectedKey();
  if (!editing_) touched_.clear();
  ++editing_;
  try {
    change();
  } catch (...) {
    --editing_;
    After(selected);
    throw;
  }
  --editing_;
  After(!select.empty() ? select : !touched_.empty() ? touched_ : selected);
  touched_.clear();
}

void clsOutlineEdit::After(std::string select) {
  if (editing_) return;
  if (select.empty()) select = tree_.SelectedKey();
  if (outlineStale_) {
    rebuild_(select);
    return;
  }
  // The rows the step added or changed are filtered as a find in progress filters the rest.
  tree_.FindAgain();
  // setSelectedKey falls to the base item when the item is gone.
  tree_.setSelectedKey(select);
  followed_();
}

