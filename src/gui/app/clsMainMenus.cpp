/*
 * Creates the main window's menus and toolbar and sets which entries are enabled or checked. The
 * Build methods run once through BuildMenus and tie each action to a call on the window; the
 * Enable methods later read the document, the outline's selection, the clipboard and the settings,
 * and adjust the same actions. The Tree, Item and Options menus signal the window just before they
 * open, so that their state is fresh. Toolbar buttons share the menus' actions, so enabling or
 * renaming an entry shows in both places.
 */
#include "gui/app/clsMainMenus.h"

#include "gui/app/frmMain.h"

#include "core/app/modItems.h"
#include "gui/base/Codec.h"
#include "gui/web/frmPublish.h"

#include <QClipboard>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidgetItem>

// The action pointers have no initial value, so this has to run before an Enable method or other
// code uses them.
void clsMainMenus::BuildMenus(frmMain& w) {
  BuildTreeMenu(w);
  BuildItemMenu(w);
  BuildOptionsMenu(w);
  BuildHelpMenu(w);
  // Comes after the menus because the toolbar takes the actions they have just created.
  BuildToolBar(w);
  // The Item menu is also the navigator's context menu; its shortcuts act in the whole window.
  for (QAction* a : mnuItem->actions()) a->setShortcutContext(Qt::WindowShortcut);
}

// The callbacks hold the window by reference, so the actions must not outlive it. The same goes
// for the other menus.
void clsMainMenus::BuildTreeMenu(frmMain& w) {
  mnuTree = w.menuBar()->addMenu("&Tree");
  mnuNew = w.Entry(mnuTree, "&New..", [&w] { w.NewFile(); }, QKeySequence("Ctrl+N"));
  mnuNewFromSite = w.Entry(mnuTree, "New from &Site\u2026", [&w] { w.NewFromSite(); });
  mnuOpen = w.Entry(mnuTree, "&Open...", [&w] { w.OpenFile(); }, QKeySequence("Ctrl+O"));
  mnuClose = w.Entry(mnuTree, "&Close", [&w] { ShowOutcome(w.prompts_, w.form_.CloseFile()); });
  mnuTree->addSeparator();
  mnuSave = w.Entry(mnuTree, "&Save", [&w] { w.SaveFile(false); }, QKeySequence("Ctrl+S"));
  mnuSaveAs = w.Entry(mnuTree, "Save &As..", [&w] { w.SaveFile(true); });
  mnuTree->addSeparator();
  mnuProperties = w.Entry(mnuTree, "Propert&ies..", [&w] { w.TreeProperties(); });
  mnuTree->addSeparator();
  mnuExport = w.Entry(mnuTree, "&Export..", [&w] { w.ExportTree(); }, QKeySequence("Ctrl+E"));
  mnuCheckSite = w.Entry(mnuTree, "Chec&k Site\u2026", [&w] { w.CheckSite(); });
  mnuPublish = w.Entry(mnuTree, "&Publish to Site\u2026", [&w] { w.PublishToSite(); });
  mnuUndoPublish = w.Entry(mnuTree, "Undo &Last Publish", [&w] { w.UndoLastPublish(); });
  mnuTree->addSeparator();
  // Exit closes the window the way its w.close box does, so a changed document is offered to save.
  mnuExit = w.Entry(mnuTree, "E&xit", [&w] { w.close(); });
  // Brings the entries up to date at the moment the menu opens, so a document opened or closed
  // since the last time is taken into account.
  QObject::connect(mnuTree, &QMenu::aboutToShow, &w, &frmMain::EnableTreeMenu);
}

void clsMainMenus::BuildItemMenu(frmMain& w) {
  mnuItem = w.menuBar()->addMenu("&Item");
  // Undo and Find use Qt's standard key sequences, which follow the platform; most other shortcuts
  // in this menu are fixed combinations.
  mnuUndo = w.Entry(mnuItem, "&Undo", [&w] { w.Undo(); }, QKeySequence::Undo);
  mnuRedo = w.Entry(mnuItem, "&Redo", [&w] { w.Redo(); });
  // Set separately because Entry is given a single key sequence, while Redo answers to two.
  // setShortcuts replaces the whole list, so both must be named here.
  mnuRedo->setShortcuts({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")});
  mnuItem->addSeparator();
  // Ctrl+A adds an item in this window and does not select everything.
  mnuNewSubItem = w.Entry(mnuItem, "&Add", [&w] { w.AddItem(); }, QKeySequence("Ctrl+A"));
  mnuImportItems = w.Entry(mnuItem, "&Import\u2026", [&w] { w.ImportItems(); });
  mnuItem->addSeparator();
  mnuCutItem = w.Entry(mnuItem, "Cu&t", [&w] { w.CutItem(); }, QKeySequence("Ctrl+X"));
  mnuCopyItem = w.Entry(mnuItem, "&Copy", [&w] { w.CopyItem(); }, QKeySequence("Ctrl+C"));
  mnuPasteItem = w.Entry(mnuItem, "&Paste", [&w] { w.PasteItem(); }, QKeySequence("Ctrl+V"));
  mnuItem->addSeparator();
  // 0 is up and 1 is down, the same values clsItemCommands::Move takes as its index.
  mnuMoveUp = w.Entry(mnuItem, "Move &Up", [&w] { w.MoveItem(0); });
  mnuMoveDown = w.Entry(mnuItem, "Move &Down", [&w] { w.MoveItem(1); });
  // Shift+Up and Down are Move Up and Down; Tab stays the key that leaves the outline.
  mnuIndent = w.Entry(mnuItem, "I&ndent", [&w] { w.IndentItem(true); }, QKeySequence("Alt+Shift+Right"));
  mnuOutdent = w.Entry(mnuItem, "&Outdent", [&w] { w.IndentItem(false); }, QKeySequence("Alt+Shift+Left"));
  mnuItem->addSeparator();
  mnuRemoveItem = w.Entry(mnuItem, "&Remove", [&w] { w.RemoveItem(); }, QKeySequence(Qt::Key_Delete));
  mnuItem->addSeparator();
  mnuItemProperties = w.Entry(mnuItem, "Propert&ies..", [&w] { w.ItemProperties(); }, QKeySequence("Ctrl+I"));
  mnuItem->addSeparator();
  // Find leaves the keyboard in its field, so it is no command that gives it back to the outline.
  mnuFind = mnuItem->addAction("&Find", QKeySequence::Find);
  QObject::connect(mnuFind, &QAction::triggered, &w, [&w] {
    w.tree_->nFind()->setFocus(Qt::ShortcutFocusReason);
    // The old search text is selected, so that typing replaces it.
    w.tree_->nFind()->selectAll();
  });
  mnuFindNext = w.Entry(mnuItem, "Find Ne&xt", [&w] { w.tree_->FindNext(); }, QKeySequence(Qt::Key_F3));
  mnuExpandAll = w.Entry(mnuItem, "&Expand All", [&w] { w.tree_->ExpandAll(true); });
  mnuCollapseAll = w.Entry(mnuItem, "Co&llapse All", [&w] { w.tree_->ExpandAll(false); });
  // Cut, Paste, Undo and the move entries depend on the selection, the clipboard and the undo
  // stack, which can change between two openings of the menu.
  QObject::connect(mnuItem, &QMenu::aboutToShow, &w, &frmMain::EnableItemMenu);
}

// The view and force entries store their setting first and then refresh the part of the window
// that shows it; in the reverse order the refresh would still read the old value.
void clsMainMenus::BuildOptionsMenu(frmMain& w) {
  mnuOptions = w.menuBar()->addMenu("&Options");
  mnuGraphicalEditing = w.Entry(mnuOptions, "&Graphical Editing", [&w] {
    // The second argument of ToggleSetting is the same one EnableOption passes to Option for that
    // name. Keep the two alike, or the toggle and the check mark could start from different
    // values.
    w.ToggleSetting("ViewGraphicalEdit", false);
    w.RefreshForm();
  });
  mnuPreviewPane = w.Entry(mnuOptions, "&Preview Pane", [&w] {
    w.ToggleSetting("ViewPreviewPane", true);
    w.RefreshPreview();
  }, QKeySequence(Qt::Key_F5));
  mnuOptions->addSeparator();
  mnuForceDimensions = w.Entry(mnuOptions, "&Force Dimensions", [&w] {
    w.ToggleSetting("ForceDimensions", false);
    w.EnableForm();
  });
  mnuOptions->addSeparator();
  // This entry and Use Blank Tree are the two sides of one setting. They store a fixed value and
  // do not toggle, so choosing the side already in force changes nothing.
  mnuPromptForTemplate = w.Entry(mnuOptions, "&Use Templates", [&w] {
    w.settings_.setSetting("PromptForTemplate", true);
    w.EnableForm();
  });
  mnuAlwaysUseBlank = w.Entry(mnuOptions, "Use &Blank Tree", [&w] {
    w.settings_.setSetting("PromptForTemplate", false);
    w.EnableForm();
  });
  mnuOptions->addSeparator();
  mnuMedia = w.Entry(mnuOptions, "&Media Library..", [&w] { w.MediaLibrary(); });
  mnuToolbar = w.Entry(mnuOptions, "&Toolbar", [&w] {
    w.ToggleSetting("ViewToolbar", true);
    // The setting is read back after the toggle, so the toolbar follows the stored value and not
    // the action's own check mark.
    w.toolBar->setVisible(w.Option("ViewToolbar", true));
  });
  mnuShowLinks = w.Entry(mnuOptions, "Show &Links", [&w] {
    w.ToggleSetting("ViewLinks", false);
    w.tree_->setLinksShown(w.Option("ViewLinks", false));
    w.EnableForm();
  });
  // Qt flips the mark of a checkable action by itself when it is chosen; EnableOption sets it
  // again from the settings, which are what counts. Media Library is left out because it opens
  // something and has no on or off state.
  for (QAction* a : {mnuGraphicalEditing, mnuPreviewPane, mnuForceDimensions, mnuPromptForTemplate, mnuAlwaysUseBlank,
                     mnuShowLinks, mnuToolbar})
    a->setCheckable(true);
  QObject::connect(mnuOptions, &QMenu::aboutToShow, &w, &frmMain::EnableOptionMenu);
}

// A button needs no callback of its own: adding the menu's action brings its command, text,
// shortcut and enabled state along.
void clsMainMenus::BuildToolBar(frmMain& w) {
  toolBar = w.addToolBar("Toolbar");
  // QMainWindow tells toolbars apart by object name when it saves or restores its state, so the
  // name should stay the same.
  toolBar->setObjectName("toolBar");
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setIconSize(QSize(16, 16));
  struct Tool {
    QAction* entry;
    const char* icon; // the theme's name, and the file of the program's own
  };
  const std::vector<std::vector<Tool>> groups = {
      {{mnuNew, "document-new"}, {mnuOpen, "document-open"}, {mnuSave, "document-save"}},
      {{mnuUndo, "edit-undo"}, {mnuRedo, "edit-redo"}},
      {{mnuNewSubItem, "list-add"}, {mnuRemoveItem, "list-remove"}, {mnuMoveUp, "go-up"}, {mnuMoveDown, "go-down"},
       {mnuIndent, "format-indent-more"}, {mnuOutdent, "format-indent-less"}, {mnuItemProperties, "document-properties"}},
      {{mnuExport, "document-export"}, {mnuPublish, "document-send"}},
  };
  for (const std::vector<Tool>& group : groups) {
    // A separator goes in before a group only when something is already there, so the four groups
    // get three separators and none at the start.
    if (!toolBar->actions().isEmpty()) toolBar->addSeparator();
    for (const Tool& tool : group) {
      // For "edit-undo" the desktop theme's icon of that name is used if there is one, else
      // :/branchwork/icons/edit-undo.svg. A new tool therefore needs a resource file named like
      // its theme icon. The icon is set on the shared action, so the menu entry carries it too.
      tool.entry->setIcon(QIcon::fromTheme(tool.icon, QIcon(QString(":/branchwork/icons/") + tool.icon + ".svg")));
      toolBar->addAction(tool.entry);
    }
  }
  // Shown or hidden in the Options menu alone, where the setting is kept.
  toolBar->toggleViewAction()->setVisible(false);
}

// The Help entries depend on no document or selection, so this menu has no refresh before it
// opens.
void clsMainMenus::BuildHelpMenu(frmMain& w) {
  mnuHelp = w.menuBar()->addMenu("&Help");
  mnuExamples = mnuHelp->addMenu("&Examples");
  auto example = [this, &w](const char* caption, std::string file) {
    // The file name is captured by value because the callback runs long after this helper has
    // returned. It is appended to ExamplesPath as it stands, so that path has to end with a
    // separator.
    return w.Entry(mnuExamples, caption, [&w, file] { w.OpenFile(w.folders_.ExamplesPath + file); });
  };
  mnuExplorerStyleTree = example("Explorer Style Tree", "Explorer Style.tree");
  mnuHelpStyleTree = example("Help Style Tree", "Help Style.tree");
  mnuMacintoshStyleTree = example("Macintosh Style Tree", "Macintosh Style.tree");
  mnuMenuStyleTree = example("Menu Style Tree", "Menu Style.tree");
  mnuHelp->addSeparator();
  mnuOsterly = w.Entry(mnuHelp, "&Osterly..", [&w] { w.OpenWebSite(w.WebSiteAddress(), false); });
  mnuHelp->addSeparator();
  mnuAbout = w.Entry(mnuHelp, "&About..", [&w] {
    // The flag is set before the refresh, so that RefreshPreview finds it on; no dialog is opened
    // here.
    w.aboutShown_ = true;
    w.RefreshPreview();
  });
}

// Entries that work on the current tree need an open document, while New, New from Site, Open and
// Exit stay available without one.
void clsMainMenus::EnableTree(frmMain& w) {
  bool loaded = w.doc_.IsOpen();
  for (QAction* a : {mnuClose, mnuSave, mnuSaveAs, mnuProperties, mnuExport}) a->setEnabled(loaded);
  for (QAction* a : {mnuNew, mnuNewFromSite, mnuOpen, mnuExit}) a->setEnabled(true);
  mnuPublish->setEnabled(loaded && w.doc_.IsOpen());
  mnuCheckSite->setEnabled(loaded);
  // The order of the tests matters: Base() is dereferenced for CanUndo, which may happen only once
  // a document is known to be open.
  mnuUndoPublish->setEnabled(loaded && w.doc_.IsOpen() && frmPublish::CanUndo(*w.doc_.Base()));
}

// Two kinds of entry are told apart. Add, Import, Paste and Properties need just a selected item,
// so they also work on the base item; Cut, Copy, Remove and the moves need items that can
// themselves be moved or removed.
void clsMainMenus::EnableItem(frmMain& w) {
  bool loaded = w.doc_.IsOpen();
  ItemPtr item = w.tree_->SelectedItem();
  bool selected = item != nullptr;
  // The commands on a selection act on its items, which never take the base item's row.
  const std::vector<ItemPtr> items = w.tree_->SelectedItems();
  // With the base item alone selected, SelectedItem is set but SelectedItems is empty, so this is
  // false.
  bool editable = loaded && selected && !items.empty();
  mnuUndo->setEnabled(loaded && w.doc_.CanUndo());
  // After a cut of two items the caption reads "&Undo Cut Items". It is set in both cases, so that
  // the name of an earlier step does not linger once nothing is left to undo.
  mnuUndo->setText(Codec::TextToQString(w.doc_.CanUndo() ? "&Undo " + w.doc_.UndoName() : std::string("&Undo")));
  mnuRedo->setEnabled(loaded && w.doc_.CanRedo());
  mnuRedo->setText(Codec::TextToQString(w.doc_.CanRedo() ? "&Redo " + w.doc_.RedoName() : std::string("&Redo")));
  // With several items selected, the commands that act on a selection are offered, and the
  // edges decide per item.
  // The edges are judged among the rows shown, as the commands move among them.
  bool first = false, last = false, top = false;
  // The edge flags are worked out for exactly one selected item that has a row. In other cases
  // they stay false and hold nothing back, and the command itself skips the items that cannot
  // move.
  if (QTreeWidgetItem* node = items.size() == 1 ? w.tree_->NodeOf(items.front()->Key()) : nullptr) {
    const std::vector<QTreeWidgetItem*> rows = ctlNav::ShownSiblings(node);
    first = rows.front() == node;
    last = rows.back() == node;
    // With base > A > B this is true for A and false for B. It mirrors clsItemCommands::Outdent,
    // which leaves an item without a grandparent where it is.
    top = !node->parent() || !node->parent()->parent();
  }
  // The clipboard is read on each call, as another program may have changed it, and goes through
  // the same conversion as a paste.
  bool pasteable = modItems::IsClipboardText(Codec::TextFromQString(QGuiApplication::clipboard()->text()));
  mnuNewSubItem->setEnabled(selected && loaded);
  mnuImportItems->setEnabled(selected && loaded);
  mnuCutItem->setEnabled(selected && editable);
  mnuCopyItem->setEnabled(selected && editable);
  mnuPasteItem->setEnabled(selected && loaded && pasteable);
  mnuMoveUp->setEnabled(selected && editable && !first);
  mnuMoveDown->setEnabled(selected && editable && !last);
  // Indent shares Move Up's condition: both need a row before the item, one to pass it and the
  // other to go below it.
  mnuIndent->setEnabled(selected && editable && !first);
  mnuOutdent->setEnabled(selected && editable && !top);
  mnuRemoveItem->setEnabled(selected && editable);
  mnuItemProperties->setEnabled(selected && loaded);
  for (QAction* a : {mnuFind, mnuFindNext, mnuExpandAll, mnuCollapseAll}) a->setEnabled(loaded);
}

// Sets check marks and leaves the enabled state alone. The values come from the settings, so the
// marks are right even when a setting was changed elsewhere.
void clsMainMenus::EnableOption(frmMain& w) {
  mnuPreviewPane->setChecked(w.Option("ViewPreviewPane", true));
  mnuGraphicalEditing->setChecked(w.Option("ViewGraphicalEdit", false));
  mnuForceDimensions->setChecked(w.Option("ForceDimensions", false));
  mnuShowLinks->setChecked(w.Option("ViewLinks", false));
  mnuToolbar->setChecked(w.Option("ViewToolbar", true));
  // Both marks come from this one value, so exactly one of the two entries is checked.
  bool templates = w.Option("PromptForTemplate", true);
  mnuPromptForTemplate->setChecked(templates);
  mnuAlwaysUseBlank->setChecked(!templates);
}

