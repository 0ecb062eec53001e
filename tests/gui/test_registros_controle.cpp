// Control characters in the database (line feed, NUL, TAB in code and text
// columns, tests/sql/controle_casos.sql) never split a record: the budget and
// accounting files of a run over those rows hold one record of the layout's
// length per line and no control byte but the line ends.
#include "GeracaoContabil.h"
#include "support/Installation.h"
#include <gtest/gtest.h>

using namespace testsupport;

TEST(RegistrosComControle, EveryRecordKeepsItsLengthOnItsOwnLine)
{
    InstallationOptions o;
    o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("orcamento.sql")
                  << QStringLiteral("contabil.sql") << QStringLiteral("controle_casos.sql");
    Installation inst(o);
    const ResultadoGeracao r = GeraGrupos(inst.programDir(), 1, QStringLiteral("01"), QStringLiteral("orc,cont"),
                                          QStringLiteral("MOVCONDETALHE"));
    EXPECT_EQ(r.rc, 0);

    // File, record length, records the fixture rows give.
    struct Caso {
        const char *arquivo;
        int tamanho;
        int registros;
    };
    const Caso casos[] = {
        {"acaogoverno.rem", 358, 1},   {"programatrabalho.rem", 369, 1}, {"dotacao.rem", 96, 1},
        {"movdotmensal.rem", 158, 0},  {"movconinicial.rem", 59, 1},     {"movconmensal.rem", 59, 1},
        {"movconfinal.rem", 59, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const auto it = r.arquivos.find(QString::fromLatin1(c.arquivo));
        ASSERT_NE(it, r.arquivos.end());
        const QByteArray &bytes = it->second;
        QList<QByteArray> linhas = bytes.split('\n');
        ASSERT_TRUE(linhas.takeLast().isEmpty());  // the last line ends too
        EXPECT_EQ(linhas.size(), c.registros);
        for (QByteArray l : linhas) {
            ASSERT_TRUE(l.endsWith('\r'));
            l.chop(1);
            EXPECT_EQ(l.size(), c.tamanho) << l.constData();
            EXPECT_TRUE(std::none_of(l.cbegin(), l.cend(), [](char b) { return uchar(b) < 32 || uchar(b) == 127; }))
                << l.constData();
        }
        // The file list counts the same lines.
        const QStringList linha = r.saida.filter(QStringLiteral("file: ") + QString::fromLatin1(c.arquivo));
        ASSERT_EQ(linha.size(), 1) << r.saida.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(linha[0].split(QStringLiteral(" | ")).value(1), QString::number(c.registros));
    }

    // The control characters stand as blanks, and a code drops them as it
    // drops blanks.
    const QByteArray dotacao = r.arquivos.at(QStringLiteral("dotacao.rem"));
    EXPECT_EQ(dotacao.mid(12, 10), QByteArray("0001100000"));
    EXPECT_EQ(r.arquivos.at(QStringLiteral("movconmensal.rem")).mid(10, 9), QByteArray("1111 01 1"));
    EXPECT_EQ(r.arquivos.at(QStringLiteral("movconinicial.rem")).mid(10, 9), QByteArray("2111 0001"));
}
