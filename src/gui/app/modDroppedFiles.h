#pragma once
#include "core/import/ImportNode.h"

#include <string>
#include <vector>

// Pages and folders dropped from the file manager, as an outline that New from Site would make
// of them: a page is named by its title (else its first heading, else its file name), a folder by
// its name with its pages below it; links are relative to linkBase (a folder), or the file's name
// alone without one.
namespace modDroppedFiles {

ImportNode Outline(const std::vector<std::string>& paths, const std::string& linkBase);

} // namespace modDroppedFiles
