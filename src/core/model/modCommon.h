#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Shared text and file helpers. Text is bytes, one character per byte (Windows-1252).
namespace modCommon {

// A normalised key: a 1-based position when the key reads as a number, else a text key.
using Key = std::variant<int32_t, std::string>;

// Keys that read as numbers become positions (rounded half to even; ModelError on overflow);
// any other key is trimmed, the listed punctuation replaced by its decimal code, lower-cased.
Key SafeKey(std::string_view key);
Key SafeKey(double number);
// The same without the exception: empty when the key is a number too large for a position.
std::optional<Key> KeyIf(std::string_view key);
// The text form of SafeKey for a key known not to read as a number ("" when it does).
std::string SafeTextKey(std::string_view key);
// A key as text: a position as its digits.
std::string KeyText(const Key& key);
// Whether the text reads as a number in the sense of SafeKey.
bool ReadsAsNumber(std::string_view text, double* value = nullptr);

// The value of a hexadecimal digit of either case, -1 for any other character.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string URLEncode(std::string_view text);
std::string URLDecode(std::string_view text);
// The same, appending to out (the writers and readers use these to spare copies).
void AppendURLEncoded(std::string& out, std::string_view text);
void AppendURLDecoded(std::string& out, std::string_view text);
// The same for a text that ends at its first zero byte, as the XML parser gives texts.
void AppendURLDecoded(std::string& out, const char* text);

std::string Trim(std::string_view text);
std::string LCase(std::string_view text);
std::string UCase(std::string_view text);
// Case-insensitive comparison of two byte texts (ASCII letters only fold).
bool EqualsNoCase(std::string_view a, std::string_view b);

// The whole file as bytes; the empty text when path is not an existing file.
std::string ReadFileText(const std::string& path);
// The same into a bare buffer: no zero fill, no copy. data is never null (it holds at least one
// byte); size is 0 when path is not an existing file.
struct FileBytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
};
FileBytes ReadFileBytes(const std::string& path);
// The same, handing each piece to filter as soon as it is read, while it is still in the cache:
// filter(piece, size, offset) may shorten the piece in place and returns its new length (offset is
// where the piece starts in the file). Every piece but the last holds exactly pieceSize bytes.
FileBytes ReadFileBytes(const std::string& path, const std::function<size_t(char*, size_t, size_t)>& filter,
                        size_t pieceSize = 512 * 1024);

// Removes every tab, CR and LF byte from the text in place and returns its new length.
size_t RemoveTabsAndBreaks(char* text, size_t size);
// The same a byte at a time (the fast form above is checked against it).
size_t RemoveTabsAndBreaksByByte(char* text, size_t size);
bool FileExists(const std::string& path, bool filesOnly = false);

std::string FolderOf(std::string_view path);
std::string FileNameOf(std::string_view path);
std::string BaseName(std::string_view path);
// The name's extension from its last dot ("" without one), lower-cased unless asked not to;
// offset 1 leaves the dot out.
std::string ExtensionOf(std::string_view path, bool lowerCase = true, int offset = 0);

} // namespace modCommon
