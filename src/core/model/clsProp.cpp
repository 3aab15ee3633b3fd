#include "model/clsProp.h"

#include "model/modCommon.h"

#include <array>

using namespace modCommon;

namespace {

// Properties that hold plain text by their name. A label or text such as "Yes" must stay text
// when it is read back, instead of turning into a switch.
bool IsTextProperty(std::string_view name) {
  static const std::array<std::string_view, 15> names = {
      "type", "label", "text", "fontfamily", "fontcolor", "fontsize", "linkurl", "linktooltip",
      "linktarget", "left", "top", "height", "treelinecolor", "plusminuscolor", "backcolor"};
  std::string lower = LCase(name);
  for (auto n : names)
    if (n == lower) return true;
  return false;
}

} // namespace

std::string ValueText(const PropValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  return std::get<std::string>(value);
}

bool ValueBool(const PropValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  std::string word = LCase(Trim(std::get<std::string>(value)));
  return word == "true" || word == "yes";
}

void clsProp::Setup(std::string_view name, std::string_view value) {
  if (name.substr(0, 3) == "img") {
    type_ = 'i';
    name_ = std::string(name.substr(3));
    text_ = std::string(value);
    return;
  }
  name_ = std::string(name);
  text_ = std::string(value);
  if (IsTextProperty(name_)) {
    type_ = 's';
    return;
  }
  std::string word = LCase(Trim(value));
  if (word == "false" || word == "no") {
    type_ = 'b', flag_ = false, text_.clear();
  } else if (word == "true" || word == "yes") {
    type_ = 'b', flag_ = true, text_.clear();
  } else if (word == "default") {
    type_ = 'd';
  } else {
    type_ = 's';
  }
}

std::string clsProp::Key(bool asMediaKey) const {
  if (!asMediaKey) return name_;
  std::string text = Text();
  if (text.empty()) return "none";
  return KeyText(SafeKey(text));
}

PropValue clsProp::Value() const {
  if (type_ == 'b') return flag_;
  return text_;
}

void clsProp::setValue(const PropValue& value) {
  std::string text = ValueText(value);
  if (type_ == 's' || type_ == 'i') {
    text_ = text;
    return;
  }
  std::string word = LCase(Trim(text));
  if (word == "true" || word == "yes") {
    type_ = 'b', flag_ = true, text_.clear();
  } else if (word == "false" || word == "no") {
    type_ = 'b', flag_ = false, text_.clear();
  } else if (word == "default") {
    type_ = 'd', text_ = "Default";
  }
  // Any other text leaves a switch unchanged.
}

std::string clsProp::XMLText() const {
  std::string element = (type_ == 'i' ? "img" : "") + ProperCase(name_);
  std::string content = type_ == 'b' ? (flag_ ? "True" : "False") : URLEncode(text_);
  std::string out;
  out.reserve(element.size() * 2 + content.size() + 5);
  out += '<';
  out += element;
  out += '>';
  out += content;
  out += "</";
  out += element;
  out += '>';
  return out;
}
