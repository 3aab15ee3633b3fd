#pragma once
#include <string>
#include <string_view>

// Turning the bytes of a page into UTF-8 by the character set it declares, as browsers do.
namespace modCharset {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view bytes);
// Windows-1252 bytes as UTF-8; the five bytes the code page leaves undefined map to the C1
// controls of the same value, as browsers read them.
std::string Cp1252ToUtf8(std::string_view bytes);
// The bytes with every ill-formed sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// The canonical name of a character set label ("utf-8", "windows-1252", "utf-16le", "utf-16be",
// or the label lower-cased and trimmed for any other), the way browsers fold their aliases:
// latin1, iso-8859-1 and us-ascii all read as windows-1252.
std::string CanonicalName(std::string_view label);

// The character set named by a byte order mark at the start of bytes ("" when none), and the
// mark's length.
std::string_view BomCharset(std::string_view bytes, size_t* length = nullptr);

// The bytes decoded from charset (a canonical name) into UTF-8, ill-formed input replaced by
// U+FFFD. False, leaving out untouched, when the character set is not known to this system.
bool ToUtf8(std::string_view bytes, std::string_view charset, std::string& out);

} // namespace modCharset
