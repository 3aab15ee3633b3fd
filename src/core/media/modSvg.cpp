/*
 * Decides whether a file's bytes are an SVG picture the library accepts, and works out its size in
 * pixels. ReadSvg tests the length and the first character, parses with pugixml and checks the
 * root element, then walks the nodes for content that is refused, and reads the size last. The
 * first problem met ends the work and is returned as text in the record. IsSvg is set as soon as
 * the root element is accepted, so a caller can tell a refused SVG from a file of another kind.
 */
#include "core/media/modSvg.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace modSvg {
namespace {

constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";

const char* const kNotSvg = "The file is not an SVG image.";
const char* const kScript = "The SVG image holds a script, which would run when it is opened as a page.";
const char* const kForeign =
    "The SVG image holds content of another kind (foreignObject), which could run script when it is opened as a page.";
const char* const kEvent =
    "The SVG image has an event attribute (on...), which would run script when it is opened as a page.";
const char* const kOutside = "The SVG image refers to another file; it may only use its own parts (#name) and "
                             "pictures embedded in it (data:image).";
const char* const kDoctype =
    "The SVG image has a document type declaration, which can define entities; save it without one.";
const char* const kEscapes = "The SVG image writes a style with escapes, which could hide a reference to another file.";
const char* const kNoSize =
    "The SVG image gives no size: its svg element needs a width and a height in pixels, or a viewBox.";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Folds ASCII letters only, so the result does not depend on the locale and the bytes of other
// UTF-8 characters stay as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsNoCase(a, b); }

size_t FindNoCase(std::string_view text, std::string_view what, size_t from = 0) {
  // Written as a sum because text.size() - what.size() would wrap around to a huge number for a
  // text shorter than what.
  for (size_t i = from; i + what.size() <= text.size(); ++i)
    if (StartsNoCase(text.substr(i), what)) return i;
  return std::string_view::npos;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The name after its namespace prefix, if any.
std::string_view LocalName(std::string_view name) {
  // "xlink:href" becomes "href", so the checks below work whichever prefix a file binds.
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A reference the picture may keep: a part of itself, or a raster picture written into it. An
// embedded SVG is refused, as nothing checks what it holds.
bool LocalReference(std::string_view value) {
  value = Trimmed(value);
  // Only a leading "#" means the picture itself: "#a" is kept, while "other.svg#a" names a file
  // and is refused.
  if (value.empty() || value.front() == '#') return true;
  return StartsNoCase(value, "data:image/") && !StartsNoCase(value, "data:image/svg");
}

// The problem of a style's text (a style element's, a style attribute's or a presentation
// attribute's value), or nullptr.
const char* StyleProblem(std::string_view text) {
  // image-set() fetches bare strings too, without url().
  if (FindNoCase(text, "@import") != std::string_view::npos || FindNoCase(text, "image-set(") != std::string_view::npos)
    return kOutside;
  // In CSS "u\72l(" means "url(", which the search below would not find. Without a parenthesis no
  // function can be called, so a lone backslash is let through.
  if (text.find('\\') != std::string_view::npos && text.find('(') != std::string_view::npos) return kEscapes;
  for (size_t at = FindNoCase(text, "url("); at != std::string_view::npos; at = FindNoCase(text, "url(", at + 4)) {
    // For url( "#a" ) the blanks and the opening quote go first, then the text is cut at the next
    // quote or parenthesis, leaving #a. Without a closing mark the whole rest is tested.
    std::string_view rest = Trimmed(text.substr(at + 4));
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) rest.remove_prefix(1);
    if (!LocalReference(rest.substr(0, rest.find_first_of(")\"'")))) return kOutside;
  }
  return nullptr;
}

bool Forbidden(std::string_view local, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (EqualsNoCase(local, name)) return true;
  return false;
}

const char* ElementProblem(const pugi::xml_node& element) {
  std::string_view local = LocalName(element.name());
  if (Forbidden(local, {"script", "handler", "listener"})) return kScript;
  if (Forbidden(local, {"foreignObject", "iframe", "embed", "object"})) return kForeign;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = LocalName(a.name());
    std::string_view value = a.value();
    // Matching the "on" prefix covers every event name without a list that would have to be kept
    // up to date.
    if (StartsNoCase(name, "on")) return kEvent;
    if (EqualsNoCase(name, "href") && !LocalReference(value)) return kOutside;
    // An animation may set a link or a handler to what it likes.
    if (EqualsNoCase(name, "attributeName") &&
        (EqualsNoCase(LocalName(Trimmed(value)), "href") || StartsNoCase(Trimmed(value), "on")))
      return kScript;
    // Every attribute's value is tested, not just style, since presentation attributes such as
    // fill or clip-path may hold url() too.
    if (const char* problem = StyleProblem(value)) return problem;
  }
  return nullptr;
}

// Every node in document order, without the call stack: a deep file costs no recursion.
const char* DocumentProblem(const pugi::xml_document& doc) {
  pugi::xml_node node = doc.first_child();
  while (node) {
    switch (node.type()) {
    case pugi::node_doctype:
      return kDoctype;
    case pugi::node_pi:
      if (EqualsNoCase(node.name(), "xml-stylesheet")) return kOutside;
      break;
    case pugi::node_element:
      if (const char* problem = ElementProblem(node)) return problem;
      break;
    case pugi::node_pcdata:
    case pugi::node_cdata:
      // Text matters only directly inside a style element; elsewhere it is just words to draw.
      if (EqualsNoCase(LocalName(node.parent().name()), "style"))
        if (const char* problem = StyleProblem(node.value())) return problem;
      break;
    default:
      break;
    }
    // Children come before siblings. In <svg><g><path/></g><rect/></svg> the walk climbs from path
    // to g and goes on to rect. Climbing past the document gives a null node, which ends the loop.
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  return nullptr;
}

// Takes a number off the front of text and leaves the rest; on failure text is unchanged.
// from_chars accepts neither leading blanks nor a plus sign, so callers strip them, but it does
// accept "inf" and "nan", hence the isfinite test. "2em" yields 2 and leaves "em", as an e without
// digits is no exponent.
std::optional<double> Number(std::string_view& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  text.remove_prefix(size_t(end - text.data()));
  return value;
}

// A width or height in pixels; nothing for a percentage, a value that is not a length or one
// that is not positive.
std::optional<double> Length(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::optional<double> value = Number(text);
  // An empty text fails here as well, so a missing attribute counts as no length.
  if (!value || *value <= 0) return std::nullopt;
  struct Unit {
    std::string_view name;
    double pixels;
  };
  // Pixels per unit at 96 to the inch: "72pt" is 72 * 4/3 = 96. The font units use a fixed
  // 16-pixel font, as no style is worked out. A "%" is not in the table and gives nothing.
  static constexpr Unit kUnits[] = {{"", 1},       {"px", 1}, {"em", 16},  {"rem", 16},         {"ex", 8},
                                    {"pt", 4.0 / 3}, {"pc", 16}, {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}};
  for (const Unit& unit : kUnits)
    if (EqualsNoCase(text, unit.name)) return *value * unit.pixels;
  return std::nullopt;
}

struct Box {
  double width = 0;
  double height = 0;
};

// The viewBox's width and height, when it has four numbers and a positive size.
std::optional<Box> ViewBox(std::string_view text) {
  // The order is left, top, width, height, and only the last two are used: "0 0 24,12" gives 24 by
  // 12. Anything but blanks after the fourth number rejects the whole box.
  double numbers[4];
  for (double& n : numbers) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == ',')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::optional<double> value = Number(text);
    if (!value) return std::nullopt;
    n = *value;
  }
  if (!Trimmed(text).empty() || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return Box{numbers[2], numbers[3]};
}

// A root named "s:svg" needs its namespace in "xmlns:s", a plain "svg" in "xmlns". pugixml does
// not resolve namespaces, so the declaration is read from the root itself; a missing one reads as
// empty text and does not match.
bool InSvgNamespace(const pugi::xml_node& root) {
  std::string_view name = root.name();
  size_t colon = name.find(':');
  std::string attribute =
      colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
  return std::strcmp(root.attribute(attribute.c_str()).value(), kSvgNamespace) == 0;
}

// For refusals made before the root is known to be SVG; later ones go into the record that already
// has IsSvg set.
SvgInfo Refused(const char* problem) {
  SvgInfo info;
  info.Problem = problem;
  return info;
}

} // namespace

// A cheap filter before parsing: any markup passes, an HTML page too. Byte order marks are dropped
// first, since they would stand before the "<".
bool LooksLikeSvg(std::string_view bytes) {
  if (StartsNoCase(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  else if (StartsNoCase(bytes, "\xFF\xFE") || StartsNoCase(bytes, "\xFE\xFF")) bytes.remove_prefix(2);
  // A UTF-16 file has a zero byte beside each of these.
  while (!bytes.empty() && (IsBlank(bytes.front()) || bytes.front() == '\0')) bytes.remove_prefix(1);
  return !bytes.empty() && bytes.front() == '<';
}

SvgInfo ReadSvg(std::string_view bytes) {
  // modImage stops reading just past the limit, so a larger file arrives cut off and must be
  // refused for its size before the parser sees it.
  if (bytes.size() > kMaxBytes) return Refused("The SVG image is larger than 1 MB.");
  if (!LooksLikeSvg(bytes)) return Refused(kNotSvg);
  pugi::xml_document doc;
  // The default options drop document type declarations and processing instructions; without these
  // two flags DocumentProblem would never meet them.
  unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_pi;
  // pugixml detects the encoding and hands out UTF-8 with character references decoded, so the
  // checks see the same text however the file spells it.
  if (!doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto)) return Refused(kNotSvg);
  pugi::xml_node root = doc.document_element();
  if (!root || !EqualsNoCase(LocalName(root.name()), "svg") || !InSvgNamespace(root)) return Refused(kNotSvg);
  SvgInfo info;
  info.IsSvg = true;
  if (const char* problem = DocumentProblem(doc)) {
    info.Problem = problem;
    return info;
  }

  std::optional<double> width = Length(root.attribute("width").value());
  std::optional<double> height = Length(root.attribute("height").value());
  std::optional<Box> box = ViewBox(root.attribute("viewBox").value());
  // A missing side follows the viewBox's proportions, as a browser draws it.
  if (box && width && !height) height = *width * box->height / box->width;
  // With viewBox "0 0 200 100", a height of 50 gives a width of 50 * 200 / 100 = 100.
  if (box && height && !width) width = *height * box->width / box->height;
  // Percentages end up here too, as Length gives nothing for them: width and height of "100%" take
  // the viewBox's size.
  if (box && !width && !height) {
    width = box->width;
    height = box->height;
  }
  // Without a usable viewBox, one side alone is not enough.
  if (!width || !height) {
    info.Problem = kNoSize;
  } else if (!(*width <= kMaxSide && *height <= kMaxSide)) {
    info.Problem = "The SVG image is too large: its width and height may be at most 16384 pixels.";
  } else {
    info.IsValid = true;
    // The limit was tested first, so the rounded value fits. A side of 0.3 rounds to 0 and is
    // raised to 1, so a valid picture has no zero side.
    info.Width = std::max<int32_t>(1, int32_t(std::lround(*width)));
    info.Height = std::max<int32_t>(1, int32_t(std::lround(*height)));
  }
  return info;
}

} // namespace modSvg
