// The budget-execution group (commitments, liquidations, invoices, payments
// and withholdings), end to end through the generation harness on the rows of
// tests/sql/execucao_casos.sql; the files are compared byte for byte with
// those of tests/data/execucao/, worked out from the record tables by
// tests/data/execucao/esperados.py.
#include "GeracaoContabil.h"
#include "generator/UGerar.h"
#include "generator/layouts/Layouts.h"
#include "support/Demo.h"
#include "support/Installation.h"
#include "support/LayoutTeste.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QStringList kArquivos{
    QStringLiteral("empenho.rem"),           QStringLiteral("estornoempenho.rem"),
    QStringLiteral("liquidacao.rem"),        QStringLiteral("anulacaoliquidacao.rem"),
    QStringLiteral("notafiscal.rem"),        QStringLiteral("cancelamentonotafiscal.rem"),
    QStringLiteral("liquidacaonotafiscal.rem"), QStringLiteral("pagamentomensal.rem"),
    QStringLiteral("anulacaopagamentomensal.rem"), QStringLiteral("retencaoempenho.rem")};

const QString kFonteVazia = QStringLiteral("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO");

// The commitments and payments of the fixture three years earlier, and back.
const QStringList kPara2014{QStringLiteral("UPDATE CADCLI SET MEXER = '2014'"),
                            QStringLiteral("UPDATE DESPES SET DATAE = DATEADD(-3 YEAR TO DATAE)"),
                            QStringLiteral("UPDATE RATEIO_PAGAMENTO SET DTLAN = DATEADD(-3 YEAR TO DTLAN)")};
const QStringList kDe2014{QStringLiteral("UPDATE CADCLI SET MEXER = '2017'"),
                          QStringLiteral("UPDATE DESPES SET DATAE = DATEADD(3 YEAR TO DATAE)"),
                          QStringLiteral("UPDATE RATEIO_PAGAMENTO SET DTLAN = DATEADD(3 YEAR TO DTLAN)")};

QByteArray esperado(const QString &caso, const QString &arquivo)
{
    return DadoDeTeste(QStringLiteral("execucao/") + caso + QLatin1Char('/') + arquivo);
}

class Execucao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallationOptions o;
        o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("orcamento.sql")
                      << QStringLiteral("contabil.sql") << QStringLiteral("despesa.sql")
                      << QStringLiteral("execucao.sql") << QStringLiteral("execucao_casos.sql");
        s_inst = new Installation(o);
    }
    static void TearDownTestSuite()
    {
        delete s_inst;
        s_inst = nullptr;
    }

    // A run of the group for entity 1 (the collected revenue left out);
    // `sql` changes the database for this run only, `desfaz` undoes it.
    static ResultadoGeracao gera(const char *mes, const QStringList &sql = {}, const QStringList &desfaz = {},
                                 const std::function<void(TFrmGerar &)> &prepara = {})
    {
        for (const QString &s : sql)
            s_inst->exec(s);
        s_inst->exec(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL"));
        ResultadoGeracao r = GeraContabil(s_inst->programDir(), 1, QString::fromLatin1(mes), prepara,
                                          QStringLiteral("exec"),
                                          {QStringLiteral("--uncheck"), QStringLiteral("RECEITALANCADA")});
        for (const QString &s : desfaz)
            s_inst->exec(s);
        return r;
    }

    static Installation *s_inst;
};
Installation *Execucao::s_inst = nullptr;

QByteArray arquivo(const ResultadoGeracao &r, const QString &nome)
{
    const auto it = r.arquivos.find(nome);
    return it == r.arquivos.end() ? QByteArray("<ausente>") : it->second;
}

} // namespace

TEST_F(Execucao, MarchWritesEveryFileOfTheGroup)
{
    const ResultadoGeracao r = gera("03");
    EXPECT_EQ(r.rc, 0);
    for (const QString &a : kArquivos) {
        SCOPED_TRACE(a.toStdString());
        EXPECT_EQ(arquivo(r, a).toStdString(), esperado(QStringLiteral("marco"), a).toStdString());
    }
    // The vetoed layout is never ticked.
    EXPECT_EQ(r.arquivos.count(QStringLiteral("pagamentoretencaoempenho.rem")), 0u);
    EXPECT_EQ(r.arquivos.size(), size_t(kArquivos.size()));

    // Two commitments without source of funds: one entry, the first one's.
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].arquivo, QStringLiteral("EMPENHO.REM"));
    EXPECT_EQ(r.log[0].descricao, kFonteVazia);
    EXPECT_EQ(r.log[0].resolver, QStringLiteral("MÓDULO CONTAS - EMPENHO - (EMPENHO N° 2)"));
    EXPECT_EQ(r.log[0].registro, 7);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("file: empenho.rem | 8 | 9 Kb | 1 REGISTROS COM ERROS! | 0")))
        << r.saida.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("errors: 1")));
}

TEST_F(Execucao, AMonthWithoutMovementLeavesEveryFileEmpty)
{
    const ResultadoGeracao r = gera("05");
    EXPECT_EQ(r.rc, 0);
    for (const QString &a : kArquivos)
        EXPECT_EQ(arquivo(r, a), QByteArray()) << a.toStdString();
    EXPECT_TRUE(r.log.empty());
}

// The same withholdings three years earlier: the 2014 query takes the
// apportioned payments (leaving out the DESCON cheque and the account missing
// from the court's chart, summing a withholding with its negative), and the
// vetoed layout writes when ticked.
TEST_F(Execucao, Year2014HasItsOwnWithholdingQuery)
{
    const ResultadoGeracao semMarca = gera("03", kPara2014, kDe2014);
    EXPECT_EQ(semMarca.rc, 0);
    EXPECT_EQ(arquivo(semMarca, QStringLiteral("retencaoempenho.rem")).toStdString(),
              esperado(QStringLiteral("ano2014"), QStringLiteral("retencaoempenho.rem")).toStdString());
    EXPECT_EQ(semMarca.arquivos.count(QStringLiteral("pagamentoretencaoempenho.rem")), 0u);

    // Ticked by hand once the withholdings are written.
    const ResultadoGeracao marcado = gera("03", kPara2014, kDe2014, [](TFrmGerar &f) {
        SubstituiLayout(f.Gerador(), QStringLiteral("RETENCAOEMPENHO"), [](TGerador &G) {
            RETENCAOEMPENHO(G);
            G.CheckREM[size_t(G.IndiceItem(QStringLiteral("PAGAMENTORETENCAOEMPENHO (Vetado)")))].marcado = true;
        });
    });
    EXPECT_EQ(marcado.rc, 0);
    EXPECT_EQ(arquivo(marcado, QStringLiteral("pagamentoretencaoempenho.rem")).toStdString(),
              esperado(QStringLiteral("ano2014"), QStringLiteral("pagamentoretencaoempenho.rem")).toStdString());
}

// A supplier's city and a commitment number holding the five bytes
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), then "…"
// (0x85): the invoice file writes blanks in their place, every line keeps
// its length; the log entry naming the commitment is saved with blanks.
TEST_F(Execucao, BytesTheCodePageLeavesUndefinedAreWrittenAsBlanks)
{
    const ResultadoGeracao r = gera(
        "03",
        {QStringLiteral("UPDATE DESFOR SET CEPCI = CAST(x'818d8f909d85' AS VARCHAR(6) CHARACTER SET WIN1252)"),
         QStringLiteral("UPDATE DESPES SET NEMPG_XML = CAST(x'32818d8f909d85' AS VARCHAR(7) CHARACTER SET WIN1252) "
                        "WHERE PKEMP = 2")},
        {QStringLiteral("UPDATE DESFOR SET CEPCI = IIF(CODIF = 103, NULL, 'SÃO JOÃO')"),
         QStringLiteral("UPDATE DESPES SET NEMPG_XML = NULL WHERE PKEMP = 2")});
    EXPECT_EQ(r.rc, 0);

    // Field 10 (CIDADE, kind S, columns 238 to 267) of every line: five
    // blanks, "…", 24 blanks; the rest of each line as the March file.
    const QByteArray cidade = QByteArray(5, ' ') + '\x85' + QByteArray(24, ' ');
    QByteArray notas;
    for (const QByteArray &l : esperado(QStringLiteral("marco"), QStringLiteral("notafiscal.rem")).split('\n')) {
        if (!l.isEmpty())
            notas += l.left(237) + cidade + l.mid(267) + '\n';
    }
    EXPECT_EQ(arquivo(r, QStringLiteral("notafiscal.rem")).toStdString(), notas.toStdString());

    // The saved log, byte for byte where the commitment's number stands.
    QFile xml(s_inst->programDir() + QStringLiteral("LOG_ERROS.XML"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray bytes = xml.readAll();
    EXPECT_TRUE(bytes.contains("RESOLVER=\"M\xD3" "DULO CONTAS - EMPENHO - (EMPENHO N\xB0 2     \x85)\""))
        << bytes.toStdString();
    for (const char b : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'})
        EXPECT_FALSE(bytes.contains(b)) << int(uchar(b));
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].resolver, QStringLiteral("MÓDULO CONTAS - EMPENHO - (EMPENHO N° 2     …)"));
}

// ------------------------------------------------------------------ bad input

TEST_F(Execucao, AnAmountTooWideStopsTheRunWithoutAHalfLine)
{
    // Two view rows of one parcel whose sum needs 14 integer digits; the
    // parcel sorts after the commitment's others.
    const QString parcela = QStringLiteral(
        "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 9, '2017-03-30', 9999999999999.99)");
    const ResultadoGeracao r = gera("03", {parcela, parcela},
                                    {QStringLiteral("DELETE FROM VIEWLIQ WHERE PKEMP = 1 AND NUMSUB = 9")});
    EXPECT_EQ(r.rc, 1);
    ASSERT_FALSE(r.saida.isEmpty());
    EXPECT_TRUE(r.saida[0].startsWith(QStringLiteral("box: ")) && r.saida[0].contains(QStringLiteral("19999999999999,98")))
        << r.saida[0].toStdString();
    // The message leads the user to the row: the file and its seventh record.
    EXPECT_TRUE(r.saida[0].contains(QStringLiteral("Arquivo LIQUIDACAO.REM, registro 7."))) << r.saida[0].toStdString();
    // The lines before the bad one are on disk, whole; nothing after it.
    const QByteArray todas = esperado(QStringLiteral("marco"), QStringLiteral("liquidacao.rem"));
    EXPECT_EQ(arquivo(r, QStringLiteral("liquidacao.rem")), todas.left(6 * 65));
    EXPECT_EQ(arquivo(r, QStringLiteral("estornoempenho.rem")),
              esperado(QStringLiteral("marco"), QStringLiteral("estornoempenho.rem")));
    EXPECT_EQ(r.arquivos.count(QStringLiteral("anulacaoliquidacao.rem")), 0u);
}

TEST_F(Execucao, AMissingColumnIsNamedByTheHandler)
{
    const ResultadoGeracao r =
        gera("03", {QStringLiteral("ALTER TABLE NOTA ALTER COLUMN NFE_CHAVE_ACESSO TO NFE_CHAVE")},
             {QStringLiteral("ALTER TABLE NOTA ALTER COLUMN NFE_CHAVE TO NFE_CHAVE_ACESSO")});
    EXPECT_EQ(r.rc, 1);
    ASSERT_FALSE(r.saida.isEmpty());
    EXPECT_TRUE(r.saida[0].contains(QStringLiteral("NFE_CHAVE_ACESSO"))) << r.saida[0].toStdString();
    EXPECT_EQ(arquivo(r, QStringLiteral("notafiscal.rem")), QByteArray());
    EXPECT_EQ(r.arquivos.count(QStringLiteral("cancelamentonotafiscal.rem")), 0u);
}

// The demo installation: a January and a March run write lines in every file
// of the group.
TEST(ExecucaoDemo, JanuaryAndMarchWriteEveryFile)
{
    Installation inst(DemoOptions());
    for (const char *mes : {"01", "03"}) {
        SCOPED_TRACE(mes);
        const ResultadoGeracao r = GeraContabil(inst.programDir(), 1, QString::fromLatin1(mes), {},
                                                QStringLiteral("exec"));
        EXPECT_EQ(r.rc, 0);
        for (const QString &a : kArquivos)
            EXPECT_FALSE(arquivo(r, a).isEmpty() || arquivo(r, a) == "<ausente>") << a.toStdString();
        EXPECT_TRUE(r.log.empty()) << r.log.front().descricao.toStdString();
    }
}
