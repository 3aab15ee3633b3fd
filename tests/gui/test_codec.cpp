#include "gui/base/Codec.h"

#include <gtest/gtest.h>

// Every byte of the code page reaches Qt as its own character and comes back unchanged.
TEST(Codec, AllBytesSurviveTheRoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  QString text = Codec::ToQString(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(Codec::FromQString(text), all);
  for (int i = 0; i < 256; ++i) {
    QChar c = text[i];
    if (i < 0x80 || i >= 0xA0) {
      EXPECT_EQ(c.unicode(), i) << i;
    }
  }
}

TEST(Codec, TheHighControlRangeMapsToItsTypographicCharacters) {
  struct Case {
    unsigned char byte;
    char16_t unicode;
  } cases[] = {{0x80, 0x20AC}, {0x85, 0x2026}, {0x92, 0x2019}, {0x93, 0x201C}, {0x96, 0x2013},
               {0x99, 0x2122}, {0x9F, 0x0178}, {0x81, 0x0081}, {0x9D, 0x009D}};
  for (const Case& c : cases) {
    EXPECT_EQ(Codec::ToQString(std::string(1, char(c.byte)))[0].unicode(), c.unicode) << int(c.byte);
    EXPECT_EQ(Codec::FromQString(QString(QChar(c.unicode))), std::string(1, char(c.byte)));
  }
}

TEST(Codec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // A CJK character, a Cyrillic one and a character outside the basic plane (two UTF-16 halves).
  QString text = QString::fromUtf8("a\xE4\xB8\xAD" "b\xD0\x96" "c\xF0\x9F\x98\x80" "d");
  EXPECT_EQ(Codec::FromQString(text), "a?b?c?d");
}
