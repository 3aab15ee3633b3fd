/*
 * Carries out commands that add, copy, move and remove items, and picks the file a new tree starts
 * from. A command takes its items as arguments or reads them from the navigator's selection,
 * changes the document, and returns a Result saying whether it changed and which keys to select.
 * Clipboard text, blank files and item templates travel as XML, which modItems turns into items
 * before the document sees them. Changes to several items run inside one document.Group, or one
 * InsertItems call, under a single step name. When input is unusable the user is told through
 * prompts_ and an empty Result comes back, with changed false.
 */
#include "gui/app/clsItemCommands.h"

#include "gui/base/Codec.h"
#include "core/base/Prompts.h"
#include "gui/app/frmNew.h"
#include "core/app/modItems.h"
#include "core/model/modCommon.h"
#include "gui/ui/ctlNav.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// Writes the text form that InsertClipboardText later reads back through modItems::ItemXMLsOf, so
// the two have to agree on the format.
void SetClipboard(const std::vector<ItemPtr>& items) {
  QGuiApplication::clipboard()->setText(Codec::TextToQString(modItems::ClipboardText(items)));
}

// The opposite direction to modItems::ClipboardText, which makes text from items; this one fetches
// whatever text the clipboard holds, converted to the document's bytes.
std::string ClipboardText() { return Codec::TextFromQString(QGuiApplication::clipboard()->text()); }

} // namespace

// A count of 0 gives the singular, as 1 does: ("Move", 0) is "Move Item" and ("Move", 3) is "Move
// Items".
std::string clsItemCommands::StepName(const std::string& what, size_t count) {
  return what + (count > 1 ? " Items" : " Item");
}

// Callers pass the document call itself as the first argument, so it has finished before the keys
// are read here, and the keys are those the items have after the change.
clsItemCommands::Result clsItemCommands::Result::Selecting(bool changed, const std::vector<ItemPtr>& items) {
  // Tested before front() is called, which needs at least one item. A change with no items is
  // still reported as a change.
  if (!changed || items.empty()) return {changed, {}, {}};
  Result result{true, items.front()->Key(), {}};
  for (const ItemPtr& item : items) result.selectKeys.push_back(item->Key());
  return result;
}

clsItemCommands::clsItemCommands(Prompts& prompts, const AppFolders& folders, QWidget* owner)
    : prompts_(prompts), folders_(folders), owner_(owner) {}

// The shared path for one item given as XML. "what" completes the sentence "Unable to ..." for the
// user, while step names the undo step. Unreadable XML is told; an insertion the document turns
// down returns an empty Result without a message.
clsItemCommands::Result clsItemCommands::AddXML(clsDocument& document, const ItemPtr& parent, size_t position,
                                                const std::string& xml, bool open, const std::string& what,
                                                const std::string& step) {
  Made<ItemPtr> added = modItems::ItemFromXML(xml, open);
  if (!added) {
    prompts_.Message("Unable to " + what + ".\r\nReason: " + added.outcome.reason(), PromptIcon::Information);
    return {};
  }
  if (!document.Insert(parent, added.value, position, step)) return {};
  return {true, added.value->Key(), {}};
}

namespace {
// With "start a new tree" and "blank tree file" the message begins "Unable to start a new tree:
// the blank tree file [...] is missing."
void TellMissing(Prompts& prompts, const std::string& operation, const std::string& what, const std::string& file) {
  prompts.Message("Unable to " + operation + ": the " + what + " [" + file +
                      "] is missing.\r\nThe installation is incomplete; please install Branchwork again.",
                  PromptIcon::Information);
}
} // namespace

// The number of templates decides: with several the dialog asks, with exactly one that one is
// taken without showing the dialog, and with none the blank tree file is used.
std::string clsItemCommands::ChooseTreeFile(bool promptForTemplate) {
  if (promptForTemplate) {
    frmNew dialog(prompts_, folders_, owner_);
    int count = dialog.SetupTree();
    if (count > 1) {
      dialog.exec();
      // Cancelling gives an empty path and does not fall through to the blank tree.
      if (!dialog.IsOk()) return {};
    }
    if (count > 0) return dialog.TemplateFile();
  }
  // Without templates, even without a template folder, New starts from the blank tree.
  if (!modCommon::FileExists(folders_.BlankTreeFile, true)) {
    TellMissing(prompts_, "start a new tree", "blank tree file", folders_.BlankTreeFile);
    return {};
  }
  return folders_.BlankTreeFile;
}

// selected must not be null, as its sub-items are counted at once. Item templates come from the
// open tree's base item, so without a base the blank item file is used even when promptForTemplate
// is on.
clsItemCommands::Result clsItemCommands::Add(clsDocument& document, const ItemPtr& selected, bool promptForTemplate) {
  const ItemPtr& base = document.Base();
  const size_t end = selected->SubItems().size();
  std::string xml;
  bool useBlank = true;
  if (promptForTemplate && base) {
    frmNew dialog(prompts_, folders_, owner_);
    int count = dialog.SetupItem(base);
    if (count > 1) {
      dialog.exec();
      if (!dialog.IsOk()) return {};
    }
    if (count > 0) {
      std::string key = dialog.Template();
      // An empty key means that no template was chosen; it ends the command like a cancel.
      if (key.empty()) return {};
      // The template is copied by way of its XML, so the new item is a separate one and the
      // template stays as it is.
      xml = base->SubItem(key)->XMLText();
      useBlank = false;
    }
  }
  if (useBlank) {
    const std::string& file = folders_.BlankItemFile;
    if (!modCommon::FileExists(file, true)) {
      TellMissing(prompts_, "add an item", "blank item file", file);
      return {};
    }
    xml = modCommon::ReadFileText(file);
    return AddXML(document, selected, end, xml, true, "add an item from the blank item file [" + file + "]",
                  "Add Item");
  }
  return AddXML(document, selected, end, xml, true, "add an item from the template", "Add Item");
}

void clsItemCommands::Copy(const std::vector<ItemPtr>& selected) { SetClipboard(selected); }

clsItemCommands::Result clsItemCommands::Cut(clsDocument& document, const std::vector<ItemPtr>& selected) {
  // The clipboard is filled before the removal, while the items still stand in the document. No
  // keys are returned, so the navigator settles the selection.
  SetClipboard(selected);
  const std::string name = StepName("Cut", selected.size());
  return {document.Group(name, [&] {
            for (const ItemPtr& item : selected) document.Remove(item, name);
          }),
          {}, {}};
}

clsItemCommands::Result clsItemCommands::Paste(clsDocument& document, const ItemPtr& selected) {
  return InsertClipboardText(document, selected, selected->SubItems().size(), ClipboardText(), "Paste");
}

// Either the whole text goes in or none of it: the items are built first and the document is
// touched last. If the second of three XML texts is unreadable, the first is not inserted either.
clsItemCommands::Result clsItemCommands::InsertClipboardText(clsDocument& document, const ItemPtr& parent,
                                                             size_t position, const std::string& text,
                                                             const std::string& what) {
  Made<std::vector<std::string>> xmls = modItems::ItemXMLsOf(text);
  if (!xmls) {
    prompts_.Message("Unable to paste the item.\r\nReason: " + xmls.outcome.reason(), PromptIcon::Information);
    return {};
  }
  // One item takes the AddXML path, so its Result has selectKey alone and an empty selectKeys.
  if (xmls.value.size() == 1)
    // A pasted item keeps the Opened state it was copied with.
    return AddXML(document, parent, position, xmls.value.front(), false, "paste the item", StepName(what, 1));
  std::vector<ItemPtr> items;
  for (const std::string& xml : xmls.value) {
    Made<ItemPtr> item = modItems::ItemFromXML(xml, false);
    if (!item) {
      prompts_.Message("Unable to paste the item.\r\nReason: " + item.outcome.reason(), PromptIcon::Information);
      return {};
    }
    items.push_back(item.value);
  }
  const std::string name = StepName(what, items.size());
  return Result::Selecting(document.InsertItems(parent, items, position, name), items);
}

// Moving up with rows A, B*, C*, D (* selected) plans B past A and then C past A, giving B, C, A,
// D. With A*, B*, C nothing is planned, since no selected row has an unselected one before it.
clsItemCommands::Result clsItemCommands::Move(clsDocument& document, const ctlNav& nav, int index) {
  // The exchanges are planned on the outline's rows, so hidden items are stepped over; each
  // selected row passes the unselected row beside it, and a row stopped at the edge stops the
  // selected rows behind it.
  const std::vector<ItemPtr> items = nav.SelectedItems();
  // The plan is finished before the document changes, because the outline follows each change and
  // its rows would shift while being read. It holds items and not tree nodes, which may be
  // replaced on the way.
  std::vector<std::pair<ItemPtr, ItemPtr>> exchanges;
  std::vector<QTreeWidgetItem*> planned; // the parents whose rows are planned
  for (const ItemPtr& item : items) {
    QTreeWidgetItem* node = nav.NodeOf(item->Key());
    // One pass handles the selected rows under a parent together, so a second selected sibling
    // must not plan them again. Items without a row in the outline are skipped.
    if (!node || std::find(planned.begin(), planned.end(), node->parent()) != planned.end()) continue;
    planned.push_back(node->parent());
    std::vector<QTreeWidgetItem*> rows = ctlNav::ShownSiblings(node);
    // Reversed rows turn a move down into a move up, so one loop serves both; an index other than
    // 0 counts as down.
    if (index != 0) std::reverse(rows.begin(), rows.end());
    for (size_t i = 1; i < rows.size(); ++i) {
      if (!rows[i]->isSelected() || rows[i - 1]->isSelected()) continue;
      exchanges.emplace_back(nav.ItemOf(rows[i]), nav.ItemOf(rows[i - 1]));
      // The local rows follow the planned exchange, so the next selected row is compared with the
      // order as it will then be.
      std::swap(rows[i], rows[i - 1]);
    }
  }
  const std::string name = StepName("Move", items.size());
  const bool changed = document.Group(name, [&] {
    for (const auto& [moving, other] : exchanges)
      if (moving && other) document.Exchange(moving, other, name);
  });
  return Result::Selecting(changed, items);
}

// Works from the first item down. With A, B*, C* B goes below A; the row before C is then A, so C
// follows B there and their order is kept.
clsItemCommands::Result clsItemCommands::Indent(clsDocument& document, const ctlNav& nav) {
  const std::vector<ItemPtr> items = nav.SelectedItems();
  const bool changed = document.Group("Indent", [&] {
    for (const ItemPtr& item : items) {
      // The outline follows each move, so the sibling before is read as the rows are now.
      QTreeWidgetItem* node = nav.NodeOf(item->Key());
      if (!node || !node->parent()) continue;
      const std::vector<QTreeWidgetItem*> rows = ctlNav::ShownSiblings(node);
      const auto at = std::find(rows.begin(), rows.end(), node);
      if (at == rows.begin()) continue;
      ItemPtr newParent = nav.ItemOf(*(at - 1));
      // When A* and B* are the first two rows, A has nothing before it and stays. Without this
      // test B would slip below A, although both were to move alike.
      if (!newParent || std::find(items.begin(), items.end(), newParent) != items.end()) continue;
      // The new parent shows open, so that the item stays in sight.
      document.SetOpened(*newParent, true);
      document.Move(item, newParent, newParent->SubItems().size(), "Indent");
    }
  });
  return Result::Selecting(changed, items);
}

// With the parent at index 2 and its sub-items X and Y selected, Y goes in at 3, then X at 3,
// which pushes Y to 4: the order X, Y holds.
clsItemCommands::Result clsItemCommands::Outdent(clsDocument& document, const ctlNav& nav) {
  const std::vector<ItemPtr> items = nav.SelectedItems();
  // From the last up, so that items leaving one parent keep their order below it.
  const bool changed = document.Group("Outdent", [&] {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      ItemPtr parent = document.ParentOf(**it);
      ItemPtr grandparent = parent ? document.ParentOf(*parent) : nullptr;
      if (!grandparent) continue; // a sub-item of the base item stays below it
      // The parent's index is looked up anew for each item, since earlier moves in the step may
      // have changed the grandparent's list.
      document.Move(*it, grandparent, grandparent->ItemSet().IndexOf(parent.get()) + 1, "Outdent");
    }
  });
  return Result::Selecting(changed, items);
}

// An answer other than Yes leaves the document alone. hasChildNodes puts a warning before the
// question and does not affect what is removed.
clsItemCommands::Result clsItemCommands::Remove(clsDocument& document, const std::vector<ItemPtr>& selected,
                                                bool hasChildNodes) {
  std::string text = selected.size() > 1 ? "Are you sure you want to remove the selected items?"
                                         : "Are you sure you want to remove the selected item?";
  if (hasChildNodes) text = "WARNING!!! All sub items under this item will be removed if you continue.\r\n\r\n" + text;
  if (prompts_.Question(text, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) return {};
  const std::string name = StepName("Remove", selected.size());
  return {document.Group(name, [&] {
            for (const ItemPtr& item : selected) document.Remove(item, name);
          }),
          {}, {}};
}
