#pragma once
#include <QString>

#include <string>
#include <string_view>

// The one place where Qt's Unicode text meets the document's bytes (Windows-1252). Each kind of
// value has its own pair, so no character is ever turned into "?":
// - Text: item text, tool tip, label, fonts, targets, the tree's texts, and the program's own
//   captions and messages. A character outside the code page is stored as "&#NNN;" and shown
//   as the character again.
// - Link: an address. A character outside ASCII is stored as percent-escaped UTF-8 and shown
//   decoded.
// - Path: a file or folder path, which the core hands to the file system as it is, so it travels
//   in the system's own file-name encoding.
namespace Codec {
QString TextToQString(std::string_view bytes);
std::string TextFromQString(const QString& text);

// A message of the program: its own words with document texts and file names in it. File names
// come in the system's encoding (UTF-8), so a message that reads as UTF-8 is read so; any other
// is read as text.
QString MessageToQString(std::string_view bytes);

QString LinkToQString(std::string_view bytes);
std::string LinkFromQString(const QString& link);

QString PathToQString(std::string_view path);
std::string PathFromQString(const QString& path);
// A document text (a label) as a piece of a path, and a file name as a document text.
std::string PathFromText(std::string_view bytes);
std::string TextFromPath(std::string_view path);
}
