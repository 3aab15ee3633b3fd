/*
 * Keeps items in a vector that sets their order and shares their ownership, with a hash map beside
 * it for lookups by text key. The map is filled at the first such lookup; from then on Append,
 * Insert and TakeAt update it, while TakeAll drops it. It holds raw pointers, so an entry must not
 * outlive its item.
 */
#include "core/model/clsItemSet.h"

#include "core/model/ModelError.h"
#include "core/model/clsItem.h"
#include "core/model/modCommon.h"

#include <algorithm>
#include <utility>

using namespace modCommon;

namespace {
[[noreturn]] void Missing(std::string_view key) {
  throw ModelError(ModelError::Kind::NotFound, "Invalid procedure call or argument: no item " + std::string(key));
}
} // namespace

const std::unordered_map<std::string, clsItem*>& clsItemSet::Index() const {
  if (!indexed_) {
    byKey_.clear();
    for (const ItemPtr& item : items_) byKey_[item->Key()] = item.get();
    indexed_ = true;
  }
  return byKey_;
}

ItemPtr clsItemSet::Item(std::string_view key) const {
  modCommon::Key k = SafeKey(key);
  if (const int32_t* position = std::get_if<int32_t>(&k)) return Item(int(*position));
  auto found = Index().find(std::get<std::string>(k));
  if (found == Index().end()) Missing(key);
  // The map yields only a raw pointer, so the vector is searched for the shared pointer that owns
  // the same object.
  for (const ItemPtr& item : items_)
    if (item.get() == found->second) return item;
  Missing(key);
}

ItemPtr clsItemSet::Item(int position) const {
  if (position < 1 || size_t(position) > items_.size()) Missing(std::to_string(position));
  return items_[size_t(position - 1)];
}

bool clsItemSet::Exists(std::string_view key) const {
  if (items_.empty()) return false;
  // KeyIf gives nothing for a number beyond int32_t, where SafeKey throws, so such a key simply
  // does not exist.
  std::optional<modCommon::Key> k = KeyIf(key);
  if (!k) return false;
  if (const int32_t* position = std::get_if<int32_t>(&*k))
    return *position >= 1 && size_t(*position) <= items_.size();
  return Index().count(std::get<std::string>(*k)) != 0;
}

void clsItemSet::Append(ItemPtr item) {
  // The key must be read before the move below empties the pointer.
  if (indexed_) byKey_[item->Key()] = item.get();
  items_.push_back(std::move(item));
}

std::vector<ItemPtr> clsItemSet::TakeAll() {
  byKey_.clear();
  indexed_ = false;
  return std::exchange(items_, {});
}

void clsItemSet::Insert(size_t position, ItemPtr item) {
  if (position > items_.size()) position = items_.size();
  if (indexed_) byKey_[item->Key()] = item.get();
  items_.insert(items_.begin() + std::ptrdiff_t(position), std::move(item));
}

size_t clsItemSet::IndexOf(const clsItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return i;
  return npos;
}

ItemPtr clsItemSet::TakeAt(size_t position) {
  // An npos from IndexOf also ends here; adding 1 wraps it to 0 in the message.
  if (position >= items_.size()) Missing(std::to_string(position + 1));
  ItemPtr item = std::move(items_[position]);
  items_.erase(items_.begin() + std::ptrdiff_t(position));
  if (indexed_) byKey_.erase(item->Key());
  return item;
}
