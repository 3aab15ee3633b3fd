#pragma once
#include "core/base/Outcome.h"

#include <cstddef>
#include <string>

// The walk through a site's folder that reading a site and publishing into one share: the names
// of every folder in natural order, hidden ones (starting with ".") left out, every folder walked
// once. What becomes of a page, and which folders are walked, the visitor decides.
namespace modSiteWalk {

// The reason of a system error as the program's messages show it ("permission denied").
std::string SystemReason(int error);

// Folders nested deeper than this below the site's folder are not walked.
inline constexpr size_t kMaxDepth = 200;

// A name found in a folder of the site.
struct Entry {
  std::string name;     // as on disk
  std::string relative; // from the site's folder, "/" separated
  std::string path;     // the site's folder, "/" and relative
  bool link = false;    // the name is a symbolic link
  int error = 0;        // a page that cannot be looked at (a link that leads nowhere): why
};

class Visitor {
public:
  virtual ~Visitor() = default;
  // A regular file named as a web page, through a link too, or one that cannot be looked at.
  virtual void Page(const Entry& page) = 0;
  // A folder, or a link to one: whether the visitor leaves it out. A folder it keeps is still
  // not walked when it loops back to one above it, was walked already, or is nested too deep.
  virtual bool Skip(const Entry& folder) = 0;
  // Around the walk through a folder.
  virtual void Enter(const Entry& folder) { (void)folder; }
  virtual void Leave(const Entry& folder) { (void)folder; }
  // What is not walked, and why: failed when the system could not list or look at it, else
  // left out by the walk's rules (a page name that is no regular file, a folder walked already).
  virtual void Problem(const std::string& relative, const std::string& reason, bool failed) = 0;
  // Asked before each folder and each name: true ends the walk there.
  virtual bool Stop() { return false; }
};

// Walks the folder root (written without a trailing "/"). Fails, saying why, when root is no
// folder that can be looked at; what is found below it the visitor is told.
Outcome Walk(const std::string& root, Visitor& visitor);

} // namespace modSiteWalk
