#pragma once
#include <string>

// The media library that image values are looked up in (modMedia::MediaFile), set at start-up
// from AppFolders::MediaPath. It is the one folder still read from here rather than handed in:
// the lookup sits below the items' bullets and the library's operations, which do not take the
// application's folders yet; the tree files, recovery copies, export and publishing are given
// the library instead.
namespace modPaths {
inline std::string MediaPath;
} // namespace modPaths
