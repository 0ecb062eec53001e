// The voluntary-transfer layouts of the legal-acts group and the public-works
// group, end to end: the generation harness runs the real window on a
// database holding tests/sql/transferencias_obras_casos.sql, and the files are
// compared byte for byte with those under tests/data/transferencias_obras/,
// worked out by esperados.py from the record tables and the fixture's rows.
#include "GeracaoContabil.h"
#include "support/Demo.h"
#include "support/Installation.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QStringList kArquivos{QStringLiteral("transferenciavoluntaria.rem"), QStringLiteral("convenentetv.rem"),
                            QStringLiteral("certidaotv.rem"), QStringLiteral("transferenciavoluntariaempenho.rem"),
                            QStringLiteral("obra.rem"), QStringLiteral("obramedicao.rem"),
                            QStringLiteral("obralocalizacao.rem")};

// The rest of the legal-acts group stays out of these runs.
const QString kOutrosAtos = QStringLiteral(
    "CONTRATO,ITEMADESAOATA,ADESAOATALICITACAO,LICITACAO,ITEMLICITACAO,LICITACAOHISTORICO,COTACAO,"
    "LICITACAODISPENSA,ITEMLICITACAODISPENSA,CERTIDAO,PARTICIPANTELICITACAO,CONTRATOEMPENHO,PUBLICACAO,"
    "ADESAOATAEMPENHO,LICITACAOEMPENHO");

QList<QByteArray> linhas(const QByteArray &arquivo)
{
    QList<QByteArray> l = arquivo.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

class LayoutsTransferenciasObras : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallationOptions o;
        o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("orcamento.sql")
                      << QStringLiteral("contabil.sql") << QStringLiteral("despesa.sql")
                      << QStringLiteral("transferencias_obras.sql") << QStringLiteral("transferencias_obras_casos.sql");
        s_inst = new Installation(o);
    }
    static void TearDownTestSuite()
    {
        delete s_inst;
        s_inst = nullptr;
    }

    // A March run of entity 1 over the two groups; `sql` changes the database
    // for this run only (`desfaz` undoes it).
    static ResultadoGeracao gera(const QStringList &sql = {}, const QStringList &desfaz = {})
    {
        for (const QString &s : sql)
            s_inst->exec(s);
        s_inst->connection().Close();
        ResultadoGeracao r = GeraContabil(s_inst->programDir(), 1, QStringLiteral("03"), {}, QStringLiteral("jur,obras"),
                                          {QStringLiteral("--uncheck"), kOutrosAtos});
        for (const QString &s : desfaz)
            s_inst->exec(s);
        return r;
    }

    static Installation *s_inst;
};
Installation *LayoutsTransferenciasObras::s_inst = nullptr;

} // namespace

// Agreements signed and amended in the month (each amendment type), a grantor
// that is not a supplier, no bank account, a partner with two activity codes,
// an agreement only amended, commitments stored twice; works with two
// contracts, without contract, with a contract of value zero, measured but
// contracted in another month, of another entity, with two inspectors.
TEST_F(LayoutsTransferenciasObras, MarchWritesTheCasesOfEveryLayout)
{
    const ResultadoGeracao r = gera();
    EXPECT_EQ(r.rc, 0);
    for (const QString &a : kArquivos) {
        SCOPED_TRACE(a.toStdString());
        ASSERT_EQ(r.arquivos.count(a), 1u);
        EXPECT_EQ(r.arquivos.at(a).toStdString(),
                  DadoDeTeste(QStringLiteral("transferencias_obras/marco/") + a).toStdString());
    }
    EXPECT_TRUE(r.log.empty());
    ASSERT_FALSE(r.saida.isEmpty());
    EXPECT_TRUE(r.saida.first().startsWith(QStringLiteral("box: OK | Arquivos Gerados com Sucesso!")))
        << r.saida.first().toStdString();
}

// The grantor authority's CPF is written as its eleven digits however stored.
TEST_F(LayoutsTransferenciasObras, AuthorityCpfIsWrittenAsItsDigits)
{
    const struct {
        const char *cpf;  // as stored; nullptr for none
        const char *campo;
    } casos[] = {
        {"123.456.789-09", "12345678909"},
        {"12345678909", "12345678909"},
        {"123 456 789 09", "12345678909"},
        {nullptr, "           "},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cpf ? c.cpf : "null");
        const QString valor = c.cpf ? QStringLiteral("'%1'").arg(QString::fromLatin1(c.cpf)) : QStringLiteral("NULL");
        const ResultadoGeracao r =
            gera({QStringLiteral("UPDATE TABEMPRESA SET CPF_AUTORID = %1 WHERE EMPRESA = 1").arg(valor)},
                 {QStringLiteral("UPDATE TABEMPRESA SET CPF_AUTORID = '123.456.789-09' WHERE EMPRESA = 1")});
        const QList<QByteArray> l = linhas(r.arquivos.at(QStringLiteral("transferenciavoluntaria.rem")));
        ASSERT_EQ(l.size(), 6);
        for (const QByteArray &linha : l) {
            ASSERT_EQ(linha.size(), 1248);  // the record and its carriage return
            EXPECT_EQ(linha.mid(1169, 11), QByteArray(c.campo));
            EXPECT_EQ(linha.mid(1180, 61), QByteArray(61, ' '));
        }
    }
}

// A percentage too wide for its field ends the run through the exception
// handler: the lines before it stay whole and no line is written shifted.
TEST_F(LayoutsTransferenciasObras, AnAmountTooWideEndsTheRunWithoutAShiftedLine)
{
    const ResultadoGeracao r = gera(
        {QStringLiteral("UPDATE CONTRATOS SET VALCON = 0.01 WHERE CODIGO = 'CT-012/2017'"),
         QStringLiteral("UPDATE CADOBRA SET VALOR = 10000000000.00 WHERE SEQUENCIAL = 3")},
        {QStringLiteral("UPDATE CONTRATOS SET VALCON = 0 WHERE CODIGO = 'CT-012/2017'"),
         QStringLiteral("UPDATE CADOBRA SET VALOR = 80000.00 WHERE SEQUENCIAL = 3")});
    EXPECT_EQ(r.rc, 1);
    ASSERT_FALSE(r.saida.isEmpty());
    EXPECT_TRUE(r.saida.first().startsWith(QStringLiteral("box: "))) << r.saida.first().toStdString();
    const QList<QByteArray> esperadas = linhas(DadoDeTeste(QStringLiteral("transferencias_obras/marco/obra.rem")));
    ASSERT_EQ(esperadas.size(), 4);
    EXPECT_EQ(r.arquivos.at(QStringLiteral("obra.rem")), esperadas.mid(0, 3).join('\n') + '\n');
    EXPECT_EQ(r.arquivos.count(QStringLiteral("obramedicao.rem")), 0u);
}

// The demo rows: a January and a March run of the demo entity write lines in
// every file of these layouts.
TEST(TransferenciasObrasDemo, JanuaryAndMarchWriteEveryFile)
{
    Installation inst(DemoOptions());
    for (const char *mes : {"01", "03"}) {
        SCOPED_TRACE(mes);
        const ResultadoGeracao r =
            GeraContabil(inst.programDir(), 1, QString::fromLatin1(mes), {}, QStringLiteral("jur,obras"),
                         {QStringLiteral("--uncheck"), kOutrosAtos});
        EXPECT_EQ(r.rc, 0);
        for (const QString &a : kArquivos)
            EXPECT_FALSE(r.arquivos.count(a) == 0 || r.arquivos.at(a).isEmpty()) << a.toStdString();
    }
}
