#pragma once
#include "core/app/clsDocument.h"

#include <functional>
#include <string>

class ctlNav;

// The outline's side of editing: it follows each change of the document node by node, brackets
// a command's changes so that the rest of the window is brought up to date once per command, and
// knows which item to select afterwards. A change the outline cannot follow node by node (a new
// document, the base item's properties) has the whole window rebuilt instead.
class clsOutlineEdit : public clsDocument::Listener {
public:
  // rebuild refreshes the whole window, the outline with it, selecting the key it is given;
  // followed brings the rest of the window up to date after the outline followed a step.
  clsOutlineEdit(clsDocument& document, ctlNav& tree, std::function<void(const std::string&)> rebuild,
                 std::function<void()> followed);
  ~clsOutlineEdit() override;
  clsOutlineEdit(const clsOutlineEdit&) = delete;
  clsOutlineEdit& operator=(const clsOutlineEdit&) = delete;

  // Runs a change of the document as one refresh; select names the item to select afterwards
  // (empty: the item the change put back, else the selection stays, or falls to the base item
  // when its item went).
  void Edit(const std::function<void()>& change, const std::string& select = {});
  // The window rebuilt the outline from the document.
  void Rebuilt() { outlineStale_ = false; }

  void DocumentChanged(const clsDocument::Change& change) override;

private:
  void After(std::string select);

  clsDocument& document_;
  ctlNav& tree_;
  std::function<void(const std::string&)> rebuild_;
  std::function<void()> followed_;
  int editing_ = 0;           // depth of Edit brackets
  bool outlineStale_ = false; // a change the outline cannot follow node by node
  std::string touched_;       // the item an undo or redo put back
};
