#pragma once
#include <QString>

#include <string>
#include <string_view>

// The one conversion between the document's bytes (Windows-1252) and Qt's Unicode text.
namespace Codec {
QString ToQString(std::string_view bytes);
// A character outside the code page becomes "?".
std::string FromQString(const QString& text);
// File paths are not document text: the core hands them to the file system as they are, so
// they travel in the system's own file-name encoding.
QString PathToQString(std::string_view path);
std::string PathFromQString(const QString& path);
}
