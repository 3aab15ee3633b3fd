#include "files/modScramble.h"

#include "files/clsCypher.h"

namespace modCommon {

std::string Scramble(std::string_view text) {
  return clsCypher().EncryptString(text, kScrambleKey, true);
}

std::string Unscramble(std::string_view text) {
  return clsCypher().DecryptString(text, kScrambleKey, true);
}

} // namespace modCommon
