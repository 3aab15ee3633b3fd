#include "core/import/modPageReader.h"

#include "core/import/modCharset.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace modPageReader {

namespace {

// The parser's options: its list of markup errors is never read, so it keeps none (the tree it
// builds is the same).
const GumboOptions kOptions = [] {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  return options;
}();

// A parsed document, freed with the parser's own options.
struct Parsed {
  GumboOutput* output = nullptr;
  explicit Parsed(std::string_view utf8) : output(gumbo_parse_with_options(&kOptions, utf8.data(), utf8.size())) {}
  ~Parsed() {
    if (output) gumbo_destroy_output(&kOptions, output);
  }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;
};

bool IsElement(const GumboNode* node, GumboTag tag) {
  return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag &&
         node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

bool IsList(const GumboNode* node) { return IsElement(node, GUMBO_TAG_UL) || IsElement(node, GUMBO_TAG_OL); }

const GumboVector* Children(const GumboNode* node) {
  if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) return &node->v.element.children;
  if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
  return nullptr;
}

const char* Attribute(const GumboNode* node, const char* name) {
  if (node->type != GUMBO_NODE_ELEMENT) return nullptr;
  const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
  return a ? a->value : nullptr;
}

// Visits node and its descendants in document order, without recursion; visit returns false to
// leave out a node's descendants, and stop is checked after each visit.
template <typename Visit>
void Walk(const GumboNode* node, Visit&& visit, const bool* stop = nullptr) {
  std::vector<const GumboNode*> pending{node};
  while (!pending.empty()) {
    const GumboNode* n = pending.back();
    pending.pop_back();
    bool descend = visit(n);
    if (stop && *stop) return;
    const GumboVector* children = descend ? Children(n) : nullptr;
    if (!children) continue;
    for (unsigned i = children->length; i-- > 0;) pending.push_back(static_cast<const GumboNode*>(children->data[i]));
  }
}

// The text a node shows: its text descendants, and the alternative text of its pictures, leaving
// out scripts, styles and, when skipLists, nested lists.
std::string TextOf(const GumboNode* node, bool skipLists = false) {
  std::string text;
  Walk(node, [&](const GumboNode* n) {
    switch (n->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
      text += n->v.text.text;
      return false;
    case GUMBO_NODE_ELEMENT:
      if (IsElement(n, GUMBO_TAG_SCRIPT) || IsElement(n, GUMBO_TAG_STYLE) || IsElement(n, GUMBO_TAG_TEMPLATE))
        return false;
      if (skipLists && n != node && IsList(n)) return false;
      if (IsElement(n, GUMBO_TAG_IMG))
        if (const char* alt = Attribute(n, "alt")) (text += ' ') += alt;
      return true;
    default:
      return false;
    }
  });
  return CollapseSpaces(text);
}

// The character set a parsed page declares in a meta element, canonical, or "".
std::string DeclaredCharset(const GumboNode* root) {
  std::string found;
  bool stop = false;
  Walk(root, [&](const GumboNode* n) {
    if (!IsElement(n, GUMBO_TAG_META)) return true;
    if (const char* charset = Attribute(n, "charset")) {
      found = modCharset::CanonicalName(charset);
    } else if (const char* equiv = Attribute(n, "http-equiv"); equiv && strcasecmp(equiv, "content-type") == 0) {
      // content="text/html; charset=NAME", the name maybe quoted.
      std::string content = Attribute(n, "content") ? Attribute(n, "content") : "";
      std::string lower = content;
      for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      size_t at = lower.find("charset");
      if (at != std::string::npos) {
        at = lower.find_first_not_of(" \t\r\n\f", at + 7);
        if (at != std::string::npos && lower[at] == '=') {
          at = lower.find_first_not_of(" \t\r\n\f", at + 1);
          if (at != std::string::npos) {
            char quote = (lower[at] == '"' || lower[at] == '\'') ? lower[at] : 0;
            if (quote) ++at;
            size_t end = lower.find_first_of(quote ? std::string(1, quote) : std::string(" \t\r\n\f;"), at);
            found = modCharset::CanonicalName(lower.substr(at, end == std::string::npos ? end : end - at));
          }
        }
      }
    }
    stop = !found.empty();
    return false;
  }, &stop);
  // A page without a byte order mark that says UTF-16 is in an ASCII-compatible encoding, which
  // browsers then take as UTF-8.
  if (found == "utf-16le" || found == "utf-16be") found = "utf-8";
  return found;
}

// A page's bytes as UTF-8 by its byte order mark, else as UTF-8 when they are valid UTF-8, else
// as Windows-1252; fails when they are no text.
Outcome GuessText(std::string_view bytes, PageText& page, bool& fromMark) {
  size_t bom = 0;
  std::string_view bomCharset = modCharset::BomCharset(bytes, &bom);
  fromMark = !bomCharset.empty();
  if (!fromMark && std::memchr(bytes.data(), 0, bytes.size())) return Outcome::Failed("not a text file");
  if (fromMark) {
    page.charset = std::string(bomCharset);
    modCharset::ToUtf8(bytes.substr(bom), bomCharset, page.utf8);
  } else if (modCharset::IsUtf8(bytes)) {
    page.charset = "utf-8";
    page.utf8.assign(bytes);
  } else {
    page.charset = "windows-1252";
    page.utf8 = modCharset::Cp1252ToUtf8(bytes);
  }
  return Outcome::Done();
}

using ParsedPage = Made<std::unique_ptr<Parsed>>;

// Parses markup; fails when it nests too deep to be parsed in good time. Each level takes two
// bytes at least ("<a"), so a short text such as a page's head needs no count.
ParsedPage Parse(std::string_view utf8) {
  if (utf8.size() > 2 * kMaxDepth)
    if (Outcome guard = CheckNesting(utf8); !guard) return {guard};
  auto parsed = std::make_unique<Parsed>(utf8);
  if (!parsed->output) return {Outcome::Failed("its markup could not be read")};
  return {Outcome::Done(), std::move(parsed)};
}

// Decodes and parses a page, with parse(text) reading the decoded text: once as guessed, and
// again when the page declares a character set that differs from the guess. Fails when it is no
// text or cannot be parsed.
template <typename ParseText>
ParsedPage ParsePage(std::string_view bytes, PageText& page, ParseText&& parse) {
  bool fromMark = false;
  if (Outcome guessed = GuessText(bytes, page, fromMark); !guessed) return {guessed};
  ParsedPage parsed = parse(page.utf8);
  if (!parsed || fromMark) return parsed;
  std::string declared = DeclaredCharset(parsed.value->output->root);
  std::string text;
  if (!declared.empty() && declared != page.charset && modCharset::ToUtf8(bytes, declared, text)) {
    page.charset = declared;
    page.utf8 = std::move(text);
    parsed = parse(page.utf8);
  }
  return parsed;
}

ParsedPage ParsePage(std::string_view bytes, PageText& page) { return ParsePage(bytes, page, Parse); }

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether text holds "<" and word (lower case) in any case.
bool HasTagStart(std::string_view text, std::string_view word) {
  for (size_t at = 0; (at = text.find('<', at)) != std::string_view::npos; ++at) {
    if (text.size() - at - 1 < word.size()) return false;
    size_t i = 0;
    while (i < word.size() && Lower(text[at + 1 + i]) == word[i]) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

// Where the first title end tag in text ends, or npos. A title's text is raw: it runs to the first
// "</title" followed by a space, "/" or ">", whatever lies between.
size_t TitleEnd(std::string_view text) {
  constexpr std::string_view kEnd = "</title";
  for (size_t at = 0; (at = text.find("</", at)) != std::string_view::npos; at += 2) {
    if (text.size() - at <= kEnd.size()) return std::string_view::npos;
    size_t i = 2;
    while (i < kEnd.size() && Lower(text[at + i]) == kEnd[i]) ++i;
    char next = text[at + kEnd.size()];
    if (i < kEnd.size() || (next != '>' && next != '/' && !IsHtmlSpace(next))) continue;
    size_t close = text.find('>', at + kEnd.size());
    return close == std::string_view::npos ? close : close + 1;
  }
  return std::string_view::npos;
}

// The first title of a parsed page (not one of a drawing inside it), then its first heading.
PageHead Names(const GumboNode* root) {
  PageHead head;
  bool stop = false;
  Walk(root, [&](const GumboNode* n) {
    if (head.title.empty() && IsElement(n, GUMBO_TAG_TITLE)) {
      head.title = TextOf(n);
      return false;
    }
    if (head.heading.empty() && n->type == GUMBO_NODE_ELEMENT && n->v.element.tag_namespace == GUMBO_NAMESPACE_HTML &&
        n->v.element.tag >= GUMBO_TAG_H1 && n->v.element.tag <= GUMBO_TAG_H6) {
      head.heading = TextOf(n);
      return false;
    }
    stop = !head.title.empty() && !head.heading.empty();
    return !IsElement(n, GUMBO_TAG_SCRIPT) && !IsElement(n, GUMBO_TAG_STYLE);
  }, &stop);
  return head;
}

// Parses as much of a page's text as names it. The parser builds the tree as it reads, so the
// text up to the end of the first title holds that title as the whole page does. That part is
// enough when it names the page and either declares the character set or no meta element follows
// that could: most pages, whose head is a small part of their bytes. Otherwise the whole text.
ParsedPage ParseHead(std::string_view text) {
  size_t end = TitleEnd(text);
  if (end != std::string_view::npos && end < text.size()) {
    ParsedPage part = Parse(text.substr(0, end));
    if (part && !Names(part.value->output->root).title.empty() &&
        (!DeclaredCharset(part.value->output->root).empty() || !HasTagStart(text.substr(end), "meta")))
      return part;
  }
  return Parse(text);
}

// A link's address as an entry keeps it: one that only opens a part of the page it stands in
// ("#", "#collapseTwo") or runs a script leads nowhere in a menu, so the entry has none.
std::string UsableLink(const char* href) {
  std::string link = CollapseSpaces(href);
  std::string lower = link.substr(0, 11);
  for (char& c : lower) c = Lower(c);
  if (link.starts_with('#') || lower == "javascript:") return {};
  return link;
}

bool IsLink(const GumboNode* n) { return IsElement(n, GUMBO_TAG_A) && Attribute(n, "href"); }

ImportNode LinkEntry(const GumboNode* anchor) {
  ImportNode entry;
  entry.label = TextOf(anchor, true);
  entry.text = EscapeText(entry.label);
  entry.link = UsableLink(Attribute(anchor, "href"));
  if (const char* target = Attribute(anchor, "target")) entry.target = CollapseSpaces(target);
  if (const char* title = Attribute(anchor, "title")) entry.toolTip = CollapseSpaces(title);
  return entry;
}

bool Contains(const GumboNode* ancestor, const GumboNode* node) {
  for (; node; node = node->parent)
    if (node == ancestor) return true;
  return false;
}

// The entries of one list: its items, each with its link and the lists nested in it.
void ReadList(const GumboNode* list, std::vector<ImportNode>& out);

void ReadListItem(const GumboNode* li, std::vector<ImportNode>& out) {
  ImportNode entry;
  const GumboNode* anchor = nullptr;
  std::vector<const GumboNode*> lists;
  Walk(li, [&](const GumboNode* n) {
    if (n == li) return true;
    if (IsList(n)) {
      lists.push_back(n);
      return false;
    }
    if (!anchor && IsLink(n)) anchor = n;
    return n->type == GUMBO_NODE_ELEMENT;
  });
  if (anchor) {
    entry = LinkEntry(anchor);
  } else {
    entry.label = TextOf(li, true);
    entry.text = EscapeText(entry.label);
  }
  for (const GumboNode* list : lists) ReadList(list, entry.children);
  // A section that opens below the item (a sidebar's collapsed part, a drop-down) holds its
  // sub-links as blocks of links rather than a list: they are the item's children too.
  Walk(li, [&](const GumboNode* n) {
    if (n == li) return true;
    if (IsList(n) || (anchor && n == anchor)) return false;
    if (anchor && Contains(n, anchor)) return true;
    if (IsElement(n, GUMBO_TAG_DIV) || IsElement(n, GUMBO_TAG_SECTION) || IsElement(n, GUMBO_TAG_DETAILS)) {
      Walk(n, [&](const GumboNode* m) {
        if (IsList(m)) return false;
        if (!IsLink(m)) return m->type == GUMBO_NODE_ELEMENT;
        if (ImportNode sub = LinkEntry(m); !sub.text.empty() || !sub.link.empty()) entry.children.push_back(std::move(sub));
        return false;
      });
      return false;
    }
    return n->type == GUMBO_NODE_ELEMENT;
  });
  if (entry.text.empty() && entry.link.empty() && entry.children.empty()) return;
  out.push_back(std::move(entry));
}

void ReadList(const GumboNode* list, std::vector<ImportNode>& out) {
  // The list's own items, also where markup wraps them; lists inside them are theirs.
  Walk(list, [&](const GumboNode* n) {
    if (n == list) return true;
    if (IsElement(n, GUMBO_TAG_LI)) {
      ReadListItem(n, out);
      return false;
    }
    return n->type == GUMBO_NODE_ELEMENT && !IsList(n);
  });
}

// The outermost lists below node (lists in lists are theirs).
std::vector<const GumboNode*> OuterLists(const GumboNode* node) {
  std::vector<const GumboNode*> lists;
  Walk(node, [&](const GumboNode* n) {
    if (IsList(n)) {
      lists.push_back(n);
      return false;
    }
    return true;
  });
  return lists;
}

// The links below node that lead somewhere (not to a part of the page, not to a script).
size_t CountLinks(const GumboNode* node) {
  size_t links = 0;
  Walk(node, [&](const GumboNode* n) {
    links += IsLink(n) && !UsableLink(Attribute(n, "href")).empty();
    return true;
  });
  return links;
}

// The entries of a nav, a ul or an ol: a list's items, a nav's lists, or a nav's bare links.
void ReadCandidate(const GumboNode* node, std::vector<ImportNode>& out) {
  if (IsList(node)) ReadList(node, out);
  else
    for (const GumboNode* list : OuterLists(node)) ReadList(list, out);
  if (!out.empty()) return;
  // A nav of bare links, or a list whose links stand outside its items: each is one entry.
  Walk(node, [&](const GumboNode* n) {
    if (!IsLink(n)) return true;
    if (ImportNode entry = LinkEntry(n); !entry.text.empty() || !entry.link.empty()) out.push_back(std::move(entry));
    return false;
  });
}

std::string Lowered(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = Lower(c);
  return out;
}

// Whether an element is, or lies in, what a page's navigation stands in: a nav, an aside, or an
// element whose id or class names a sidebar or a menu. The body's own names ("has-sidebar") say
// how the page is laid out, not where its navigation is.
bool InNavigation(const GumboNode* node) {
  for (; node && node->type == GUMBO_NODE_ELEMENT && !IsElement(node, GUMBO_TAG_BODY); node = node->parent) {
    if (IsElement(node, GUMBO_TAG_NAV) || IsElement(node, GUMBO_TAG_ASIDE)) return true;
    for (const char* attribute : {"id", "class"}) {
      std::string value = Lowered(Attribute(node, attribute));
      if (value.find("sidebar") != std::string::npos || value.find("menu") != std::string::npos) return true;
    }
  }
  return false;
}

std::vector<std::string> ClassesOf(const GumboNode* node) {
  std::vector<std::string> classes;
  std::string all = CollapseSpaces(Attribute(node, "class") ? Attribute(node, "class") : "");
  for (size_t at = 0; at < all.size();) {
    size_t space = all.find(' ', at);
    if (space == std::string::npos) space = all.size();
    classes.push_back(all.substr(at, space - at));
    at = space + 1;
  }
  return classes;
}

struct Found {
  const GumboNode* node;
  CandidateList list;
};

// The page's candidates, the likeliest navigation first.
std::vector<Found> Candidates(const GumboNode* root) {
  std::vector<Found> found;
  Walk(root, [&](const GumboNode* n) {
    if (!IsList(n) && !IsElement(n, GUMBO_TAG_NAV)) return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_DOCUMENT;
    size_t links = CountLinks(n);
    if (links < kMinCandidateLinks) return false; // nothing inside has enough either
    CandidateList c;
    c.links = links;
    c.navigation = InNavigation(n);
    std::vector<std::string> classes = ClassesOf(n);
    const std::string id = CollapseSpaces(Attribute(n, "id") ? Attribute(n, "id") : "");
    const std::string tag = gumbo_normalized_tagname(n->v.element.tag);
    if (!id.empty()) {
      // An id that starts as a class or an id would read as one: "#" keeps it an id.
      c.key = id[0] == '.' || id[0] == '#' ? "#" + id : id;
      c.name = tag + "#" + id;
    } else if (!classes.empty()) {
      c.key = "." + classes.front();
      c.name = tag + c.key;
    } else {
      c.name = tag;
    }
    Walk(n, [&](const GumboNode* m) {
      if (c.firstLinks.size() >= 3) return false;
      if (!IsLink(m)) return true;
      if (std::string text = TextOf(m); !text.empty() && !UsableLink(Attribute(m, "href")).empty())
        c.firstLinks.push_back(std::move(text));
      return false;
    });
    found.push_back({n, std::move(c)});
    return true;
  });
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.list.navigation != b.list.navigation) return a.list.navigation;
    return a.list.links > b.list.links;
  });
  return found;
}

// Whether a candidate is the one the user named: by its id, or ".class" by one of its classes.
bool Named(const Found& f, std::string_view key) {
  if (key.starts_with('.')) {
    std::vector<std::string> classes = ClassesOf(f.node);
    return std::find(classes.begin(), classes.end(), key.substr(1)) != classes.end();
  }
  if (key.starts_with('#')) key.remove_prefix(1);
  const char* id = Attribute(f.node, "id");
  return id && CollapseSpaces(id) == key;
}

} // namespace

Made<PageText> DecodePage(std::string_view bytes) {
  Made<PageText> page;
  page.outcome = ParsePage(bytes, page.value).outcome;
  return page;
}

Made<PageHead> ReadPageHead(std::string_view bytes) {
  PageText page;
  ParsedPage parsed = ParsePage(bytes, page, ParseHead);
  if (!parsed) return {parsed.outcome};
  PageHead head = Names(parsed.value->output->root);
  // A page with a title is named by it; its heading is read only for a page without one.
  if (!head.title.empty()) head.heading.clear();
  head.charset = page.charset;
  return {Outcome::Done(), std::move(head)};
}

Made<std::vector<CandidateList>> CandidateLists(std::string_view bytes) {
  PageText page;
  ParsedPage parsed = ParsePage(bytes, page);
  if (!parsed) return {parsed.outcome};
  Made<std::vector<CandidateList>> made;
  for (Found& f : Candidates(parsed.value->output->root)) made.value.push_back(std::move(f.list));
  return made;
}

ImportResult ReadNavList(std::string_view bytes, const ListChoice& choice) {
  PageText page;
  ParsedPage parsed = ParsePage(bytes, page);
  if (!parsed) return {parsed.outcome};
  ImportResult result;
  ImportNode& root = result.value;
  const GumboNode* top = parsed.value->output->root;
  std::vector<Found> found = Candidates(top);
  if (!choice.key.empty() || choice.index >= 0) {
    auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) {
      return choice.key.empty() ? &f - found.data() == choice.index : Named(f, choice.key);
    });
    if (it == found.end()) {
      std::string keys;
      for (const Found& f : found)
        if (!f.list.key.empty()) keys += (keys.empty() ? "" : ", ") + f.list.key;
      result.outcome.fail(choice.key.empty() ? "the page has no such list"
                                             : "the page has no list of links with the id or class '" + choice.key + "'" +
                                                   (keys.empty() ? std::string() : "; its lists: " + keys));
      return result;
    }
    ReadCandidate(it->node, root.children);
  } else if (!found.empty()) {
    ReadCandidate(found.front().node, root.children);
  } else {
    // A page of few links: its nav, else its list with the most links.
    const GumboNode* nav = nullptr;
    Walk(top, [&](const GumboNode* n) {
      if (!nav && IsElement(n, GUMBO_TAG_NAV)) nav = n;
      return !nav;
    }, nullptr);
    const GumboNode* best = nav;
    size_t bestLinks = 0;
    if (!nav)
      for (const GumboNode* list : OuterLists(top))
        if (size_t links = CountLinks(list); links > bestLinks) best = list, bestLinks = links;
    if (best) ReadCandidate(best, root.children);
  }
  if (root.children.empty()) result.outcome.fail("the page has no list of links");
  return result;
}

bool IsRedirectStub(std::string_view bytes) {
  // Most pages say nothing of a refresh: they are not parsed for it.
  // Looked for by the dash, which few bytes of a page are: "http-equiv" in any case.
  bool equiv = false;
  for (size_t dash = bytes.find('-', 4); dash != std::string_view::npos && !equiv; dash = bytes.find('-', dash + 1)) {
    std::string word(bytes.substr(dash - 4, 10));
    for (char& c : word) c = Lower(c);
    equiv = word == "http-equiv";
  }
  if (!equiv) return false;
  PageText page;
  ParsedPage parsed = ParsePage(bytes, page);
  if (!parsed) return false;
  bool refresh = false;
  const GumboNode* body = nullptr;
  Walk(parsed.value->output->root, [&](const GumboNode* n) {
    if (IsElement(n, GUMBO_TAG_META)) {
      const char* equiv = Attribute(n, "http-equiv");
      refresh = refresh || (equiv && Lowered(equiv) == "refresh");
      return false;
    }
    if (IsElement(n, GUMBO_TAG_BODY)) body = n;
    return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_DOCUMENT;
  });
  if (!refresh) return false;
  if (!body) return true;
  // The body's own text, its links' left out: a stub says at most a line on where it leads.
  std::string text;
  Walk(body, [&](const GumboNode* n) {
    if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_CDATA) {
      text += n->v.text.text;
      text += ' ';
      return false;
    }
    if (n->type != GUMBO_NODE_ELEMENT) return false;
    return !IsElement(n, GUMBO_TAG_A) && !IsElement(n, GUMBO_TAG_SCRIPT) && !IsElement(n, GUMBO_TAG_STYLE);
  });
  return CollapseSpaces(text).size() <= kMaxRedirectNotice;
}

std::string PlainText(std::string_view html) {
  if (html.find_first_of("<&") == std::string_view::npos) return CollapseSpaces(html);
  if (!CheckNesting(html)) return CollapseSpaces(html);
  Parsed parsed(html);
  return parsed.output ? TextOf(parsed.output->root) : CollapseSpaces(html);
}

std::string EscapeText(std::string_view plain) {
  std::string out;
  out.reserve(plain.size());
  for (char c : plain) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: out += c;
    }
  }
  return out;
}

std::string CollapseSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

namespace {

bool In(const std::string& name, std::initializer_list<const char*> table) {
  for (const char* n : table)
    if (name == n) return true;
  return false;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The elements that end the search for an open element to close: the parser ends a list item,
// a term or a paragraph only up to one of these, so the count closes nothing beyond them.
bool IsBoundary(const std::string& name, bool paragraph) {
  static const std::initializer_list<const char*> kScope = {"applet", "caption", "html", "table", "td", "th", "marquee",
                                                            "object", "template", "button", "svg", "math"};
  static const std::initializer_list<const char*> kSpecial = {
      "address", "applet", "article", "aside", "blockquote", "body", "button", "caption", "center", "colgroup", "details", "dir", "div", "p",
      "dl", "fieldset", "figcaption", "figure", "footer", "form", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head",
      "header", "hgroup", "html", "li", "dd", "dt", "listing", "main", "marquee", "menu", "nav", "object", "ol", "pre",
      "section", "select", "summary", "table", "tbody", "td", "template", "tfoot", "th", "thead", "tr", "ul", "svg", "math"};
  return In(name, paragraph ? kScope : kSpecial);
}

bool IsFormatting(const std::string& name) {
  return In(name, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
}

// The elements open at a point of the markup, as the parser keeps them. A formatting element (b,
// font, a) that another element's end closes stays in the parser's list and is opened again at
// the next text or inline element, at most three written alike; a cell's or a table's end
// forgets those opened inside it.
struct OpenElements {
  std::vector<std::string> names, keys; // keys: a formatting element's tag as written
  std::vector<std::pair<std::string, std::string>> reopen;
  std::unordered_map<std::string, size_t> alike; // of reopen, by key
  size_t deepest = 0;
  size_t reopened = 0; // elements opened again, all told

  size_t size() const { return names.size(); }
  void Push(std::string name, std::string key) {
    names.push_back(std::move(name));
    keys.push_back(std::move(key));
    deepest = std::max(deepest, names.size());
  }
  // Ends the elements from k on; with keep, the formatting ones among them are opened again.
  void PopTo(size_t k, bool keep) {
    for (size_t e = k; keep && e < names.size(); ++e) {
      if (keys[e].empty()) continue;
      if (size_t& same = alike[keys[e]]; same < 3) {
        ++same;
        reopen.emplace_back(std::move(names[e]), std::move(keys[e]));
      }
    }
    names.resize(k);
    keys.resize(k);
  }
  void Reopen() {
    reopened += reopen.size();
    for (auto& [name, key] : reopen) Push(std::move(name), std::move(key));
    reopen.clear();
    alike.clear();
  }
  // The end tag of a formatting element that is not open forgets it.
  void Forget(const std::string& name) {
    for (size_t r = reopen.size(); r-- > 0;)
      if (reopen[r].first == name) {
        --alike[reopen[r].second];
        reopen.erase(reopen.begin() + static_cast<std::ptrdiff_t>(r));
        return;
      }
  }
};

// Ends the last open element of one of names, with those opened inside it, searching no further
// than what bounds it (nothing, with onlyTop, but the current element); keep as for PopTo.
// Whether it found one.
bool CloseLast(OpenElements& open, std::initializer_list<const char*> names, std::initializer_list<const char*> bounds,
               bool keep, bool onlyTop = false) {
  for (size_t k = open.size(); k-- > 0;) {
    if (In(open.names[k], names)) {
      open.PopTo(k + 1, keep); // what it holds, then the element itself, which is not opened again
      open.PopTo(k, false);
      return true;
    }
    if (onlyTop || In(open.names[k], bounds)) return false;
  }
  return false;
}

// What the start of an element ends, as the parser ends it.
void CloseBefore(OpenElements& open, const std::string& name) {
  static const std::initializer_list<const char*> kTableScope = {"table", "template", "html"};
  const std::vector<std::string>& stack = open.names;
  if (name == "li") {
    for (size_t k = stack.size(); k-- > 0 && stack[k] != "li";)
      if (IsBoundary(stack[k], false) && !In(stack[k], {"address", "div", "p"})) return;
    CloseLast(open, {"li"}, {}, true);
  } else if (name == "dt" || name == "dd") {
    for (size_t k = stack.size(); k-- > 0 && stack[k] != "dt" && stack[k] != "dd";)
      if (IsBoundary(stack[k], false) && !In(stack[k], {"address", "div", "p"})) return;
    CloseLast(open, {"dt", "dd"}, {}, true);
  } else if (name == "p") {
    for (size_t k = stack.size(); k-- > 0 && stack[k] != "p";)
      if (IsBoundary(stack[k], true)) return;
    CloseLast(open, {"p"}, {}, true);
  } else if (name == "td" || name == "th") {
    CloseLast(open, {"td", "th"}, kTableScope, false);
  } else if (name == "tr") {
    CloseLast(open, {"tr"}, kTableScope, false);
  } else if (name == "tbody" || name == "thead" || name == "tfoot") {
    CloseLast(open, {"tbody", "thead", "tfoot"}, kTableScope, false);
  } else if (name == "option" || name == "optgroup") {
    CloseLast(open, {"option"}, {}, true, true);
    if (name == "optgroup") CloseLast(open, {"optgroup"}, {}, true, true);
  } else if (In(name, {"rb", "rt", "rp", "rtc"})) {
    CloseLast(open, {"rb", "rt", "rp", "rtc"}, {}, true, true);
  }
  // Nothing else is ended by a start: a count that ends less than the parser does only counts
  // deeper than it.
}

// An end tag: the element ends only within its scope, and the formatting elements it ends on the
// way are opened again, unless a cell or a table ends. A formatting element's own end leaves a
// block opened inside it open (the parser moves the block out of it), so only the element goes.
void CloseEnd(OpenElements& open, const std::string& name) {
  static const std::initializer_list<const char*> kScope = {"applet", "caption", "html", "table", "td", "th", "marquee",
                                                            "object", "template", "svg", "math"};
  static const std::initializer_list<const char*> kTableScope = {"html", "table", "template"};
  static const std::initializer_list<const char*> kTableParts = {"table", "tbody", "thead", "tfoot", "tr", "td", "th", "caption"};
  const bool table = In(name, kTableParts);
  const bool forgets = table || In(name, {"template", "applet", "object", "marquee", "html", "body"});
  if (IsFormatting(name)) {
    for (size_t k = open.size(); k-- > 0;) {
      if (open.names[k] == name) {
        bool block = false;
        for (size_t above = k + 1; above < open.size() && !block; ++above) block = IsBoundary(open.names[above], false);
        if (!block) {
          CloseLast(open, {name.c_str()}, kScope, true);
        } else {
          open.names.erase(open.names.begin() + static_cast<std::ptrdiff_t>(k));
          open.keys.erase(open.keys.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return;
      }
      if (In(open.names[k], kScope)) break;
    }
    open.Forget(name);
    return;
  }
  CloseLast(open, {name.c_str()}, table ? kTableScope : kScope, !forgets);
}

bool HasText(std::string_view s, size_t from, size_t to) {
  for (size_t k = from; k < to; ++k)
    if (!IsSpace(s[k])) return true;
  return false;
}

} // namespace

size_t CommentEnd(std::string_view s, size_t i) {
  if (s.substr(i + 4, 1) == ">") return i + 5;
  if (s.substr(i + 4, 2) == "->") return i + 6;
  for (size_t at = i + 4; (at = s.find("--", at)) != std::string_view::npos; ++at) {
    if (s.substr(at + 2, 1) == ">") return at + 3;
    if (s.substr(at + 2, 2) == "!>") return at + 4;
  }
  return std::string_view::npos;
}

size_t ReadTag(std::string_view s, size_t j, Tag& tag) {
  for (; j < s.size() && s[j] != '>' && s[j] != '/' && !IsSpace(s[j]); ++j)
    if (tag.name.size() < 16) tag.name += Lower(s[j]);
  while (j < s.size()) {
    while (j < s.size() && IsSpace(s[j])) ++j;
    if (j >= s.size()) break;
    if (s[j] == '>') return j + 1;
    if (s[j] == '/') {
      tag.selfClosing = j + 1 < s.size() && s[j + 1] == '>';
      ++j;
      continue;
    }
    // A name: its first character may be "=", the rest runs to a space, "/", ">" or "=".
    ++tag.attributes;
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

size_t RawTextEnd(std::string_view s, size_t i, std::string_view name) {
  for (; (i = s.find("</", i)) != std::string_view::npos; i += 2) {
    size_t m = 0;
    while (m < name.size() && i + 2 + m < s.size() && Lower(s[i + 2 + m]) == name[m]) ++m;
    size_t after = i + 2 + m;
    if (m == name.size() && (after >= s.size() || IsSpace(s[after]) || s[after] == '/' || s[after] == '>')) return i;
  }
  return std::string_view::npos;
}

size_t EstimatedDepth(std::string_view s, size_t limit) { return Nesting(s, limit).depth; }

Outcome CheckNesting(std::string_view markup) {
  NestingShape shape = Nesting(markup, kMaxDepth + 1);
  if (shape.depth > kMaxDepth) return Outcome::Failed("its elements nest more than " + std::to_string(kMaxDepth) + " levels deep");
  if (shape.attributes > kMaxAttributes)
    return Outcome::Failed("an element of it has more than " + std::to_string(kMaxAttributes) + " attributes");
  if (shape.reopenedTooOften) return Outcome::Failed("its markup has the parser open the same elements again too often");
  return Outcome::Done();
}

NestingShape Nesting(std::string_view s, size_t limit) {
  static const std::initializer_list<const char*> kVoid = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                                                           "meta", "param", "source", "track", "wbr", "keygen", "basefont", "bgsound", "frame"};
  static const std::initializer_list<const char*> kRaw = {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"};
  NestingShape shape;
  OpenElements open;
  size_t i = 0, after = 0; // after: the end of the last tag, where text may follow
  size_t tags = 0;
  while ((i = s.find('<', i)) != std::string_view::npos && open.deepest < limit) {
    // The parser makes a new element for each one it opens again: a page that has it open
    // hundreds at each paragraph would have it make millions.
    if (open.reopened > kMaxReopened + 8 * tags) {
      shape.reopenedTooOften = true;
      break;
    }
    if (HasText(s, after, i)) open.Reopen();
    if (s.substr(i, 4) == "<!--") {
      i = after = CommentEnd(s, i);
      if (i == std::string_view::npos) break;
      continue;
    }
    bool closing = i + 1 < s.size() && s[i + 1] == '/';
    size_t start = i + 1 + closing;
    if (start >= s.size() || Lower(s[start]) < 'a' || Lower(s[start]) > 'z') {
      ++i; // a "<" that is text
      continue;
    }
    const size_t tagStart = i;
    Tag tag;
    ++tags;
    i = after = ReadTag(s, start, tag);
    std::string& name = tag.name;
    shape.attributes = std::max(shape.attributes, tag.attributes);
    // Outside a table the parser drops the tags of its parts.
    if (In(name, {"td", "th", "tr", "tbody", "thead", "tfoot", "caption", "col", "colgroup"}) &&
        std::find(open.names.begin(), open.names.end(), "table") == open.names.end())
      continue;
    if (closing) {
      CloseEnd(open, name);
      continue;
    }
    if (name == "plaintext") break; // the rest of the page is its text
    if (!IsBoundary(name, false)) open.Reopen(); // an inline element opens the formatting again
    if (In(name, kVoid)) continue;
    if (In(name, kRaw)) {
      // Raw text runs to the element's own end tag.
      i = after = RawTextEnd(s, i, name);
      if (i == std::string_view::npos) break;
      continue;
    }
    CloseBefore(open, name);
    std::string key = IsFormatting(name) ? std::string(s.substr(tagStart, i - tagStart)) : std::string();
    open.Push(std::move(name), std::move(key));
  }
  shape.depth = std::min(open.deepest, limit);
  return shape;
}

} // namespace modPageReader
