#include "core/model/modCommon.h"

#include "core/model/ModelError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace modCommon {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// The punctuation a text key replaces by its decimal character code.
const char* PunctuationCode(char c) {
  switch (c) {
  case '/': return "47";  case '\\': return "92"; case '|': return "124";
  case '[': return "91";  case ']': return "93";  case ' ': return "32";
  case '&': return "38";  case '%': return "37";  case '$': return "36";
  case ',': return "44";  case '.': return "46";  case '-': return "45";
  case '_': return "95";  case '+': return "43";  case '=': return "61";
  case '!': return "33";  case '@': return "64";  case '#': return "35";
  case '^': return "94";  case '*': return "42";  case '`': return "96";
  case '~': return "126"; case '<': return "60";  case '>': return "62";
  case '\'': return "39"; case '"': return "34";
  default: return nullptr;
  }
}

char SeparatorOf(std::string_view path) {
  return path.find('/') != std::string_view::npos ? '/' : '\\';
}

} // namespace

bool ReadsAsNumber(std::string_view text, double* value) {
  size_t i = 0, n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  // An exponent: E, or D as the classic number reader also takes it.
  if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < n && IsDigit(text[j])) ++j, ++expDigits;
    if (expDigits == 0) return false;
    i = j;
  }
  size_t end = i;
  while (i < n && IsSpace(text[i])) ++i;
  if (i != n) return false;
  if (value) {
    std::string number(text.substr(start, end - start));
    for (char& c : number)
      if (c == 'd' || c == 'D') c = 'e';
    *value = std::strtod(number.c_str(), nullptr);
  }
  return true;
}


std::string SafeTextKey(std::string_view key) {
  if (ReadsAsNumber(key)) return std::string();
  size_t b = 0, e = key.size();
  while (b < e && key[b] == ' ') ++b;
  while (e > b && key[e - 1] == ' ') --e;
  std::string out;
  out.reserve(e - b);
  for (char c : key.substr(b, e - b)) {
    if (const char* code = PunctuationCode(c)) out += code;
    else out += Lower(c);
  }
  return out;
}

namespace {
std::optional<Key> PositionIf(double number) {
  if (!std::isfinite(number)) return std::nullopt;
  double rounded = std::nearbyint(number); // the default rounding mode takes halves to even
  if (rounded < double(std::numeric_limits<int32_t>::min()) ||
      rounded > double(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return int32_t(rounded);
}
} // namespace

std::optional<Key> KeyIf(std::string_view key) {
  double value = 0;
  if (ReadsAsNumber(key, &value)) return PositionIf(value);
  return SafeTextKey(key);
}

Key SafeKey(double number) {
  std::optional<Key> key = PositionIf(number);
  if (!key) throw ModelError(ModelError::Kind::Overflow, "Overflow");
  return *key;
}

Key SafeKey(std::string_view key) {
  double value = 0;
  if (ReadsAsNumber(key, &value)) return SafeKey(value);
  return SafeTextKey(key);
}

std::string KeyText(const Key& key) {
  if (const int32_t* n = std::get_if<int32_t>(&key)) return std::to_string(*n);
  return std::get<std::string>(key);
}

std::string URLEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  AppendURLEncoded(out, text);
  return out;
}

void AppendURLEncoded(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
}

std::string URLDecode(std::string_view text) {
  std::string out;
  AppendURLDecoded(out, text);
  return out;
}

namespace {

bool IsEscape(char c) { return c == '%' || c == '+'; }

// The value of each byte as a hexadecimal digit, -1 for any other byte.
constexpr std::array<signed char, 256> kHexValue = [] {
  std::array<signed char, 256> table{};
  for (int c = 0; c < 256; ++c) table[size_t(c)] = static_cast<signed char>(HexDigit(static_cast<char>(c)));
  return table;
}();

// Decodes text onto the end of out, writing straight into the string: the decoded text is
// never longer than the encoded one.
void DecodeOnto(std::string& out, const char* text, size_t size) {
  size_t at = out.size();
  out.resize(at + size);
  char* w = out.data() + at;
  for (size_t i = 0; i < size;) {
    char c = text[i];
    if (c == '+') {
      *w++ = ' ';
      ++i;
    } else if (c == '%') {
      // The two characters after the sign, read as hexadecimal up to the first non-digit.
      int code = 0;
      int high = i + 1 < size ? kHexValue[static_cast<unsigned char>(text[i + 1])] : -1;
      if (high >= 0) {
        int low = i + 2 < size ? kHexValue[static_cast<unsigned char>(text[i + 2])] : -1;
        code = low >= 0 ? high * 16 + low : high;
      }
      *w++ = static_cast<char>(code);
      i += 3;
    } else {
      *w++ = c;
      ++i;
    }
  }
  out.resize(static_cast<size_t>(w - out.data()));
}

} // namespace

void AppendURLDecoded(std::string& out, std::string_view text) {
  // Most values hold no escape at all: they are found with one look at each byte.
  size_t plain = 0;
  while (plain < text.size() && !IsEscape(text[plain])) ++plain;
  out.append(text.data(), plain);
  if (plain < text.size()) DecodeOnto(out, text.data() + plain, text.size() - plain);
}

void AppendURLDecoded(std::string& out, const char* text) {
  // The length is only measured past the first escape, so a plain value is read once.
  const char* p = text;
  while (*p && !IsEscape(*p)) ++p;
  out.append(text, static_cast<size_t>(p - text));
  if (*p) DecodeOnto(out, p, std::strlen(p));
}

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return std::string(text.substr(b, e - b));
}

std::string LCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string UCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string ReadFileText(const std::string& path) {
  FileBytes bytes = ReadFileBytes(path);
  return std::string(bytes.data.get(), bytes.size);
}

FileBytes ReadFileBytes(const std::string& path, const std::function<size_t(char*, size_t, size_t)>& filter,
                        size_t pieceSize) {
  FileBytes bytes;
  struct stat st {};
  // Without waiting: opening a named pipe would block until something writes to it. Only regular
  // files are read; the flag changes nothing for them.
  int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    bytes.data.reset(new char[1]);
    return bytes;
  }
  size_t capacity = static_cast<size_t>(st.st_size);
  bytes.data.reset(new char[capacity + 1]); // left uninitialised: the reads fill it
  if (pieceSize == 0 || !filter) pieceSize = capacity;
  // Each piece is read at the end of what was kept so far, which never runs past what was read.
  size_t offset = 0;
  bool more = true;
  while (more && offset < capacity) {
    char* piece = bytes.data.get() + bytes.size;
    size_t wanted = std::min(pieceSize, capacity - offset), got = 0;
    while (got < wanted) {
      ssize_t n = ::read(fd, piece + got, wanted - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) { // the file shrank, or a read error: keep what was read
        more = false;
        break;
      }
      got += static_cast<size_t>(n);
    }
    bytes.size += filter ? filter(piece, got, offset) : got;
    offset += got;
  }
  ::close(fd);
  return bytes;
}

FileBytes ReadFileBytes(const std::string& path) { return ReadFileBytes(path, nullptr); }

namespace {

// Moves the bytes from in on down to out, leaving out tabs and line breaks; the new size.
size_t RemoveByByte(char* text, size_t in, size_t out, size_t size) {
  for (; in < size; ++in) {
    char c = text[in];
    text[out] = c;
    out += (c != '\t' && c != '\r' && c != '\n');
  }
  return out;
}

} // namespace

size_t RemoveTabsAndBreaksByByte(char* text, size_t size) { return RemoveByByte(text, 0, 0, size); }

size_t RemoveTabsAndBreaks(char* text, size_t size) {
#ifdef __SSE2__
  // Most of a document (long lines of image data) holds none of the three bytes. Sixty-four
  // bytes at a time are first tested for any byte up to 13 (tab, LF and CR are 9, 10 and 13),
  // which takes one comparison per sixteen bytes; such a stretch is only moved down. Only a
  // stretch with a low byte is looked at exactly, sixteen bytes at a time. The write position
  // never passes the read position and every block is loaded before anything is stored, so
  // nothing is overwritten before it was read.
  const __m128i tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const __m128i thirteen = _mm_set1_epi8(13), zero = _mm_setzero_si128();
  size_t in = 0, out = 0;
  auto low = [&](__m128i block) { return _mm_cmpeq_epi8(_mm_subs_epu8(block, thirteen), zero); };
  auto store = [&](__m128i block) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(text + out), block);
    out += 16;
  };
  auto exact = [&](__m128i block) {
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, tab), _mm_cmpeq_epi8(block, cr)),
                               _mm_cmpeq_epi8(block, lf));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask == 0) return store(block);
    alignas(16) char bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), block);
    for (int i = 0; i < 16; ++i) {
      text[out] = bytes[i];
      out += ((mask >> i) & 1) ^ 1;
    }
  };
  auto load = [&](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at)); };
  for (; in + 64 <= size; in += 64) {
    __m128i a = load(in), b = load(in + 16), c = load(in + 32), d = load(in + 48);
    __m128i any = _mm_or_si128(_mm_or_si128(low(a), low(b)), _mm_or_si128(low(c), low(d)));
    if (_mm_movemask_epi8(any) == 0) {
      store(a), store(b), store(c), store(d);
    } else {
      exact(a), exact(b), exact(c), exact(d);
    }
  }
  for (; in + 16 <= size; in += 16) exact(load(in));
  return RemoveByByte(text, in, out, size);
#else
  return RemoveTabsAndBreaksByByte(text, size);
#endif
}

bool FileExists(const std::string& path, bool filesOnly) {
  if (path.find('/') == std::string::npos && path.find('\\') == std::string::npos) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return !filesOnly || !S_ISDIR(st.st_mode);
}

std::string FolderOf(std::string_view path) {
  char sep = SeparatorOf(path);
  size_t at = path.rfind(sep);
  if (at == std::string_view::npos) return std::string();
  if (at == 0) return std::string(1, sep);
  return std::string(path.substr(0, at));
}

std::string FileNameOf(std::string_view path) {
  size_t at = path.rfind(SeparatorOf(path));
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string BaseName(std::string_view path) {
  std::string name = FileNameOf(path);
  size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtensionOf(std::string_view path, bool lowerCase, int offset) {
  std::string name = FileNameOf(path);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return std::string();
  std::string ext = name.substr(std::min(name.size(), dot + static_cast<size_t>(offset > 0 ? offset : 0)));
  return lowerCase ? LCase(ext) : ext;
}

} // namespace modCommon
