#pragma once
// An imported outline and what its read left out as text, so that a whole tree compares at once.
#include "core/import/ImportNode.h"

#include <string>

// Lines of "text -> link", two spaces a level.
inline std::string Show(const ImportNode& node, size_t depth = 0) {
  std::string out;
  for (const ImportNode& c : node.children) {
    out += std::string(depth * 2, ' ') + c.text;
    if (!c.link.empty()) out += " -> " + c.link;
    out += "\n" + Show(c, depth + 1);
  }
  return out;
}

// Lines of "entry: reason".
inline std::string Problems(const ImportResult& r) {
  std::string out;
  for (const OutcomeDetail& p : r.outcome.details()) out += p.entry + ": " + p.reason + "\n";
  return out;
}
