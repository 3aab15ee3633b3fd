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

namespace {

void SetClipboard(const clsItem& item) {
  QGuiApplication::clipboard()->setText(Codec::TextToQString(modItems::ClipboardText(item)));
}

std::string ClipboardText() { return Codec::TextFromQString(QGuiApplication::clipboard()->text()); }

} // namespace

clsItemCommands::clsItemCommands(Prompts& prompts, const AppFolders& folders, QWidget* owner)
    : prompts_(prompts), folders_(folders), owner_(owner) {}

clsItemCommands::Result clsItemCommands::AddXML(clsDocument& document, const ItemPtr& parent, size_t position,
                                                const std::string& xml, bool open, const std::string& what,
                                                const std::string& step) {
  Made<ItemPtr> added = modItems::ItemFromXML(xml, open);
  if (!added) {
    prompts_.Message("Unable to " + what + ".\r\nReason: " + added.outcome.reason(), PromptIcon::Information);
    return {};
  }
  if (!document.Insert(parent, added.value, position, step)) return {};
  return {true, added.value->Key()};
}

namespace {
void TellMissing(Prompts& prompts, const std::string& operation, const std::string& what, const std::string& file) {
  prompts.Message("Unable to " + operation + ": the " + what + " [" + file +
                      "] is missing.\r\nThe installation is incomplete; please install Branchwork again.",
                  PromptIcon::Information);
}
} // namespace

std::string clsItemCommands::ChooseTreeFile(bool promptForTemplate) {
  if (promptForTemplate) {
    frmNew dialog(prompts_, folders_, owner_);
    int count = dialog.SetupTree();
    if (count > 1) {
      dialog.exec();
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
      if (key.empty()) return {};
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

void clsItemCommands::Copy(const clsItem& selected) { SetClipboard(selected); }

clsItemCommands::Result clsItemCommands::Cut(clsDocument& document, const ItemPtr& selected) {
  SetClipboard(*selected);
  return {document.Remove(selected, "Cut Item"), {}};
}

clsItemCommands::Result clsItemCommands::Paste(clsDocument& document, const ItemPtr& selected) {
  return InsertClipboardText(document, selected, selected->SubItems().size(), ClipboardText(), "Paste Item");
}

clsItemCommands::Result clsItemCommands::InsertClipboardText(clsDocument& document, const ItemPtr& parent,
                                                             size_t position, const std::string& text,
                                                             const std::string& what) {
  Made<std::string> xml = modItems::ItemXMLOf(text);
  if (!xml) {
    prompts_.Message("Unable to paste the item.\r\nReason: " + xml.outcome.reason(), PromptIcon::Information);
    return {};
  }
  // A pasted item keeps the Opened state it was copied with.
  return AddXML(document, parent, position, xml.value, false, "paste the item", what);
}

clsItemCommands::Result clsItemCommands::Move(clsDocument& document, const ctlNav& nav, int index) {
  // Siblings are the outline's nodes, so hidden items are stepped over.
  QTreeWidgetItem* node = nav.SelectedNode();
  ItemPtr item = nav.SelectedItem();
  if (!node || !item || item == document.Base()) return {};
  QTreeWidgetItem* parent = node->parent();
  const QTreeWidget* view = node->treeWidget();
  int at = parent ? parent->indexOfChild(node) : view->indexOfTopLevelItem(node);
  int count = parent ? parent->childCount() : view->topLevelItemCount();
  int other = index == 0 ? at - 1 : at + 1;
  if (other < 0 || other >= count) return {};
  QTreeWidgetItem* otherNode = parent ? parent->child(other) : view->topLevelItem(other);
  ItemPtr second = nav.ItemOf(otherNode);
  if (!second || !document.Exchange(item, second, "Move Item")) return {};
  return {true, item->Key()};
}

clsItemCommands::Result clsItemCommands::Remove(clsDocument& document, const ItemPtr& selected, bool hasChildNodes) {
  std::string text = "Are you sure you want to remove the selected item?";
  if (hasChildNodes) text = "WARNING!!! All sub items under this item will be removed if you continue.\r\n\r\n" + text;
  if (prompts_.Question(text, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes) return {};
  return {document.Remove(selected, "Remove Item"), {}};
}
