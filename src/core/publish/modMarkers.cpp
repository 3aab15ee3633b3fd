#include "core/publish/modMarkers.h"

#include "core/import/modCharset.h"
#include "core/import/modPageReader.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace modMarkers {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsRawText(std::string_view name) {
  // Compared as views, each by its length first: a page's every tag is asked.
  static constexpr std::string_view kRaw[] = {"script", "style",   "textarea", "title",   "xmp",
                                              "iframe", "noembed", "noframes", "noscript"};
  return std::find(std::begin(kRaw), std::end(kRaw), name) != std::end(kRaw);
}

// The comments of the page that are markers, where the markup has them: not the marker text
// that a script, a style, a text area, the title, an attribute or CDATA merely holds.
struct MarkerComments {
  std::vector<size_t> starts, ends;
};
std::array<MarkerComments, kPairs> FindComments(std::string_view s) {
  std::array<MarkerComments, kPairs> found;
  size_t foreign = 0; // open svg and math elements, where CDATA sections are text
  size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    if (s.substr(i, 4) == "<!--") {
      size_t end = std::min(modPageReader::CommentEnd(s, i), s.size());
      std::string_view comment = s.substr(i, end - i);
      for (size_t k = 0; k < kPairs; ++k) {
        if (comment == StartOf(Pair(k))) found[k].starts.push_back(i);
        else if (comment == EndOf(Pair(k))) found[k].ends.push_back(i);
      }
      i = end;
    } else if (foreign && s.substr(i, 9) == "<![CDATA[") {
      size_t end = s.find("]]>", i + 9);
      i = end == std::string_view::npos ? s.size() : end + 3;
    } else if (s.substr(i, 2) == "<!" || s.substr(i, 2) == "<?" || (s.substr(i, 2) == "</" && !(i + 2 < s.size() && IsLetter(s[i + 2])))) {
      // A doctype or another comment of the markup's own kind, to its ">".
      size_t end = s.find('>', i + 2);
      i = end == std::string_view::npos ? s.size() : end + 1;
    } else if (i + 1 < s.size() && (IsLetter(s[i + 1]) || s[i + 1] == '/')) {
      const bool closing = s[i + 1] == '/';
      modPageReader::Tag tag;
      i = modPageReader::ReadTag(s, i + 1 + closing, tag);
      const bool drawing = tag.name == "svg" || tag.name == "math";
      if (closing) {
        if (drawing && foreign) --foreign;
      } else if (drawing) {
        foreign += !tag.selfClosing;
      } else if (!foreign && tag.name == "plaintext") {
        break;
      } else if (!foreign && IsRawText(tag.name)) {
        i = std::min(modPageReader::RawTextEnd(s, i, tag.name), s.size());
      }
    } else {
      ++i;
    }
  }
  return found;
}

Found PairOf(std::string_view page, Pair pair, const MarkerComments& markers) {
  Found f;
  if (page.find(StartOf(pair)) == std::string_view::npos && page.find(EndOf(pair)) == std::string_view::npos) return f;
  f.kind = Found::Kind::Broken;
  // The menu's own markers are "its" markers; the others say whose they are.
  const std::string its = pair == Pair::Menu ? "its " : std::string("its ") + NameOf(pair) + " ";
  if (markers.starts.empty() && markers.ends.empty())
    f.reason = its + "marker text stands only where the page quotes it (in a script, a style, a text area, the title, an "
                     "attribute or CDATA), not as comments of its markup";
  else if (markers.starts.empty()) f.reason = its + "end marker has no start marker";
  else if (markers.ends.empty()) f.reason = its + "start marker has no end marker";
  else if (markers.starts.size() > 1) f.reason = "it holds more than one " + its.substr(4) + "start marker";
  else if (markers.ends.size() > 1) f.reason = "it holds more than one " + its.substr(4) + "end marker";
  else if (markers.ends[0] < markers.starts[0]) f.reason = its + "end marker stands before its start marker";
  else f = {Found::Kind::Pair, markers.starts[0] + StartOf(pair).size(), markers.ends[0], {}};
  return f;
}

} // namespace

std::string_view StartOf(Pair pair) {
  return pair == Pair::Menu ? kStart : pair == Pair::Trail ? kTrailStart : kPagerStart;
}
std::string_view EndOf(Pair pair) { return pair == Pair::Menu ? kEnd : pair == Pair::Trail ? kTrailEnd : kPagerEnd; }
const char* NameOf(Pair pair) { return pair == Pair::Menu ? "menu" : pair == Pair::Trail ? "trail" : "pager"; }

Found FindMarkers(std::string_view page) {
  if (page.find(kStart) == std::string_view::npos && page.find(kEnd) == std::string_view::npos) return {};
  return PairOf(page, Pair::Menu, FindComments(page)[0]);
}

std::array<Found, kPairs> FindAllMarkers(std::string_view page) {
  std::array<Found, kPairs> found;
  // Every marker starts so: a page without it is read no further.
  if (page.find("branchwork ") == std::string_view::npos) return found;
  std::array<MarkerComments, kPairs> comments = FindComments(page);
  for (size_t k = 0; k < kPairs; ++k) found[k] = PairOf(page, Pair(k), comments[k]);
  return found;
}

// The results are literals, so they outlive the page. In "a\r\nb" the first break is at 1 and a
// "\n" follows, which gives "\r\n"; a "\r" as the last byte gives "\r".
std::string_view LineBreak(std::string_view page) {
  size_t at = page.find_first_of("\r\n");
  if (at == std::string_view::npos || page[at] == '\n') return "\n";
  return at + 1 < page.size() && page[at + 1] == '\n' ? "\r\n" : "\r";
}

bool IsUtf16(std::string_view page) {
  std::string_view bom = modCharset::BomCharset(page);
  return bom == "utf-16le" || bom == "utf-16be";
}

namespace {

// A parsed page, freed with the parser's own options.
struct Parsed {
  GumboOutput* output;
  explicit Parsed(std::string_view bytes)
      : output(gumbo_parse_with_options(&kGumboDefaultOptions, bytes.data(), bytes.size())) {}
  ~Parsed() {
    if (output) gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  // A copy would free the same output twice.
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
};

bool IsVoid(GumboTag tag) {
  switch (tag) {
  case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BR: case GUMBO_TAG_COL: case GUMBO_TAG_EMBED:
  case GUMBO_TAG_HR: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT: case GUMBO_TAG_LINK: case GUMBO_TAG_META:
  case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK: case GUMBO_TAG_WBR: return true;
  default: return false;
  }
}

// The place right after a piece of the page's own text, when the parser took it from there.
bool After(std::string_view page, const GumboStringPiece& piece, size_t& at) {
  // Gumbo leaves the piece empty for a tag it supplied itself, such as an implied body. On failure
  // at stays as it was.
  if (piece.length == 0 || piece.data < page.data() || piece.data + piece.length > page.data() + page.size())
    return false;
  at = static_cast<size_t>(piece.data - page.data()) + piece.length;
  return true;
}

} // namespace

namespace {

// The bytes [first, second) that markers take the place of: an empty range after the element of
// that id (contents false) or at the body's start (no id), or the element's whole content.
Made<std::pair<size_t, size_t>> FindPlace(std::string_view page, std::string_view id, bool contents) {
  using Range = Made<std::pair<size_t, size_t>>;
  size_t at = 0;
  // The markup is parsed as it stands: every character set a page may be in keeps ASCII as
  // ASCII, so tags, ids and the places found are the page's own bytes.
  if (Outcome guard = modPageReader::CheckNesting(page); !guard) return {guard};
  Parsed parsed(page);
  if (!parsed.output) {
    return {Outcome::Failed("it cannot be read as markup")};
  }
  // Depth first in document order, knowing for each node whether it stands in the body.
  std::vector<std::pair<const GumboNode*, bool>> pending{{parsed.output->root, false}};
  while (!pending.empty()) {
    auto [node, inBody] = pending.back();
    pending.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboElement& e = node->v.element;
    if (e.tag == GUMBO_TAG_BODY && e.tag_namespace == GUMBO_NAMESPACE_HTML) {
      if (id.empty()) {
        if (After(page, e.original_tag, at)) return Range{Outcome::Done(), {at, at}};
        return {Outcome::Failed("its body tag is not written out")};
      }
      inBody = true;
    } else if (!id.empty() && inBody) {
      const GumboAttribute* a = gumbo_get_attribute(&e.attributes, "id");
      if (a && id == a->value) {
        const std::string which = "its element with the id \"" + std::string(id) + "\"";
        if (contents) {
          size_t start = 0;
          if (IsVoid(e.tag)) return {Outcome::Failed(which + " holds no content")};
          if (!After(page, e.original_tag, start) || !After(page, e.original_end_tag, at))
            return {Outcome::Failed(which + " has no end tag written out")};
          return Range{Outcome::Done(), {start, at - e.original_end_tag.length}};
        }
        if (After(page, e.original_end_tag, at) || (IsVoid(e.tag) && After(page, e.original_tag, at)))
          return Range{Outcome::Done(), {at, at}};
        return {Outcome::Failed(which + " has no end tag written out")};
      }
    }
    for (unsigned i = e.children.length; i-- > 0;)
      pending.push_back({static_cast<const GumboNode*>(e.children.data[i]), inBody});
  }
  return {Outcome::Failed(id.empty() ? "it has no body" : "it has no element with the id \"" + std::string(id) + "\" in its body")};
}

} // namespace

Made<size_t> InsertionPoint(std::string_view page, std::string_view id) {
  Made<std::pair<size_t, size_t>> place = FindPlace(page, id, false);
  return {place.outcome, place.value.first};
}

Made<std::pair<size_t, size_t>> ContentsRange(std::string_view page, std::string_view id) {
  return FindPlace(page, id, true);
}

} // namespace modMarkers
