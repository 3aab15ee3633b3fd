#pragma once
#include <cstdint>
#include <string>

// What tells that a file changed on disk since the editor read or wrote it: its time of change to
// the nanosecond, its size, which file it is (a file replaced by renaming another over it is a new
// file, even with the same size and time), and the time its entry last changed, which no program
// can set back (a copying tool may put back the time of change after rewriting the file).
namespace modFileStamp {

struct FileStamp {
  bool exists = false;
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  uint64_t size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t statusSeconds = 0;
  int64_t statusNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path (links followed); exists is false when there is none.
FileStamp StampOf(const std::string& path);

} // namespace modFileStamp
