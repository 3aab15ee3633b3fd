#pragma once
#include "core/base/Outcome.h"

#include <memory>
#include <string>

// One publish or undo at a time in a menu folder: the lock file there, locked while the work
// runs and naming the process that holds it, so that a second one is refused with that name.
// The lock goes with the object, also when the process is killed.
class clsPublishLock {
public:
  // Takes the lock in folder (which must exist), or fails naming the holder.
  static Made<std::unique_ptr<clsPublishLock>> Take(const std::string& folder);
  ~clsPublishLock();
  clsPublishLock(const clsPublishLock&) = delete;
  clsPublishLock& operator=(const clsPublishLock&) = delete;
  // Removes the lock file and lets go of the lock, so that an empty folder can go.
  void Remove();

private:
  clsPublishLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};
