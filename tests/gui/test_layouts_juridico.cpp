// The legal-acts group (contracts, price-registration records and tenders),
// end to end: the generation harness runs the real window on an installation
// whose database holds the rows of tests/sql/juridico_casos.sql; the written
// files are compared byte for byte with the ones under tests/data/juridico/,
// worked out from the court's record tables (esperados.py there), and the
// validation log with the expected entries.
#include "GeracaoContabil.h"
#include "support/Demo.h"
#include "support/Installation.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Fifteen files; the March test compares each with juridico/marco/<name>, and the demo test asks
// each to be present and non-empty, so a file added to the group must be added here and given an
// expected file.
const QStringList kArquivos{
    QStringLiteral("contrato.rem"),           QStringLiteral("itemadesaoata.rem"),
    QStringLiteral("adesaoatalicitacao.rem"), QStringLiteral("licitacao.rem"),
    QStringLiteral("itemlicitacao.rem"),      QStringLiteral("licitacaohistorico.rem"),
    QStringLiteral("cotacao.rem"),            QStringLiteral("licitacaodispensa.rem"),
    QStringLiteral("itemlicitacaodispensa.rem"), QStringLiteral("certidao.rem"),
    QStringLiteral("participantelicitacao.rem"), QStringLiteral("contratoempenho.rem"),
    QStringLiteral("publicacao.rem"),         QStringLiteral("adesaoataempenho.rem"),
    QStringLiteral("licitacaoempenho.rem")};

// The voluntary transfers of the group stay out of these runs.
const QString kTransferencias =
    QStringLiteral("TRANSFERENCIAVOLUNTARIA,CONVENENTETV,CERTIDAOTV,TRANSFERENCIAVOLUNTARIAEMPENHO");

// Prefixes of the "resolver" text; the expected entries append the record's number and the closing
// parenthesis, as kOndeContrato + "0013/2017)" for contract 0013/2017.
const QString kOndeContrato = QStringLiteral("MÓDULO CONTAS - MENU CADASTROS AUXILIARES > CONTRATOS - (CONTRATO N.º ");
const QString kOndeProduto = QStringLiteral("MÓDULO COMPRAS - CADASTRO DE PRODUTOS - (PRODUTO N.º ");
const QString kOndeLicitacao = QStringLiteral("MÓDULO COMPRAS - CADASTRO DE LICITAÇÕES (LICITAÇÃO N.º ");
const QString kOndePublicacao = QStringLiteral("MÓDULO COMPRAS - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º ");

// The four fields of a log entry that the tests check, so a whole log can be compared with one
// EXPECT_EQ on vectors; operator== is what that comparison needs.
struct Entrada {
    QString arquivo;
    int registro;
    QString descricao;
    QString resolver;
    bool operator==(const Entrada &o) const
    {
        return arquivo == o.arquivo && registro == o.registro && descricao == o.descricao && resolver == o.resolver;
    }
};

// Found by googletest through argument-dependent lookup, so a failing comparison prints each entry
// as its fields joined by " | " instead of raw bytes.
void PrintTo(const Entrada &e, std::ostream *os)
{
    *os << QStringList{e.arquivo, QString::number(e.registro), e.descricao, e.resolver}
               .join(QStringLiteral(" | "))
               .toStdString();
}

// Copies the log in its order; the comparison of vectors is order-sensitive, so the test also
// checks the order in which the checks report.
std::vector<Entrada> entradas(const ResultadoGeracao &r)
{
    std::vector<Entrada> v;
    for (const EntradaLog &e : r.log)
        v.push_back({e.arquivo, e.registro, e.descricao, e.resolver});
    return v;
}

// One installation is shared by every test of the suite, so each test that changes the database
// must undo it through `desfaz` or the later tests see the change.
class LayoutsJuridico : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallationOptions o;
        o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("orcamento.sql")
                      << QStringLiteral("contabil.sql") << QStringLiteral("despesa.sql")
                      << QStringLiteral("juridico.sql") << QStringLiteral("juridico_casos.sql");
        s_inst = new Installation(o);
    }
    static void TearDownTestSuite()
    {
        delete s_inst;
        s_inst = nullptr;
    }

    // A run of the group for entity 1 in March; `sql` changes the database
    // for this run only (`desfaz` undoes it).
    static ResultadoGeracao gera(const QStringList &sql = {}, const QStringList &desfaz = {})
    {
        for (const QString &s : sql)
            s_inst->exec(s);
        // Runs after the `sql` changes, so every run starts with TRAVADIARIO null whatever a test
        // or an earlier run left there.
        s_inst->exec(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL"));
        // Entity 1, March, no preparation of the window; the voluntary transfers are unticked by
        // name.
        ResultadoGeracao r = GeraContabil(s_inst->programDir(), 1, QStringLiteral("03"), {}, QStringLiteral("jur"),
                                          {QStringLiteral("--uncheck"), kTransferencias});
        // The undo runs whatever the return code, so a run that stops on bad input still restores
        // the row for the tests that follow.
        for (const QString &s : desfaz)
            s_inst->exec(s);
        return r;
    }

    // A file the run did not write comes back as this marker, so a failure shows it as absent
    // rather than as an empty file.
    static QByteArray escrito(const ResultadoGeracao &r, const QString &arquivo)
    {
        const auto it = r.arquivos.find(arquivo);
        return it == r.arquivos.end() ? QByteArray("<não escrito>") : it->second;
    }

    static Installation *s_inst;
};
Installation *LayoutsJuridico::s_inst = nullptr;

} // namespace

TEST_F(LayoutsJuridico, MarchWritesEveryFileOfTheGroupWithItsChecks)
{
    // Runs with the fixture as installed, without changes, so its files are the reference the
    // other tests slice and compare against.
    const ResultadoGeracao r = gera();
    EXPECT_EQ(r.rc, 0);
    for (const QString &a : kArquivos) {
        SCOPED_TRACE(a.toStdString());
        EXPECT_EQ(escrito(r, a).toStdString(), DadoDeTeste(QStringLiteral("juridico/marco/") + a).toStdString());
    }
    // Each problem once per file, with its first row; the same problem of
    // later rows (objects, end dates, units, dates of other tenders) is only
    // counted.
    EXPECT_EQ(entradas(r), (std::vector<Entrada>{
        {QStringLiteral("CONTRATO.REM"), 2, QStringLiteral("OBJETIVO DO CONTRATO NÃO PODE SER VAZIO"),
         kOndeContrato + QStringLiteral("0013/2017)")},
        {QStringLiteral("CONTRATO.REM"), 3,
         QStringLiteral("UNIDADE ORÇAMENTÁRIA DO CONTRATO NÃO PODE SER VAZIO. INFORME A UNIDADE PADRÃO PARA A ENTIDADE."),
         QStringLiteral("MÓDULO LUMEQ - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES")},
        {QStringLiteral("CONTRATO.REM"), 3, QStringLiteral("DATA DO ENCERRAMENTO DO CONTRATO NÃO PODE SER VAZIO"),
         kOndeContrato + QStringLiteral("0014/2017)")},
        {QStringLiteral("ITEMADESAOATA.REM"), 3, QStringLiteral("UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO"),
         kOndeProduto + QStringLiteral("P003)")},
        {QStringLiteral("ADESAOATALICITACAO.REM"), 2, QStringLiteral("DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"),
         kOndePublicacao + QStringLiteral("0006/2017)")},
        {QStringLiteral("ADESAOATALICITACAO.REM"), 2,
         QStringLiteral("DATA DE ENCERRAMENTO DA LICITAÇÃO NÃO PODE SER VAZIO"), kOndeLicitacao + QStringLiteral("0006/2017)")},
        {QStringLiteral("ADESAOATALICITACAO.REM"), 2,
         QStringLiteral("NÚMERO DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"), kOndePublicacao + QStringLiteral("0006/2017)")},
        {QStringLiteral("ADESAOATALICITACAO.REM"), 2,
         QStringLiteral("DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"), kOndeLicitacao + QStringLiteral("0006/2017)")},
        {QStringLiteral("ITEMLICITACAO.REM"), 5, QStringLiteral("UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO"),
         kOndeProduto + QStringLiteral("P003)")},
        {QStringLiteral("ITEMLICITACAO.REM"), 6, QStringLiteral("DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"),
         kOndePublicacao + QStringLiteral("0008/2017)")},
        {QStringLiteral("ITEMLICITACAO.REM"), 6, QStringLiteral("DATA DE HOMOLOGAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"),
         kOndeLicitacao + QStringLiteral("0008/2017)")},
        {QStringLiteral("LICITACAOHISTORICO.REM"), 1,
         QStringLiteral("NÚMERO DE PUBLICAÇÃO DE DIÁRIO OFICIAL DA LICITAÇÃO NÃO PODE SER VAZIO"),
         kOndePublicacao + QStringLiteral("0006/2017)")},
        {QStringLiteral("LICITACAOHISTORICO.REM"), 1,
         QStringLiteral("DATA DE PUBLICAÇÃO DO TIPO EDITAL DA LICITAÇÃO NÃO PODE SER VAZIO"),
         kOndePublicacao + QStringLiteral("0006/2017)")},
    }));
    // The repeated problems are counted once in each file's status.
    EXPECT_TRUE(r.saida.contains(QStringLiteral("file: contrato.rem | 11 | 11 Kb | 3 REGISTROS COM ERROS! | 0")))
        << r.saida.join(QLatin1Char('\n')).toStdString();
    // Thirteen is the number of entries in the log above: three for contracts, one item of price
    // records, four records, three tender items and two history lines.
    EXPECT_TRUE(r.saida.contains(QStringLiteral("errors: 13")));
}

TEST_F(LayoutsJuridico, ItemsAreNumberedByThePurchaseSetting)
{
    // Puts AGRUPACAO back to '1' on row 1, inserting the row when the third case has deleted it;
    // it is the undo of every case.
    const QString restaura = QStringLiteral("UPDATE OR INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, '1') MATCHING (ID)");
    // Each case sets the purchase setting one way and names the file it must produce; only the
    // null setting keeps the March file, any other value or no row gives the file under
    // juridico/item.
    const struct {
        const char *caso;
        QString sql;
        const char *esperado;
    } casos[] = {
        {"grouped number when the setting is null", QStringLiteral("UPDATE PARAMCOPRAS SET AGRUPACAO = NULL"),
         "juridico/marco/itemadesaoata.rem"},
        {"own number when the setting is another", QStringLiteral("UPDATE PARAMCOPRAS SET AGRUPACAO = '2'"),
         "juridico/item/itemadesaoata.rem"},
        {"own number without the setting", QStringLiteral("DELETE FROM PARAMCOPRAS"), "juridico/item/itemadesaoata.rem"},
    };
    // Each case is a full run of the group, undone before the next, so the cases do not depend on
    // their order.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The setting under test is given as the run's one change and restaura as its undo.
        const ResultadoGeracao r = gera({c.sql}, {restaura});
        EXPECT_EQ(escrito(r, QStringLiteral("itemadesaoata.rem")).toStdString(),
                  DadoDeTeste(QString::fromLatin1(c.esperado)).toStdString());
    }
}

TEST_F(LayoutsJuridico, AnEntityWithoutDefaultUnitLeavesContractsWithoutAllocationWithoutUnit)
{
    // The undo writes '020100' back, the unit the other tests' expected files are worked out with.
    const ResultadoGeracao r = gera({QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = NULL WHERE EMPRESA = 1")},
                                    {QStringLiteral("UPDATE TABEMPRESA SET CODLO_TCE = '020100' WHERE EMPRESA = 1")});
    EXPECT_EQ(escrito(r, QStringLiteral("contrato.rem")).toStdString(),
              DadoDeTeste(QStringLiteral("juridico/sem_unidade_padrao/contrato.rem")).toStdString());
    // The unit is now first missing on the second line, before its object.
    std::vector<Entrada> contrato;
    for (const Entrada &e : entradas(r))
        if (e.arquivo == QLatin1String("CONTRATO.REM"))
            contrato.push_back(e);
    // Still three entries as in the March run: the unit problem is reported once per file, so its
    // entry moves from record 3 to record 2 rather than adding one.
    ASSERT_EQ(contrato.size(), 3u);
    EXPECT_EQ(contrato[0].registro, 2);
    // Only the start is checked; the rest of the message is the same as in the March run.
    EXPECT_TRUE(contrato[0].descricao.startsWith(QStringLiteral("UNIDADE ORÇAMENTÁRIA DO CONTRATO")));
    EXPECT_EQ(contrato[1].registro, 2);
    EXPECT_EQ(contrato[1].descricao, QStringLiteral("OBJETIVO DO CONTRATO NÃO PODE SER VAZIO"));
}

TEST_F(LayoutsJuridico, AnAmountTooWideForItsFieldEndsTheRunWithoutAShiftedLine)
{
    // A reduction of more than twelve integer digits needs seventeen
    // characters in a field of sixteen.
    const ResultadoGeracao r = gera(
        {QStringLiteral("UPDATE CONTRATOS SET VALCON = -9999999999999.99 WHERE CODIGO = '0017/2017'")},
        {QStringLiteral("UPDATE CONTRATOS SET VALCON = 1234.56 WHERE CODIGO = '0017/2017'")});
    // A return code of 1 marks the run as stopped.
    EXPECT_EQ(r.rc, 1);
    // The lines before the contract stay as they were written; no line of it.
    const QByteArray esperado = DadoDeTeste(QStringLiteral("juridico/marco/contrato.rem"));
    // Each contract line is 1056 bytes, so 3 * 1056 = 3168 bytes are the three lines before
    // contract 0017/2017, which is the fourth line of the March file.
    EXPECT_EQ(escrito(r, QStringLiteral("contrato.rem")).toStdString(), esperado.left(3 * 1056).toStdString());
    ASSERT_FALSE(r.saida.isEmpty());
    // The run reports the overflow in a message box whose title is "Atenção".
    EXPECT_TRUE(r.saida.first().startsWith(QStringLiteral("box: Atenção | "))) << r.saida.first().toStdString();
    // The run ends there: no later file.
    EXPECT_EQ(r.arquivos.count(QStringLiteral("itemadesaoata.rem")), 0u);
}

// Runs on the demo installation without unticking the transfers, and checks only that each file
// has lines, not their bytes.
TEST(LayoutsJuridicoDemo, JanuaryAndMarchWriteEveryFileOfTheGroup)
{
    // A fresh installation of its own, not the suite's shared one, so this test neither sees nor
    // leaves changes of the fixture.
    Installation inst(DemoOptions());
    for (const char *mes : {"01", "03"}) {
        SCOPED_TRACE(mes);
        const ResultadoGeracao r = GeraContabil(inst.programDir(), 1, QString::fromLatin1(mes), {}, QStringLiteral("jur"));
        // Both the January and the March run must end with return code 0.
        EXPECT_EQ(r.rc, 0);
        for (const QString &a : kArquivos)
            EXPECT_FALSE(r.arquivos.count(a) == 0 || r.arquivos.at(a).isEmpty()) << a.toStdString();
    }
}
