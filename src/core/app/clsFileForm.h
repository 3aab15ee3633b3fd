#pragma once
#include "core/app/clsDocument.h"
#include "core/app/clsFileGuard.h"
#include "core/base/Prompts.h"

#include <functional>
#include <string>

// The file commands of a window that edits one document at a time: it runs the file dialogs,
// asks before a changed document would be dropped, and moves the document from file to file.
// The document keeps its file's name and whether it is open or changed; the controller asks it.
// Reading, writing and showing are left to the owner.
class clsFileForm {
public:
  // The owner's side of every operation, called in the order the operations state.
  class Owner {
  public:
    virtual ~Owner() = default;
    // The base item of a new document; null keeps the open one.
    virtual ItemPtr NewFile() = 0;
    // The base item read from file; null when it could not be read (the owner has warned).
    virtual ItemPtr OpenFile(const std::string& file) = 0;
    // Writes the document to file; false when it could not be written (the owner has warned).
    virtual bool SaveFile(const std::string& file) = 0;
    // The document is about to be dropped; set cancel to keep it.
    virtual void CloseFile(bool& cancel) { (void)cancel; }
    // The state changed: show it.
    virtual void Refresh() = 0;
  };

  clsFileForm(Prompts& prompts, clsDocument& document, Owner* owner = nullptr);

  Owner* Form() const { return owner_; }
  void setForm(Owner* owner) { owner_ = owner; }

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

  // True when the operation that would drop the document must stop: the user cancelled, or
  // answered Yes and the save did not happen.
  bool QuerySave();
  void NewFile();
  // Opens the given file, or asks for one when the name is empty.
  void OpenFile(const std::string& openFile = {});
  // Saves, asking for a name when the file does not exist yet or forcePrompt is set. False when
  // the user cancelled the dialog or the write failed; a failed write leaves the document under
  // its old name, marked changed.
  bool SaveFile(bool forcePrompt = false);
  void CloseFile();
  // The owner window was asked to close by the user: true cancels the close.
  bool QueryUnload() { return QuerySave(); }

  // The file's guard: the marks of open files and the file's stamp.
  clsFileGuard& Guard() { return guard_; }
  // Opened read-only because another editor has the file open: Save asks for a new name.
  bool ReadOnly() const { return guard_.ReadOnly(); }
  // The owner has put back a document that was never saved, as it belongs to fileName (empty for
  // an untitled one): it is loaded and changed, and the file is not touched until it is saved.
  // Asks to save the document open now first; false when that stopped it.
  bool Recover(const std::string& fileName, const std::function<bool()>& putBack);
  // When the file changed on disk and the document has no unsaved changes, offers to read it again
  // (once for each change).
  void ReloadIfChanged();

private:
  void Refresh();
  std::string DialogFolder() const;

  Prompts& prompts_;
  clsDocument& document_;
  Owner* owner_;
  std::string filter_ = "All Files (*.*)|*.*";
  std::string caption_;
  std::string defaultPath_;
  // The path last chosen in a file dialog of this window; the open dialog offers it again.
  std::string lastChosenPath_;
  std::string ext_;
  clsFileGuard guard_{prompts_};
};
