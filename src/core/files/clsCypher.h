#pragma once
#include <functional>
#include <string>
#include <string_view>

// The cipher behind scrambled texts. Five random bytes (three in front, two behind) are added
// before the 16 rounds, so the same text scrambles differently each time. It obscures text; it
// does not protect it: the key is in every copy of the program.
//
// Bytes travel in std::string, one byte per character.
class clsCypher {
public:
  // Raised after each of the 16 rounds with the share done in percent.
  std::function<void(int percent)> Progress;

  std::string EncryptString(std::string_view text, std::string_view key, bool outputInHex);
  // Throws std::runtime_error when the input holds fewer than 5 bytes.
  std::string DecryptString(std::string_view text, std::string_view key, bool inputInHex);

  // The result is 5 bytes longer than data.
  std::string EncryptByte(std::string_view data, std::string_view key);
  // The result is 5 bytes shorter than data; throws std::runtime_error below 5 bytes.
  std::string DecryptByte(std::string_view data, std::string_view key);

  // The 16 rounds alone, in place on a buffer that already holds the random bytes.
  void EncryptRounds(std::string& buffer, std::string_view key);
  void DecryptRounds(std::string& buffer, std::string_view key);

  // Two upper-case hexadecimal digits per byte.
  static std::string ToHex(std::string_view bytes);
  // Pairs of characters from the start, each read as a hexadecimal number up to its first
  // character that is not a digit (none reads as 0); an odd last character is a pair alone.
  static std::string FromHex(std::string_view hex);
};
