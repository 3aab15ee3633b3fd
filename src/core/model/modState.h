#pragma once
#include <string>

// Module state shared by the item XML, the tree files and the export.
namespace modTree {
// Indentation of the next item XML element; the writers set it to one TAB before they write.
inline std::string Indent;
// Folder of the tree file last read or written, or of the last export; File elements are read
// relative to it.
inline std::string TreeFolder;
}
