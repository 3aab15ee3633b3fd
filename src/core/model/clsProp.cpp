/*
 * Holds a property as a type letter plus a flag or a text, and writes it as an XML element. Setup
 * picks the letter from the name's entry and the value: 'i' for images, 'b' for a true or false
 * word, 'd' for "default", 's' for other text. The letter then decides which field Value reads,
 * what setValue accepts and how the XML content is formed.
 */
#include "core/model/clsProp.h"

#include "core/model/PropNames.h"
#include "core/model/modCommon.h"

#include <array>

using namespace modCommon;

namespace {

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
  const PropName::Element element = PropName::OfElement(name);
  Setup(element.name, element.image, value);
}

void clsProp::Setup(const PropName* name, bool image, std::string_view value) {
  name_ = name;
  type_ = image ? 'i' : 's';
  // Names marked isText skip this test, so a text that happens to say "yes" stays a text.
  if (!image && !name_->isText) {
    // A switch word, spaces around it allowed, in any case.
    std::string_view word = value;
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (EqualsNoCase(word, "false") || EqualsNoCase(word, "no")) {
      type_ = 'b', flag_ = false;
    } else if (EqualsNoCase(word, "true") || EqualsNoCase(word, "yes")) {
      type_ = 'b', flag_ = true;
    } else if (EqualsNoCase(word, "default")) {
      type_ = 'd';
    }
  }
  // Text is stored with its spaces and case, even a "default" that was matched without them.
  if (type_ == 'b') text_.clear();
  else text_.assign(value.data(), value.size());
}

std::string clsProp::Key(bool asMediaKey) const {
  if (!asMediaKey) return name_->name;
  std::string text = Text();
  if (text.empty()) return "none";
  // "Logo.png" gives "logo46png"; "12.5" reads as a number and gives "12"; a number beyond int32_t
  // throws Overflow.
  return KeyText(SafeKey(text));
}

PropValue clsProp::Value() const {
  if (type_ == 'b') return flag_;
  return text_;
}

void clsProp::setValue(const PropValue& value) {
  std::string text = ValueText(value);
  // An 's' stays an 's' even when given "true"; only 'b' and 'd' can turn into each other below.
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
  std::string out;
  AppendXMLText(out);
  return out;
}

// Must count exactly what AppendXMLText writes; the 5 covers the brackets and slash of both tags.
// Name "text", type 's' and value "a b&" give 2 * 4 + 5 + 6 = 19, the content being a+b%26.
size_t clsProp::XMLSize() const {
  size_t element = name_->name.size() + (type_ == 'i' ? 3 : 0);
  size_t content = 0;
  if (type_ == 'b') {
    content = flag_ ? 4 : 5;
  } else {
    for (char ch : text_) {
      unsigned char c = static_cast<unsigned char>(ch);
      bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ';
      content += plain ? 1 : 3;
    }
  }
  return 2 * element + 5 + content;
}

void clsProp::AppendXMLText(std::string& out) const {
  auto element = [&] {
    if (type_ == 'i') out += PropNames::ImagePrefix;
    const std::string& name = name_->name;
    for (size_t i = 0; i < name.size(); ++i) {
      char c = name[i];
      if (i == 0 && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      else if (i > 0 && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      out += c;
    }
  };
  out += '<';
  element();
  out += '>';
  // Encoding leaves no angle bracket in the content that could end the element early.
  if (type_ == 'b') out += flag_ ? "True" : "False";
  else AppendURLEncoded(out, text_);
  out += "</";
  element();
  out += '>';
}
