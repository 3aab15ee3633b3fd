#pragma once
#include "core/model/clsItem.h"

#include <QString>

#include <string_view>

// How the property dialogs read and write an item's properties. A property the item does not
// hold reads as empty (or false) and is added when its value is written, so that an item from an
// older or hand-made file opens and is completed rather than refused.
namespace modProps {

bool Has(const clsItem& item, std::string_view name);
QString Text(const clsItem& item, std::string_view name);
bool Bool(const clsItem& item, std::string_view name);
// The type letter, or 0 when the item has no such property.
char Cast(const clsItem& item, std::string_view name);

// Texts stay texts; the text "Default" gives a switch the type "d".
void SetText(clsItem& item, std::string_view name, const QString& value);
void SetBool(clsItem& item, std::string_view name, bool value);
void SetDefault(clsItem& item, std::string_view name);
// An image property; its value is a media value in the document's bytes.
void SetImage(clsItem& item, std::string_view name, const std::string& value);

} // namespace modProps
