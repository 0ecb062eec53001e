#include "db/Win1252.h"
#include <gtest/gtest.h>

TEST(Win1252, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = win1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(win1252::encode(text), all);
    EXPECT_TRUE(win1252::canEncode(text));
}

TEST(Win1252, CharactersOfTheCodePage)
{
    struct Case {
        char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {'A', u'A'},         {'\x80', u'\u20AC'}, {'\x96', u'\u2013'}, {'\x97', u'\u2014'},
        {'\x93', u'\u201C'}, {'\x94', u'\u201D'}, {'\x8A', u'\u0160'}, {'\x9F', u'\u0178'},
        {'\xE7', u'ç'},      {'\xC3', u'Ã'},      {'\xBA', u'º'},      {'\xA0', u'\u00A0'},
        {'\x81', u'\u0081'}, {'\x8D', u'\u008D'}, {'\x8F', u'\u008F'}, {'\x90', u'\u0090'},
        {'\x9D', u'\u009D'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(uchar(c.byte)));
        EXPECT_EQ(win1252::decode(QByteArray(1, c.byte)), QString(QChar(c.unicode)));
        EXPECT_EQ(win1252::encode(QString(QChar(c.unicode))), QByteArray(1, c.byte));
    }
    EXPECT_EQ(win1252::decode(QByteArray("Fun\xE7\xE3o \x96 R$ 5 \x80")), QStringLiteral("Função – R$ 5 €"));
}

TEST(Win1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // A C1 control the code page lacks, a Greek letter, a CJK ideograph, an
    // emoji (one '?' for its surrogate pair) and a lone surrogate.
    const QString text = QStringLiteral("a\u0080b\u03A9c\u4E2Dd") + QString::fromUcs4(U"\U0001F600") +
                         QStringLiteral("e") + QChar(0xD800);
    EXPECT_EQ(win1252::encode(text), QByteArray("a?b?c?d?e?"));
    EXPECT_FALSE(win1252::canEncode(text));
    EXPECT_FALSE(win1252::canEncode(QChar(0x0080)));
    EXPECT_TRUE(win1252::canEncode(QChar(0x20AC)));
    EXPECT_TRUE(win1252::canEncode(QString()));
    EXPECT_EQ(win1252::encode(QString()), QByteArray());
    EXPECT_EQ(win1252::decode(QByteArray()), QString());
}
