/*
 * Tests TIniFile by writing Windows-1252 INI bytes into a per-test temporary directory and
 * checking what it reads back and what it writes to disk. Each test writes its fixture with
 * writeBytes, builds a TIniFile on the path, and then either queries it or calls the Write methods
 * and UpdateFile, comparing the file afterwards with readBytes. Section, key and file names are
 * matched without regard to case, and the first of duplicate keys wins. A missing file or key
 * yields the default. Writes stay in memory until UpdateFile, and every line the writes did not
 * touch keeps its exact bytes.
 */
#include "frame/IniFile.h"
#include "db/Exceptions.h"
#include "support/QStringPrint.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// An unreadable or missing file gives an empty array, so it compares equal to an empty file; tests
// that must tell the two apart use QFile::exists.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Inside a void helper, ASSERT_TRUE only returns from the helper, so the calling test carries
    // on after the recorded failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Windows-1252 bytes: "ç" is 0xE7, "ã" 0xE3, "é" 0xE9.
const QByteArray kProduto =
    "; configura\xE7\xE3o do produto\r\n"
    "[ZORV]\r\n"
    "Ano=2017\r\n"
    "Diretorio_Servidor=C:\\ZORV_8\\dados\\n\\t\\\r\n"
    "Servidor=   \r\n"
    "Nome=Associa\xE7\xE3o\r\n"
    "  Chave Espaco = valor \r\n"
    "Dup=primeiro\r\n"
    "Dup=segundo\r\n"
    "Vazio=\r\n"
    ";Comentado=1\r\n"
    "Num=42\r\n"
    "Hex=$1F\r\n"
    "Neg=-7\r\n"
    "Ruim=12a\r\n"
    "Bool0=0\r\n"
    "Bool2=2\r\n"
    "\r\n"
    "[ Outra ]\r\n"
    "Ano=1999\r\n";

// QTemporaryDir is created for each test and removed with its contents afterwards, so no file
// written by one test is seen by another.
class IniFileTest : public ::testing::Test {
protected:
    // The name may include a subdirectory that does not exist, which the missing-file and
    // unwritable-file tests rely on.
    QString path(const QString &name) const { return tmp.filePath(name); }
    QTemporaryDir tmp;
};

// One ReadString query; where def differs from expected, the result proves the value came from the
// file and not from the default.
struct ReadCase {
    const char *section;
    const char *key;
    const char *def;
    QString expected;
};

TEST_F(IniFileTest, ReadsStringsAsWritten)
{
    writeBytes(path("ZORV.INI"), kProduto);
    const TIniFile ini(path("ZORV.INI"));
    // The "Servidor" row uses default "x", so getting "   " back shows the blank value was read
    // rather than treated as absent.
    const ReadCase cases[] = {
        {"zorv", "ano", "", "2017"},                                         // names without regard to case
        {"ZORV", "DIRETORIO_SERVIDOR", "", "C:\\ZORV_8\\dados\\n\\t\\"},    // backslashes literal
        {"ZORV", "Servidor", "x", "   "},                                    // blanks kept
        {"ZORV", "Nome", "", QString::fromUtf8("Associação")},              // Windows-1252
        {"ZORV", "chave espaco", "", " valor "},                            // key trimmed, value as written
        {"ZORV", "Dup", "", "primeiro"},                                     // first one counts
        {"ZORV", "Vazio", "def", ""},                                        // present but empty
        {"ZORV", "Comentado", "def", "def"},                                 // comment line
        {"ZORV", "Falta", "def", "def"},
        {"outra", "Ano", "", "1999"},                                        // sections kept apart
        {"Nenhuma", "Ano", "d", "d"},
    };
    // The section and key streamed after the check name the failing row in gtest output.
    for (const auto &c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, ReadsIntegersBooleansAndPresence)
{
    writeBytes(path("ZORV.INI"), kProduto);
    const TIniFile ini(path("ZORV.INI"));
    EXPECT_EQ(ini.ReadInteger("ZORV", "Num", 5), 42);
    // The "$" prefix is read as hexadecimal, so "$1F" gives 0x1F = 31.
    EXPECT_EQ(ini.ReadInteger("ZORV", "Hex", 5), 31);
    EXPECT_EQ(ini.ReadInteger("ZORV", "Neg", 5), -7);
    // "12a" is not a whole integer, so the default 5 comes back rather than a partial 12.
    EXPECT_EQ(ini.ReadInteger("ZORV", "Ruim", 5), 5);
    EXPECT_EQ(ini.ReadInteger("ZORV", "Vazio", 5), 5);
    EXPECT_EQ(ini.ReadInteger("ZORV", "Falta", 5), 5);

    EXPECT_FALSE(ini.ReadBool("ZORV", "Bool0", true));
    // Any nonzero integer counts as true; "Ruim" fails to parse, so the default wins.
    EXPECT_TRUE(ini.ReadBool("ZORV", "Bool2", false));
    EXPECT_TRUE(ini.ReadBool("ZORV", "Ruim", true));
    EXPECT_FALSE(ini.ReadBool("ZORV", "Falta", false));

    EXPECT_TRUE(ini.SectionExists("OUTRA"));
    EXPECT_FALSE(ini.SectionExists("LUMEQ"));
    EXPECT_TRUE(ini.ValueExists("zorv", "NUM"));
    EXPECT_FALSE(ini.ValueExists("ZORV", "Falta"));
    EXPECT_FALSE(ini.ValueExists("Outra", "Num"));
    // The names come back in file order, and "[ Outra ]" comes back without its surrounding
    // blanks.
    EXPECT_EQ(ini.ReadSections(), QStringList({"ZORV", "Outra"}));
    EXPECT_EQ(ini.ReadSection("Outra"), QStringList({"Ano"}));
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    // The constructor does not fail on a missing file or directory; every read then returns its
    // default.
    const TIniFile ini(path("nao/existe.ini"));
    EXPECT_EQ(ini.ReadString("ZORV", "Ano", "padrao"), "padrao");
    EXPECT_EQ(ini.ReadInteger("ZORV", "Ano", 7), 7);
    EXPECT_TRUE(ini.ReadBool("ZORV", "Ano", true));
    EXPECT_FALSE(ini.SectionExists("ZORV"));
}

TEST_F(IniFileTest, FindsTheFileWhoseNameDiffersOnlyInCase)
{
    writeBytes(path("zorv.ini"), "[zorv]\r\nAno=2018\r\n");
    // Both spellings open "zorv.ini", which matters on a case-sensitive file system.
    EXPECT_EQ(TIniFile(path("ZORV.INI")).ReadString("ZORV", "Ano", ""), "2018");
    EXPECT_EQ(TIniFile(path("Zorv.ini")).ReadString("ZORV", "Ano", ""), "2018");
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLineByteForByte)
{
    const QByteArray original =
        "; pre\xE7o\r\n"
        "[LUMEQ]\r\n"
        "Pasta = C:\\antiga\\\r\n"
        "Mes=3\r\n"
        "\r\n"
        "[Outra]\r\n"
        "Nome=Jo\xE3o\r\n";
    writeBytes(path("LUMEQPARAM.INI"), original);

    TIniFile ini(path("LUMEQPARAM.INI"));
    EXPECT_FALSE(ini.Modified());
    // In the expected bytes, "Pasta =" keeps the key as written with its blank, while everything
    // after "=" is replaced and encoded in Windows-1252.
    ini.WriteString("lumeq", "PASTA", QString::fromUtf8("C:\\saída\\"));  // existing key, other case
    ini.WriteInteger("LUMEQ", "Entidade", 12);                               // new key in a section
    ini.WriteBool("Nova", "Vazios", true);                                  // new section
    ini.WriteBool("LUMEQ", "Orcamento", false);
    // The new keys are expected after the section's last key line and before the blank line, and
    // the new section is expected at the end after a blank line, with booleans written as 1 and 0.
    EXPECT_TRUE(ini.Modified());
    // Nothing reaches the disk before UpdateFile.
    EXPECT_EQ(readBytes(path("LUMEQPARAM.INI")), original);
    // UpdateFile writes the whole file and clears Modified.
    ini.UpdateFile();
    EXPECT_FALSE(ini.Modified());

    const QByteArray expected =
        "; pre\xE7o\r\n"
        "[LUMEQ]\r\n"
        "Pasta =C:\\sa\xED""da\\\r\n"
        "Mes=3\r\n"
        "Entidade=12\r\n"
        "Orcamento=0\r\n"
        "\r\n"
        "[Outra]\r\n"
        "Nome=Jo\xE3o\r\n"
        "\r\n"
        "[Nova]\r\n"
        "Vazios=1\r\n";
    EXPECT_EQ(readBytes(path("LUMEQPARAM.INI")), expected);

    // A fresh instance reads the written file, proving the written values round-trip.
    const TIniFile again(path("LUMEQPARAM.INI"));
    EXPECT_EQ(again.ReadString("LUMEQ", "Pasta", ""), QString::fromUtf8("C:\\saída\\"));
    EXPECT_EQ(again.ReadInteger("LUMEQ", "Entidade", 0), 12);
    EXPECT_TRUE(again.ReadBool("Nova", "Vazios", false));
}

TEST_F(IniFileTest, WritingKeepsLineFeedsAndAMissingFinalLineBreak)
{
    // The file uses line feeds only and lacks a final line break.
    writeBytes(path("a.ini"), "[S]\nA=1\nB=2");
    TIniFile ini(path("a.ini"));
    ini.WriteString("S", "A", "x\r\ny");  // a value is one line
    ini.UpdateFile();
    // "x\r\ny" becomes "x y", so one key never spans two lines, and the file keeps its LF endings
    // and missing final break.
    EXPECT_EQ(readBytes(path("a.ini")), QByteArray("[S]\nA=x y\nB=2"));
}

TEST_F(IniFileTest, CreatesANewFileWithWindowsLineBreaks)
{
    TIniFile ini(path("novo.ini"));
    ini.WriteString("LUMEQ", "Pasta", QString::fromUtf8("C:\\Relatórios\\"));
    ini.UpdateFile();
    // With no file to copy line endings from, lines end in CR LF, including the last one.
    EXPECT_EQ(readBytes(path("novo.ini")), QByteArray("[LUMEQ]\r\nPasta=C:\\Relat\xF3rios\\\r\n"));
}

TEST_F(IniFileTest, UpdateFileRaisesWhenTheFileCannotBeWritten)
{
    // The parent directory does not exist, so opening the file for writing fails.
    TIniFile ini(path("sem_pasta/novo.ini"));
    ini.WriteString("LUMEQ", "Mes", "1");
    try {
        ini.UpdateFile();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // The message is a fixed Portuguese prefix followed by the path in native separators.
        EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8("Não foi possível gravar o arquivo: ")));
        EXPECT_TRUE(e.Message().endsWith(QDir::toNativeSeparators(path("sem_pasta/novo.ini"))));
    }
    // A failed write leaves neither the file nor its directory behind.
    EXPECT_FALSE(QFile::exists(path("sem_pasta/novo.ini")));
}

} // namespace
