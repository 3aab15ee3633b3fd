#include "core/model/modCodePage.h"

#include <array>

namespace modCodePage {
namespace {

// 0x80..0x9F of Windows-1252.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool InRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// The value of an upper-case hexadecimal digit, or -1 (lower case is not the form written here).
int UpperHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendCodePageChar(std::string& out, unsigned char byte) { AppendUtf8(out, CharOf(byte)); }

// The value of a decimal reference "&#NNN;" at text[at] in the form TextFromUtf8 writes it (no
// leading zero, at most seven digits), with its length; 0 when there is none.
char32_t DecimalReference(std::string_view text, size_t at, size_t& length) {
  if (at + 3 >= text.size() || text[at] != '&' || text[at + 1] != '#') return 0;
  size_t end = at + 2;
  char32_t value = 0;
  while (end < text.size() && end - at - 2 < 8 && text[end] >= '0' && text[end] <= '9') {
    value = value * 10 + char32_t(text[end] - '0');
    ++end;
  }
  const size_t digits = end - at - 2;
  if (digits == 0 || digits > 7 || text[at + 2] == '0' || end >= text.size() || text[end] != ';') return 0;
  length = end + 1 - at;
  return value;
}

// Whether TextFromUtf8 writes this character as a reference, so TextToUtf8 may show it decoded.
// References to 0x80..0x9F are left alone: browsers read them as the code page's characters.
bool WrittenAsReference(char32_t ch) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
  if (ch >= 0x80 && ch <= 0x9F) return false;
  return ByteOf(ch) < 0;
}

} // namespace

char32_t CharOf(unsigned char byte) { return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : char32_t(byte); }

int ByteOf(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return int(ch);
  for (size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == ch) return int(0x80 + i);
  return -1;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | (ch >> 6));
    out += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += char(0xE0 | (ch >> 12));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  } else {
    out += char(0xF0 | (ch >> 18));
    out += char(0x80 | ((ch >> 12) & 0x3F));
    out += char(0x80 | ((ch >> 6) & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
}

char32_t NextUtf8(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  size_t more = 0;
  char32_t ch = 0;
  // The range of the second byte narrows for the leads that could spell an overlong form, a
  // surrogate half or a value past U+10FFFF; every other continuation byte is 0x80..0xBF.
  unsigned char low = 0x80, high = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    more = 1, ch = lead & 0x1F;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    more = 2, ch = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    more = 3, ch = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (size_t i = 0; i < more; ++i) {
    if (at >= text.size()) return kReplacement;
    const auto c = static_cast<unsigned char>(text[at]);
    if (!InRange(c, low, high)) return kReplacement; // this byte starts the next piece
    low = 0x80, high = 0xBF;
    ch = (ch << 6) | (c & 0x3F);
    ++at;
  }
  return ch;
}

std::string TextFromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const char32_t ch = NextUtf8(utf8, at);
    const int byte = ByteOf(ch);
    if (byte >= 0) {
      out += char(byte);
    } else {
      out += "&#";
      out += std::to_string(uint32_t(ch));
      out += ';';
    }
  }
  return out;
}

std::string TextToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    size_t length = 0;
    const char32_t ch = bytes[at] == '&' ? DecimalReference(bytes, at, length) : 0;
    if (length && WrittenAsReference(ch)) {
      AppendUtf8(out, ch);
      at += length;
    } else {
      AppendCodePageChar(out, static_cast<unsigned char>(bytes[at++]));
    }
  }
  return out;
}

std::string LinkFromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::string bytes;
  for (size_t at = 0; at < utf8.size();) {
    const char32_t ch = NextUtf8(utf8, at);
    if (ch < 0x80) {
      out += char(ch);
      continue;
    }
    bytes.clear();
    AppendUtf8(bytes, ch);
    for (unsigned char c : bytes) {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0x0F];
    }
  }
  return out;
}

std::string LinkToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::string escaped; // the bytes of the escapes that follow one another from here
  for (size_t at = 0; at < bytes.size();) {
    escaped.clear();
    for (size_t next = at; next + 2 < bytes.size() && bytes[next] == '%' && escaped.size() < 4; next += 3) {
      const int high = UpperHexValue(bytes[next + 1]), low = UpperHexValue(bytes[next + 2]);
      if (high < 0 || low < 0) break;
      escaped += char(high * 16 + low);
    }
    if (!escaped.empty() && static_cast<unsigned char>(escaped[0]) >= 0x80) {
      size_t used = 0;
      const char32_t ch = NextUtf8(escaped, used);
      // A broken sequence reads as U+FFFD, which is only real when it was written out in full.
      const bool real = ch != kReplacement || escaped.compare(0, used, "\xEF\xBF\xBD") == 0;
      if (real) {
        AppendUtf8(out, ch);
        at += used * 3;
        continue;
      }
    }
    AppendCodePageChar(out, static_cast<unsigned char>(bytes[at++]));
  }
  return out;
}

} // namespace modCodePage
