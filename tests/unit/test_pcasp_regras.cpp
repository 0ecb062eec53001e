// State codes, expense categories and revenue codes of the chart-of-accounts rules.
#include "pcasp/uTPCASP.h"
#include "db/Exceptions.h"
#include <gtest/gtest.h>

// Tests the rule value types without any database. StringToUF maps a two-letter code to TPCASPUF
// regardless of case and throws for anything else; UFStrings() is sorted, so each enum value's
// index is its alphabetical position. TCatec splits an expense category at dots and blanks into
// six parts, folding everything past the sixth into it. Its ToString rebuilds the dotted form, or,
// given a state, an undotted code that adds the state's zero suffix when there is no sixth part.
// TCodre drops the dots of a revenue code and cuts it to the state's length, keeping shorter codes
// whole.
TEST(PCASPUF, StateCodesInAlphabeticalOrderIgnoringCase)
{
    EXPECT_EQ(StringToUF(QStringLiteral("sp")), ufSP);
    EXPECT_EQ(StringToUF(QStringLiteral("Ac")), ufAC);
    EXPECT_EQ(StringToUF(QStringLiteral("TO")), ufTO);
    for (int i = 0; i < TPCASPUFCount; ++i) {
        EXPECT_EQ(StringToUF(UFStrings()[i]), TPCASPUF(i));
        if (i > 0)
            EXPECT_LT(UFStrings()[i - 1], UFStrings()[i]);
    }
    for (const char *bad : {"XX", "", "S", " SP", "QX"})
        EXPECT_THROW(StringToUF(QString::fromLatin1(bad)), Exception) << bad;
}

// The dotted form always prints the first four parts, even empty ones, so 3.3 becomes "3.3..", and
// then adds the later parts that are filled.
TEST(PCASPCatec, SplitsAtDotsAndBlanks)
{
    const struct {
        const char *value;
        const char *parts[6];
        const char *dotted;
    } cases[] = {
        {"3.3.90.39.01", {"3", "3", "90", "39", "01", ""}, "3.3.90.39.01"},
        {"3.3.90.39", {"3", "3", "90", "39", "", ""}, "3.3.90.39"},
        {"3.3.90.39.01.05", {"3", "3", "90", "39", "01", "05"}, "3.3.90.39.01.05"},
        {"3.3.90.39.01.05.07", {"3", "3", "90", "39", "01", "0507"}, "3.3.90.39.01.0507"},
        {"3.3", {"3", "3", "", "", "", ""}, "3.3.."},
        {"3.3.90 39", {"3", "3", "90", "39", "", ""}, "3.3.90.39"},
        {" 3. 3.90", {"3", "3", "90", "", "", ""}, "3.3.90."},
        {"3..90", {"3", "", "90", "", "", ""}, "3..90."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const TCatec t(QString::fromLatin1(c.value));
        EXPECT_EQ(t.categoria, QString::fromLatin1(c.parts[0]));
        EXPECT_EQ(t.grupo, QString::fromLatin1(c.parts[1]));
        EXPECT_EQ(t.modalidade, QString::fromLatin1(c.parts[2]));
        EXPECT_EQ(t.elemento, QString::fromLatin1(c.parts[3]));
        EXPECT_EQ(t.desdobro, QString::fromLatin1(c.parts[4]));
        EXPECT_EQ(t.subdesdobro, QString::fromLatin1(c.parts[5]));
        EXPECT_EQ(t.ToString(), QString::fromLatin1(c.dotted));
    }

    // Setting an empty category leaves the parts already parsed as they were.
    TCatec keep(QStringLiteral("3.3.90.39.01"));
    keep.setCatec(QString());
    EXPECT_EQ(keep.ToString(), QStringLiteral("3.3.90.39.01"));
}

TEST(PCASPCatec, UndottedFormTakesTheStatesSubItemSuffix)
{
    const TCatec five(QStringLiteral("3.3.90.39.01"));
    const TCatec six(QStringLiteral("3.3.90.39.01.05"));
    const struct {
        TPCASPUF uf;
        const char *suffix;
    } states[] = {{ufAL, "00000000"}, {ufTO, "00000000"}, {ufRO, "000000"}, {ufRS, "000000"},
                  {ufPR, "0000"},     {ufMT, "0000"},     {ufPA, "0000"},   {ufSP, "00"},
                  {ufAC, "00"},       {ufMG, "00"},       {ufBA, "00"}};
    for (const auto &s : states) {
        EXPECT_EQ(five.ToString(s.uf), QStringLiteral("339039") + QStringLiteral("01") + QString::fromLatin1(s.suffix))
            << UFStrings()[s.uf].toStdString();
        EXPECT_EQ(six.ToString(s.uf), QStringLiteral("33903901") + QStringLiteral("05"));
    }
}

TEST(PCASPCodre, CutToTheStatesLengthWithoutDots)
{
    // Eighteen digits once the dots are gone, which is more than the longest cut of 16, so every
    // state's length truncates it.
    const TCodre codre(QStringLiteral("1.1.1.2.02.00.00.00.01.02.03"));
    const QString digits = QStringLiteral("111202000000010203");
    const struct {
        TPCASPUF uf;
        int length;
    } states[] = {{ufAL, 16}, {ufTO, 16}, {ufRO, 14}, {ufRS, 14}, {ufPR, 12}, {ufMT, 10},
                  {ufPA, 10}, {ufSP, 8},  {ufAC, 8},  {ufBA, 8},  {ufRJ, 8}};
    for (const auto &s : states)
        EXPECT_EQ(codre.ToString(s.uf), digits.left(s.length)) << UFStrings()[s.uf].toStdString();
    EXPECT_EQ(TCodre(QStringLiteral("1.1.1")).ToString(ufAL), QStringLiteral("111"));
}
