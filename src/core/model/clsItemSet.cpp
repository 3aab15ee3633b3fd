#include "model/clsItemSet.h"

#include "model/ModelError.h"
#include "model/clsItem.h"
#include "model/modCommon.h"

#include <algorithm>
#include <utility>

using namespace modCommon;

namespace {
[[noreturn]] void Missing(std::string_view key) {
  throw ModelError(ModelError::Kind::NotFound, "Invalid procedure call or argument: no item " + std::string(key));
}
} // namespace

ItemPtr clsItemSet::Item(std::string_view key) const {
  modCommon::Key k = SafeKey(key);
  if (const int32_t* position = std::get_if<int32_t>(&k)) return Item(int(*position));
  auto found = byKey_.find(std::get<std::string>(k));
  if (found == byKey_.end()) Missing(key);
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
  try {
    modCommon::Key k = SafeKey(key);
    if (const int32_t* position = std::get_if<int32_t>(&k))
      return *position >= 1 && size_t(*position) <= items_.size();
    return byKey_.count(std::get<std::string>(k)) != 0;
  } catch (const ModelError&) {
    return false;
  }
}

std::string clsItemSet::Add(std::string_view itemXML) {
  ItemPtr item = NewItem();
  item->setXMLText(itemXML);
  std::string key = item->Key();
  Append(std::move(item));
  return key;
}

void clsItemSet::Append(ItemPtr item) {
  byKey_[item->Key()] = item.get();
  items_.push_back(std::move(item));
}

void clsItemSet::Remove(std::string_view key) {
  ItemPtr item = Item(key);
  byKey_.erase(item->Key());
  items_.erase(std::find(items_.begin(), items_.end(), item));
}

std::vector<ItemPtr> clsItemSet::TakeAll() {
  byKey_.clear();
  return std::exchange(items_, {});
}
