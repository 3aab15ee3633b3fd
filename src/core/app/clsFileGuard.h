#pragma once
#include "core/base/Prompts.h"
#include "core/files/modFileStamp.h"

#include <string>

// Guards the file a window has open against the other editors and programs that may write it: it
// leaves the mark that tells other editors the file is open here, asks before opening a file that
// another editor has open, and remembers the file's stamp as it was last read or written, so that
// a save over a file changed since asks first and a changed file can be offered for reloading.
class clsFileGuard {
public:
  // What to do about a save over a file that changed on disk.
  enum class Overwrite { Yes, SaveAs, Cancel };

  explicit clsFileGuard(Prompts& prompts) : prompts_(prompts) {}
  // Removes this editor's mark.
  ~clsFileGuard();
  clsFileGuard(const clsFileGuard&) = delete;
  clsFileGuard& operator=(const clsFileGuard&) = delete;

  // Where the marks are kept; without a folder no marks are left or looked at.
  void setMarksFolder(const std::string& folder) { marksFolder_ = folder; }

  // Before file is opened: when another running editor has it open, asks whether to open it
  // read-only (readOnly set), open it anyway, or not at all (false).
  bool MayOpen(const std::string& file, bool& readOnly);
  // The document now belongs to file (read from it or written to it): its stamp is taken, the mark
  // of the file before is removed and, unless read-only, file is marked.
  void Took(const std::string& file, bool readOnly);
  // The document no longer belongs to a file (closed, or new): its mark is removed.
  void Release();
  const std::string& File() const { return file_; }
  // Opened read-only: Save asks for a new name.
  bool ReadOnly() const { return readOnly_; }

  // Before Save writes over the document's own file: Yes when the file is as it was last read or
  // written; else the user chooses.
  Overwrite MayOverwrite();
  // Whether the file changed on disk since it was last read, written or offered for reloading, and
  // still exists. Offered() takes the present state as offered, so one change is offered once.
  bool ChangedOnDisk() const;
  void Offered();

private:
  Prompts& prompts_;
  std::string marksFolder_;
  std::string file_;
  std::string marked_;
  bool readOnly_ = false;
  modFileStamp::FileStamp stamp_;   // as last read or written
  modFileStamp::FileStamp offered_; // as last offered for reloading
};
