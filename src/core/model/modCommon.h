#pragma once
#include <cstdint>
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
// The text form of SafeKey for a key known not to read as a number ("" when it does).
std::string SafeTextKey(std::string_view key);
// A key as text: a position as its digits.
std::string KeyText(const Key& key);
// Whether the text reads as a number in the sense of SafeKey.
bool ReadsAsNumber(std::string_view text, double* value = nullptr);

std::string URLEncode(std::string_view text);
std::string URLDecode(std::string_view text);
// The same, appending to out (the writers and readers use these to spare copies).
void AppendURLEncoded(std::string& out, std::string_view text);
void AppendURLDecoded(std::string& out, std::string_view text);
std::string ProperCase(std::string_view text);

std::string Trim(std::string_view text);
std::string LCase(std::string_view text);
std::string UCase(std::string_view text);
// Case-insensitive comparison of two byte texts (ASCII letters only fold).
bool EqualsNoCase(std::string_view a, std::string_view b);
// Whether the text, with spaces at both ends removed, equals word without regard to case.
bool IsWord(std::string_view text, std::string_view word);

// Returns the part before the first separator, trimmed, and leaves the rest, trimmed, in text.
std::string SplitFirst(std::string& text, std::string_view separator);

// The whole file as bytes; the empty text when path is not an existing file.
std::string ReadFileText(const std::string& path);
// Writes the bytes to a temporary file beside path and renames it over path, so a failed write
// leaves the previous file as it was. Throws std::runtime_error with the reason on failure.
void WriteFileText(const std::string& path, std::string_view text);
bool FileExists(const std::string& path, bool filesOnly = false);

std::string FolderOf(std::string_view path);
std::string FileNameOf(std::string_view path);
std::string BaseName(std::string_view path);
std::string ExtensionOf(std::string_view path, bool lowerCase = true, int offset = 0);

} // namespace modCommon
