#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class clsItem;
using ItemPtr = std::shared_ptr<clsItem>;

// The ordered sub-items of one item, keyed by each item's Key.
class clsItemSet {
public:
  size_t Count() const { return items_.size(); }
  const std::vector<ItemPtr>& Items() const { return items_; }
  // The item stored under SafeKey(key); a key that reads as a number is a 1-based position.
  // ModelError when there is none.
  ItemPtr Item(std::string_view key) const;
  ItemPtr Item(int position) const;
  bool Exists(std::string_view key) const;

  // Appends an item made elsewhere (the readers build items straight from parsed nodes).
  void Append(ItemPtr item);
  // Hands over every item, leaving the set empty.
  std::vector<ItemPtr> TakeAll();

  // The document's edits move items without rebuilding them, so each keeps its key and object.
  // Inserts an item before the 0-based position (Count() appends).
  void Insert(size_t position, ItemPtr item);
  // The 0-based position of an item held here, or npos.
  size_t IndexOf(const clsItem* item) const;
  // Takes the item at a 0-based position out of the set and hands it over.
  ItemPtr TakeAt(size_t position);
  static constexpr size_t npos = size_t(-1);

private:
  // The key index is built at the first lookup, so reading a document costs no hashing.
  const std::unordered_map<std::string, clsItem*>& Index() const;
  std::vector<ItemPtr> items_;
  mutable std::unordered_map<std::string, clsItem*> byKey_;
  mutable bool indexed_ = false;
};
