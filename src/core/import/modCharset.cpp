/*
 * Decodes bytes into UTF-8, and tests or mends text that should be UTF-8 already. SequenceLength
 * alone judges what is well-formed: both the test and the mending walk the input with it. ToUtf8
 * chooses a path by canonical name: UTF-8, windows-1252 and the two UTF-16 byte orders are decoded
 * here, other names go to iconv. It compares names exactly, so a raw label has to pass through
 * CanonicalName first, while BomCharset returns names that fit as they are. Nothing is kept
 * between calls.
 */
#include "core/import/modCharset.h"

#include "core/model/modCodePage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace modCharset {

namespace {

using modCodePage::AppendUtf8;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at bytes[i], or 0 when it is ill-formed.
size_t SequenceLength(std::string_view bytes, size_t i) {
  // i must be below bytes.size(), as the lead byte is read unchecked. Followers are read only once
  // left shows they exist, so a sequence cut off at the end gives 0.
  auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  unsigned char c = at(i);
  if (c < 0x80) return 1;
  size_t left = bytes.size() - i;
  auto cont = [&](size_t k) { return (at(i + k) & 0xC0) == 0x80; };
  // C0 and C1 fall through to 0, since they could only begin overlong forms of ASCII: C1 81 would
  // be another spelling of 'A'.
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && at(i + 1) < 0xA0) return 0; // overlong
    if (c == 0xED && at(i + 1) > 0x9F) return 0; // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && at(i + 1) < 0x90) return 0; // overlong
    if (c == 0xF4 && at(i + 1) > 0x8F) return 0; // past U+10FFFF
    return 4;
  }
  return 0;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](size_t k) -> char32_t {
    auto b0 = static_cast<unsigned char>(bytes[k]), b1 = static_cast<unsigned char>(bytes[k + 1]);
    return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  };
  size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step skips
        // the low half; the loop's own step skips the high one.
        AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A high half without its partner costs only its own unit; the next unit is read afresh and
    // may be an ordinary character.
    if (c >= 0xD800 && c <= 0xDFFF) out += kReplacement;
    else AppendUtf8(out, c);
  }
  if (i < bytes.size()) out += kReplacement; // an odd byte at the end
  return out;
}

} // namespace

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // Runs of ASCII are the common case: skip them eight bytes at a time.
    while (i + 8 <= bytes.size()) {
      uint64_t word;
      // Copying lets i have any alignment. The mask tests the top bit of each byte alike, so the
      // machine's byte order does not matter.
      std::copy_n(bytes.data() + i, 8, reinterpret_cast<char*>(&word));
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    // The fast loop can stop exactly at the end, where SequenceLength must not be called.
    if (i >= bytes.size()) break;
    size_t n = SequenceLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else AppendUtf8(out, modCodePage::CharOf(c));
  }
  return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t n = SequenceLength(bytes, i);
    if (n == 0) {
      out += kReplacement;
      // Moving on by one byte only keeps good text that follows a broken sequence: E2 82 41
      // becomes two replacements and then 'A'.
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string CanonicalName(std::string_view label) {
  std::string name;
  // White space before the name is skipped, and the first after it ends the name, so " UTF-8 x"
  // gives "utf-8".
  for (char c : label)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f')
      name += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    else if (!name.empty())
      break;
  static const char* const kUtf8[] = {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8",
                                      "x-unicode20utf8"};
  static const char* const k1252[] = {"windows-1252", "cp1252", "x-cp1252", "latin1", "l1", "iso-8859-1",
                                      "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "iso-ir-100",
                                      "ibm819", "cp819", "csisolatin1", "us-ascii", "ascii", "ansi_x3.4-1968",
                                      "iso-8859-1"};
  for (const char* n : kUtf8)
    if (name == n) return "utf-8";
  for (const char* n : k1252)
    if (name == n) return "windows-1252";
  if (name == "utf-16" || name == "utf-16le" || name == "unicode" || name == "ucs-2") return "utf-16le";
  if (name == "utf-16be" || name == "unicodefffe") return "utf-16be";
  return name;
}

std::string_view BomCharset(std::string_view bytes, size_t* length) {
  // substr clamps at the end of bytes, so input shorter than a mark just fails to match.
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  std::string_view charset;
  size_t n = 0;
  if (starts("\xEF\xBB\xBF")) charset = "utf-8", n = 3;
  else if (starts("\xFF\xFE")) charset = "utf-16le", n = 2;
  else if (starts("\xFE\xFF")) charset = "utf-16be", n = 2;
  if (length) *length = n;
  return charset;
}

bool ToUtf8(std::string_view bytes, std::string_view charset, std::string& out) {
  if (charset == "utf-8") {
    out = IsUtf8(bytes) ? std::string(bytes) : SanitizeUtf8(bytes);
    return true;
  }
  if (charset == "windows-1252") {
    out = Cp1252ToUtf8(bytes);
    return true;
  }
  if (charset == "utf-16le" || charset == "utf-16be") {
    out = Utf16ToUtf8(bytes, charset == "utf-16be");
    return true;
  }
  // Any other character set the system's converter knows; a byte it cannot convert is skipped
  // and stands as U+FFFD.
  // Only a plain name reaches the converter: a suffix such as "//IGNORE" would change what it
  // does, and UTF-7 is one no browser reads pages in.
  std::string name(charset);
  if (name.empty() || name.size() > 40 || name.find("utf-7") != std::string::npos || name == "utf7") return false;
  // Capitals are refused here too, so a label that was not folded by CanonicalName fails instead
  // of reaching the converter.
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':'))
      return false;
  iconv_t cd = ::iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string result;
  result.resize(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* outPtr = result.data();
  size_t outLeft = result.size();
  // iconv moves both pointers and both counts as it goes, so after an error the next call resumes
  // where this one stopped. Empty input never enters the loop.
  while (inLeft > 0) {
    if (::iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      // Resizing may move the buffer, so the write position is kept as an offset and outPtr is set
      // again from it.
      size_t used = result.size() - outLeft;
      result.resize(result.size() * 2);
      outPtr = result.data() + used;
      outLeft = result.size() - used;
    } else { // EILSEQ or EINVAL: one bad byte
      if (outLeft < kReplacement.size()) {
        size_t used = result.size() - outLeft;
        result.resize(result.size() * 2);
        outPtr = result.data() + used;
        outLeft = result.size() - used;
      }
      std::copy(kReplacement.begin(), kReplacement.end(), outPtr);
      outPtr += kReplacement.size();
      outLeft -= kReplacement.size();
      ++in;
      --inLeft;
    }
  }
  ::iconv_close(cd);
  // outLeft is the unused tail; without this cut the result would end in zero bytes.
  result.resize(result.size() - outLeft);
  out = SanitizeUtf8(result);
  return true;
}

} // namespace modCharset
