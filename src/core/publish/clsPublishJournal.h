#pragma once
#include "core/base/Outcome.h"
#include "core/publish/modPublish.h"

#include <memory>
#include <string>
#include <vector>

// What a running publish replaces, kept on the disk before it is replaced: each entry is
// appended and flushed before the page or the menu folder changes, so that after a kill, a
// crash or a full disk the journal still undoes every change made. A publish that ends keeps it
// as the undo file, or drops it when it changed nothing.
class clsPublishJournal {
public:
  // Starts the journal at path with the entries carried over from one that a publish before did
  // not finish (the whole of them on the disk before the new journal replaces the old).
  static Made<std::unique_ptr<clsPublishJournal>> Begin(const std::string& path,
                                                         const std::vector<modPublish::UndoEntry>& carried = {});
  ~clsPublishJournal();
  clsPublishJournal(const clsPublishJournal&) = delete;
  clsPublishJournal& operator=(const clsPublishJournal&) = delete;

  // The entries on the disk, or failed saying why (a full disk): then nothing they name may change.
  Outcome Append(const std::vector<modPublish::UndoEntry>& entries);
  // Ends the journal as the undo file at undoPath.
  Outcome Keep(const std::string& undoPath);
  // Ends the journal and removes it.
  void Drop();

private:
  clsPublishJournal(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  void Close();
  int fd_;
  std::string path_;
};
