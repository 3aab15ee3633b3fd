#include "core/files/clsCypher.h"
#include "core/files/modScramble.h"
#include "support/ReferenceCypher.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

using modScramble::Scramble;
using modScramble::Unscramble;

namespace {

std::string RandomBytes(std::mt19937& gen, size_t n) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(byte(gen));
  return s;
}

// A key of hexadecimal characters like the program's own, or any bytes.
std::string RandomKey(std::mt19937& gen, size_t n, bool anyBytes) {
  static const char hex[] = "0123456789ABCDEF";
  std::uniform_int_distribution<int> pick(0, anyBytes ? 255 : 15);
  std::string k(n, '\0');
  for (char& c : k) c = anyBytes ? static_cast<char>(pick(gen)) : hex[pick(gen)];
  return k;
}

} // namespace

// The fast rounds must give the round-by-round loop's bytes exactly, in both directions, across
// the lengths where the wavefront's start, middle and end meet and the key lengths that change
// the key's period.
TEST(Cypher, RoundsMatchTheStraightforwardLoop) {
  std::mt19937 gen(20240611);
  clsCypher cypher;
  for (size_t keyLength = 0; keyLength <= 40; ++keyLength) {
    std::string key = RandomKey(gen, keyLength, keyLength % 2 == 1);
    for (size_t n = 0; n <= 300; ++n) {
      std::string plain = RandomBytes(gen, n + 5);
      std::string fast = plain, slow = plain;
      cypher.EncryptRounds(fast, key);
      reference::Encrypt(slow, key);
      ASSERT_EQ(fast, slow) << "encrypt, key length " << keyLength << ", data length " << n;
      cypher.DecryptRounds(fast, key);
      reference::Decrypt(slow, key);
      ASSERT_EQ(fast, slow) << "decrypt, key length " << keyLength << ", data length " << n;
      ASSERT_EQ(fast, plain);
      // Deciphering foreign bytes must agree as well, not only undo the fast form.
      std::string foreign = RandomBytes(gen, n + 5), foreignSlow = foreign;
      cypher.DecryptRounds(foreign, key);
      reference::Decrypt(foreignSlow, key);
      ASSERT_EQ(foreign, foreignSlow) << "decrypt foreign, key length " << keyLength << ", data length " << n;
    }
  }
}

// Long buffers run mostly in the vector part, through many turns of the key's period.
TEST(Cypher, LongBuffersMatchTheStraightforwardLoop) {
  std::mt19937 gen(7);
  clsCypher cypher;
  for (size_t n : {1000u, 4099u, 65536u + 13u}) {
    for (std::string key : {std::string(modScramble::kScrambleKey), RandomKey(gen, 5, true), RandomKey(gen, 300, true)}) {
      std::string plain = RandomBytes(gen, n), fast = plain, slow = plain;
      cypher.EncryptRounds(fast, key);
      reference::Encrypt(slow, key);
      ASSERT_EQ(fast, slow) << n << " bytes, key length " << key.size();
      cypher.DecryptRounds(fast, key);
      reference::Decrypt(slow, key);
      ASSERT_EQ(fast, slow) << n << " bytes, key length " << key.size();
    }
  }
}

TEST(Cypher, ScrambleRoundTrips) {
  std::string everyByte;
  for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
  const std::string texts[] = {
      "", "a", std::string(modScramble::kScrambleKey.size(), 'k'), std::string(modScramble::kScrambleKey.size() + 1, 'k'),
      everyByte, everyByte + everyByte + everyByte, "<Item>\r\n\t<Label>x%20y</Label>\r\n</Item>\r\n",
  };
  for (const std::string& t : texts) {
    std::string s = Scramble(t);
    EXPECT_EQ(s.size(), 2 * (t.size() + 5));
    EXPECT_EQ(s.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(Unscramble(s), t) << "length " << t.size();
  }
}

// The random bytes come from 1..254, three in front and two behind, and differ between calls.
TEST(Cypher, RandomBytesVaryAndStayInRange) {
  const std::string text = "same text";
  bool differed = false;
  std::string first = Scramble(text);
  for (int i = 0; i < 50; ++i) {
    std::string s = Scramble(text);
    ASSERT_EQ(s.size(), first.size());
    ASSERT_EQ(Unscramble(s), text);
    differed |= s != first;
    std::string buffer = clsCypher::FromHex(s);
    reference::Decrypt(buffer, modScramble::kScrambleKey);
    for (size_t at : {size_t{0}, size_t{1}, size_t{2}, buffer.size() - 2, buffer.size() - 1}) {
      auto byte = static_cast<unsigned char>(buffer[at]);
      EXPECT_TRUE(byte >= 1 && byte <= 254) << "random byte " << int(byte) << " at " << at;
    }
    EXPECT_EQ(buffer.substr(3, text.size()), text);
  }
  EXPECT_TRUE(differed);
}

TEST(Cypher, EmptyTextScramblesToTenDigits) {
  std::string s = Scramble("");
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(Unscramble(s), "");
}

TEST(Cypher, LowerCaseDigitsRead) {
  std::string s = Scramble("Lower case");
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(Unscramble(s), "Lower case");
}

TEST(Cypher, FewerThanFiveBytesFail) {
  for (const char* text : {"", "AB", "12345678"})
    EXPECT_THROW(Unscramble(text), std::runtime_error) << '"' << text << '"';
  EXPECT_THROW(clsCypher().DecryptByte("abcd", "key"), std::runtime_error);
  // Nine digits read as five bytes (the odd last digit is a byte alone), which is enough.
  EXPECT_NO_THROW(Unscramble("123456789"));
}

TEST(Cypher, HexadecimalForm) {
  struct Case {
    std::string hex;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"00", std::string(1, '\0')},
      {"0aFf", "\x0a\xff"},
      {"A", "\x0a"},       // an odd last character is a pair alone
      {"1G", "\x01"},      // reading stops at the first character that is not a digit
      {"G1", std::string(1, '\0')}, // no digit reads as 0
      {"  ", std::string(1, '\0')},
      {"7f8", "\x7f\x08"},
  };
  for (const Case& c : cases) EXPECT_EQ(clsCypher::FromHex(c.hex), c.bytes) << '"' << c.hex << '"';
  EXPECT_EQ(clsCypher::ToHex(std::string("\x00\x0f\xa0\xff", 4)), "000FA0FF");
}

TEST(Cypher, ProgressAfterEachRound) {
  for (size_t n : {0u, 500u}) {
    for (bool encrypt : {true, false}) {
      clsCypher cypher;
      std::vector<int> seen;
      cypher.Progress = [&](int percent) { seen.push_back(percent); };
      std::string data(n + 5, 'x');
      if (encrypt) cypher.EncryptRounds(data, "key");
      else cypher.DecryptRounds(data, "key");
      ASSERT_EQ(seen.size(), 16u) << n;
      EXPECT_EQ(seen.front(), 6);
      EXPECT_EQ(seen.back(), 100);
      EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    }
  }
}
