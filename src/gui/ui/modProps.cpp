#include "gui/ui/modProps.h"

#include "gui/base/Codec.h"

namespace modProps {

bool Has(const clsItem& item, std::string_view name) { return item.Props().Exists(name); }

QString Text(const clsItem& item, std::string_view name) {
  return Has(item, name) ? Codec::ToQString(item.Text(name)) : QString();
}

bool Bool(const clsItem& item, std::string_view name) { return Has(item, name) && item.Bool(name); }

char Cast(const clsItem& item, std::string_view name) { return Has(item, name) ? item.Cast(name) : 0; }

void SetText(clsItem& item, std::string_view name, const QString& value) {
  std::string bytes = Codec::FromQString(value);
  if (!Has(item, name)) item.Props().Add(name, "");
  item.setValue(name, std::string_view(bytes));
}

void SetBool(clsItem& item, std::string_view name, bool value) {
  if (!Has(item, name)) item.Props().Add(name, "False");
  item.setValue(name, value);
}

void SetDefault(clsItem& item, std::string_view name) {
  if (!Has(item, name)) item.Props().Add(name, "Default");
  item.setValue(name, "Default");
}

void SetImage(clsItem& item, std::string_view name, const std::string& value) {
  // Image properties carry the "img" prefix in their element name, which gives them their type.
  if (!Has(item, name)) item.Props().Add("img" + std::string(name), "");
  item.setValue(name, std::string_view(value));
}

} // namespace modProps
