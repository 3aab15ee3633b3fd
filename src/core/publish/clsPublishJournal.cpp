#include "core/publish/clsPublishJournal.h"

#include "core/import/modSiteWalk.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

Outcome WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return Outcome::Failed(modSiteWalk::SystemReason(put < 0 ? errno : EIO));
    text.remove_prefix(static_cast<size_t>(put));
  }
  if (::fdatasync(fd) != 0) return Outcome::Failed(modSiteWalk::SystemReason(errno));
  return Outcome::Done();
}

void SyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  int dir = ::open(slash == std::string::npos ? "." : path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

} // namespace

Made<std::unique_ptr<clsPublishJournal>> clsPublishJournal::Begin(const std::string& path,
                                                                  const std::vector<modPublish::UndoEntry>& carried) {
  // Made new beside its place and renamed over it, so that a journal carried over is never
  // lost half way, and a link planted at its place is replaced, never written through. It keeps
  // the pages' text: no one else need read it.
  const std::string fresh = path + ".new";
  ::unlink(fresh.c_str());
  int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return {Outcome::Failed(modSiteWalk::SystemReason(errno) + " [" + path + "]")};
  std::unique_ptr<clsPublishJournal> journal(new clsPublishJournal(fd, fresh));
  if (Outcome head = journal->Append(carried); !head) {
    journal->Drop();
    return {head};
  }
  if (std::rename(fresh.c_str(), path.c_str()) != 0) {
    Outcome failed = Outcome::Failed(modSiteWalk::SystemReason(errno) + " [" + path + "]");
    journal->Drop();
    return {failed};
  }
  journal->path_ = path;
  SyncFolderOf(path);
  return {Outcome::Done(), std::move(journal)};
}

clsPublishJournal::~clsPublishJournal() { Close(); }

void clsPublishJournal::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Outcome clsPublishJournal::Append(const std::vector<modPublish::UndoEntry>& entries) {
  // The first append writes the head line with the entries.
  const bool first = ::lseek(fd_, 0, SEEK_END) == 0;
  Outcome put = WriteAll(fd_, modPublish::UndoText(entries, first));
  if (!put) put = Outcome::Failed(put.reason() + " [" + path_ + "]");
  return put;
}

Outcome clsPublishJournal::Keep(const std::string& undoPath) {
  Close();
  if (std::rename(path_.c_str(), undoPath.c_str()) != 0)
    return Outcome::Failed(modSiteWalk::SystemReason(errno) + " [" + undoPath + "]");
  SyncFolderOf(undoPath);
  return Outcome::Done();
}

void clsPublishJournal::Drop() {
  Close();
  ::unlink(path_.c_str());
}
