#pragma once
#include "core/model/clsItem.h"

#include <string>
#include <vector>

// The options of export and publish that draw the menu for one run in a look and a keyboard mode
// other than the tree's own: --look classic|site and --keys disclosure|tree.
struct LookOptions {
  std::string look; // "Classic", "Site" or empty for the tree's own
  std::string keys; // "Disclosure", "Tree" or empty for the tree's own

  // Takes args[i] (and the value after it) when it is one of these options; false when it is
  // not. A wrong value counts as taken and sets bad.
  bool Take(const std::vector<std::string>& args, size_t& i);
  bool bad = false;
  // Sets the tree's Look and Keyboard to what was asked for.
  void Apply(clsItem& base) const;
};
