/*
 * Parses XML with pugixml under one set of options and reads names and texts back out of the tree.
 * Both loaders pass the parser's result through Check, which enforces the single root element that
 * fragment parsing leaves open. The text readers try SingleText first and walk the children only
 * when it gives null.
 */
#include "core/model/modXml.h"

namespace modXml {

namespace {

// As a fragment the parser keeps stray text at the top level, so it can be refused here.
constexpr unsigned kOptions =
    pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_fragment | pugi::parse_embed_pcdata;

bool IsText(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

Outcome Check(const pugi::xml_document& doc, const pugi::xml_parse_result& result) {
  if (!result) return Outcome::Failed(result.description());
  int elements = 0;
  for (pugi::xml_node node : doc.children()) {
    if (node.type() == pugi::node_element) ++elements;
    else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
      return Outcome::Failed("Invalid at the top level of the document");
  }
  // Fragment parsing succeeds on input without an element, so that case is refused here.
  if (elements == 0) return Outcome::Failed("No document element found");
  if (elements > 1) return Outcome::Failed("Only one top level element is allowed in a document");
  return Outcome::Done();
}

} // namespace

Outcome Load(pugi::xml_document& doc, std::string_view text) {
  return Check(doc, doc.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8));
}

Outcome LoadInPlace(pugi::xml_document& doc, char* text, size_t size) {
  return Check(doc, doc.load_buffer_inplace(text, size, kOptions, pugi::encoding_utf8));
}

// The view points into the document's own name: "x:item" gives "item".
std::string_view BaseNameOf(const pugi::xml_node& node) {
  std::string_view name = node.name();
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string NodeText(const pugi::xml_node& node) {
  if (const char* single = SingleText(node)) return single;
  // In document order: an element's own value is its first text, before anything inside it.
  std::string text = node.value();
  // Depth first without recursion: after a leaf it climbs until a next sibling exists, and ends on
  // coming back to node. With x, an element holding y, then z inside node, this gives "xyz" where
  // ElementText gives "xz".
  for (pugi::xml_node n = node.first_child(); n;) {
    if (IsText(n) || n.type() == pugi::node_element) text += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != node && !n.next_sibling()) n = n.parent();
    if (!n || n == node) break;
    n = n.next_sibling();
  }
  return text;
}

std::string ElementText(const pugi::xml_node& node) {
  if (const char* single = SingleText(node)) return single;
  std::string text = node.value();
  for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling())
    if (IsText(n)) text += n.value();
  return text;
}

const char* SingleText(const pugi::xml_node& node) {
  pugi::xml_node first = node.first_child();
  if (!first) return node.value();
  // An embedded value followed by any child is not the whole text, so the caller must gather it.
  if (*node.value() || first.next_sibling() || !IsText(first)) return nullptr;
  return first.value();
}

} // namespace modXml
