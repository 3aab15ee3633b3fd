/*
 * Collects a look and a keyboard mode from a command's arguments, then writes them into the root
 * item's properties. Apply comes after the argument loop, once the caller has turned away a set
 * bad.
 */
#include "cli/LookOptions.h"

#include "core/model/PropNames.h"

namespace {

void SetOption(clsItem& base, std::string_view name, const std::string& value) {
  if (value.empty()) return;
  if (base.Props().Exists(name)) base.setValue(name, std::string_view(value));
  else base.Props().Add(name, value);
}

} // namespace

bool LookOptions::Take(const std::vector<std::string>& args, size_t& i) {
  const std::string& a = args[i];
  if (a != "--look" && a != "--keys") return false;
  // A flag in last place gets an empty value, which matches no choice and sets bad.
  const std::string value = i + 1 < args.size() ? args[++i] : std::string();
  if (a == "--look" && (value == "classic" || value == "site")) look = value == "site" ? "Site" : "Classic";
  else if (a == "--keys" && (value == "disclosure" || value == "tree")) keys = value == "tree" ? "Tree" : "Disclosure";
  else bad = true;
  return true;
}

void LookOptions::Apply(clsItem& base) const {
  SetOption(base, PropNames::Look, look);
  SetOption(base, PropNames::Keyboard, keys);
}
