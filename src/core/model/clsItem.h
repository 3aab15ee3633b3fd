#pragma once
#include "core/model/clsItemSet.h"
#include "core/model/clsPropSet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi { class xml_node; }

// One item of a tree document: its properties and its sub-items. The root of a document, the
// base item, carries the tree-wide settings.
class clsItem {
public:
  clsItem();
  ~clsItem();
  clsItem(const clsItem&) = delete;
  clsItem& operator=(const clsItem&) = delete;

  // The item's own key: 32 lower-case hexadecimal digits, fixed for its life.
  const std::string& Key() const { return key_; }
  // The key of a property: its name, or with asMediaKey the media key of its value.
  std::string Key(std::string_view propertyName, bool asMediaKey = false) const;

  // What the outline shows for the item. ModelError when a property it is made of is missing;
  // DisplayIf gives nothing then.
  std::string Display() const;
  std::optional<std::string> DisplayIf() const;
  bool BulletUse(bool expanded) const;
  // The bullet image for a state: its media value, "blank" when empty, "error" when missing from
  // the media library mediaPath.
  std::string Bullet(const std::string& mediaPath, bool expanded) const;
  std::string BulletKey(const std::string& mediaPath, bool expanded) const;

  // Whether the item's Type (or that of its sub-item key) names the kind; an item without a Type
  // is none of them. ModelError when there is no sub-item key.
  bool IsBase(std::string_view key = {}) const;
  bool IsTemplate(std::string_view key = {}) const;
  bool IsBlank(std::string_view key = {}) const;

  PropValue Value(std::string_view name) const;
  std::string Text(std::string_view name) const { return ValueText(Value(name)); }
  bool Bool(std::string_view name) const { return ValueBool(Value(name)); }
  // For a property the item may lack: its text or Boolean, else the fallback.
  std::string TextOr(std::string_view name, std::string_view fallback = {}) const;
  bool BoolOr(std::string_view name, bool fallback = false) const;
  void setValue(std::string_view name, const PropValue& value);
  // Sets a property the item may lack; false, changing nothing, when it has none.
  bool setValueIf(std::string_view name, const PropValue& value);
  void setValue(std::string_view name, bool value) { setValue(name, PropValue(value)); }
  void setValue(std::string_view name, const char* value) { setValue(name, PropValue(std::string(value))); }
  void setValue(std::string_view name, std::string_view value) { setValue(name, PropValue(std::string(value))); }
  char Cast(std::string_view name) const;

  clsPropSet& Props() { return props_; }
  const clsPropSet& Props() const { return props_; }

  ItemPtr SubItem(std::string_view key) const { return items_.Item(key); }
  ItemPtr SubItem(int position) const { return items_.Item(position); }
  const std::vector<ItemPtr>& SubItems() const { return items_.Items(); }
  clsItemSet& ItemSet() { return items_; }

  // The names of the image properties, in property order.
  std::vector<std::string> Images() const;

  // The item XML of the item and all its descendants, its first line indented by indent TABs
  // (a tree file writes its items one TAB in).
  std::string XMLText(size_t indent = 0) const;
  // Rebuilds the properties and sub-items from an item XML. A text that does not parse, or
  // whose root is not an Item element, changes nothing. A property named twice throws
  // ModelError at the second one; what was read before it stays. File elements name item files
  // below treeFolder, the folder of the document's file; without one they are skipped.
  void setXMLText(std::string_view text, const std::string& treeFolder = {});
  // Rebuilds the item from an already parsed Item element.
  void ReadNode(const pugi::xml_node& node, const std::string& treeFolder = {});

  // Bounds on what File elements take in, far above any real menu: a chain of item files each
  // taking in the next, and the items they add in all (files that take in others several times
  // over multiply; a quarter of a million full items is what a tree file of some 160 MB holds).
  // Reading past either throws ModelError.
  static constexpr size_t kMaxFileDepth = 1000;
  static constexpr size_t kMaxFileItems = 250000;

private:
  bool TypeHas(std::string_view key, std::string_view word) const;

  std::string key_;
  clsPropSet props_;
  clsItemSet items_;
};

ItemPtr NewItem();
