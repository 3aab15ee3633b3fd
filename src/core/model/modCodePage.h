#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The document's code page (Windows-1252) against Unicode text in UTF-8.
//
// A document holds one byte per character. A character the code page cannot hold is kept in a
// form the page's readers understand: in text (HTML: item text, tool tip, label, fonts, targets)
// as a decimal numeric character reference "&#937;", in a link as percent-escaped UTF-8. The
// editor shows such forms decoded again, and only those: what the user wrote in any other form
// stays as written, so a value that goes to a field and back is byte for byte the same.
namespace modCodePage {

// The Unicode character of one byte of the code page. The five codes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same value,
// so every byte survives a round trip.
char32_t CharOf(unsigned char byte);
// The byte of a character, or -1 when the code page cannot hold it.
int ByteOf(char32_t ch);

// UTF-8 to the document's bytes; a character outside the code page becomes "&#NNN;". Bytes that
// are not UTF-8 (a broken sequence, an encoded surrogate half) become U+FFFD, "&#65533;", one for
// each maximal broken piece: visible, never a silent "?".
std::string TextFromUtf8(std::string_view utf8);
// The document's bytes to UTF-8 for display: a decimal reference "&#NNN;" to a character outside
// the code page (as TextFromUtf8 writes it) becomes the character; every other byte, reference,
// unfinished reference or lone "&" stays as written.
std::string TextToUtf8(std::string_view bytes);

// UTF-8 to a link: each character outside ASCII becomes its UTF-8 bytes percent-escaped
// ("%E6%9C%83"); broken UTF-8 becomes the escaped U+FFFD. ASCII stays as typed.
std::string LinkFromUtf8(std::string_view utf8);
// A link to UTF-8 for display: an escaped, valid UTF-8 sequence of a character outside ASCII, in
// the upper-case form LinkFromUtf8 writes, becomes the character. Other escapes ("%20", "%2F",
// "%e6"...) stay escaped, so the link does not change by going to a field and back. A byte of the
// code page shows as its character.
std::string LinkToUtf8(std::string_view bytes);

// Appends the UTF-8 form of a Unicode scalar value.
void AppendUtf8(std::string& out, char32_t ch);
// Reads one character of UTF-8 at text[at] and moves at past it. A broken sequence reads as
// U+FFFD and moves past its maximal broken piece (at least one byte).
char32_t NextUtf8(std::string_view text, size_t& at);

} // namespace modCodePage
