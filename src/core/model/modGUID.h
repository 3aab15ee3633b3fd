#pragma once
#include <string>

namespace modGUID {
// The 16 bytes of a fresh random GUID (version 4); false when the system's random source fails.
bool NewGUIDBytes(unsigned char (&bytes)[16]);
}
