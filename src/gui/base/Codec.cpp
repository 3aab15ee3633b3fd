#include "gui/base/Codec.h"

#include <QFile>

#include <array>

namespace Codec {
namespace {

// 0x80..0x9F of Windows-1252. The five unassigned codes map to the control characters of the
// same value, as the system's own conversion does, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ToUnicode(unsigned char c) {
  return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char16_t(c);
}

} // namespace

QString ToQString(std::string_view bytes) {
  QString out(qsizetype(bytes.size()), Qt::Uninitialized);
  QChar* data = out.data();
  for (size_t i = 0; i < bytes.size(); ++i) data[i] = QChar(ToUnicode(static_cast<unsigned char>(bytes[i])));
  return out;
}

std::string FromQString(const QString& text) {
  std::string out;
  out.reserve(size_t(text.size()));
  for (qsizetype at = 0; at < text.size(); ++at) {
    char16_t u = text[at].unicode();
    if (QChar::isHighSurrogate(u) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
      out += '?'; // one character outside the code page, stored as two halves
      ++at;
      continue;
    }
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += char(u);
      continue;
    }
    char byte = '?';
    for (size_t i = 0; i < kHigh.size(); ++i)
      if (kHigh[i] == u) byte = char(0x80 + i);
    out += byte;
  }
  return out;
}

QString PathToQString(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), qsizetype(path.size())));
}

std::string PathFromQString(const QString& path) {
  QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace Codec
