/*
 * Unit tests for the shared helper routines: padding and digit filters, blank tests, text helpers,
 * last-day-of-month and leap-year rules, taxpayer number checks, deleting files by mask, starting
 * a command line without waiting, and running one SQL statement on a connection. Each test calls
 * the helpers directly and compares their results with fixed expectations. The folder tests share
 * a fixture that owns a temporary directory, which is removed with it. The SQL test builds its own
 * database through the fixture support and reads the result back over a second connection.
 */
#include "AbreModulo.h"
#include "Funcoes.h"
#include "db/Exceptions.h"
#include "db/Firebird.h"
#include "support/FixtureDb.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(Funcoes, FillingNeverCuts)
{
    // Vazio pads on the right with blanks and Zeroesq pads on the left with zeros. Neither one
    // cuts a text that is already longer, so "abcde" at width 4 keeps all five characters.
    EXPECT_EQ(Vazio("ab", 4), "ab  ");
    EXPECT_EQ(Vazio("abcde", 4), "abcde");
    EXPECT_EQ(Vazio("", 0), "");
    EXPECT_EQ(Zeroesq("12", 4), "0012");
    EXPECT_EQ(Zeroesq("12345", 4), "12345");
    EXPECT_EQ(Zeroesq("", 3), "000");
}

TEST(Funcoes, EmptyIsTrueOnlyForBlanks)
{
    // Only the space character counts as blank here, so a tab is content. The 300-character cases
    // check that a text longer than 255 characters is scanned to its end: one '.' after 300 spaces
    // must still give false.
    EXPECT_TRUE(Empty(""));
    EXPECT_TRUE(Empty("     "));
    EXPECT_FALSE(Empty("\t"));
    EXPECT_FALSE(Empty(" x "));
    EXPECT_FALSE(Empty(QString(300, u' ') + u'.'));
    EXPECT_TRUE(Empty(QString(300, u' ')));
}

TEST(Funcoes, DigitsOfAText)
{
    EXPECT_TRUE(IsDigit("7"));
    EXPECT_FALSE(IsDigit("a"));
    EXPECT_FALSE(IsDigit(""));
    EXPECT_TRUE(IsDigit("345"));    // occurs in "0123456789"
    // Both characters are digits, but "35" is not a contiguous run of "0123456789", so the result
    // is false.
    EXPECT_FALSE(IsDigit("35"));
    // A superscript two is not one of the ASCII digits.
    EXPECT_FALSE(IsDigit(QStringLiteral("²")));

    // Both filters must agree and keep only ASCII 0–9. "a1²b2٣" gives "12" because the superscript
    // and the Arabic-Indic digit are dropped.
    for (auto f : {&PEGA_NUMERICO, &OnlyDigit}) {
        EXPECT_EQ(f("123.456.789-09"), "12345678909");
        EXPECT_EQ(f(QStringLiteral("a1²b2٣")), "12");
        EXPECT_EQ(f("abc"), "");
    }
    // StrZero keeps only the digits, then pads with zeros or keeps the rightmost ones. "12a3"
    // becomes "123" and then "000123", while "1234567" at width 4 gives "4567".
    EXPECT_EQ(StrZero("12a3", 6), "000123");
    EXPECT_EQ(StrZero("1234567", 4), "4567");
    EXPECT_EQ(StrZero("", 2), "00");
    EXPECT_EQ(StrZero("12", 0), "");
}

TEST(Funcoes, TextRoutines)
{
    // Upper changes only ASCII a–z. The accented letters keep their case, and the 300-character
    // prefix checks that there is no length cap.
    const QString longLower = QString(300, u'a') + QStringLiteral("xyz çã é");
    EXPECT_EQ(Upper(longLower), QString(300, u'A') + QStringLiteral("XYZ çã é"));
    EXPECT_EQ(Upper("aZ9_m"), "AZ9_M");

    const QString longText = QString(280, u'-') + QStringLiteral("final");
    EXPECT_EQ(Right(longText, 5), "final");
    // The text is 285 characters long, and asking for 255 must give exactly what QString::right
    // gives.
    EXPECT_EQ(Right(longText, 255), longText.right(255));
    EXPECT_EQ(Right("abc", 5), "abc");
    EXPECT_EQ(Right("abc", 0), "");

    EXPECT_EQ(Replic(3, u'*'), "***");
    EXPECT_EQ(Replic(0, u'*'), "");
    // A negative count gives an empty text, as zero does.
    EXPECT_EQ(Replic(-2, u'*'), "");
    EXPECT_EQ(IifStr(true, "S", "N"), "S");
    EXPECT_EQ(IifStr(false, "S", "N"), "N");
    // Every CR and LF is removed, and the lines are joined with no separator.
    EXPECT_EQ(TiraEnter("linha 1\r\nlinha 2\nfim\r"), "linha 1linha 2fim");
}

TEST(Funcoes, LastDayOfTheMonth)
{
    // Months with 31 or 30 days never look at the year, so "" and "x" are accepted for them. The
    // month must be exactly two digits from "01" to "12": "2", "13", "" and " 02" give an empty
    // result.
    struct Case { const char *mes, *ano, *dia; };
    for (const Case &c : {Case{"01", "2017", "31"}, Case{"03", "", "31"}, Case{"05", "x", "31"},
                          Case{"07", "2017", "31"}, Case{"08", "2017", "31"}, Case{"10", "2017", "31"},
                          Case{"12", "2017", "31"}, Case{"04", "2017", "30"}, Case{"06", "2017", "30"},
                          Case{"09", "2017", "30"}, Case{"11", "2017", "30"}, Case{"02", "2016", "29"},
                          Case{"02", "2017", "28"}, Case{"02", "2000", "29"}, Case{"02", "2100", "28"},
                          Case{"2", "2016", ""}, Case{"13", "2016", ""}, Case{"", "2016", ""},
                          Case{" 02", "2016", ""}}) {
        SCOPED_TRACE(std::string(c.mes) + "/" + c.ano);
        EXPECT_EQ(PegaDia(c.mes, c.ano), QString(c.dia));
    }
    // For February the year is parsed, so an empty or non-numeric year raises EConvertError
    // instead of giving an empty text.
    EXPECT_THROW(PegaDia("02", "abc"), EConvertError);
    EXPECT_THROW(PegaDia("02", ""), EConvertError);

    // 2000 is a leap year because it is divisible by 400, while 1900 is not. The PegaDia case
    // above also gives 28 days for February 2100.
    EXPECT_TRUE(AnoBiSexto(2016));
    EXPECT_TRUE(AnoBiSexto(2000));
    EXPECT_FALSE(AnoBiSexto(1900));
    EXPECT_FALSE(AnoBiSexto(2017));
}

TEST(Funcoes, BuildInfoHasFourNumbers)
{
    // The build info must be four dot-separated decimal numbers. If it is not, the actual value is
    // printed.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(GetBuildInfo()).hasMatch())
        << GetBuildInfo().toStdString();
}

TEST(Funcoes, TaxpayerNumbers)
{
    // After the non-digits are removed, 11 digits are checked as a CPF and 14 as a CNPJ, and any
    // other count is invalid. A leading zero must be kept, and the all-zero CPF is accepted.
    struct Case { const char *campo; bool valid; };
    for (const Case &c : {
             Case{"111.444.777-35", true},
             Case{"11144477735", true},
             Case{"CPF: 111 444 777 35", true},
             Case{"111.444.777-36", false},
             Case{"012.345.678-90", true},
             Case{"1234567890", false},         // the same CPF without its leading zero
             Case{"00000000000", true},
             Case{"111444777350", false},       // 12 digits
             Case{"11.222.333/0001-81", true},
             Case{"11222333000180", false},
             Case{"01.234.567/0001-95", true},
             Case{"1234567000195", false},      // 13 digits
             Case{"", false},
             Case{"abc", false},
             Case{"123", false},
         }) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(VALIDA_CPF_CNPJ(c.campo), c.valid);
    }
    // Cpf and Cgc take bare digits of the exact length only, so punctuation or one missing digit
    // makes them fail.
    EXPECT_TRUE(Cpf("11144477735"));
    EXPECT_FALSE(Cpf("1114447773"));
    EXPECT_FALSE(Cpf("111.444.777-35"));
    EXPECT_TRUE(Cgc("11222333000181"));
    EXPECT_FALSE(Cgc("1122233300018"));
}

namespace {
// Gives each test a fresh temporary directory. make writes a one-byte file and returns its full
// path; if the open fails, it reports the failure and the test goes on.
class FolderFixture : public ::testing::Test {
protected:
    QTemporaryDir tmp;

    QString make(const QString &name)
    {
        QFile f(tmp.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("x");
        return f.fileName();
    }
    bool exists(const QString &name) const { return QFileInfo::exists(tmp.filePath(name)); }
};
} // namespace

using ApagaArquivosTest = FolderFixture;

TEST_F(ApagaArquivosTest, DeletesMatchingFilesOnly)
{
    make("empenho.rem");
    make("CONTRATO.REM");
    make("log.txt");
    make(".oculto.rem");
    ASSERT_TRUE(QDir(tmp.path()).mkdir("pasta.rem"));

    // The mask is a full path with a wildcard. Matching regular files go whatever the case of
    // their names, while a hidden dot-file and a directory that match both remain.
    ApagaArquivos(tmp.filePath("*.rem"));

    EXPECT_FALSE(exists("empenho.rem"));
    EXPECT_FALSE(exists("CONTRATO.REM"));   // masks ignore case, as on Windows
    EXPECT_TRUE(exists("log.txt"));
    EXPECT_TRUE(exists(".oculto.rem"));
    EXPECT_TRUE(exists("pasta.rem"));

    // A mask with no matches and a folder that does not exist must both do nothing and raise
    // nothing.
    ApagaArquivos(tmp.filePath("*.xyz"));
    ApagaArquivos(tmp.filePath("nao-existe/*.rem"));
    EXPECT_TRUE(exists("log.txt"));
}

using AbreModuloTest = FolderFixture;

TEST_F(AbreModuloTest, StartsACommandLineWithoutWaiting)
{
    // cmake serves as a portable program that can create a file, so the test is skipped when cmake
    // cannot be found.
    const QString cmake = QStandardPaths::findExecutable("cmake");
    if (cmake.isEmpty())
        GTEST_SKIP() << "cmake not on PATH";
    // The folder name holds a space and a non-ASCII letter, so the quoted path must pass through
    // AbreModulo unchanged.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("com espaço"));
    const QString marker = tmp.filePath("com espaço/aberto.txt");

    ASSERT_TRUE(AbreModulo(QStringLiteral("\"%1\" -E touch \"%2\"").arg(cmake, marker)));

    // AbreModulo returns once the process has started, so the marker file is polled every 20 ms
    // for up to 10 s.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST_F(AbreModuloTest, FalseWhenNothingStarts)
{
    // A blank command line and a program that does not exist both give false instead of an
    // exception.
    EXPECT_FALSE(AbreModulo(""));
    EXPECT_FALSE(AbreModulo("   "));
    EXPECT_FALSE(AbreModulo(QDir::temp().filePath("programa-que-nao-existe-lumeq") + " arquivo.rem"));
}

TEST(ExecutaSQL, TrueWhenTheStatementRunsFalseOnAnyFailure)
{
    testsupport::FixtureDb fx;
    fx.runScript("CREATE TABLE EXEC_TESTE (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
                 "INSERT INTO EXEC_TESTE (ID, NOME) VALUES (1, 'A');\n");

    db::Connection conn;
    conn.SetParams(fx.params());
    // The connection starts closed, so ExecutaSQL must open it on demand, as the next check
    // confirms.
    ASSERT_FALSE(conn.Connected());
    EXPECT_TRUE(ExecutaSQL(conn, "UPDATE EXEC_TESTE SET NOME = 'B' WHERE ID = 1"));
    EXPECT_TRUE(conn.Connected());

    // The row is read over the fixture's own connection, so the update must already be visible to
    // another connection.
    auto cur = fx.connection().OpenCursor("SELECT NOME FROM EXEC_TESTE WHERE ID = 1");
    ASSERT_TRUE(cur->Fetch());
    EXPECT_EQ(cur->Get(0).toString(), "B");
    cur->Close();

    // A syntax error, an unknown table and a duplicate primary key each give false and raise
    // nothing.
    EXPECT_FALSE(ExecutaSQL(conn, "UPDAT EXEC_TESTE SET NOME = 'C'"));
    EXPECT_FALSE(ExecutaSQL(conn, "UPDATE TABELA_QUE_NAO_EXISTE SET NOME = 'C'"));
    EXPECT_FALSE(ExecutaSQL(conn, "INSERT INTO EXEC_TESTE (ID, NOME) VALUES (1, 'D')"));
    EXPECT_TRUE(ExecutaSQL(conn, "UPDATE EXEC_TESTE SET NOME = 'E' WHERE ID = 1"));   // still usable

    db::Connection missing;
    db::ConnectionParams p = fx.params();
    p.database = fx.folder() + "/nao-existe.fdb";
    missing.SetParams(p);
    // The connection cannot open because its database file does not exist, and that too gives
    // false.
    EXPECT_FALSE(ExecutaSQL(missing, "UPDATE EXEC_TESTE SET NOME = 'F'"));
}
