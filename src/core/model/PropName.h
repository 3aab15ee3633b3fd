#pragma once
#include <string>
#include <string_view>

// A property name with its key, kept once for the whole run. Documents repeat the same few
// names in every item, so a property holds a pointer instead of two strings of its own; two
// names with the same key share one key object, so keys compare by address.
struct PropName {
  std::string name;
  const std::string* key;  // SafeKey of the name; the same object for every spelling of it
  bool isText;             // a property that always holds plain text, whatever its value reads as

  // The entry for a name, made at its first use.
  static const PropName* Of(std::string_view name);
  // The entry of a file's element name, and whether the name carries the image prefix.
  struct Element {
    const PropName* name;
    bool image;
  };
  static Element OfElement(std::string_view element);
  // The entry of the empty name.
  static const PropName* Empty();
  // The shared key object for a normalised text key, or null when no name has that key.
  static const std::string* FindKey(std::string_view key);
};
