#include "Funcoes.h"
#include "db/Exceptions.h"
#include "db/Win1252.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

struct RetCase {
    const char *tipo;
    QString campo;
    int tamanho;
    QString expected;
};

void expectAll(const std::vector<RetCase> &cases)
{
    for (const RetCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("Ret(\"%1\", \"%2\", %3)").arg(c.tipo, c.campo).arg(c.tamanho).toStdString());
        QString got;
        EXPECT_NO_THROW(got = Ret(QString::fromUtf8(c.tipo), c.campo, c.tamanho));
        EXPECT_EQ(got, c.expected);
    }
}

// Runs Ret and returns the conversion error's message; fails when nothing is raised.
QString conversionError(const char *tipo, const QString &campo, int tamanho)
{
    try {
        const QString r = Ret(QString::fromUtf8(tipo), campo, tamanho);
        ADD_FAILURE() << "no EConvertError for \"" << campo.toStdString() << "\", got \""
                      << r.toStdString() << "\"";
    } catch (const EConvertError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(Ret, WorkedExamples)
{
    expectAll({
        {"N", "12.345-6", 8, "00123456"},
        {"N", "1234567", 4, "1234"},
        {"N", "", 4, "0000"},
        {"N", "-5", 3, "005"},
        {"N", "12,5", 6, "0012,5"},
        {"I", "AB x 12", 6, "00AB12"},
        {"D", "31/01/2017", 8, "20170131"},
        {"D", "   ", 8, "00000000"},
        {"C", "Ação & Cia", 12, "Acao   Cia  "},
        {"C", "Avô Ñandu", 5, "Avo N"},
        {"S", "abc", 5, "abc  "},
        {"S", "abcdef", 4, "abcd"},
        {"NDIR", "1.2", 5, "12000"},
        {"NDIR", "123456", 4, "123456"},
        {"V", "1234,5", 16, "0000000001234.50"},
        {"V", "-1234,5", 16, "-000000001234.50"},
        {"V", "", 16, "0000000000000.00"},
        {"V", "2,675", 16, "0000000000002.68"},
        {"V", "0,125", 16, "0000000000000.13"},
        {"V", "-12,34", 18, "-00000000000012.34"},
        {"V5", "3,5", 0, "0000000003.5"},
        {"V5", "7", 0, "0000000007.00000"},
        {"V5", "1,234567", 0, "0000000001.23456"},
    });
}

TEST(Ret, CodesAndDates)
{
    expectAll({
        {"N", "1/2 X3x", 6, "000123"},
        {"N", "12.345.678/0001-90", 14, "12345678000190"},
        {"N", "abc", 2, "ab"},     // letters other than x stay
        {"N", "123", 0, ""},
        {"D", "", 3, "00000000"},
        {"D", "1/2/2016", 0, "20160201"},
        {"D", "29/02/2016", 8, "20160229"},
        {"D", " 05/10/2016 ", 8, "20161005"},
        {"D", "31/12/2016 00:00:00", 8, "20161231"},   // a timestamp's text
        {"D", "01/03/2017 14:30", 8, "20170301"},
        {"D", "01/01/0001", 8, "00010101"},
    });
}

TEST(Ret, FreeTextFoldsAccentsAndKeepsTheRest)
{
    const QString folded = QStringLiteral("ÀÁÂÃÄàáâãäÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖòóôõöÙÚÛÜùúûü\n\r&\t\\");
    const QString plain = QStringLiteral("AAAAAaaaaaCcEEEEeeeeIIIIiiiiNnOOOOOoooooUUUUuuuu    /");
    EXPECT_EQ(Ret("C", folded, int(folded.size())), plain);

    const QString kept = QStringLiteral("ÅÆÐ×ØÝÞßåæð÷øýþÿªº°€Ł");
    EXPECT_EQ(Ret("C", kept, int(kept.size())), kept);
    EXPECT_EQ(Ret("C", "", 3), "   ");
    EXPECT_EQ(Ret("C", "abc", 0), "");
}

TEST(Ret, FieldsKeepTheirWidthInTheFile)
{
    // A character beyond the code page is one '?' in the file but two
    // characters here: each half is written as '?'.
    expectAll({
        {"C", "a😀b", 4, "a??b"},
        {"S", "ab😀", 3, "ab?"},
        {"N", "1😀", 4, "01??"},
    });
    EXPECT_EQ(win1252::encode(Ret("C", QStringLiteral("Ação 😀 ß"), 12)).size(), 12);
}

TEST(Ret, TextKeepsItsRecordOnOneLine)
{
    // A line break inside the value would split the record line in the file.
    expectAll({
        {"S", "Rua A\r\nCentro", 14, "Rua A  Centro "},
        {"S", "a\nb", 2, "a "},
        {"S", "Ação & Cia\\", 12, "Ação & Cia\\ "},   // nothing else is changed
        {"S", "", 3, "   "},
    });
}

TEST(Ret, ControlCharactersAreBlanksBeforeEveryKindsRules)
{
    const QString nul(QChar(0));
    expectAll({
        {"N", "011\n00000", 8, "01100000"},            // dropped as blanks are
        {"N", "1\t2" + nul + "3\x7f", 6, "000123"},
        {"I", "\r\n12", 4, "0012"},
        {"S", "1.1" + nul + "2\t3", 8, "1.1 2 3 "},
        {"S", "ab\x1b", 3, "ab "},
        {"C", "Ação\tfim" + nul, 10, "Acao fim  "},
        {"D", "\t31/01/2017\n", 8, "20170131"},
        {"D", "31/01/2017\t14:30", 8, "20170131"},
        {"V", "12,5\r\n", 16, "0000000000012.50"},
        {"NDIR", "1\t2", 4, "1 20"},
        {"V5", "3,5\n", 0, "0000000003.5 "},
        {"x", "a\tb\x7f", 0, "a b "},
    });

    // No kind lets any of them through, wherever it stands in the value: C0,
    // DEL and the C1 range.
    const auto controle = [](QChar q) { return q.unicode() < 32 || (q.unicode() >= 127 && q.unicode() < 160); };
    for (const char *tipo : {"I", "N", "C", "S", "NDIR", "V5", "X"}) {
        for (char16_t c = 0; c < 160; c = c == 31 ? 127 : c + 1) {
            const QString campo = QStringLiteral("12") + QChar(c) + QStringLiteral("34");
            const QString r = Ret(QString::fromLatin1(tipo), campo, 8);
            SCOPED_TRACE(std::string(tipo) + " code " + std::to_string(int(c)));
            EXPECT_FALSE(std::any_of(r.cbegin(), r.cend(), controle)) << r.toStdString();
        }
    }
}

// The five bytes Windows-1252 leaves undefined are read from the database as
// the C1 controls of the same value: blanks like any control character,
// while the bytes the code page defines in 0x80-0x9F ("…" is 0x85) stay.
TEST(Ret, BytesTheCodePageLeavesUndefinedAreBlanks)
{
    const QString cidade = win1252::decode(QByteArray("\x81\x8d\x8f\x90\x9d\x85"));
    const QString cinco = cidade.left(5);
    expectAll({
        {"S", cidade, 8, QString::fromUtf16(u"     \u2026  ")},
        {"C", "São" + cinco + "João", 14, "Sao     Joao  "},
        {"S", "São" + cinco, 6, "São   "},
        {"N", "1" + cinco + "2", 4, "0012"},         // dropped as blanks are
        {"I", cinco + "7", 3, "007"},
        {"D", cinco + "31/01/2017" + cinco, 8, "20170131"},
        {"V", "12,5" + cinco, 16, "0000000000012.50"},
        {"NDIR", "1" + cinco, 8, "1     00"},
        {"V5", "3,5" + cinco, 0, "0000000003.5    "},
        {"", "a" + cinco + "b", 0, "a     b"},       // a ready-made field
    });
}

TEST(Ret, DigitsOnTheRightAndQuantities)
{
    expectAll({
        {"NDIR", "1,2", 3, "120"},
        {"NDIR", "", 2, "00"},
        {"NDIR", " 12 ", 4, " 12 0"},   // trailing blanks count once a zero follows them
        {"V5", "", 0, "0000000000.00000"},
        {"V5", ",5", 0, "0000000000.5"},
        {"V5", "12345678901,5", 0, "12345678901.5"},
        {"V5", "1.5", 0, "0000000001.5"},
    });
}

TEST(Ret, OtherKindsReturnTheValueUnchanged)
{
    expectAll({
        {"n", "12.3", 8, "12.3"},
        {"v", "1,5", 8, "1,5"},
        {"", "abc", 1, "abc"},
        {"NN", " x ", 1, " x "},
        {"ndir", "1", 4, "1"},
    });
}

TEST(Ret, AmountsAreRoundedExactly)
{
    expectAll({
        {"V", "-0,001", 16, "-000000000000.00"},   // rounds to zero but keeps its sign
        {"V", "-0", 16, "0000000000000.00"},
        {"V", "-0,01", 16, "-000000000000.01"},
        {"V", "1234", 16, "0000000001234.00"},
        {"V", "+7,1", 8, "00007.10"},
        {"V", " 7,1 ", 8, "00007.10"},
        {"V", ",5", 6, "000.50"},
        {"V", "5,", 6, "005.00"},
        {"V", "0,005", 6, "000.01"},
        {"V", "0,00449", 6, "000.00"},     // 0.0045, then 0.00
        {"V", "0,00499", 6, "000.01"},
        {"V", "0,00495", 6, "000.01"},     // four decimals first: 0.0050
        {"V", "0,00485", 6, "000.00"},     // 0.0048 (tie to even), then 0.00
        {"V", "0,00005", 6, "000.00"},
        {"V", "0,00015", 6, "000.00"},     // 0.0002
        {"V", "0,000050001", 6, "000.00"}, // 0.0001
        {"V", "9999,995", 8, "10000.00"},
        {"V", "-9999,995", 9, "-10000.00"},
        {"V", "999999999999,999", 16, "1000000000000.00"},
        {"V", "123456789012,34", 16, "0123456789012.34"},
        {"V", "0,10000000000000000000001", 6, "000.10"},
        {"V", "1,5E2", 8, "00150.00"},
        {"V", "25E-4", 6, "000.00"},
        {"V", "-1,23456789012345678", 10, "-000001.23"},
    });
}

TEST(Ret, UnreadableDatesAndAmountsRaiseConversionError)
{
    for (const char *date : {"31/02/2017", "2017-01-31", "31/01/17", "31/1", "abc", "31/01/2017x",
                             "00/01/2017", "31/13/2017", "31/01/2017 25:00", "31/01/20170", "1/1/2017 10"}) {
        SCOPED_TRACE(date);
        const QString msg = conversionError("D", QString::fromUtf8(date), 8);
        // The user reads it in Portuguese, the value between apostrophes.
        EXPECT_EQ(msg, QStringLiteral("'%1' não é uma data válida.").arg(QString::fromUtf8(date)));
    }
    for (const char *amount : {" ", "   ", "abc", "1.234,56", "1,2,3", ",", "-", "+", "1 2", "12a",
                               "1,5E", "--5", "1.5", "0x10"}) {
        SCOPED_TRACE(amount);
        const QString msg = conversionError("V", QString::fromUtf8(amount), 16);
        EXPECT_TRUE(msg.contains(QStringLiteral("'%1'").arg(QString::fromUtf8(amount)))) << msg.toStdString();
        EXPECT_TRUE(msg.contains("is not a valid floating point value")) << msg.toStdString();
    }
}

TEST(Ret, AmountWiderThanItsFieldRaisesInsteadOfShiftingTheLine)
{
    // The widest that fits: 13 integer digits, 12 when negative.
    EXPECT_EQ(Ret("V", "1234567890123,45", 16), "1234567890123.45");
    EXPECT_EQ(Ret("V", "-123456789012,45", 16), "-123456789012.45");

    struct Wide { QString campo; int tamanho; };
    for (const Wide &w : std::vector<Wide>{
             {"12345678901234", 16},       // positive: would come back 17 wide
             {"-1234567890123", 16},       // negative: the sign would eat a digit
             {"-1234567890123,45", 16},
             {"9999999999999,995", 16},    // the rounding carry makes it wider
             {"-999999999999,995", 16},
             {"1E20", 16},
             {"1", 3},
             {"-1", 4},
             {"0", 0},
         }) {
        SCOPED_TRACE(w.campo.toStdString());
        const QString msg = conversionError("V", w.campo, w.tamanho);
        EXPECT_TRUE(msg.contains(QStringLiteral("'%1'").arg(w.campo))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::number(w.tamanho))) << msg.toStdString();
    }
}
