#pragma once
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
};

// Something that could not be read and was left out: the page, folder or entry, and why.
struct ImportProblem {
  std::string path;
  std::string reason;
};

// What a reader made: the outline (root's children are the top-level entries), what it left out,
// and, when the whole source could not be read, the reason (ok is then false).
struct ImportResult {
  ImportNode root;
  std::vector<ImportProblem> problems;
  bool ok = true;
  bool cancelled = false;
  std::string message;
  explicit operator bool() const { return ok && !cancelled; }
};

// Told how far a long read has come; returns false to cancel it. May be empty.
using ImportProgress = std::function<bool(size_t done, size_t total)>;

// The number of entries below root, root itself not counted.
size_t CountNodes(const ImportNode& root);
