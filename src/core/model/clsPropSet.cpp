/*
 * Keeps properties in a vector and finds them by linear search, with no separate index. IndexOf
 * resolves text keys for lookups and Remove: a number is a 1-based position, other text is turned
 * into a shared key object and matched by address. Add and Remove may move the elements, so
 * pointers and references handed out earlier must not be used afterwards.
 */
#include "core/model/clsPropSet.h"

#include "core/model/ModelError.h"
#include "core/model/modCommon.h"

using namespace modCommon;

namespace {
// A number too large for a position is an overflow; any other key names no property here.
[[noreturn]] void Missing(std::string_view key) {
  SafeKey(key);
  throw ModelError(ModelError::Kind::NotFound, "Invalid procedure call or argument: no property " + std::string(key));
}
} // namespace

long clsPropSet::IndexOf(std::string_view key) const {
  if (props_.empty()) return -1;
  std::optional<Key> parsed = KeyIf(key);
  if (!parsed) return -1;
  const Key& k = *parsed;
  if (const int32_t* position = std::get_if<int32_t>(&k))
    return (*position >= 1 && size_t(*position) <= props_.size()) ? *position - 1 : -1;
  // Without a shared key object for the text, no property here can carry that key, so the search
  // is skipped.
  const std::string* text = PropName::FindKey(std::get<std::string>(k));
  if (!text) return -1;
  for (size_t i = 0; i < props_.size(); ++i)
    if (props_[i].NameKey() == text) return long(i);
  return -1;
}

const clsProp* clsPropSet::Find(std::string_view key) const {
  long i = IndexOf(key);
  return i < 0 ? nullptr : &props_[size_t(i)];
}

clsProp* clsPropSet::Find(std::string_view key) {
  long i = IndexOf(key);
  return i < 0 ? nullptr : &props_[size_t(i)];
}

clsProp& clsPropSet::Item(std::string_view key) {
  if (clsProp* prop = Find(key)) return *prop;
  Missing(key);
}

const clsProp& clsPropSet::Item(std::string_view key) const {
  // The cast is sound because the other overload only looks up and changes nothing.
  return const_cast<clsPropSet*>(this)->Item(key);
}

clsProp& clsPropSet::Item(int position) {
  if (position < 1 || size_t(position) > props_.size())
    throw ModelError(ModelError::Kind::NotFound, "Invalid procedure call or argument: no property " + std::to_string(position));
  return props_[size_t(position - 1)];
}

void clsPropSet::Add(std::string_view name, std::string_view value) {
  const PropName::Element element = PropName::OfElement(name);
  Add(element.name, element.image, value);
}

void clsPropSet::Add(const PropName* name, bool image, std::string_view value) {
  // The checks need only the name's entry, so the property is made in its place afterwards.
  const std::string* key = name->key;
  if (key->empty() && !name->name.empty())
    throw ModelError(ModelError::Kind::Invalid, "Invalid property name: " + name->name);
  // Checking before the vector grows means a refused duplicate leaves the set as it was.
  for (const clsProp& p : props_)
    if (p.NameKey() == key) throw ModelError(ModelError::Kind::Duplicate, "This key is already associated with an element of this collection");
  clsProp& prop = props_.emplace_back();
  try {
    prop.Setup(name, image, value);
  } catch (...) {
    // Setup copies the value and can run out of memory; the half-made property must not stay in
    // the set.
    props_.pop_back();
    throw;
  }
}

void clsPropSet::Remove(std::string_view key) {
  long i = IndexOf(key);
  if (i < 0) Missing(key);
  // Later properties move down a place: after removing position 2, the old position 3 answers to
  // 2.
  props_.erase(props_.begin() + i);
}
