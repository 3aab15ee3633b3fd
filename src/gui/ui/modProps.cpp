/*
 * Reads and writes single properties of a set by name. The readers test Has before they touch an
 * item and give an empty or zero value when it is missing; the writers add a missing property
 * first and then set it. Text and Link pass the stored bytes through Codec, and SetText and
 * SetLink convert them back.
 */
#include "gui/ui/modProps.h"

#include "gui/base/Codec.h"
#include "core/model/PropNames.h"

namespace modProps {

bool Has(const clsPropSet& props, std::string_view name) { return props.Exists(name); }

QString Text(const clsPropSet& props, std::string_view name) { return Codec::TextToQString(Bytes(props, name)); }

QString Link(const clsPropSet& props, std::string_view name) { return Codec::LinkToQString(Bytes(props, name)); }

std::string Bytes(const clsPropSet& props, std::string_view name) {
  return Has(props, name) ? props.Item(name).Text() : std::string();
}

bool Bool(const clsPropSet& props, std::string_view name) { return Has(props, name) && props.Item(name).Bool(); }

char Cast(const clsPropSet& props, std::string_view name) { return Has(props, name) ? props.Item(name).Cast() : 0; }

namespace {
void SetBytes(clsPropSet& props, std::string_view name, const std::string& bytes) {
  // Item is asked for only once the property exists, so the add has to come before the assignment.
  if (!Has(props, name)) props.Add(name, "");
  props.Item(name).setValue(std::string_view(bytes));
}
} // namespace

void SetText(clsPropSet& props, std::string_view name, const QString& value) {
  SetBytes(props, name, Codec::TextFromQString(value));
}

void SetLink(clsPropSet& props, std::string_view name, const QString& value) {
  SetBytes(props, name, Codec::LinkFromQString(value));
}

void SetBool(clsPropSet& props, std::string_view name, bool value) {
  if (!Has(props, name)) props.Add(name, "False");
  props.Item(name).setValue(value);
}

void SetDefault(clsPropSet& props, std::string_view name) {
  if (!Has(props, name)) props.Add(name, "Default");
  props.Item(name).setValue("Default");
}

void SetImage(clsPropSet& props, std::string_view name, const std::string& value) {
  // Image properties carry the "img" prefix in their element name, which gives them their type.
  if (!Has(props, name)) props.Add(std::string(PropNames::ImagePrefix) + std::string(name), "");
  // Fetched by the bare name although it was added with the prefix, so this relies on the set
  // filing the property without "img".
  props.Item(name).setValue(std::string_view(value));
}

} // namespace modProps
