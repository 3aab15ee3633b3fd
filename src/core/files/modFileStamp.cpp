/*
 * One stat call fills the whole stamp, so its fields belong together.
 */
#include "core/files/modFileStamp.h"

#include <sys/stat.h>

namespace modFileStamp {

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  // Every stat failure, not only a missing file, gives the default stamp, so two failures compare
  // equal.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return {true,
          static_cast<int64_t>(st.st_mtim.tv_sec),
          static_cast<int64_t>(st.st_mtim.tv_nsec),
          static_cast<uint64_t>(st.st_size),
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<int64_t>(st.st_ctim.tv_sec),
          static_cast<int64_t>(st.st_ctim.tv_nsec)};
}

} // namespace modFileStamp
