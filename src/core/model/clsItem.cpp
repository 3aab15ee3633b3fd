#include "core/model/clsItem.h"

#include "core/model/ModelError.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "core/model/modGUID.h"
#include "core/model/modMedia.h"
#include "core/model/modXml.h"

#include <pugixml.hpp>

#include <cassert>
#include <set>
#include <unordered_map>
#include <sys/stat.h>

using namespace modCommon;
using modXml::BaseNameOf;
using modXml::NodeText;

namespace {

// A fresh item key. A key that reads as a number would be taken as a position, so draw again.
std::string NewKey() {
  static const char hex[] = "0123456789abcdef";
  for (;;) {
    // The hexadecimal digits of a GUID need no other normalising than lower case, so they are
    // written lower-case straight into the key.
    unsigned char bytes[16];
    if (!modGUID::NewGUIDBytes(bytes)) continue;
    std::string key(32, '0');
    for (int i = 0; i < 16; ++i) {
      key[size_t(2 * i)] = hex[bytes[i] >> 4];
      key[size_t(2 * i + 1)] = hex[bytes[i] & 15];
    }
    if (!ReadsAsNumber(key)) return key;
  }
}

// Whether a zero-ended name is exactly text.
bool SameText(const char* name, std::string_view text) {
  // A name holds no zero byte, so a shorter name differs at its end before anything past it is read.
  for (char c : text)
    if (*name++ != c) return false;
  return *name == '\0';
}

// A zero-ended element name without its namespace prefix.
std::string_view BaseName(const char* name) {
  std::string_view full = name;
  size_t colon = full.find(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// Whether a name without its prefix can be written back as an element name. The parser takes
// any prefix, so what follows it may be empty, hold another colon or start with a character
// that no name starts with; such an element is skipped, or the item would write a text that
// does not read back.
bool WritableName(std::string_view name) {
  if (name.empty() || name.find(':') != std::string_view::npos) return false;
  unsigned char first = static_cast<unsigned char>(name[0]);
  return first >= 0x80 || first == '_' || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

ItemPtr NewItem() { return std::make_shared<clsItem>(); }

clsItem::clsItem() : key_(NewKey()) {}

clsItem::~clsItem() {
  // Release a deep tree without recursing once per level.
  std::vector<ItemPtr> pending = items_.TakeAll();
  while (!pending.empty()) {
    ItemPtr item = std::move(pending.back());
    pending.pop_back();
    if (item.use_count() == 1) {
      std::vector<ItemPtr> children = item->items_.TakeAll();
      for (ItemPtr& child : children) pending.push_back(std::move(child));
    }
  }
}

std::string clsItem::Key(std::string_view propertyName, bool asMediaKey) const {
  if (propertyName.empty()) return key_;
  return props_.Item(propertyName).Key(asMediaKey);
}

std::optional<std::string> clsItem::DisplayIf() const {
  const clsProp* label = props_.Find(PropNames::Label);
  if (!label) return std::nullopt;
  if (IsBase()) return "(" + ValueText(label->Value()) + ")";
  const clsProp* text = props_.Find(PropNames::Text);
  const clsProp* useText = props_.Find(PropNames::UseText);
  if (!text || !useText) return std::nullopt;
  std::string shown = ValueText(text->Value());
  if (ValueBool(useText->Value()) && !shown.empty()) {
    std::string labelText = ValueText(label->Value());
    return labelText == shown ? shown : shown + " - [" + labelText + "]";
  }
  return "[" + ValueText(label->Value()) + "]";
}

std::string clsItem::Display() const {
  if (std::optional<std::string> shown = DisplayIf()) return *shown;
  // Names the first property missing, as a lookup of it does.
  for (std::string_view name : {PropNames::Label, PropNames::Text, PropNames::UseText}) (void)Value(name);
  return {};
}

bool clsItem::BulletUse(bool expanded) const {
  return Bool(expanded ? PropNames::UseExpanded : PropNames::UseCollapsed);
}

std::string clsItem::Bullet(bool expanded) const {
  std::string value = Text(expanded ? PropNames::Expanded : PropNames::Collapsed);
  if (value.empty()) return "blank";
  std::optional<std::string> file = modMedia::MediaFile(value);
  struct stat st {};
  if (file && ::stat(file->c_str(), &st) == 0) return value;
  return "error";
}

std::string clsItem::BulletKey(bool expanded) const {
  return KeyText(SafeKey(Bullet(expanded && Bool(PropNames::UseExpanded))));
}

bool clsItem::TypeHas(std::string_view key, std::string_view word) const {
  const clsItem* item = this;
  ItemPtr sub;
  if (!key.empty()) {
    sub = SubItem(key);
    item = sub.get();
  }
  return LCase(item->TextOr(PropNames::Type)).find(word) != std::string::npos;
}

bool clsItem::IsBase(std::string_view key) const { return TypeHas(key, "base"); }
bool clsItem::IsTemplate(std::string_view key) const { return TypeHas(key, "template"); }
bool clsItem::IsBlank(std::string_view key) const { return TypeHas(key, "blank"); }

PropValue clsItem::Value(std::string_view name) const { return props_.Item(name).Value(); }
void clsItem::setValue(std::string_view name, const PropValue& value) { props_.Item(name).setValue(value); }
std::string clsItem::TextOr(std::string_view name, std::string_view fallback) const {
  const clsProp* prop = props_.Find(name);
  return prop ? ValueText(prop->Value()) : std::string(fallback);
}
bool clsItem::BoolOr(std::string_view name, bool fallback) const {
  const clsProp* prop = props_.Find(name);
  return prop ? ValueBool(prop->Value()) : fallback;
}
bool clsItem::setValueIf(std::string_view name, const PropValue& value) {
  clsProp* prop = props_.Find(name);
  if (prop) prop->setValue(value);
  return prop != nullptr;
}
char clsItem::Cast(std::string_view name) const { return props_.Item(name).Cast(); }


std::vector<std::string> clsItem::Images() const {
  std::vector<std::string> names;
  for (const clsProp& prop : props_.Items())
    if (prop.Cast() == 'i') names.push_back(prop.Name());
  return names;
}

std::string clsItem::XMLText(size_t indent) const {
  // Written depth first with an explicit stack, so that depth costs no call stack.
  struct Frame {
    const clsItem* item;
    size_t next;
  };
  std::vector<Frame> stack;
  // The exact size is counted first: a large document then costs one allocation instead of a
  // series of ever larger copies.
  size_t size = 0;
  {
    std::vector<std::pair<const clsItem*, size_t>> pending{{this, indent}};
    while (!pending.empty()) {
      auto [item, indent] = pending.back();
      pending.pop_back();
      size += 2 * indent + 17; // "<Item>" and "</Item>" lines
      for (const clsProp& prop : item->props_.Items()) size += indent + 3 + prop.XMLSize();
      for (const ItemPtr& sub : item->items_.Items()) pending.push_back({sub.get(), indent + 1});
    }
  }
  std::string out;
  out.reserve(size);
  std::string tabs(indent, '\t');
  auto open = [&](const clsItem* item) {
    out += tabs;
    out += "<Item>\r\n";
    tabs += '\t';
    for (const clsProp& prop : item->props_.Items()) {
      out += tabs;
      prop.AppendXMLText(out);
      out += "\r\n";
    }
    stack.push_back({item, 0});
  };
  open(this);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const auto& subs = top.item->items_.Items();
    if (top.next < subs.size()) {
      open(subs[top.next++].get());
      continue;
    }
    tabs.pop_back();
    out += tabs;
    out += "</Item>\r\n";
    stack.pop_back();
  }
  assert(out.size() == size); // the count above must match what was written
  return out;
}

void clsItem::setXMLText(std::string_view text, const std::string& treeFolder) {
  pugi::xml_document doc;
  if (!modXml::Load(doc, text)) return;
  pugi::xml_node root = doc.document_element();
  if (root.type() != pugi::node_element || SafeTextKey(BaseNameOf(root)) != "item") return;
  ReadNode(root, treeFolder);
}

namespace {

// Reads an Item element and everything below it into an item: depth first in document order
// with an explicit stack. A sub-item joins its parent only once its whole content was read, so
// an error leaves each item with what was read before it. Item files taken in by File elements
// are read on the same stack, so a chain of them costs no call stack either.
class ItemReader {
public:
  explicit ItemReader(const std::string& treeFolder) : treeFolder_(treeFolder) {}
  void Read(clsItem& item, const pugi::xml_node& node);

private:
  struct Frame {
    clsItem* item;
    ItemPtr owned; // null for the item being read
    pugi::xml_node next;
    bool opensFile; // the root item of an item file: its end closes the file
  };
  // The items of a document repeat the same property names in the same order, so the name
  // entry found for each position is tried first for the same position of the next item.
  struct Seen {
    std::string_view element;
    const PropName* name;
    bool image;
  };
  // A document being read: the one given, then each item file open at the moment. The names
  // remembered point into the document's own text, so each document keeps its own.
  struct Parsed {
    pugi::xml_document doc;
    pugi::xml_node root; // its Item element, or none
    std::vector<Seen> seen;
  };
  struct Source {
    std::shared_ptr<Parsed> parsed;
    std::string file;
  };

  void EndItem();
  void ReadChild(clsItem& item, const pugi::xml_node& child);
  void OpenSubItem(const pugi::xml_node& child);
  void OpenItemFile(const pugi::xml_node& child);
  // The file a File element names, when it lies below the tree's folder and is a regular file.
  const std::optional<std::string>& FileNamed(const pugi::xml_node& child);
  std::shared_ptr<Parsed> Parse(const std::string& file);
  void AddProperty(clsItem& item, const pugi::xml_node& child, std::string_view name, bool known);
  void CountFileItem();

  const std::string& treeFolder_;
  std::vector<Frame> stack_;
  std::string value_;
  std::vector<Source> sources_{{std::make_shared<Parsed>(), {}}};
  // Item files open at the moment, so that a file that takes itself in ends.
  std::set<std::string> filesBeingRead_;
  // A file taken in again and again is found and parsed once (up to as many files as may be open
  // at once, which bounds the memory this keeps).
  std::unordered_map<std::string, std::optional<std::string>> fileOf_; // File element text -> file
  std::unordered_map<std::string, std::shared_ptr<Parsed>> parsedFiles_;
  size_t fileItems_ = 0; // items taken in through File elements
};

void ItemReader::Read(clsItem& item, const pugi::xml_node& node) {
  stack_.push_back({&item, nullptr, node.first_child(), false});
  while (!stack_.empty()) {
    Frame& top = stack_.back();
    pugi::xml_node child = top.next;
    if (!child) {
      EndItem();
      continue;
    }
    top.next = child.next_sibling();
    if (child.type() == pugi::node_element) ReadChild(*top.item, child);
  }
}

void ItemReader::EndItem() {
  Frame done = std::move(stack_.back());
  stack_.pop_back();
  if (done.opensFile) {
    filesBeingRead_.erase(sources_.back().file);
    sources_.pop_back();
  }
  if (!stack_.empty()) stack_.back().item->ItemSet().Append(std::move(done.owned));
}

void ItemReader::ReadChild(clsItem& item, const pugi::xml_node& child) {
  const std::vector<Seen>& seen = sources_.back().parsed->seen;
  const char* element = child.name();
  size_t position = item.Props().Count();
  // An element named exactly as the property at the same position of the last item is that
  // property again: its name needs no measuring, no namespace split and no comparing.
  bool known = position < seen.size() && seen[position].name && SameText(element, seen[position].element);
  std::string_view name = known ? seen[position].element : BaseName(element);
  if (!known && !WritableName(name)) return;
  if (!known && EqualsNoCase(name, "item")) return OpenSubItem(child);
  if (!known && EqualsNoCase(name, "file")) return OpenItemFile(child);
  AddProperty(item, child, name, known);
}

void ItemReader::OpenSubItem(const pugi::xml_node& child) {
  CountFileItem();
  ItemPtr sub = NewItem();
  clsItem* raw = sub.get();
  stack_.push_back({raw, std::move(sub), child.first_child(), false});
}

void ItemReader::OpenItemFile(const pugi::xml_node& child) {
  // Only files below the tree's own folder are taken in (a tree file may come from anyone),
  // and none before a tree file has given that folder.
  if (treeFolder_.empty()) return;
  const std::optional<std::string>& file = FileNamed(child);
  if (!file || filesBeingRead_.count(*file)) return;
  // Each item file open keeps its parsed text until its last item was read.
  if (sources_.size() > clsItem::kMaxFileDepth)
    throw ModelError(ModelError::Kind::Invalid, "Item files take in one another more than " +
                                                    std::to_string(clsItem::kMaxFileDepth) + " deep");
  std::shared_ptr<Parsed> parsed = Parse(*file);
  CountFileItem();
  sources_.push_back({parsed, *file});
  ItemPtr sub = NewItem();
  clsItem* raw = sub.get();
  filesBeingRead_.insert(*file);
  stack_.push_back({raw, std::move(sub), parsed->root.first_child(), true});
}

const std::optional<std::string>& ItemReader::FileNamed(const pugi::xml_node& child) {
  std::string named = URLDecode(NodeText(child));
  auto found = fileOf_.find(named);
  if (found == fileOf_.end()) {
    std::optional<std::string> file = modMedia::FileBelow(treeFolder_ + "/", named);
    if (file && !IsRegularFile(*file)) file.reset();
    found = fileOf_.emplace(std::move(named), std::move(file)).first;
  }
  return found->second;
}

std::shared_ptr<ItemReader::Parsed> ItemReader::Parse(const std::string& file) {
  auto cached = parsedFiles_.find(file);
  if (cached != parsedFiles_.end()) return cached->second;
  auto parsed = std::make_shared<Parsed>();
  // A file that holds no item XML gives an empty item, as any text added as an item does.
  if (modXml::Load(parsed->doc, ReadFileText(file))) {
    pugi::xml_node root = parsed->doc.document_element();
    if (root.type() == pugi::node_element && SafeTextKey(BaseNameOf(root)) == "item") parsed->root = root;
  }
  if (parsedFiles_.size() < clsItem::kMaxFileDepth) parsedFiles_.emplace(file, parsed);
  return parsed;
}

void ItemReader::AddProperty(clsItem& item, const pugi::xml_node& child, std::string_view name, bool known) {
  std::vector<Seen>& seen = sources_.back().parsed->seen;
  const size_t position = item.Props().Count();
  value_.clear();
  if (const char* single = modXml::SingleText(child)) AppendURLDecoded(value_, single);
  else AppendURLDecoded(value_, NodeText(child));
  if (position == 0) item.Props().Reserve(seen.size()); // as many as the last item had
  if (position >= seen.size()) seen.resize(position + 1);
  Seen& hint = seen[position];
  if (!known) {
    const PropName::Element element = PropName::OfElement(name);
    hint = {name, element.name, element.image};
  }
  item.Props().Add(hint.name, hint.image, value_);
}

void ItemReader::CountFileItem() {
  if (sources_.size() > 1 && ++fileItems_ > clsItem::kMaxFileItems)
    throw ModelError(ModelError::Kind::Invalid,
                     "Item files add more than " + std::to_string(clsItem::kMaxFileItems) + " items");
}

} // namespace

void clsItem::ReadNode(const pugi::xml_node& node, const std::string& treeFolder) {
  props_ = clsPropSet();
  { std::vector<ItemPtr> old = items_.TakeAll(); }
  ItemReader(treeFolder).Read(*this, node);
}
