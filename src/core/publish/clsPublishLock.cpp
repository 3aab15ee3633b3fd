/*
 * Guards a menu folder with an exclusive flock on a file in it. The lock belongs to the open
 * descriptor, which the object owns, so closing it releases the lock; the process number in the
 * file only serves the refusal message.
 */
#include "core/publish/clsPublishLock.h"

#include "core/import/modSiteWalk.h"
#include "core/publish/modMenuFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

Made<std::unique_ptr<clsPublishLock>> clsPublishLock::Take(const std::string& folder) {
  const std::string path = folder + "/" + modMenuFolder::kLockFile;
  // Opened without O_TRUNC, since the lock is not yet held and truncating would erase the holder's
  // name.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0)
    return {Outcome::Failed("The publish cannot lock its menu folder [" + path + "]: " + modSiteWalk::SystemReason(errno) + ".")};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    char holder[64] = {};
    ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    // The file is still empty when the holder has locked it but not yet written its name.
    std::string who = got > 0 ? std::string(holder, static_cast<size_t>(got)) : std::string("another process");
    while (!who.empty() && (who.back() == '\n' || who.back() == '\0')) who.pop_back();
    return {Outcome::Failed("Another publish or undo is running in this site (" + who +
                            "); try again when it has finished.")};
  }
  // The holder's name, written only when it changes, so that a publish that changes nothing
  // writes nothing. Failing to write it, the lock holds all the same.
  const std::string me = "process " + std::to_string(::getpid()) + "\n";
  char was[64] = {};
  if (::pread(fd, was, sizeof was - 1, 0) != static_cast<ssize_t>(me.size()) || me != was) {
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, me.data(), me.size(), 0);
  }
  return {Outcome::Done(), std::unique_ptr<clsPublishLock>(new clsPublishLock(fd, path))};
}

clsPublishLock::~clsPublishLock() {
  if (fd_ >= 0) ::close(fd_);
}

// Setting fd_ to -1 makes a second call and the destructor do nothing.
void clsPublishLock::Remove() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}
