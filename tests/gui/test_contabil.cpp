// The accounting group of a fiscal year up to 2015: the court's chart
// ("CONTAS.REM") and the three balance files, generated through the
// generation harness on a fixture database and compared byte for byte with
// files written by hand from the record layouts.
#include "GeracaoContabil.h"
#include "support/Demo.h"
#include "support/Installation.h"
#include <gtest/gtest.h>

using namespace testsupport;
using testsupport::InstallationOptions;

namespace {

class Contabil2015 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallationOptions o;
        o.year = QStringLiteral("2015");
        o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("contabil.sql")
                      << QStringLiteral("contabil_casos_2015.sql");
        s_inst = new Installation(o);
    }
    static void TearDownTestSuite()
    {
        delete s_inst;
        s_inst = nullptr;
    }
    static ResultadoGeracao gera(int entidade, const char *mes)
    {
        return GeraContabil(s_inst->programDir(), entidade, QString::fromLatin1(mes));
    }
    static Installation *s_inst;
};
Installation *Contabil2015::s_inst = nullptr;

} // namespace

TEST_F(Contabil2015, ChartAndBalancesByEntity)
{
    const QByteArray contas = DadoDeTeste(QStringLiteral("contabil/contas_2015.rem"));
    const struct {
        int entidade;
        const char *inicial;
        const char *mensal;
        const char *final_;
    } casos[] = {
        // Opening, ordinary and closing classes; a unit of its own or the entity's.
        {1, "contabil/movconinicial_2015_e1.rem", "contabil/movconmensal_2015_e1.rem",
         "contabil/movconfinal_2015_e1.rem"},
        // No unit anywhere: six zeros, and the row is logged.
        {3, nullptr, "contabil/movconmensal_2015_e3.rem", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.entidade);
        const ResultadoGeracao r = gera(c.entidade, "03");
        auto esperado = [](const char *f) { return f ? DadoDeTeste(QString::fromLatin1(f)) : QByteArray(); };
        // The chart is the same whatever the entity and the month.
        EXPECT_EQ(r.arquivos.at(QStringLiteral("contas.rem")), contas);
        EXPECT_EQ(r.arquivos.at(QStringLiteral("movconinicial.rem")), esperado(c.inicial));
        EXPECT_EQ(r.arquivos.at(QStringLiteral("movconmensal.rem")), esperado(c.mensal));
        EXPECT_EQ(r.arquivos.at(QStringLiteral("movconfinal.rem")), esperado(c.final_));
        // Up to 2015 there is no detail file.
        EXPECT_EQ(r.arquivos.count(QStringLiteral("movcondetalhe.rem")), 0u);
        EXPECT_EQ(r.arquivos.size(), 4u);
    }
}

TEST_F(Contabil2015, BalanceWithoutUnitIsLoggedOncePerFile)
{
    const ResultadoGeracao r = gera(3, "03");
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].status, QStringLiteral("ERRO"));
    EXPECT_EQ(r.log[0].tipo, QStringLiteral("CONTÁBEIS"));
    EXPECT_EQ(r.log[0].arquivo, QStringLiteral("MOVCONMENSAL.REM"));
    EXPECT_EQ(r.log[0].descricao, QStringLiteral("CÓD. UNIDADE ORÇAMENTÁRIA VAZIO."));
    EXPECT_EQ(r.log[0].resolver,
              QStringLiteral("VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL OU INFORME UMA UNIDADE PADRÃO PARA A "
                             "ENTIDADE QUE ESTÁ GERANDO O ARQUIVO."));
    // The first of the two rows without unit; the second is only counted.
    EXPECT_EQ(r.log[0].registro, 1);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("box: ERRO | Existem Arquivos Gerados com Erro!")));
    EXPECT_TRUE(r.saida.contains(QStringLiteral("file: movconmensal.rem | 2 | 0 Kb | 1 REGISTROS COM ERROS! | 0")))
        << r.saida.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("errors: 1")));

    const ResultadoGeracao ok = gera(1, "03");
    EXPECT_TRUE(ok.log.empty());
    EXPECT_TRUE(ok.saida.contains(QStringLiteral("errors: 0")));
    EXPECT_TRUE(ok.saida.first().startsWith(QStringLiteral("box: OK | Arquivos Gerados com Sucesso!")));
}

TEST_F(Contabil2015, MonthWithoutEntriesLeavesEmptyBalanceFiles)
{
    const ResultadoGeracao r = gera(1, "05");
    EXPECT_EQ(r.arquivos.at(QStringLiteral("contas.rem")), DadoDeTeste(QStringLiteral("contabil/contas_2015.rem")));
    for (const char *f : {"movconinicial.rem", "movconmensal.rem", "movconfinal.rem"})
        EXPECT_TRUE(r.arquivos.at(QString::fromLatin1(f)).isEmpty()) << f;
}

// The demo rows: on the demo installation the accounting group writes lines
// for a year before and one after 2016, in the first and the last month of
// the demo journal.
TEST(ContabilDemo, WritesLinesBeforeAndAfter2016)
{
    const QString demo = QStringLiteral(LUMEQ_DEMO_SQL_DIR "/");
    const struct {
        const char *ano;
        QStringList extra;
        QStringList arquivos;
    } casos[] = {
        {"2017", {}, {"movcondetalhe.rem", "movconmensal.rem"}},
        {"2015", {demo + QStringLiteral("2015/contabil_2015.sql")}, {"contas.rem", "movconmensal.rem"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        InstallationOptions o = DemoOptions();
        o.year = QString::fromLatin1(c.ano);
        for (const QString &script : {QStringLiteral("contabil.sql"), demo + QStringLiteral("contabil.sql")})
            if (!o.zorvScripts.contains(script))
                o.zorvScripts << script;
        o.zorvScripts << c.extra;
        Installation inst(o);
        for (const char *mes : {"01", "03"}) {
            SCOPED_TRACE(mes);
            const ResultadoGeracao r = GeraContabil(inst.programDir(), 1, QString::fromLatin1(mes));
            EXPECT_EQ(r.rc, 0);
            QStringList arquivos = c.arquivos;
            if (mes == QLatin1String("01"))
                arquivos << QStringLiteral("movconinicial.rem");  // the opening entries
            for (const QString &f : arquivos)
                EXPECT_FALSE(r.arquivos.count(f) == 0 || r.arquivos.at(f).isEmpty()) << f.toStdString();
        }
    }
}
