/*
 * Checks the conversions between UTF-8, as fields show it, and the single-byte text and ASCII
 * links that are stored. Text keeps a character as one byte where the code page has it and as a
 * decimal reference otherwise, while links escape the UTF-8 bytes with percent signs. The way to
 * UTF-8 must decode no more than the way back can restore, since a value that passes through a
 * field unedited has to return byte for byte. Most tests are tables of single conversions, and two
 * run both directions in turn.
 */
#include "core/model/modCodePage.h"

#include <gtest/gtest.h>

#include <string>

using namespace modCodePage;

namespace {
// One conversion with its expected result. The texts are std::string so that they can hold a zero
// byte, and name is printed when the row fails.
struct Case {
  const char* name;
  std::string from;
  std::string to;
};
} // namespace

// The Greek capital CE A9 is U+03A9, so it becomes &#937;. U+0081 keeps its byte because the code
// page leaves 81 free, but byte 80 is the euro sign, so U+0080 needs a reference. Some literals
// are split, as before the d in the Polish word, because a hex escape would otherwise take in the
// next letter.
TEST(CodePage, TextFromUtf8KeepsEveryCharacterAsAByteOrAReference) {
  const Case cases[] = {
      {"ascii and markup", "<b>Home</b> & more", "<b>Home</b> & more"},
      {"accented letters of the code page", "Caf\xC3\xA9 \xC3\x9F", "Caf\xE9 \xDF"},
      {"typographic characters of the code page", "\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9C", "\x80 \x96 \x93"},
      {"greek", "\xCE\xA9\xCF\x81", "&#937;&#961;"},
      {"japanese", "\xE4\xBC\x9A", "&#20250;"},
      {"polish", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "&#321;\xF3" "d&#378;"},
      {"rupee sign", "\xE2\x82\xB9 500", "&#8377; 500"},
      {"emoji outside the basic plane", "\xF0\x9F\x98\x80", "&#128512;"},
      {"hebrew", "\xD7\xA9", "&#1513;"},
      {"a control character the code page leaves unassigned", "\xC2\x81", "\x81"},
      {"a control character the code page has no place for", "\xC2\x80", "&#128;"},
      {"a reference typed as text stays", "&#937;", "&#937;"},
      {"zero byte", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFromUtf8(c.from), c.to) << c.name;
}

// 65533 is U+FFFD, the replacement character. A sequence that starts well but is cut short gives
// one replacement for all its bytes, so E4 BC gives one. Where the second byte is already not
// allowed, as A0 after ED, each byte gives its own, so ED A0 80 gives three. The intact character
// after the break is kept.
TEST(CodePage, BrokenUtf8BecomesAVisibleReplacementNeverAQuestionMark) {
  const Case cases[] = {
      {"a byte of another code page", "Caf\xE9!", "Caf&#65533;!"},
      {"a lone continuation byte", "a\x80" "b", "a&#65533;b"},
      {"a sequence cut short by the end", "a\xE4\xBC", "a&#65533;"},
      {"a sequence cut short by ascii", "\xE4\xBC" "b", "&#65533;b"},
      {"an encoded lone surrogate", "\xED\xA0\x80", "&#65533;&#65533;&#65533;"},
      {"an overlong slash", "\xC0\xAF", "&#65533;&#65533;"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;"},
      {"a replacement character typed", "\xEF\xBF\xBD", "&#65533;"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFromUtf8(c.from), c.to) << c.name;
}

// A reference is decoded only if it is decimal, has no leading zero, ends in a semicolon and names
// a valid character outside the code page. &#233; has to stay: shown as a letter, it would be
// stored as the byte E9 and the file would change.
TEST(CodePage, TextToUtf8ShowsOnlyTheReferencesItWrites) {
  const Case cases[] = {
      {"references outside the code page", "&#937;&#961; &#128512;", "\xCE\xA9\xCF\x81 \xF0\x9F\x98\x80"},
      {"the code page's own bytes", "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"a reference to a character inside the code page", "&#233; &#38; &#65;", "&#233; &#38; &#65;"},
      {"a reference the browser reads as the code page's", "&#150;", "&#150;"},
      {"an unfinished reference", "&#937 and &#", "&#937 and &#"},
      {"a reference at the very end without its semicolon", "x&#9", "x&#9"},
      {"a & that starts no reference", "Tom & Jerry &amp; &x", "Tom & Jerry &amp; &x"},
      {"a hexadecimal reference stays as written", "&#x3A9;", "&#x3A9;"},
      {"a leading zero stays as written", "&#0937;", "&#0937;"},
      {"a reference to a surrogate half", "&#55296;", "&#55296;"},
      {"a reference past U+10FFFF", "&#1114112; &#99999999;", "&#1114112; &#99999999;"},
      {"a named reference", "&Omega;", "&Omega;"},
      {"an ampersand just before a reference", "&&#937;", "&\xCE\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToUtf8(c.from), c.to) << c.name;
}

TEST(CodePage, TextSurvivesTheFieldByteForByte) {
  // Whatever a file holds goes to a field and comes back unchanged when the user does not edit it.
  const std::string stored[] = {
      "&#937; &#x3A9; &#0937; &#233; &#150; &#55296; &#1114112; & &#; &#937",
      "Caf\xE9 \x80\x81\x8D\x8F\x90\x9D\xFF",
      "&#128512;&#65533;",
  };
  for (const std::string& s : stored) EXPECT_EQ(TextFromUtf8(TextToUtf8(s)), s) << s;
  std::string all;
  // i is an int so that it can reach 256 and end the loop. The run includes the bytes that the
  // code page leaves unassigned, which must survive as well.
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(TextFromUtf8(TextToUtf8(all)), all);
}

// Unlike text, a link escapes even the letters that the code page has. ASCII is left alone, spaces
// and percent signs included, so an escape that was typed is not escaped again.
TEST(CodePage, LinkFromUtf8EscapesEveryCharacterOutsideAscii) {
  const Case cases[] = {
      {"ascii stays as typed", "http://x.org/a b.html?q=1%2F&r=%20#top", "http://x.org/a b.html?q=1%2F&r=%20#top"},
      {"chinese file name", "\xE6\x9C\x83\xE7\xA4\xBE.html", "%E6%9C%83%E7%A4%BE.html"},
      {"a letter of the code page", "caf\xC3\xA9.html", "caf%C3%A9.html"},
      {"emoji", "\xF0\x9F\x98\x80", "%F0%9F%98%80"},
      {"broken utf-8", "a\xE9" "b", "a%EF%BF%BDb"},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkFromUtf8(c.from), c.to) << c.name;
}

// %20 stays escaped because a decoded space would not be escaped again on the way back, and
// lower-case escapes stay because they would return in capitals. After the broken %E6, decoding
// starts afresh at %C3 and still finds the valid pair.
TEST(CodePage, LinkToUtf8DecodesOnlyEscapedCharactersOutsideAscii) {
  const Case cases[] = {
      {"escaped utf-8", "%E6%9C%83%E7%A4%BE.html", "\xE6\x9C\x83\xE7\xA4\xBE.html"},
      {"escaped ascii stays escaped", "a%20b%2Fc%25d", "a%20b%2Fc%25d"},
      {"lower-case escapes stay as written", "%e6%9c%83", "%e6%9c%83"},
      {"a sequence cut short", "%E6%9C.html", "%E6%9C.html"},
      {"an overlong slash", "%C0%AF", "%C0%AF"},
      {"an escaped surrogate half", "%ED%A0%80", "%ED%A0%80"},
      {"an escape of the code page's byte", "caf%E9", "caf%E9"},
      {"a valid sequence after a broken one", "%E6%C3%A9", "%E6\xC3\xA9"},
      {"an escaped replacement character", "%EF%BF%BD", "\xEF\xBF\xBD"},
      {"an unfinished escape", "%E", "%E"},
      {"a raw byte of the code page", "caf\xE9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkToUtf8(c.from), c.to) << c.name;
}

// The promise covers ASCII links only: a raw byte E9 is shown as a letter and would be stored as
// %C3%A9. The rows mix valid sequences with broken ones and stray percent signs.
TEST(CodePage, AsciiLinksSurviveTheFieldByteForByte) {
  const std::string stored[] = {"%E6%9C%83%20x%2F", "%e6%9c%83", "%C0%AF%ED%A0%80%E6", "a%%%E6%9C%83%", "%EF%BF%BD"};
  for (const std::string& s : stored) EXPECT_EQ(LinkFromUtf8(LinkToUtf8(s)), s) << s;
}
