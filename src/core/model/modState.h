#pragma once
#include <string>

// Module state shared by the item XML, the tree files and the export. (The folder File
// elements are read from belongs to each document and is passed to the readers.)
namespace modTree {
// Indentation of the next item XML element; the writers set it to one TAB before they write.
inline std::string Indent;
}
