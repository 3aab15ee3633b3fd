#pragma once
#include "core/model/clsPropSet.h"

#include <QString>

#include <string_view>

// How the property dialogs read and write an item's properties. A property the set does not
// hold reads as empty (or false) and is added when its value is written, so that an item from an
// older or hand-made file opens and is completed rather than refused.
namespace modProps {

bool Has(const clsPropSet& props, std::string_view name);
// A text property: a character outside the code page is stored as a character reference.
QString Text(const clsPropSet& props, std::string_view name);
// A link: a character outside ASCII is stored as escaped UTF-8.
QString Link(const clsPropSet& props, std::string_view name);
// The stored bytes of a property, or the empty text when there is none.
std::string Bytes(const clsPropSet& props, std::string_view name);
bool Bool(const clsPropSet& props, std::string_view name);
// The type letter, or 0 when the set has no such property.
char Cast(const clsPropSet& props, std::string_view name);

// Texts stay texts; the text "Default" gives a switch the type "d".
void SetText(clsPropSet& props, std::string_view name, const QString& value);
void SetLink(clsPropSet& props, std::string_view name, const QString& value);
void SetBool(clsPropSet& props, std::string_view name, bool value);
void SetDefault(clsPropSet& props, std::string_view name);
// An image property; its value is a media value in the document's bytes.
void SetImage(clsPropSet& props, std::string_view name, const std::string& value);

} // namespace modProps
