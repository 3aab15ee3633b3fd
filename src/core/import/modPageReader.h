#pragma once
#include "core/import/ImportNode.h"

#include <string>
#include <string_view>
#include <vector>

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

// A list of links on a page that may be its navigation: each nav, ul and ol with at least
// kMinCandidateLinks links that lead somewhere (not "#", not javascript:).
inline constexpr size_t kMinCandidateLinks = 3;
struct CandidateList {
  std::string key;  // what names it for ReadNavList: its id, else "." and its first class; or empty
  std::string name; // as the user is shown it: "ul#accordionSidebar", "nav.topbar", "ol"
  std::vector<std::string> firstLinks; // the texts of its first three links
  size_t links = 0;
  bool navigation = false; // it is or lies in a nav, an aside, or an element named sidebar or menu
};
// The page's candidate lists, the likeliest navigation first: those that are navigation by
// their place, then by the number of their links, then in the page's order. Fails, saying why,
// when the page cannot be read.
Made<std::vector<CandidateList>> CandidateLists(std::string_view bytes);

// Which list ReadNavList reads: by key (an id, "#id" or ".class"), else by its place among the
// candidates, else the first candidate.
struct ListChoice {
  std::string key;
  int index = -1;
};
// The page's navigation list, as entries with the links' texts, addresses, targets and titles:
// the list chosen, else the first candidate; on a page without candidates its nav element, else
// its largest list of links. Nested lists, and blocks of links that open below an item (a
// sidebar's collapsed sections), are the entries' children; a link to a part of the page or to a
// script gives an entry without a link. Fails, saying why, when the page cannot be read, holds no
// such list, or has no list chosen so.
ImportResult ReadNavList(std::string_view bytes, const ListChoice& choice = {});

// The most text, links' text left out, that a redirect stub's body holds.
inline constexpr size_t kMaxRedirectNotice = 120;

// Whether a page only sends its visitor on: a meta element with http-equiv="refresh", and a body
// whose text, that of its links left out, is no more than a short notice ("Moved to the new
// page.").
bool IsRedirectStub(std::string_view bytes);

// Markup as the plain text a browser shows (tags dropped, references decoded, spaces collapsed).
std::string PlainText(std::string_view html);
// Plain text as markup that shows it: &, < and > become references.
std::string EscapeText(std::string_view plain);
// Runs of HTML white space as one space, none at either end.
std::string CollapseSpaces(std::string_view text);

// Elements with more attributes than this are refused: the parser compares each attribute
// with those before it, and no real element comes near it.
inline constexpr size_t kMaxAttributes = 256;

// Markup read as the parser's tokenizer reads it, for the guard below and for finding a page's
// own comments. Where a comment that starts at i ("<!--") ends, past its end, as the parser ends
// it ("<!-->" and "<!--->" are whole, any other runs to the first "-->" or "--!>"); npos when it
// runs to the markup's end.
size_t CommentEnd(std::string_view markup, size_t i);
// The tag whose name starts at j: its name, lower-cased and cut at 16 characters, whether it ends
// with "/>" and how many attributes it has. Attribute values are skipped whole, a quote opening
// one only after "=", so a stray quote in a name is a character of it. Returns where the tag
// ends, past its ">", or the markup's size.
struct Tag {
  std::string name;
  bool selfClosing = false;
  size_t attributes = 0;
};
size_t ReadTag(std::string_view markup, size_t j, Tag& tag);
// Where the text of a raw-text element (a script, a style) that starts at i ends: at its own end
// tag, "</" and the name followed by a space, "/" or ">"; npos when it has none.
size_t RawTextEnd(std::string_view markup, size_t i, std::string_view name);

// An upper estimate of how deep the elements of the markup nest, counting no further than limit,
// read the way the parser reads the markup (comments, quoted values, raw text, what ends an
// open element), and the most attributes of one element.
struct NestingShape {
  size_t depth = 0;
  size_t attributes = 0;
  bool reopenedTooOften = false; // see kMaxReopened
};
// The parser opens a formatting element (b, font) again after another element's end closed it:
// a page may have it do so this many times, and eight times for each of its tags, no more.
inline constexpr size_t kMaxReopened = 100000;
NestingShape Nesting(std::string_view markup, size_t limit);
size_t EstimatedDepth(std::string_view markup, size_t limit);

// The guard before the parser: fails, saying why, for markup nested deeper than kMaxDepth, with
// an element of more than kMaxAttributes attributes or with formatting opened again more than
// kMaxReopened allows, which the parser would take too long or too much memory over, or run
// out of stack on. Its time grows with the markup's length alone.
Outcome CheckNesting(std::string_view markup);

} // namespace modPageReader
