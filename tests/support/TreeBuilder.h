#pragma once
// Small tree documents for tests: a base item and items holding the full property set, with
// the values a test names and neutral values for the rest.
#include "core/model/clsItem.h"

#include <string>
#include <utility>
#include <vector>

namespace TreeBuilder {

using Values = std::vector<std::pair<std::string, std::string>>;

namespace detail {
inline ItemPtr Make(Values defaults, const Values& values) {
  for (const auto& [name, value] : values) {
    bool found = false;
    for (auto& d : defaults)
      if (d.first == name || d.first == "img" + name) d.second = value, found = true;
    if (!found) defaults.emplace_back(name, value);
  }
  ItemPtr item = NewItem();
  for (const auto& [name, value] : defaults) item->Props().Add(name, value);
  return item;
}
} // namespace detail

// A base item; Height 20 at (0, 0) without plus/minus or tree lines unless values say otherwise.
inline ItemPtr Base(const Values& values = {}) {
  return detail::Make({{"Type", "Base"}, {"Label", "Test"}, {"Opened", "True"},
                       {"UseCollapsed", "False"}, {"imgCollapsed", ""}, {"UseExpanded", "False"},
                       {"imgExpanded", ""}, {"Left", "0"}, {"Top", "0"}, {"Height", "20"},
                       {"StaticView", "False"}, {"StretchBullets", "False"}, {"SaveImages", "False"},
                       {"UseTreelines", "False"}, {"TreelineColor", "Black"},
                       {"UsePlusMinus", "False"}, {"PlusMinusColor", "Black"}, {"BackColor", ""},
                       {"imgBackImage", ""}, {"LinkTarget", ""}, {"FontFamily", ""},
                       {"FontColor", ""}, {"FontSize", ""}},
                      values);
}

// An ordinary item showing its text, without images, font, link or target.
inline ItemPtr Item(const Values& values = {}) {
  return detail::Make({{"Type", "Item"}, {"Label", "Item"}, {"Opened", "False"},
                       {"UseCollapsed", "False"}, {"imgCollapsed", ""}, {"UseExpanded", "False"},
                       {"imgExpanded", ""}, {"UseMouseOut", "False"}, {"imgMouseOut", ""},
                       {"UseMouseOver", "False"}, {"imgMouseOver", ""}, {"UseText", "True"},
                       {"Text", ""}, {"UseFont", "False"}, {"FontFamily", ""}, {"FontColor", ""},
                       {"FontSize", ""}, {"LinkURL", ""}, {"LinkToolTip", ""},
                       {"UseLinkTarget", "False"}, {"LinkTarget", ""}},
                      values);
}

// Appends child to parent and returns the child.
inline ItemPtr Add(const ItemPtr& parent, ItemPtr child) {
  parent->ItemSet().Append(child);
  return child;
}

} // namespace TreeBuilder
