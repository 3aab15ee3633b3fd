/*
 * Warns the user before two editors overwrite each other's work on one file. MayOpen looks for
 * another editor's mark before a file is read; Took then places this editor's own mark and notes
 * the file's stamp, which MayOverwrite and ChangedOnDisk compare with the file on disk. Release
 * takes the mark away again, at the latest when the guard is destroyed.
 */
#include "core/app/clsFileGuard.h"

#include "core/files/modFileMark.h"
#include "core/model/modCommon.h"

using modFileStamp::StampOf;

clsFileGuard::~clsFileGuard() { Release(); }

bool clsFileGuard::MayOpen(const std::string& file, bool& readOnly) {
  readOnly = false;
  if (marksFolder_.empty() || !modCommon::FileExists(file, true)) return true;
  if (!modFileMark::OtherEditor(marksFolder_, file)) return true;
  const int answer = prompts_.Choose(
      "The tree [" + modCommon::FileNameOf(file) + "] is open in another Branchwork window, where it may be " +
          "changed and saved.\r\nOpen it read-only (Save then asks for a new name), or open it anyway?",
      {"Open Read-Only", "Open Anyway", "Cancel"}, 0, 2, PromptIcon::Exclamation);
  if (answer == 2) return false;
  readOnly = answer == 0;
  return true;
}

void clsFileGuard::Took(const std::string& file, bool readOnly) {
  // A file opened read-only gets no mark, so other editors are not warned of it.
  const std::string mark = readOnly ? std::string() : file;
  // Saving to the same file again leaves its mark in place.
  if (mark != marked_) {
    if (!marked_.empty() && !marksFolder_.empty()) modFileMark::Remove(marksFolder_, marked_);
    marked_.clear();
    if (!mark.empty() && !marksFolder_.empty()) {
      // The mark only warns other editors: a folder that takes none costs the user nothing here.
      if (modFileMark::Place(marksFolder_, mark)) marked_ = mark;
    }
  }
  file_ = file;
  readOnly_ = readOnly;
  stamp_ = offered_ = StampOf(file);
}

void clsFileGuard::Release() {
  if (!marked_.empty() && !marksFolder_.empty()) modFileMark::Remove(marksFolder_, marked_);
  marked_.clear();
  file_.clear();
  readOnly_ = false;
  stamp_ = offered_ = {};
}

clsFileGuard::Overwrite clsFileGuard::MayOverwrite() {
  if (file_.empty() || !stamp_.exists) return Overwrite::Yes;
  const modFileStamp::FileStamp now = StampOf(file_);
  if (now == stamp_) return Overwrite::Yes;
  const int answer = prompts_.Choose(
      "The file [" + modCommon::FileNameOf(file_) + "] was changed on disk since it was opened or last saved, " +
          "by another program or another window.\r\nOverwrite it with this document, or save this document " +
          "under another name?",
      {"Overwrite", "Save As\x85", "Cancel"}, 1, 2, PromptIcon::Exclamation);
  return answer == 0 ? Overwrite::Yes : answer == 1 ? Overwrite::SaveAs : Overwrite::Cancel;
}

bool clsFileGuard::ChangedOnDisk() const {
  if (file_.empty() || !stamp_.exists) return false;
  const modFileStamp::FileStamp now = StampOf(file_);
  // stamp_ is the file as last taken, offered_ as last offered: a change from S1 to S2 is reported
  // until Offered notes S2, and a change to S3 is reported again. MayOverwrite still compares with
  // S1.
  return now.exists && !(now == stamp_) && !(now == offered_);
}

void clsFileGuard::Offered() { offered_ = StampOf(file_); }
