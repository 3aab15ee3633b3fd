#pragma once
#include "core/import/ImportNode.h"

#include <string>
#include <string_view>

// Web pages read as browsers read them, broken markup included, through an HTML5 parser. Every
// text in and out is UTF-8.
namespace modPageReader {

// Pages whose elements nest deeper than this are refused: the parser's time grows with the square
// of the depth, and no real page comes near it.
inline constexpr size_t kMaxDepth = 1000;

// A page's bytes as UTF-8 text, by its byte order mark, else the character set it declares
// (meta charset or http-equiv Content-Type), else UTF-8 when the bytes are valid UTF-8, else
// Windows-1252. Fails, saying why, for bytes that are no text (they hold zero bytes) or markup
// nested deeper than kMaxDepth.
struct PageText {
  std::string utf8;
  std::string charset; // the canonical name of the character set it was read in
};
Made<PageText> DecodePage(std::string_view bytes);

// What names a page: its title, else its first heading (h1 to h6, or the alternative text of its
// pictures), as plain text with white space collapsed as a browser shows them. Only as much of
// the page is parsed as this needs: a page that has a title is read even when its markup nests
// too deep further on.
struct PageHead {
  std::string title;
  std::string heading; // only when the title is empty
  std::string charset;
};
Made<PageHead> ReadPageHead(std::string_view bytes);

// The page's navigation list: the nested ul/ol lists of its nav element, or without one its
// largest list of links, as entries with the links' texts, addresses, targets and titles. Fails,
// saying why, when the page cannot be read or holds no such list.
ImportResult ReadNavList(std::string_view bytes);

// Markup as the plain text a browser shows (tags dropped, references decoded, spaces collapsed).
std::string PlainText(std::string_view html);
// Plain text as markup that shows it: &, < and > become references.
std::string EscapeText(std::string_view plain);
// Runs of HTML white space as one space, none at either end.
std::string CollapseSpaces(std::string_view text);

// An upper estimate of how deep the elements of the markup nest, counting no further than limit.
size_t EstimatedDepth(std::string_view markup, size_t limit);

} // namespace modPageReader
