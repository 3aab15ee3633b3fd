#pragma once
#include "core/base/AppFolders.h"
#include "core/app/clsDocument.h"
#include "core/model/clsItem.h"

#include <functional>
#include <string>
#include <vector>

class Prompts;
class QWidget;
class ctlNav;

// The Item menu's commands and the template choice of New on the document around the navigator's
// selection. Each command changes the document through its undo stack, whose listeners refresh the
// window; it says whether the document changed and which item to select.
class clsItemCommands {
public:
  struct Result {
    bool changed = false;
    // The item to select after the refresh; empty keeps the navigator's selection, which selects
    // the first node when that item is gone.
    std::string selectKey;
    // With several items to select: all of them, selectKey first.
    std::vector<std::string> selectKeys;
    // A step that leaves its items selected, the first of them current; nothing to select when
    // it changed nothing.
    static Result Selecting(bool changed, const std::vector<ItemPtr>& items);
  };

  // The name of a step on one item or several: "Cut Item", "Cut Items".
  static std::string StepName(const std::string& what, size_t count);

  // owner: the window that owns the New dialog and the properties dialogs.
  clsItemCommands(Prompts& prompts, const AppFolders& folders, QWidget* owner);

  // Adds a new last sub-item to selected: from the blank item file, or from an item template of
  // base when promptForTemplate is on (asking which when there are several).
  Result Add(clsDocument& document, const ItemPtr& selected, bool promptForTemplate);
  // Commands on several items act on them in the outline's order and are one undo step each.
  // Puts the selected items on the clipboard; the document does not change.
  void Copy(const std::vector<ItemPtr>& selected);
  // Copy, then removes the selected items from the document.
  Result Cut(clsDocument& document, const std::vector<ItemPtr>& selected);
  // Adds the items on the clipboard as the last sub-items of selected.
  Result Paste(clsDocument& document, const ItemPtr& selected);
  // Moves the navigator's selected items up (index 0) or down (1) among the visible siblings, each
  // past the one unselected sibling beside it; the hidden items between them stay where they are.
  Result Move(clsDocument& document, const ctlNav& nav, int index);
  // Indent makes each selected item the last sub-item of its previous visible sibling (unless that
  // one is selected too); Outdent makes it the next sibling of its parent, below the base item.
  Result Indent(clsDocument& document, const ctlNav& nav);
  Result Outdent(clsDocument& document, const ctlNav& nav);
  // Asks, then removes the selected items from the document; hasChildNodes chooses the question.
  Result Remove(clsDocument& document, const std::vector<ItemPtr>& selected, bool hasChildNodes);
  // Adds the items a clipboard text carries under parent before position, with new keys; the
  // step is named by "what" (the verb, as StepName takes it). Tells why when the text holds no item.
  Result InsertClipboardText(clsDocument& document, const ItemPtr& parent, size_t position,
                             const std::string& text, const std::string& what);

  // The tree file a new document starts from: the blank tree, or a tree template when
  // promptForTemplate is on (asking which when there are several). Empty when the user cancels or
  // the blank tree is missing, which is told.
  std::string ChooseTreeFile(bool promptForTemplate);

private:
  Result AddXML(clsDocument& document, const ItemPtr& parent, size_t position, const std::string& xml, bool open,
                const std::string& what, const std::string& step);

  Prompts& prompts_;
  const AppFolders& folders_;
  QWidget* owner_;
};
