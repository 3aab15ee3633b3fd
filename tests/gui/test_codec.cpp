#include "gui/base/Codec.h"

#include <gtest/gtest.h>

// Every byte of the code page reaches Qt as its own character and comes back unchanged.
TEST(Codec, AllBytesSurviveTheRoundTrip) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  QString text = Codec::TextToQString(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(Codec::TextFromQString(text), all);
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
    EXPECT_EQ(Codec::TextToQString(std::string(1, char(c.byte)))[0].unicode(), c.unicode) << int(c.byte);
    EXPECT_EQ(Codec::TextFromQString(QString(QChar(c.unicode))), std::string(1, char(c.byte)));
  }
}

// Text keeps a character outside the code page as a reference and shows it again; a link keeps
// it as escaped UTF-8. Neither ever writes a "?" for a character it cannot hold.
TEST(Codec, CharactersOutsideTheCodePageAreKeptNotTurnedIntoQuestionMarks) {
  struct Case {
    QString typed;
    std::string text;
    std::string link;
  } cases[] = {
      {QString::fromUtf8("a\xE4\xB8\xAD" "b\xD0\x96" "c\xF0\x9F\x98\x80" "d\xC3\xA9"), "a&#20013;b&#1046;c&#128512;d\xE9",
       "a%E4%B8%ADb%D0%96c%F0%9F%98%80d%C3%A9"},
      {QString(QChar(0xD800)) + "x", "&#65533;x", "%EF%BF%BDx"},
      {"y" + QString(QChar(0xDC00)), "y&#65533;", "y%EF%BF%BD"},
      {"?", "?", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Codec::TextFromQString(c.typed), c.text) << c.text;
    EXPECT_EQ(Codec::LinkFromQString(c.typed), c.link) << c.link;
    if (!c.typed.front().isSurrogate() && !c.typed.back().isSurrogate()) {
      EXPECT_EQ(Codec::TextToQString(c.text), c.typed) << c.text;
      EXPECT_EQ(Codec::LinkToQString(c.link), c.typed) << c.link;
    }
  }
}

TEST(Codec, LabelsBecomePathsInTheSystemsEncoding) {
  const QString label = QString::fromUtf8("\xCE\xA9\xCF\x81\xC3\xA9");
  EXPECT_EQ(Codec::PathToQString(Codec::PathFromText(Codec::TextFromQString(label))), label);
  EXPECT_EQ(Codec::TextFromPath(Codec::PathFromQString(label)), "&#937;&#961;\xE9");
}

// Messages name files in the system's encoding and texts in the code page; each reads right.
TEST(Codec, MessagesShowFileNamesAndTextsAsWritten) {
  EXPECT_EQ(Codec::MessageToQString("Unable to save [\xCE\xA9.tree]"), QString::fromUtf8("Unable to save [\xCE\xA9.tree]"));
  EXPECT_EQ(Codec::MessageToQString("Save [Caf\xE9 &#937;]?"), QString::fromUtf8("Save [Caf\xC3\xA9 \xCE\xA9]?"));
}
