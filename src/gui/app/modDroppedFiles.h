#pragma once
#include "core/import/ImportNode.h"
#include "core/import/modImport.h"

#include <string>
#include <vector>

// Pages and folders dropped from the file manager, as an outline that New from Site would make
// of them: a page is named as a site's folder names its pages, a folder by its name with its
// pages below it, read with options as New from Site reads; the text all their titles share is
// taken off. Links are relative to linkBase (a folder), or the file's name alone without one.
namespace modDroppedFiles {

ImportNode Outline(const std::vector<std::string>& paths, const std::string& linkBase,
                   const modImport::ReadOptions& options = {});

} // namespace modDroppedFiles
