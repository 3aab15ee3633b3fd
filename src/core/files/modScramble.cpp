/*
 * Both directions pass the same key and flag to clsCypher, so a change must be made in both.
 */
#include "core/files/modScramble.h"

#include "core/files/clsCypher.h"

namespace modScramble {

std::string Scramble(std::string_view text) {
  return clsCypher().EncryptString(text, kScrambleKey, true);
}

std::string Unscramble(std::string_view text) {
  return clsCypher().DecryptString(text, kScrambleKey, true);
}

} // namespace modScramble
