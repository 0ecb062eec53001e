/*
 * Tests the Windows-1252 conversion both ways: decode maps each byte to one character, encode maps
 * back, and canEncode reports whether every character has a byte.
 */
#include "db/Win1252.h"
#include <gtest/gtest.h>

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    // All 256 bytes, so decoding must yield 256 characters and encoding must rebuild the same
    // bytes.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = win1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(win1252::canEncode(text));
    EXPECT_EQ(win1252::encode(text), all);
}

TEST(Win1252, MapsTheHighRangeAndAccents)
{
    struct Case { unsigned char byte; char16_t ch; };
    // The bytes 0x81 and 0x9D are expected to map to the code points of the same value.
    const Case cases[] = {
        {0x80, u'€'}, {0x8A, u'Š'}, {0x93, u'“'}, {0x96, u'–'}, {0x9F, u'Ÿ'},
        {0x81, 0x0081}, {0x9D, 0x009D},
        {0xC7, u'Ç'}, {0xE3, u'ã'}, {0xBA, u'º'}, {0xA0, 0x00A0}, {0x41, u'A'},
    };
    for (const Case &c : cases) {
        const char b = char(c.byte);
        EXPECT_EQ(win1252::decode(QByteArray(&b, 1)), QString(QChar(c.ch))) << int(c.byte);
        EXPECT_EQ(win1252::encode(QString(QChar(c.ch))), QByteArray(&b, 1)) << int(c.byte);
    }
}

TEST(Win1252, CharactersOutsideTheCodePageBecomeOneQuestionMark)
{
    // U+0080 has no byte because 0x80 decodes to the euro sign. The emoji is two UTF-16 units yet
    // yields one question mark, giving a?b?c?d.
    const QString text = QString::fromUtf8("a\u0080b\u4E2Dc\U0001F600d");
    EXPECT_FALSE(win1252::canEncode(text));
    EXPECT_FALSE(win1252::canEncode(QChar(0x0080)));
    EXPECT_TRUE(win1252::canEncode(QString::fromUtf8("Ação € “x”")));
    EXPECT_EQ(win1252::encode(text), QByteArray("a?b?c?d"));
}
