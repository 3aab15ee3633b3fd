#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// A name or a reason as one line of the command's output: control characters (a line break, the
// escape that starts a terminal's colours) written as \xNN, so that a file's name can neither
// split a line nor change the terminal.
inline std::string Printable(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
