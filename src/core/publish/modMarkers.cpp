#include "core/publish/modMarkers.h"

#include "core/import/modCharset.h"
#include "core/import/modPageReader.h"

#include <gumbo.h>

#include <cstring>
#include <vector>

namespace modMarkers {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where a comment that starts at i ends, as a browser ends it ("<!-->" and "<!--->" are whole);
// the page's end when it never does.
size_t CommentEnd(std::string_view s, size_t i) {
  if (s.substr(i + 4, 1) == ">") return i + 5;
  if (s.substr(i + 4, 2) == "->") return i + 6;
  for (size_t at = i + 4; (at = s.find("--", at)) != std::string_view::npos; ++at) {
    if (s.substr(at + 2, 1) == ">") return at + 3;
    if (s.substr(at + 2, 2) == "!>") return at + 4;
  }
  return s.size();
}

// Reads the tag whose name starts at j: its name, lower-cased, whether it closes itself ("/>"),
// and where it ends, past its ">": attribute values are skipped whole, a quote opening one only
// after "=".
size_t TagEnd(std::string_view s, size_t j, std::string& name, bool& selfClosing) {
  for (; j < s.size() && s[j] != '>' && s[j] != '/' && !IsSpace(s[j]); ++j) name += Lower(s[j]);
  selfClosing = false;
  while (j < s.size()) {
    while (j < s.size() && IsSpace(s[j])) ++j;
    if (j >= s.size()) break;
    if (s[j] == '>') return j + 1;
    if (s[j] == '/') {
      selfClosing = j + 1 < s.size() && s[j + 1] == '>';
      ++j;
      continue;
    }
    for (++j; j < s.size() && !IsSpace(s[j]) && s[j] != '/' && s[j] != '>' && s[j] != '='; ++j) {
    }
    size_t k = j;
    while (k < s.size() && IsSpace(s[k])) ++k;
    if (k >= s.size() || s[k] != '=') continue;
    for (++k; k < s.size() && IsSpace(s[k]);) ++k;
    if (k < s.size() && (s[k] == '"' || s[k] == '\'')) {
      size_t close = s.find(s[k], k + 1);
      j = close == std::string_view::npos ? s.size() : close + 1;
    } else {
      for (j = k; j < s.size() && !IsSpace(s[j]) && s[j] != '>'; ++j) {
      }
    }
  }
  return s.size();
}

// Where the text of a raw-text element (a script, a style, ...) ends: at its own end tag.
size_t RawTextEnd(std::string_view s, size_t i, const std::string& name) {
  for (; (i = s.find("</", i)) != std::string_view::npos; i += 2) {
    size_t m = 0;
    while (m < name.size() && i + 2 + m < s.size() && Lower(s[i + 2 + m]) == name[m]) ++m;
    size_t after = i + 2 + m;
    if (m == name.size() && (after >= s.size() || IsSpace(s[after]) || s[after] == '/' || s[after] == '>')) return i;
  }
  return s.size();
}

bool IsRawText(const std::string& name) {
  for (const char* raw : {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript"})
    if (name == raw) return true;
  return false;
}

// The comments of the page that are markers, where the markup has them: not the marker text
// that a script, a style, a text area, the title, an attribute or CDATA merely holds.
struct MarkerComments {
  std::vector<size_t> starts, ends;
};
MarkerComments FindComments(std::string_view s) {
  MarkerComments found;
  size_t foreign = 0; // open svg and math elements, where CDATA sections are text
  size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    if (s.substr(i, 4) == "<!--") {
      size_t end = CommentEnd(s, i);
      std::string_view comment = s.substr(i, end - i);
      if (comment == kStart) found.starts.push_back(i);
      else if (comment == kEnd) found.ends.push_back(i);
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
      std::string name;
      bool selfClosing = false;
      i = TagEnd(s, i + 1 + closing, name, selfClosing);
      const bool drawing = name == "svg" || name == "math";
      if (closing) {
        if (drawing && foreign) --foreign;
      } else if (drawing) {
        foreign += !selfClosing;
      } else if (!foreign && name == "plaintext") {
        break;
      } else if (!foreign && IsRawText(name)) {
        i = RawTextEnd(s, i, name);
      }
    } else {
      ++i;
    }
  }
  return found;
}

} // namespace

Found FindMarkers(std::string_view page) {
  Found f;
  if (page.find(kStart) == std::string_view::npos && page.find(kEnd) == std::string_view::npos) return f;
  MarkerComments markers = FindComments(page);
  f.kind = Found::Kind::Broken;
  if (markers.starts.empty() && markers.ends.empty())
    f.reason = "its marker text stands only where the page quotes it (in a script, a style, a text area, the title, an "
               "attribute or CDATA), not as comments of its markup";
  else if (markers.starts.empty()) f.reason = "its end marker has no start marker";
  else if (markers.ends.empty()) f.reason = "its start marker has no end marker";
  else if (markers.starts.size() > 1) f.reason = "it holds more than one start marker";
  else if (markers.ends.size() > 1) f.reason = "it holds more than one end marker";
  else if (markers.ends[0] < markers.starts[0]) f.reason = "its end marker stands before its start marker";
  else f = {Found::Kind::Pair, markers.starts[0] + kStart.size(), markers.ends[0], {}};
  return f;
}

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
  if (piece.length == 0 || piece.data < page.data() || piece.data + piece.length > page.data() + page.size())
    return false;
  at = static_cast<size_t>(piece.data - page.data()) + piece.length;
  return true;
}

} // namespace

Made<size_t> InsertionPoint(std::string_view page, std::string_view id) {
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
        if (After(page, e.original_tag, at)) return {Outcome::Done(), at};
        return {Outcome::Failed("its body tag is not written out")};
      }
      inBody = true;
    } else if (!id.empty() && inBody) {
      const GumboAttribute* a = gumbo_get_attribute(&e.attributes, "id");
      if (a && id == a->value) {
        if (After(page, e.original_end_tag, at) || (IsVoid(e.tag) && After(page, e.original_tag, at)))
          return {Outcome::Done(), at};
        return {Outcome::Failed("its element with the id \"" + std::string(id) + "\" has no end tag written out")};
      }
    }
    for (unsigned i = e.children.length; i-- > 0;)
      pending.push_back({static_cast<const GumboNode*>(e.children.data[i]), inBody});
  }
  return {Outcome::Failed(id.empty() ? "it has no body" : "it has no element with the id \"" + std::string(id) + "\" in its body")};
}

} // namespace modMarkers
