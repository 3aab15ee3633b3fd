#pragma once
#include "core/app/clsDocument.h"
#include "core/app/clsFileGuard.h"
#include "core/base/Outcome.h"
#include "core/base/Prompts.h"

#include <functional>
#include <string>

// The file commands of a window that edits one document at a time: it runs the file dialogs,
// asks before a changed document would be dropped, reads and writes the tree files and moves the
// document from file to file. The document keeps its file's name and whether it is open or
// changed, and tells its listeners; the window shows what each command's outcome says.
// Every command that ends in a failure leaves the document where the command found it.
class clsFileForm {
public:
  // mediaPath is the media library that the images a tree embeds are restored into when the
  // library lacks them.
  clsFileForm(Prompts& prompts, clsDocument& document, std::string mediaPath);

  bool Changed() const { return document_.Changed(); }
  bool Loaded() const { return document_.IsOpen(); }
  // Whether the document's file exists (a new document has none).
  bool Exists() const;
  // The document's file; "Untitled" with the extension for a new document; empty with none open.
  std::string FileName() const;

  // The dialogs' file types: description and pattern pairs, every part separated by "|".
  const std::string& Filter() const { return filter_; }
  void setFilter(const std::string& filter) { filter_ = filter; }
  // The document kind, used in the dialog titles.
  const std::string& Caption() const { return caption_; }
  void setCaption(const std::string& caption) { caption_ = caption; }
  // The folder the file dialogs start in while the document has no file (new or closed).
  const std::string& DefaultPath() const { return defaultPath_; }
  void setDefaultPath(const std::string& path) { defaultPath_ = path; }
  const std::string& FileExt() const { return ext_; }
  void setFileExt(const std::string& ext) { ext_ = ext; }
  // Called with true before a file is read or written and with false after it, so that the
  // window can show that it is busy; never around a dialog.
  void setWorking(std::function<void(bool)> working) { working_ = std::move(working); }

  // Asks whether to save a changed document before it is dropped. Done when the operation that
  // drops it may go on; else it must stop: cancelled by the user, or the save the user asked for
  // failed (its outcome).
  Outcome QuerySave();
  // A new, untitled document read from a template file; a template that cannot be read keeps the
  // open document. The caller has asked QuerySave first: it chooses the template in between.
  Outcome NewFile(const std::string& templateFile);
  // A new, untitled document with base as its base item (QuerySave asked first, as above).
  void NewFile(ItemPtr base);
  // Opens the given file, or asks for one when the name is empty. Stops as QuerySave says, or
  // cancelled in a dialog; a file that cannot be read fails and keeps the open document.
  Outcome OpenFile(const std::string& openFile = {});
  // Saves, asking for a name when the file does not exist yet or forcePrompt is set. Cancelled
  // when the user cancelled a dialog; a failed write leaves the document under its old name,
  // marked changed.
  Outcome SaveFile(bool forcePrompt = false);
  // Closes the document, unless QuerySave stopped it.
  Outcome CloseFile();
  // The owner window was asked to close by the user: it closes only when this is done.
  Outcome QueryUnload() { return QuerySave(); }

  // The file's guard: the marks of open files and the file's stamp.
  clsFileGuard& Guard() { return guard_; }
  // The media library the tree's images are read from and restored into.
  const std::string& MediaPath() const { return mediaPath_; }
  // Opened read-only because another editor has the file open: Save asks for a new name.
  bool ReadOnly() const { return guard_.ReadOnly(); }
  // Puts back the document in the recovery copy at copyPath, as it belongs to fileName (empty
  // for an untitled one): it is loaded and changed, and the file is not touched until it is
  // saved. Asks to save the document open now first, and stops as QuerySave says; fails, keeping
  // the open document, when the copy cannot be read.
  Outcome Recover(const std::string& copyPath, const std::string& fileName);
  // When the file changed on disk and the document has no unsaved changes, offers to read it again
  // (once for each change); the outcome is that of reading it, or cancelled.
  Outcome ReloadIfChanged();

private:
  std::string DialogFolder() const;
  // The document takes base as read from file (empty for a new document); the base item's Label
  // follows the file's name.
  void Take(ItemPtr base, const std::string& file);
  template <class Work>
  auto Working(Work&& work);

  Prompts& prompts_;
  clsDocument& document_;
  std::string mediaPath_;
  std::function<void(bool)> working_;
  std::string filter_ = "All Files (*.*)|*.*";
  std::string caption_;
  std::string defaultPath_;
  // The path last chosen in a file dialog of this window; the open dialog offers it again.
  std::string lastChosenPath_;
  std::string ext_;
  clsFileGuard guard_{prompts_};
};
