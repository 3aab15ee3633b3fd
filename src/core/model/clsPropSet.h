#pragma once
#include "core/model/clsProp.h"

#include <string>
#include <string_view>
#include <vector>

// The ordered, case-insensitively keyed properties of one item.
class clsPropSet {
public:
  size_t Count() const { return props_.size(); }
  // The property stored under SafeKey(key); a key that reads as a number is a 1-based position.
  // ModelError when there is none.
  clsProp& Item(std::string_view key);
  const clsProp& Item(std::string_view key) const;
  clsProp& Item(int position);
  const std::vector<clsProp>& Items() const { return props_; }
  bool Exists(std::string_view key) const { return Find(key) != nullptr; }
  // The property a key names, or null when there is none: for properties an item may lack.
  const clsProp* Find(std::string_view key) const;
  clsProp* Find(std::string_view key);
  // Appends a property made by Setup(name, value); ModelError when its key is taken.
  void Add(std::string_view name, std::string_view value);
  // The same for a name already split into its entry and the "img" prefix.
  void Add(const PropName* name, bool image, std::string_view value);
  void Remove(std::string_view key);
  void Reserve(size_t count) {
    props_.reserve(count);
  }

private:
  // Index of the property a key names, or -1 (also for a number too large for a position).
  long IndexOf(std::string_view key) const;
  std::vector<clsProp> props_;
};
