#pragma once
#include "core/app/clsFileGuard.h"
#include "core/base/Prompts.h"

#include <functional>
#include <string>
#include <vector>

// The document controller of a window that edits one file at a time. It keeps the file's name
// and folder and whether a document is loaded or changed, runs the file dialogs, asks before a
// changed document would be dropped, and leaves the reading, writing and showing to its owner.
class clsFileForm {
public:
  // The owner's side of every operation, called in the order the operations state.
  class Owner {
  public:
    virtual ~Owner() = default;
    // Builds the new document; set cancel to keep the open one.
    virtual void NewFile(bool& cancel) = 0;
    // Reads FileName(1); false when the file could not be read (the owner has warned).
    virtual bool OpenFile() = 0;
    // Writes FileName(1); false when the file could not be written (the owner has warned).
    virtual bool SaveFile() = 0;
    // Drops the document; set cancel to keep it.
    virtual void CloseFile(bool& cancel) = 0;
    // The state changed: show it.
    virtual void Refresh() = 0;
  };

  // The default dialog flags: long names, explorer style, no read-only box.
  static constexpr int kDefaultFlags = 2621444;
  // The flag that lets the open dialog return several files.
  static constexpr int kAllowMultiSelect = 0x200;

  explicit clsFileForm(Prompts& prompts, Owner* owner = nullptr);

  Owner* Form() const { return owner_; }
  void setForm(Owner* owner) { owner_ = owner; }

  bool Changed() const { return changed_; }
  void setChanged(bool changed) { changed_ = changed; }
  bool Loaded() const { return loaded_; }
  // Whether FileName(1) names an existing file (a name without a folder never does).
  bool Exists() const;

  int flags() const { return flags_; }
  void setFlags(int flags) { flags_ = flags; }
  // The dialogs' file types: description and pattern pairs, every part separated by "|".
  const std::string& Filter() const { return filter_; }
  void setFilter(const std::string& filter) { filter_ = filter; }
  // The document kind, used in the dialog titles.
  const std::string& Caption() const { return caption_; }
  void setCaption(const std::string& caption) { caption_ = caption; }
  // The file name without folder; index counts from 1. Writing replaces the whole list.
  std::string FileTitle(int index = 1) const;
  void setFileTitle(const std::string& title) { titles_ = {title}; }
  int FileCount() const { return static_cast<int>(titles_.size()); }
  // The folder of the file. Written with either separator, trimmed of spaces and ending with
  // the separator unless empty.
  const std::string& FilePath() const { return path_; }
  void setFilePath(const std::string& path);
  std::string FileName(int index = 1) const { return path_ + FileTitle(index); }
  // The folder the file dialogs start in while the document has none (new or closed).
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
  // the user cancelled the dialog or the write failed.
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
  Owner* owner_;
  bool changed_ = false;
  bool loaded_ = false;
  int flags_ = kDefaultFlags;
  std::string filter_ = "All Files (*.*)|*.*";
  std::string caption_;
  std::vector<std::string> titles_{"Untitled"};
  std::string path_;
  std::string defaultPath_;
  // The path last chosen in a file dialog of this window; the open dialog offers it again.
  std::string lastChosenPath_;
  std::string ext_;
  clsFileGuard guard_{prompts_};
};
