#include "core/files/modAtomicFile.h"

#include "core/model/modCommon.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace modAtomicFile {

using modCommon::FileBytes;
using modCommon::ReadFileBytes;

namespace {

[[noreturn]] void Fail(int error, const std::string& detail = {}) {
  std::string reason = std::strerror(error);
  throw std::runtime_error(detail.empty() ? reason : reason + " [" + detail + "]");
}

// The file a path names once its links are followed, also when the last one names nothing yet.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) Fail(ec.value(), path);
    path = target.is_absolute() ? target.string() : (std::filesystem::path(path).parent_path() / target).string();
  }
  Fail(ELOOP, path);
}

// What stands at target: a regular file that may be replaced (true, with its stat filled in),
// nothing or a link (false), or something that must not be replaced - a folder, a device, a
// read-only file - which throws. A file without write bits is read-only even for a user whom the
// system would let write it anyway.
bool ReplaceableFile(const std::string& target, struct stat& st) {
  if (::lstat(target.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) throw std::runtime_error("Path/File access error: " + target + " is a folder");
  if (S_ISLNK(st.st_mode)) return false; // replaced, never written through
  if (!S_ISREG(st.st_mode)) throw std::runtime_error("Not a regular file [" + target + "]");
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0) Fail(EACCES, target);
  return true;
}

// A new temporary file beside target, in the folder open as dir (AT_FDCWD: names are paths). Its
// name is short, so it fits wherever the final name fits; it is made new, never through a link.
struct TempFile {
  int dir = AT_FDCWD;
  int fd = -1;
  std::string name;
  TempFile(const std::string& target, int folder = AT_FDCWD) : dir(folder) {
    static std::atomic<unsigned> counter{0};
    size_t slash = target.rfind('/');
    std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    for (;;) {
      name = prefix + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
      fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) return;
      if (errno != EEXIST) Fail(errno);
    }
  }
  // Nothing of a failed write is left behind.
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!name.empty()) ::unlinkat(dir, name.c_str(), 0);
  }
  void Write(const char* data, size_t size) {
    while (size > 0) {
      ssize_t put = ::write(fd, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) Fail(put < 0 ? errno : EIO);
      data += put;
      size -= static_cast<size_t>(put);
    }
  }
  // Gives the file the permissions and, where the system allows, the owner of the file it
  // replaces (set-id bits are not carried over to new content).
  void Keep(const struct stat& st) {
    // Another user may only give the group, if that; failing both, the file stays ours.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    if (::fchmod(fd, st.st_mode & 0777) != 0) Fail(errno);
  }
  // The file is the user's alone, whatever the umask and whatever the file it replaces allowed.
  void MakePrivate() {
    if (::fchmod(fd, 0600) != 0) Fail(errno);
  }
  // Closes the file (with its data on the disk when durable) and renames it over target.
  void Replace(const std::string& target, bool durable) {
    if (durable && ::fsync(fd) != 0) Fail(errno);
    int closing = ::close(fd);
    fd = -1;
    if (closing != 0) Fail(errno);
    if (::renameat(dir, name.c_str(), dir, target.c_str()) != 0) Fail(errno);
    name.clear();
    if (!durable) return;
    // The rename itself reaches the disk only with the folder.
    if (dir != AT_FDCWD) {
      ::fsync(dir);
      return;
    }
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
      ::fsync(folderFd);
      ::close(folderFd);
    }
  }
};

// Writes the pieces to path as a whole: a Shared file replaced keeps its mode and owner, and a
// link at path is written through when durable; a Private file is 0600 and replaces a link.
void WriteWhole(const std::string& path, const std::vector<std::string_view>& pieces, bool durable, Access access) {
  std::string target = durable && access == Access::Shared ? FollowLinks(path) : path;
  struct stat st {};
  bool replacing = ReplaceableFile(target, st);
  TempFile temp(target);
  if (access == Access::Private) temp.MakePrivate();
  else if (replacing) temp.Keep(st);
  for (std::string_view piece : pieces) temp.Write(piece.data(), piece.size());
  temp.Replace(target, durable);
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

} // namespace

void WriteFileText(const std::string& path, std::string_view text, bool durable, Access access) {
  WriteWhole(path, {text}, durable, access);
}

bool WriteFileTextIfChanged(const std::string& path, std::string_view text, bool durable) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == text.size()) {
    FileBytes now = ReadFileBytes(path);
    if (now.size == text.size() && std::memcmp(now.data.get(), text.data(), text.size()) == 0) return false;
  }
  WriteFileText(path, text, durable);
  return true;
}

void WriteFilePieces(const std::string& path, const std::vector<std::string_view>& pieces, bool durable, Access access) {
  WriteWhole(path, pieces, durable, access);
}

Staged::~Staged() {
  if (fd >= 0) ::close(fd);
  if (!temp.empty() && dir >= 0) ::unlinkat(dir, temp.c_str(), 0);
  if (dir >= 0) ::close(dir);
}

std::unique_ptr<Staged> StageInside(const std::string& root, const std::string& relative, std::string_view text) {
  auto staged = std::make_unique<Staged>();
  staged->dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (staged->dir < 0) Fail(errno, root);
  // Each folder on the way is opened from the one before, refusing a link.
  size_t start = 0;
  for (size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
    std::string part = relative.substr(start, slash - start);
    int next = ::openat(staged->dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      if (errno == ELOOP || errno == ENOTDIR) throw std::runtime_error("its folder " + relative.substr(0, slash) + " is a link now");
      Fail(errno, relative);
    }
    ::close(staged->dir);
    staged->dir = next;
  }
  staged->name = relative.substr(start);
  const std::string& name = staged->name;
  struct stat st {};
  bool replacing = ::fstatat(staged->dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (replacing && S_ISLNK(st.st_mode)) throw std::runtime_error("it was made a link since the site was read");
  if (replacing && !S_ISREG(st.st_mode)) throw std::runtime_error("Not a regular file [" + relative + "]");
  if (replacing && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::faccessat(staged->dir, name.c_str(), W_OK, 0) != 0))
    Fail(EACCES, relative);
  TempFile temp(name, staged->dir);
  if (replacing) temp.Keep(st);
  temp.Write(text.data(), text.size());
  // The staged file owns the temporary file from here on.
  staged->fd = std::exchange(temp.fd, -1);
  staged->temp = std::exchange(temp.name, std::string());
  return staged;
}

void FlushStaged(const std::vector<std::unique_ptr<Staged>>& files) {
#ifdef __linux__
  // Every file's data on its way to the disk first, so that each sync below mostly waits for
  // writes already under way, and the first one commits what the others need with it.
  for (const auto& f : files) (void)::sync_file_range(f->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  for (const auto& f : files) {
    if (::fsync(f->fd) != 0) Fail(errno, f->name);
    int closing = ::close(f->fd);
    f->fd = -1;
    if (closing != 0) Fail(errno, f->name);
  }
}

void PlaceStaged(Staged& file) {
  if (file.fd >= 0) throw std::logic_error("a staged file is placed before it is flushed");
  if (::renameat(file.dir, file.temp.c_str(), file.dir, file.name.c_str()) != 0) Fail(errno, file.name);
  file.temp.clear();
}

void SyncFolders(const std::vector<std::unique_ptr<Staged>>& files) {
  // The renames reach the disk with their folders, each folder once.
  std::set<std::pair<dev_t, ino_t>> synced;
  for (const auto& f : files) {
    struct stat st {};
    if (::fstat(f->dir, &st) == 0 && synced.emplace(st.st_dev, st.st_ino).second) ::fsync(f->dir);
  }
}

void WriteFileInside(const std::string& root, const std::string& relative, std::string_view text) {
  std::vector<std::unique_ptr<Staged>> one;
  one.push_back(StageInside(root, relative, text));
  FlushStaged(one);
  PlaceStaged(*one[0]);
  SyncFolders(one);
}

void MakeFolders(const std::string& path, Access access) {
  std::string level;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    level = path.substr(0, slash);
    start = slash + 1;
    if (level.empty()) continue;
    if (::mkdir(level.c_str(), access == Access::Private ? 0700 : 0777) == 0) {
      // The umask takes nothing from a private folder, nor adds to it.
      if (access == Access::Private && ::chmod(level.c_str(), 0700) != 0) Fail(errno, level);
      continue;
    }
    if (errno != EEXIST) Fail(errno, level);
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) Fail(errno, path);
  if (!S_ISDIR(st.st_mode)) throw std::runtime_error("Not a folder [" + path + "]");
  // A private folder of ours made by an earlier version is closed to others too.
  if (access == Access::Private && st.st_uid == ::geteuid() && (st.st_mode & 0077) != 0 &&
      ::chmod(path.c_str(), st.st_mode & 0700) != 0)
    Fail(errno, path);
}

void RemoveLeftTemps(const std::string& folder) {
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd < 0) return;
  int listed = ::dup(dir.fd);
  DIR* d = listed < 0 ? nullptr : ::fdopendir(listed);
  if (!d) {
    if (listed >= 0) ::close(listed);
    return;
  }
  std::vector<std::string> left;
  while (const dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (!name.starts_with(kTempPrefix) || !name.ends_with(".tmp")) continue;
    // .~bw<pid>-<n>.tmp: kept while its writer runs.
    long pid = std::strtol(e->d_name + kTempPrefix.size(), nullptr, 10);
    if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    left.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : left) ::unlinkat(dir.fd, name.c_str(), 0);
}

void CopyFileReplacing(const std::string& source, const std::string& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) Fail(errno, source);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{in};
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) throw std::runtime_error("File not found [" + source + "]");
  struct stat old {};
  ReplaceableFile(target, old);
  TempFile temp(target);
  std::unique_ptr<char[]> buffer(new char[1 << 16]);
  for (;;) {
    ssize_t got = ::read(in, buffer.get(), 1 << 16);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno, source);
    if (got == 0) break;
    temp.Write(buffer.get(), static_cast<size_t>(got));
  }
  temp.Replace(target, false);
}

} // namespace modAtomicFile
