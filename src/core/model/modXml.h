#pragma once
#include "core/base/Outcome.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

// The XML parser as the document readers use it.
namespace modXml {
// Parses a whole document: it must be well formed with exactly one root element and no text
// outside it; white space between elements is dropped and texts are trimmed. Bytes are kept as
// they are (one character per byte). A failure's reason is the parser's.
// The first text of an element is kept in the element's own value instead of a child node (a
// document of short texts then needs half the nodes): read texts through ElementText and
// NodeText, which take both forms.
Outcome Load(pugi::xml_document& doc, std::string_view text);
// The same, parsing the caller's buffer in place: no copy of a large document is made. The
// buffer is changed and must outlive doc.
Outcome LoadInPlace(pugi::xml_document& doc, char* text, size_t size);
// The base name of an element: its name without a namespace prefix.
std::string_view BaseNameOf(const pugi::xml_node& node);
// All the text inside an element, as a DOM gives a node's text.
std::string NodeText(const pugi::xml_node& node);
// The text directly inside an element, without that of the elements within it.
std::string ElementText(const pugi::xml_node& node);
// The text of an element that holds nothing but one text (or nothing), as it stands in the
// document; null for any other element. Readers take the usual case through this without a copy.
const char* SingleText(const pugi::xml_node& node);
} // namespace modXml
