#pragma once
#include <string>
#include <string_view>

// The scrambled form of texts, shared by tree files, their embedded images and the clipboard.
namespace modScramble {

// The program's key. Tree files and clipboard texts made by any copy of the program must read in
// every other, so this is part of the file format and never a setting. It obscures, it does not
// protect: anyone with the program can unscramble.
inline constexpr std::string_view kScrambleKey = "7C2E94A1D05B36F8E1A7430C9D62B5E8";

// Upper-case hexadecimal digits, 2 x (length + 5) of them.
std::string Scramble(std::string_view text);
// The text of a scrambled form; throws std::runtime_error for fewer than 10 digits.
std::string Unscramble(std::string_view text);

} // namespace modScramble
