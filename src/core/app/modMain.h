#pragma once
#include "model/modPaths.h"

#include <string>
#include <string_view>

namespace modMain {
// The application folder rule on a folder text: a separator is appended when missing, and a
// folder ending in "Projects" + separator (exact case) has every "Projects" + separator, in any
// case, replaced by "Binary" + separator, so a development build uses its sibling's data.
std::string AppPathFrom(std::string_view exeFolder, char separator);
// The application folder: the running executable's folder under the rule above.
std::string AppPath();
// Sets the path globals from AppPath and the default settings text.
void InitPaths();
} // namespace modMain
