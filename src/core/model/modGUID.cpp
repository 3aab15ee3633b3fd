#include "core/model/modGUID.h"

#include <cstring>
#include <sys/random.h>

namespace modGUID {

bool NewGUIDBytes(unsigned char (&bytes)[16]) {
  // The system's random bytes are fetched a block at a time: a document of many items would
  // otherwise make one system call per item.
  thread_local unsigned char pool[4096];
  thread_local size_t used = sizeof pool;
  if (used + 16 > sizeof pool) {
    size_t got = 0;
    while (got < sizeof pool) {
      ssize_t n = ::getrandom(pool + got, sizeof pool - got, 0);
      if (n <= 0) return false;
      got += size_t(n);
    }
    used = 0;
  }
  std::memcpy(bytes, pool + used, sizeof bytes);
  std::memset(pool + used, 0, sizeof bytes); // each value is handed out once
  used += sizeof bytes;
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4, random
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // the standard variant
  return true;
}

} // namespace modGUID
