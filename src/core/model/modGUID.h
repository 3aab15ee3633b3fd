#pragma once
#include <string>

namespace modGUID {
// A fresh random GUID as upper-case hexadecimal, grouped 8-4-4-4-12 with dashes or the 32 digits
// alone; the empty text when the system's random source fails.
std::string NewGUID(bool withDashes);
// The 16 bytes of a fresh random GUID (version 4); false when the system's random source fails.
bool NewGUIDBytes(unsigned char (&bytes)[16]);
}
