#include "core/files/modAtomicFile.h"

#include "core/model/modCommon.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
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

// A new temporary file beside target. Its name is short, so it fits wherever the final name fits.
struct TempFile {
  int fd = -1;
  std::string name;
  explicit TempFile(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    for (;;) {
      name = folder + ".~bw" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) return;
      if (errno != EEXIST) Fail(errno);
    }
  }
  // Nothing of a failed write is left behind.
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!name.empty()) ::unlink(name.c_str());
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
  // Closes the file (with its data on the disk when durable) and renames it over target.
  void Replace(const std::string& target, bool durable) {
    if (durable && ::fsync(fd) != 0) Fail(errno);
    int closing = ::close(fd);
    fd = -1;
    if (closing != 0) Fail(errno);
    if (std::rename(name.c_str(), target.c_str()) != 0) Fail(errno);
    name.clear();
    if (!durable) return;
    // The rename itself reaches the disk only with the folder.
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
};

} // namespace

void WriteFileText(const std::string& path, std::string_view text, bool durable) {
  // The user's own file may be a link to where it really lives: that file is written, so the
  // link stays. A generated file replaces whatever stands at its place, a planted link included.
  std::string target = durable ? FollowLinks(path) : path;
  struct stat st {};
  bool replacing = ReplaceableFile(target, st);
  TempFile temp(target);
  if (replacing) temp.Keep(st);
  temp.Write(text.data(), text.size());
  temp.Replace(target, durable);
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

void WriteFilePieces(const std::string& path, const std::vector<std::string_view>& pieces, bool durable) {
  std::string target = durable ? FollowLinks(path) : path;
  struct stat st {};
  bool replacing = ReplaceableFile(target, st);
  TempFile temp(target);
  if (replacing) temp.Keep(st);
  for (std::string_view piece : pieces) temp.Write(piece.data(), piece.size());
  temp.Replace(target, durable);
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
