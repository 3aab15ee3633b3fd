#pragma once
#include <QString>

#include <string>
#include <string_view>

// The one conversion between the document's bytes (Windows-1252) and Qt's Unicode text.
namespace Codec {
QString ToQString(std::string_view bytes);
// A character outside the code page becomes "?".
std::string FromQString(const QString& text);
}
