#pragma once
#include "core/base/Outcome.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One entry of an outline on its way into a tree or out of it, in UTF-8 as the outside world
// writes it. text is what the menu shows and may hold markup, as an item's Text does; label is
// the plain name the editor shows (empty: made from text); link is the address as written.
struct ImportNode {
  std::string text;
  std::string label;
  std::string link;
  std::string target;
  std::string toolTip;
  std::vector<ImportNode> children;
  // The text is a page's title, as a site's folder or sitemap names its pages: the titles are
  // what a shared prefix or suffix is taken from.
  bool titled = false;
};

// What a reader made: the outline (the value; its children are the top-level entries), and its
// outcome: failed, saying why, when the whole source could not be read; cancelled; and in its
// details what it left out, the page, folder or entry and why.
using ImportResult = Made<ImportNode>;

// Told how far a long read has come; returns false to cancel it. May be empty.
using ImportProgress = std::function<bool(size_t done, size_t total)>;

// The number of entries below root, root itself not counted.
size_t CountNodes(const ImportNode& root);
