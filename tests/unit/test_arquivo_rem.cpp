// The remittance file writer, the line count and the size text.
#include "generator/ArquivoREM.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString escreve(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("a.rem"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    return path;
}

QByteArray le(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(Quantaslin, CountsLinesEndingAtLineFeeds)
{
    const struct {
        QByteArray conteudo;
        int linhas;
    } casos[] = {
        {"", 0},
        {"\r\n", 0},          // one empty line counts as none
        {"A", 1},
        {"A\r\n", 1},
        {"A\r\nB\r\n", 2},
        {"A\r\nB", 2},
        {"\r\n\r\n", 2},
        {"A\nB\n", 2},
        {"A\rB\r\n", 1},      // a lone CR does not end a line
        {"COM\nQUEBRA\r\nB\r\n", 3},  // a line feed inside a field makes two lines
    };
    QTemporaryDir dir;
    for (const auto &c : casos)
        EXPECT_EQ(Quantaslin(escreve(dir, c.conteudo)), c.linhas) << c.conteudo.toStdString();
}

TEST(Quantaslin, MissingFileRaises)
{
    QTemporaryDir dir;
    EXPECT_THROW(Quantaslin(dir.filePath(QStringLiteral("nada.rem"))), EInOutError);
}

TEST(TamanhoArquivo, KilobytesRoundedHalfToEven)
{
    const struct {
        int bytes;
        const char *texto;
    } casos[] = {
        {0, "0 Kb"}, {511, "0 Kb"}, {512, "0 Kb"}, {513, "1 Kb"}, {1024, "1 Kb"},
        {1536, "2 Kb"}, {2560, "2 Kb"}, {3584, "4 Kb"},
    };
    QTemporaryDir dir;
    for (const auto &c : casos)
        EXPECT_EQ(TamanhoArquivo(escreve(dir, QByteArray(c.bytes, 'x'))), QString::fromLatin1(c.texto)) << c.bytes;
    EXPECT_EQ(TamanhoArquivo(dir.filePath(QStringLiteral("nada.rem"))), QStringLiteral("1 Kb"));
}

TEST(TArquivoREM, WritesWindows1252LinesWithCrLfFlushedAtOnce)
{
    QTemporaryDir dir;
    const QString path = escreve(dir, "conteudo antigo que some\r\n");
    TArquivoREM arq;
    arq.Abre(path);
    EXPECT_EQ(le(path), QByteArray());  // replaced, not appended to
    arq.GravaLinha(QStringLiteral("Ação €"));
    // On disk before the file is closed.
    EXPECT_EQ(le(path), QByteArray("A\xE7\xE3o \x80\r\n"));
    arq.GravaLinha(QString());
    // The C1 controls (the five bytes the code page leaves undefined read
    // as such) are blanks; "…" is the code page's 0x85.
    arq.GravaLinha(QString::fromUtf16(u"a\u0081\u008D\u008F\u0090\u009D\u2026\u0085b"));
    arq.Fecha();
    EXPECT_FALSE(arq.Aberto());
    EXPECT_EQ(le(path), QByteArray("A\xE7\xE3o \x80\r\n\r\na     \x85 b\r\n"));
    arq.Fecha();  // closing twice does nothing
}

TEST(TArquivoREM, FailuresRaiseWithThePathAndKeepWhatWasWritten)
{
    QTemporaryDir dir;
    TArquivoREM arq;
    // A folder that does not exist.
    try {
        arq.Abre(dir.filePath(QStringLiteral("falta/x.rem")));
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não foi possível criar o arquivo"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("x.rem")));
    }
    EXPECT_FALSE(arq.Aberto());
    // A name taken by a folder (a file held by something else).
    QDir(dir.path()).mkdir(QStringLiteral("pasta.rem"));
    EXPECT_THROW(arq.Abre(dir.filePath(QStringLiteral("pasta.rem"))), EInOutError);

#ifdef Q_OS_LINUX
    // A full disk.
    TArquivoREM cheio;
    cheio.Abre(QStringLiteral("/dev/full"));
    try {
        cheio.GravaLinha(QStringLiteral("linha"));
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("disco cheio"))) << e.what();
    }
#endif
}

} // namespace
