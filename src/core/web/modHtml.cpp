/*
 * Turns stored bytes into characters, works on those characters, and writes them back as
 * ASCII-only HTML. Text comes in through Decode, which keeps markup as it is, or through TextOf,
 * which drops markup and also knows named references. Squeezed, Trimmed, URIDecoded and SameNoCase
 * work on the decoded characters, and Escaped is the way out. Malformed input does not fail: it
 * stays as literal text or, for an unclosed tag or comment, is dropped.
 */
#include "core/web/modHtml.h"

#include "core/model/modCodePage.h"

#include <cstdint>

namespace modHtml {
namespace {

char32_t FromByte(unsigned char b) { return modCodePage::CharOf(b); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character a reference stands for, as a browser reads it: a number beyond Unicode or a
// surrogate is the replacement character, and a number in 0x80-0x9F the Windows-1252 one.
char32_t NumberedChar(uint32_t n) {
  if (n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return 0xFFFD;
  // For example, "&#150;" gives 0x96, which is the en dash in Windows-1252 and not a control
  // character.
  if (n >= 0x80 && n < 0xA0) return modCodePage::CharOf(static_cast<unsigned char>(n));
  return n;
}

// A numeric character reference at text[i] ("&#" digits ";" or "&#x" hex digits ";"): its
// character, with i moved past it; false, with i unchanged, when none starts there.
bool NumericReference(std::string_view text, size_t& i, char32_t& c) {
  size_t j = i + 2;
  // The length is tested first, so text[i + 1] is read only when two characters are there.
  if (j > text.size() || text[i] != '&' || text[i + 1] != '#') return false;
  bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
  if (hex) ++j;
  size_t start = j;
  uint32_t n = 0;
  for (; j < text.size() && (hex ? IsHex(text[j]) : IsDigit(text[j])); ++j) {
    int d = IsDigit(text[j]) ? text[j] - '0' : (text[j] | 0x20) - 'a' + 10;
    // Once past 0x10FFFF the value stops growing, so a long row of digits cannot wrap round to a
    // valid character. The largest step, 0x10FFFF * 16 + 15, still fits in 32 bits.
    n = n > 0x10FFFF ? n : n * (hex ? 16 : 10) + d;
  }
  // Both a digit and the semicolon are required: "&#;" and "&#65" stay as written.
  if (j == start || j >= text.size() || text[j] != ';') return false;
  c = NumberedChar(n);
  i = j + 1;
  return true;
}

// The named references that item texts use; any other name stays as it is written.
struct Named {
  const char* name;
  char32_t c;
};
const Named kNamed[] = {{"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
                        {"apos", '\''},    {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},
                        {"trade", 0x2122}, {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014},
                        {"laquo", 0xAB},   {"raquo", 0xBB},   {"euro", 0x20AC},  {"middot", 0xB7},
                        {"bull", 0x2022},  {"rarr", 0x2192},  {"larr", 0x2190},  {"shy", 0xAD}};

// Expects text[i] to be "&", which the caller has tested. The scan takes at most eight letters or
// digits, enough for the longest name in the table. Names must match in case, and i and c change
// only on a match.
bool NamedReference(std::string_view text, size_t& i, char32_t& c) {
  size_t j = i + 1;
  while (j < text.size() && j - i <= 8 && (IsAlpha(text[j]) || IsDigit(text[j]))) ++j;
  if (j >= text.size() || text[j] != ';') return false;
  std::string_view name = text.substr(i + 1, j - i - 1);
  for (const Named& n : kNamed)
    if (name == n.name) {
      c = n.c;
      i = j + 1;
      return true;
    }
  return false;
}

bool IsSpace(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Covers the capitals of Windows-1252 only; other letters come back unchanged. 0xD7 is the
// multiplication sign, which has no small form, and the small form of 0x178 lies apart from it at
// 0xFF.
char32_t Lower(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c == 0x160 || c == 0x152 || c == 0x17D) return c + 1;
  if (c == 0x178) return 0xFF;
  return c;
}

} // namespace

std::u32string Decode(std::string_view bytes, bool references) {
  std::u32string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t c;
    if (references && NumericReference(bytes, i, c)) {
      out += c;
      continue;
    }
    // An "&" that starts no complete reference lands here too and is kept as a plain character.
    out += FromByte(static_cast<unsigned char>(bytes[i++]));
  }
  return out;
}

std::u32string TextOf(std::string_view html) {
  std::u32string out;
  out.reserve(html.size());
  for (size_t i = 0; i < html.size();) {
    char c = html[i];
    if (c == '<' && html.compare(i, 4, "<!--") == 0) {
      size_t end = html.find("-->", i + 4);
      // A comment that is never closed takes the rest of the text with it.
      i = end == std::string_view::npos ? html.size() : end + 3;
    } else if (c == '<' && i + 1 < html.size() && (IsAlpha(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!' || html[i + 1] == '?')) {
      // A tag; quoted attribute values may hold ">".
      char quote = 0;
      size_t j = i + 1;
      for (; j < html.size(); ++j) {
        if (quote) {
          if (html[j] == quote) quote = 0;
        } else if (html[j] == '"' || html[j] == '\'') {
          quote = html[j];
        } else if (html[j] == '>') {
          break;
        }
      }
      // A tag without its ">", perhaps because a quote stays open, also runs to the end of the
      // text.
      i = j < html.size() ? j + 1 : html.size();
    } else if (char32_t r; c == '&' && (NumericReference(html, i, r) || NamedReference(html, i, r))) {
      // The function that matched has already moved i past the reference, so it is not advanced
      // here.
      out += r;
    } else {
      // A "<" that opens no tag, as in "a < b", and an unknown reference are kept as text.
      out += FromByte(static_cast<unsigned char>(c));
      ++i;
    }
  }
  return out;
}

std::u32string Squeezed(std::u32string_view text) {
  std::u32string out;
  bool space = false;
  for (char32_t c : text) {
    if (IsSpace(c)) {
      // White space is only noted here and written before the next visible character. A run at the
      // start or the end therefore leaves nothing: "  a   b " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += U' ';
    space = false;
    out += c;
  }
  return out;
}

std::u32string Trimmed(std::u32string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && IsSpace(text[start])) ++start;
  while (end > start && IsSpace(text[end - 1])) --end;
  return std::u32string(text.substr(start, end - start));
}

// All or nothing: one bad escape or UTF-8 sequence returns the whole input, with no part of it
// decoded.
std::u32string URIDecoded(std::u32string_view text) {
  auto hex = [](char32_t c) -> int {
    if (c >= '0' && c <= '9') return int(c - '0');
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return int((c | 0x20) - 'a' + 10);
    return -1;
  };
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    // A run of escapes is one UTF-8 sequence or more.
    std::string bytes;
    while (i < text.size() && text[i] == '%') {
      if (i + 2 >= text.size() || hex(text[i + 1]) < 0 || hex(text[i + 2]) < 0)
        return std::u32string(text);
      bytes += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 3;
    }
    for (size_t k = 0; k < bytes.size();) {
      unsigned char b = static_cast<unsigned char>(bytes[k]);
      // The leading bits of the first byte tell how many bytes follow: 0xE2 >> 4 is 14, so two
      // more. A byte that cannot start a sequence gives -1.
      int more = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
      if (more < 0 || k + more >= bytes.size())
        return std::u32string(text);
      // The mask keeps the payload bits of the first byte. For "%E2%82%AC" it is 0x0F, so c goes
      // from 2 to 0x82 to 0x20AC, the euro sign.
      char32_t c = more == 0 ? b : b & (0x3F >> more);
      for (int m = 1; m <= more; ++m) {
        unsigned char n = static_cast<unsigned char>(bytes[k + m]);
        if ((n & 0xC0) != 0x80) return std::u32string(text);
        c = (c << 6) | (n & 0x3F);
      }
      static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
      // Refuses a character spelt with more bytes than it needs: "%C0%AF" would give 0x2F, below
      // the 0x80 that two bytes must reach. Surrogates and values beyond Unicode are refused too.
      if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::u32string(text);
      out += c;
      k += more + 1;
    }
  }
  return out;
}

bool SameNoCase(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string Escaped(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default:
      // The euro sign, 0x20AC, is written as "&#8364;".
      if (c < 0x80) out += static_cast<char>(c);
      else out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
    }
  }
  return out;
}

// References are decoded first; otherwise the "&" of a stored "&#8364;" would be escaped and the
// reader would see the code.
std::string Escaped(std::string_view text) { return Escaped(Decode(text, true)); }

// References are not decoded here, so "&#65;" in an address becomes "&amp;#65;" and a browser
// reads back the same characters.
std::string EscapedAddress(std::string_view address) { return Escaped(Decode(address, false)); }

} // namespace modHtml
