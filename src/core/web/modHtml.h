#pragma once
#include <string>
#include <string_view>

// Text written into HTML. Document text is Windows-1252 bytes; the markup written here is plain
// ASCII, every other character a numeric character reference, so that it reads the same in a
// page of any character set (a site's own pages are mostly UTF-8).
namespace modHtml {

// Windows-1252 bytes as characters. With references, a numeric character reference in the text
// (the form in which a document keeps a character outside Windows-1252) is the character it
// stands for.
std::u32string Decode(std::string_view bytes, bool references);

// What an item's text, which is HTML, reads as: its tags and comments dropped and its
// character references decoded.
std::u32string TextOf(std::string_view html);

// The text without white space at either end and with each run of it read as one space. White
// space is what a script's \s matches among these characters, the no-break space included.
std::u32string Squeezed(std::u32string_view text);

// The text without white space at either end.
std::u32string Trimmed(std::u32string_view text);

// An address's escapes (%41) decoded as a script's decodeURIComponent decodes them (UTF-8);
// the text unchanged when they do not decode.
std::u32string URIDecoded(std::u32string_view text);

// Whether two texts are equal regardless of case.
bool SameNoCase(std::u32string_view a, std::u32string_view b);

// Characters as HTML text or a double-quoted attribute value: &, <, > and " escaped, every
// character outside ASCII as a numeric character reference.
std::string Escaped(std::u32string_view text);
// A document text, references included (see Decode), escaped.
std::string Escaped(std::string_view text);
// A link or another address, taken character for character, escaped.
std::string EscapedAddress(std::string_view address);

} // namespace modHtml
