#pragma once
class QAction;
class QMenu;
class QToolBar;
class frmMain;

// The main window's menus: what each holds, in order, with captions and shortcuts, and when each
// entry is enabled. The entries run the window's commands; the window is a clsMainMenus, so its
// menus and entries are known by their names.
class clsMainMenus {
public:
  QMenu *mnuTree, *mnuItem, *mnuOptions, *mnuHelp, *mnuExamples;
  QToolBar* toolBar;
  QAction *mnuNew, *mnuNewFromSite, *mnuOpen, *mnuClose, *mnuSave, *mnuSaveAs, *mnuProperties, *mnuExport, *mnuExit;
  QAction *mnuPublish, *mnuUndoPublish, *mnuCheckSite;
  QAction *mnuUndo, *mnuRedo;
  QAction *mnuNewSubItem, *mnuImportItems, *mnuCutItem, *mnuCopyItem, *mnuPasteItem, *mnuMoveUp, *mnuMoveDown, *mnuIndent, *mnuOutdent, *mnuRemoveItem,
      *mnuFind, *mnuFindNext, *mnuExpandAll, *mnuCollapseAll,
      *mnuItemProperties;
  QAction *mnuGraphicalEditing, *mnuPreviewPane, *mnuForceDimensions, *mnuPromptForTemplate,
      *mnuAlwaysUseBlank, *mnuMedia, *mnuShowLinks, *mnuToolbar;
  QAction *mnuExplorerStyleTree, *mnuHelpStyleTree, *mnuMacintoshStyleTree, *mnuMenuStyleTree, *mnuOsterly,
      *mnuAbout;

protected:
  // The window's menu bar gets every menu.
  void BuildMenus(frmMain& w);
  // Each menu's entries as the window's state allows them (called before a menu shows and before
  // an entry's shortcut runs).
  void EnableTree(frmMain& w);
  void EnableItem(frmMain& w);
  void EnableOption(frmMain& w);

private:
  void BuildTreeMenu(frmMain& w);
  void BuildItemMenu(frmMain& w);
  void BuildOptionsMenu(frmMain& w);
  void BuildHelpMenu(frmMain& w);
  // The toolbar: the most used entries, with the desktop theme's icons or the program's own.
  void BuildToolBar(frmMain& w);
};
