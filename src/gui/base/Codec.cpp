/*
 * Converts between QString and byte strings by way of UTF-8: modCodePage maps document bytes to
 * and from UTF-8, and the two private helpers bridge UTF-8 and UTF-16. Paths bypass the code page
 * and take Qt's file-name encoding. The last two functions chain a text and a path conversion,
 * with a QString in between.
 */
#include "gui/base/Codec.h"

#include "core/model/modCodePage.h"

#include <QFile>

namespace Codec {
namespace {

// UTF-8 of a QString. A lone surrogate half, which no encoding can hold, becomes U+FFFD (Qt's own
// conversion would make it a "?", which nobody could tell from a typed one).
std::string Utf8Of(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  for (qsizetype at = 0; at < text.size(); ++at) {
    const char16_t u = text[at].unicode();
    char32_t ch = u;
    // A full pair counts as one character, and the extra ++at steps over its low half: D83D DE00
    // becomes U+1F600.
    if (QChar::isHighSurrogate(u) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
      ch = QChar::surrogateToUcs4(u, text[++at].unicode());
    } else if (QChar::isSurrogate(u)) {
      ch = 0xFFFD;
    }
    modCodePage::AppendUtf8(out, ch);
  }
  return out;
}

QString FromUtf8(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

} // namespace

QString TextToQString(std::string_view bytes) { return FromUtf8(modCodePage::TextToUtf8(bytes)); }

std::string TextFromQString(const QString& text) { return modCodePage::TextFromUtf8(Utf8Of(text)); }

QString MessageToQString(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const size_t start = at;
    // A U+FFFD spelled out in the bytes as EF BF BD is genuine; any other marks a sequence that
    // failed to decode, and then the whole message is read as text.
    if (modCodePage::NextUtf8(bytes, at) == 0xFFFD && bytes.compare(start, at - start, "\xEF\xBF\xBD") != 0)
      return TextToQString(bytes);
  }
  return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QString LinkToQString(std::string_view bytes) { return FromUtf8(modCodePage::LinkToUtf8(bytes)); }

std::string LinkFromQString(const QString& link) { return modCodePage::LinkFromUtf8(Utf8Of(link)); }

QString PathToQString(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string PathFromQString(const QString& path) {
  QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string PathFromText(std::string_view bytes) { return PathFromQString(TextToQString(bytes)); }

std::string TextFromPath(std::string_view path) { return TextFromQString(PathToQString(path)); }

} // namespace Codec
