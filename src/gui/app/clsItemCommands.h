#pragma once
#include "model/clsItem.h"

#include <functional>
#include <string>

class Prompts;
class QWidget;
class ctlNav;

// The Item menu's commands and the template choice of New on the document around the navigator's selection. Each command leaves
// the refresh to the main window: it says whether the document changed and which item to select.
class clsItemCommands {
public:
  struct Result {
    bool changed = false;
    // The item to select after the refresh; empty keeps the navigator's selection, which selects
    // the first node when that item is gone.
    std::string selectKey;
  };

  // owner: the window that owns the New dialog and the properties dialogs.
  clsItemCommands(Prompts& prompts, QWidget* owner);

  // Adds a new last sub-item to selected: from the blank item file, or from an item template of
  // base when promptForTemplate is on (asking which when there are several).
  Result Add(const ItemPtr& base, clsItem& selected, bool promptForTemplate);
  // Puts selected on the clipboard; the document does not change.
  void Copy(const clsItem& selected);
  // Copy, then removes selected from parent.
  Result Cut(clsItem& parent, const clsItem& selected);
  // Adds the item on the clipboard as the last sub-item of selected.
  Result Paste(clsItem& selected);
  // Moves the navigator's selected item up (index 0) or down (1) among the visible siblings.
  Result Move(const ctlNav& nav, int index);
  // Asks, then removes selected from parent; hasChildNodes chooses the question.
  Result Remove(clsItem& parent, const clsItem& selected, bool hasChildNodes);

  // The tree file a new document starts from: the blank tree, or a tree template when
  // promptForTemplate is on (asking which when there are several). Empty when the user cancels or
  // the blank tree is missing, which is told.
  std::string ChooseTreeFile(bool promptForTemplate);

  // Whether the clipboard holds a text that Paste takes.
  static bool Pasteable();

private:
  Result AddXML(clsItem& selected, const std::string& xml, bool open, const char* what);

  Prompts& prompts_;
  QWidget* owner_;
};
