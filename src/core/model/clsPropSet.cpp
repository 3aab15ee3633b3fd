/*
 * Keeps an item's properties in insertion order and reaches them by 1-based position or by
 * normalised text key. Lookups by key share one search, whose -1 becomes an error or a plain
 * false. Text keys are compared by address, which relies on one shared string per key. Adding or
 * removing can move elements, so references obtained earlier must not be kept across either.
 */
#include "core/model/clsPropSet.h"

#include "core/model/ModelError.h"
#include "core/model/modCommon.h"

using namespace modCommon;

long clsPropSet::Find(std::string_view key) const {
  Key k = SafeKey(key);
  // A numeric key is rounded, halves to even: with three properties "2.5" gives position 2, index
  // 1, while "0" and "4" give -1.
  if (const int32_t* position = std::get_if<int32_t>(&k))
    return (*position >= 1 && size_t(*position) <= props_.size()) ? *position - 1 : -1;
  const std::string* text = PropName::FindKey(std::get<std::string>(k));
  if (!text) return -1;
  for (size_t i = 0; i < props_.size(); ++i)
    if (props_[i].NameKey() == text) return long(i);
  return -1;
}

clsProp& clsPropSet::Item(std::string_view key) {
  long i = Find(key);
  if (i < 0) throw ModelError(ModelError::Kind::NotFound, "Invalid procedure call or argument: no property " + std::string(key));
  return props_[size_t(i)];
}

const clsProp& clsPropSet::Item(std::string_view key) const {
  return const_cast<clsPropSet*>(this)->Item(key);
}

clsProp& clsPropSet::Item(int position) {
  if (position < 1 || size_t(position) > props_.size())
    throw ModelError(ModelError::Kind::NotFound, "Invalid procedure call or argument: no property " + std::to_string(position));
  return props_[size_t(position - 1)];
}

bool clsPropSet::Exists(std::string_view key) const {
  if (props_.empty()) return false;
  try {
    // SafeKey throws on a number beyond 32 bits, such as "3000000000"; here that means absent.
    return Find(key) >= 0;
  } catch (const ModelError&) {
    return false;
  }
}

void clsPropSet::Add(std::string_view name, std::string_view value) {
  // The prefix test is case-sensitive, and "imgIcon" shares the entry of "Icon", so the two cannot
  // coexist in one set.
  bool image = name.substr(0, 3) == "img";
  Add(PropName::Of(image ? name.substr(3) : name), image, value);
}

void clsPropSet::Add(const PropName* name, bool image, std::string_view value) {
  // The checks need only the name's entry, so the property is made in its place afterwards.
  const std::string* key = name->key;
  if (key->empty() && !name->name.empty())
    throw ModelError(ModelError::Kind::Invalid, "Invalid property name: " + name->name);
  for (const clsProp& p : props_)
    if (p.NameKey() == key) throw ModelError(ModelError::Kind::Duplicate, "This key is already associated with an element of this collection");
  clsProp& prop = props_.emplace_back();
  try {
    prop.Setup(name, image, value);
  } catch (...) {
    // Drops the half-made last element, so a failed Setup leaves the set's contents unchanged.
    props_.pop_back();
    throw;
  }
}

void clsPropSet::Remove(std::string_view key) {
  long i = Find(key);
  if (i < 0) throw ModelError(ModelError::Kind::NotFound, "Invalid procedure call or argument: no property " + std::string(key));
  props_.erase(props_.begin() + i);
}
