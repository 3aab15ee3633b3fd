#pragma once
#include "core/model/PropName.h"

#include <string>
#include <string_view>
#include <variant>

// A property's value: a switch (type "b") holds a Boolean, every other type a text.
using PropValue = std::variant<bool, std::string>;

// The text form of a value: "True"/"False" for a switch.
std::string ValueText(const PropValue& value);
// The switch form of a value: a Boolean as it is; a text reads true for "true" or "yes".
bool ValueBool(const PropValue& value);

// One named, typed property of an item.
class clsProp {
public:
  // Fills a fresh property and infers its type letter from the name and the value text.
  void Setup(std::string_view name, std::string_view value);
  // The same for a name already split: its entry, and whether it came with the "img" prefix.
  void Setup(const PropName* name, bool image, std::string_view value);

  const std::string& Name() const { return name_->name; }
  // SafeKey of the name, one shared object per key.
  const std::string* NameKey() const { return name_->key; }
  // asMediaKey false: the name; true: the media key of the value ("none" for no image).
  std::string Key(bool asMediaKey = false) const;

  PropValue Value() const;
  std::string Text() const { return ValueText(Value()); }
  bool Bool() const { return ValueBool(Value()); }
  // Assignment under the rules of the type: texts stay texts, switches accept only switch words.
  void setValue(const PropValue& value);
  void setValue(bool value) { setValue(PropValue(value)); }
  void setValue(const char* value) { setValue(PropValue(std::string(value))); }
  void setValue(std::string_view value) { setValue(PropValue(std::string(value))); }

  char Cast() const { return type_; }
  std::string XMLText() const;
  // Appends the XML text to out.
  void AppendXMLText(std::string& out) const;
  // The length of the XML text.
  size_t XMLSize() const;

private:
  const PropName* name_ = PropName::Empty();
  std::string text_;
  bool flag_ = false;
  char type_ = 's';
};
