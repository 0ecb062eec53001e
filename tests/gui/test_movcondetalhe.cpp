// The accounting-detail file of a fiscal year from 2016 (court's own plan
// state), generated through the driver on a fixture database with one account
// per detail kind, through the generation harness, and compared byte for byte
// with files written by hand from the record layout.
#include "GeracaoContabil.h"
#include "frame/BaseDados.h"
#include "generator/layouts/MovConDetalhe.h"
#include "pcasp/uIPCASP.h"
#include "support/Installation.h"
#include "support/LayoutTeste.h"
#include <gtest/gtest.h>
#include <map>

using namespace testsupport;

namespace {

// The real rules with some kinds answered otherwise.
class RegrasAlteradas : public IPCASP {
public:
    RegrasAlteradas(std::shared_ptr<IPCASP> real, std::map<std::pair<int, QString>, QVariant> respostas)
        : m_real(std::move(real)), m_respostas(std::move(respostas))
    {
    }
    QVariant getCampos_ContaCorrente(int ContaCorrente, const QString &tipo) override
    {
        const auto it = m_respostas.find({ContaCorrente, tipo});
        return it != m_respostas.end() ? it->second : m_real->getCampos_ContaCorrente(ContaCorrente, tipo);
    }
    std::shared_ptr<IPCASPDespesaResult> getFiltroDespesa(const QString &c) override { return m_real->getFiltroDespesa(c); }
    std::shared_ptr<IPCASPReceitaResult> getFiltroReceita(const QString &c) override { return m_real->getFiltroReceita(c); }
    bool getEstadoUtilizaPcasp() override { return m_real->getEstadoUtilizaPcasp(); }
    bool getEstadoUtilizaSubdesdobro() override { return m_real->getEstadoUtilizaSubdesdobro(); }
    bool getEstadoUtilizaPlanoPadrao() override { return m_real->getEstadoUtilizaPlanoPadrao(); }
    QString getReceitaUFPadrao() override { return m_real->getReceitaUFPadrao(); }
    QString getDespesaUFPadrao() override { return m_real->getDespesaUFPadrao(); }
    QString getPlanoUFPadrao() override { return m_real->getPlanoUFPadrao(); }
    bool getNovoEmentarioReceita() override { return m_real->getNovoEmentarioReceita(); }
    int getNivelReceita() override { return m_real->getNivelReceita(); }
    QString getMascaraReceita() override { return m_real->getMascaraReceita(); }
    int getSubdesdobroLength(const QString &uf) override { return m_real->getSubdesdobroLength(uf); }
    QString getPlanoRP_Virada(const QString &b) override { return m_real->getPlanoRP_Virada(b); }
    QVariant getArqAux(const QString &a) override { return m_real->getArqAux(a); }

private:
    std::shared_ptr<IPCASP> m_real;
    std::map<std::pair<int, QString>, QVariant> m_respostas;
};

class MovConDetalhe : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallationOptions o;
        o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("contabil.sql")
                      << QStringLiteral("contabil_casos_2017.sql");
        s_inst = new Installation(o);
    }
    static void TearDownTestSuite()
    {
        delete s_inst;
        s_inst = nullptr;
    }

    static ResultadoGeracao gera(const char *mes, const std::function<void(TFrmGerar &)> &prepara = {})
    {
        return GeraContabil(s_inst->programDir(), 1, QString::fromLatin1(mes), prepara);
    }

    // The lines of the detail file, CR LF removed.
    static QList<QByteArray> linhas(const QByteArray &arquivo)
    {
        QList<QByteArray> l = arquivo.split('\n');
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        for (QByteArray &x : l)
            x.chop(1);
        return l;
    }

    static Installation *s_inst;
};
Installation *MovConDetalhe::s_inst = nullptr;

const QString kArquivo = QStringLiteral("movcondetalhe.rem");

} // namespace

TEST_F(MovConDetalhe, EveryKindWithItsFilledAndBlankFields)
{
    const ResultadoGeracao r = gera("03");
    ASSERT_EQ(r.rc, 0) << r.saida.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.arquivos.at(kArquivo), DadoDeTeste(QStringLiteral("contabil/movcondetalhe_2017_03.rem")));
    // From 2016 on the chart is not written; the balances are.
    EXPECT_EQ(r.arquivos.count(QStringLiteral("contas.rem")), 0u);
    for (const char *f : {"movconinicial.rem", "movconmensal.rem", "movconfinal.rem"})
        EXPECT_EQ(r.arquivos.count(QString::fromLatin1(f)), 1u) << f;
}

TEST_F(MovConDetalhe, InvalidDocumentOnceAndAccountsWithoutRules)
{
    const ResultadoGeracao r = gera("03");
    ASSERT_EQ(r.log.size(), 3u);
    for (const EntradaLog &e : r.log) {
        EXPECT_EQ(e.status, QStringLiteral("ERRO"));
        EXPECT_EQ(e.tipo, QStringLiteral("CONTÁBEIS"));
        EXPECT_EQ(e.arquivo, QStringLiteral("MOVCONDETALHE.REM"));
    }
    // Kind 6, fourth row of its detail query; the same document under kind 8
    // is only counted.
    EXPECT_EQ(r.log[0].descricao, QStringLiteral("CPF/CNPJ INVALIDO"));
    EXPECT_EQ(r.log[0].resolver, QStringLiteral("MÓDULO DIÁRIO RAZÃO - (CPF/CNPJ N.º 123.456.789-00)"));
    EXPECT_EQ(r.log[0].registro, 4);
    // The court's plan has no fragments for kind 34 and no group-by fragment
    // for kind 0: those accounts are passed over, each with its own entry.
    EXPECT_EQ(r.log[1].descricao,
              QStringLiteral("CONTA 734000001: CONTA CORRENTE 34 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP)."));
    EXPECT_EQ(r.log[1].registro, 35);
    EXPECT_EQ(r.log[2].descricao,
              QStringLiteral("CONTA 799000001: CONTA CORRENTE 0 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP)."));
    EXPECT_EQ(r.log[2].registro, 36);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("box: ERRO | Existem Arquivos Gerados com Erro!")));
    EXPECT_TRUE(r.saida.contains(QStringLiteral("errors: 3")));
}

TEST_F(MovConDetalhe, JanuaryTakesTheOpeningClasses)
{
    const ResultadoGeracao r = gera("01");
    EXPECT_EQ(r.arquivos.at(kArquivo), DadoDeTeste(QStringLiteral("contabil/movcondetalhe_2017_01.rem")));
    EXPECT_TRUE(r.log.empty());
}

TEST_F(MovConDetalhe, AccountConditionOnTheJournalChangesNoLine)
{
    const ResultadoGeracao sem = gera("03", [](TFrmGerar &frm) {
        testsupport::SubstituiLayout(frm.Gerador(), QStringLiteral("MOVCONDETALHE"),
                                     [](TGerador &G) { movcondetalhe::GravaMovConDetalhe(G, false); });
    });
    const ResultadoGeracao com = gera("03");
    EXPECT_FALSE(sem.arquivos.at(kArquivo).isEmpty());
    EXPECT_EQ(sem.arquivos.at(kArquivo), com.arquivos.at(kArquivo));
}

TEST_F(MovConDetalhe, WithoutRulesTheFileIsLoggedAndEmpty)
{
    const ResultadoGeracao r = gera("03", [](TFrmGerar &) { DM->PCASP_OBJ.reset(); });
    EXPECT_TRUE(r.arquivos.at(kArquivo).isEmpty());
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].status, QStringLiteral("ERRO"));
    EXPECT_EQ(r.log[0].tipo, QStringLiteral("CONTÁBEIS"));
    EXPECT_EQ(r.log[0].arquivo, QStringLiteral("MOVCONDETALHE.REM"));
    EXPECT_TRUE(r.log[0].descricao.startsWith(QStringLiteral("REGRAS DO PLANO DE CONTAS (PCASP) NÃO DISPONÍVEIS")));
    EXPECT_TRUE(r.saida.contains(QStringLiteral("box: ERRO | Existem Arquivos Gerados com Erro!")));
    EXPECT_EQ(r.rc, 0);
    // The balances do not need the rules.
    EXPECT_FALSE(r.arquivos.at(QStringLiteral("movconmensal.rem")).isEmpty());
}

TEST_F(MovConDetalhe, KindsBeyondTheRecordAndMissingFragments)
{
    const QString fonte = QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO");
    const std::map<std::pair<int, QString>, QVariant> respostas{
                      // Kind 34 with fragments: a line of the common part only.
                      {{34, QStringLiteral("S")}, fonte},
                      {{34, QStringLiteral("G")}, fonte},
                      // Kind 3 with a group-by but no select fragment; kind 4
                      // with a blank one.
                      {{3, QStringLiteral("S")}, QVariant()},
                      {{4, QStringLiteral("S")}, QStringLiteral("  ")},
                  };
    const ResultadoGeracao r = gera("03", [&respostas](TFrmGerar &) {
        DM->PCASP_OBJ = std::make_shared<RegrasAlteradas>(DM->PCASP_OBJ, respostas);
    });

    const QList<QByteArray> esperadas = linhas(DadoDeTeste(QStringLiteral("contabil/movcondetalhe_2017_03.rem")));
    QList<QByteArray> semTipos34 = linhas(r.arquivos.at(kArquivo));
    ASSERT_FALSE(semTipos34.isEmpty());
    const QByteArray ultima = semTipos34.takeLast();
    EXPECT_EQ(ultima, QByteArray("34020101734000001         CONTA DO TIPO 34                                  "
                                 "02700000000"
                                 "0000000000340.000000000000000.00"));
    EXPECT_EQ(ultima.size(), 119);
    // Every other line as before, without those of kinds 3 and 4.
    QList<QByteArray> semTipos3e4;
    for (const QByteArray &l : esperadas)
        if (!l.startsWith("03") && !l.startsWith("04"))
            semTipos3e4 << l;
    EXPECT_EQ(semTipos34, semTipos3e4);

    QStringList descricoes;
    for (const EntradaLog &e : r.log)
        descricoes << e.descricao;
    EXPECT_TRUE(descricoes.contains(
        QStringLiteral("CONTA 703000001: CONTA CORRENTE 3 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP).")));
    EXPECT_TRUE(descricoes.contains(
        QStringLiteral("CONTA 704000001: CONTA CORRENTE 4 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP).")));
    EXPECT_FALSE(descricoes.join(QLatin1Char('\n')).contains(QStringLiteral("734000001")));
}

TEST_F(MovConDetalhe, AccountCodesAndTenderNumbersAreBoundNotSpliced)
{
    s_inst->exec(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1, N2, ESPECIFIC) "
                                "VALUES ('701''01', 'CONTA COM APÓSTROFO', 'A', '700000000', '701''01', '(1) FONTE')"));
    s_inst->exec(QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, CODLO, BALCO, IE, DATAE, FONCODIGO, DEBIT) "
                                "VALUES (900, 1, '020101', '701''01', 5, '2017-03-15', '7', 1)"));
    s_inst->exec(QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, EMPRESA, PROCLIC, MODLIC) VALUES (4, 1, '004/''17', 'CS01')"));
    s_inst->exec(QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, CODLO, BALCO, IE, DATAE, NUMLIC, FORN_TIPO, DEBIT) "
                                "VALUES (901, 1, '020101', '707000001', 5, '2017-03-15', '004/''17', '3', 2)"));
    const ResultadoGeracao r = gera("03");
    s_inst->exec(QStringLiteral("DELETE FROM CONDIA_TCE WHERE ID IN (900, 901)"));
    s_inst->exec(QStringLiteral("DELETE FROM CADLICITACAO WHERE NLICITACAO = 4"));
    s_inst->exec(QStringLiteral("DELETE FROM CONPLA_TCE WHERE BALCO = '701''01'"));

    EXPECT_EQ(r.rc, 0);
    QByteArray apostrofo, licitacao;
    for (const QByteArray &l : linhas(r.arquivos.at(kArquivo))) {
        if (l.mid(8, 18).trimmed() == "701'01")
            apostrofo = l;
        if (l.startsWith("07") && l.mid(87, 16) == "0000000000002.00")
            licitacao = l;
    }
    EXPECT_EQ(apostrofo.left(8), QByteArray("01020101"));
    EXPECT_EQ(apostrofo.mid(119, 10), QByteArray("0000000007"));
    EXPECT_EQ(licitacao.mid(244, 2), QByteArray("04"));  // the tender's modality
}

// The kind is read from the digits of the first four characters of the
// account's ESPECIFIC; without any the run ends, and the message names the
// account, shows its whole ESPECIFIC, and the file and record reached.
TEST_F(MovConDetalhe, SpecificationWithoutDigitsEndsTheRun)
{
    // The message shows the whole ESPECIFIC, not only the four characters
    // the query reads.
    const char *casos[] = {"AB", "(x) SEM TIPO"};
    for (const char *especific : casos) {
        SCOPED_TRACE(especific);
        s_inst->exec(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1, N2, ESPECIFIC) "
                                    "VALUES ('795000001', 'SEM TIPO', 'A', '700000000', '795000001', '%1')")
                         .arg(QString::fromLatin1(especific)));
        s_inst->exec(QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, CODLO, BALCO, IE, DATAE, DEBIT) "
                                    "VALUES (902, 1, '020101', '795000001', 5, '2017-03-15', 1)"));
        const ResultadoGeracao r = gera("03");
        s_inst->exec(QStringLiteral("DELETE FROM CONDIA_TCE WHERE ID = 902"));
        s_inst->exec(QStringLiteral("DELETE FROM CONPLA_TCE WHERE BALCO = '795000001'"));

        // The conversion error reaches the application's handler; the
        // account sorts after the 46 lines of the others.
        EXPECT_EQ(r.rc, 1);
        ASSERT_FALSE(r.saida.isEmpty());
        EXPECT_EQ(r.saida.first(),
                  QStringLiteral("box: Atenção | Data ou Número Inválido.\\r Verifique se os dados digitados estão "
                                 "dentro da faixa permitida! O seguinte Erro Ocorreu:\\rA especificação de conta "
                                 "corrente da conta 795000001, '%1', não tem o número do tipo nos quatro primeiros "
                                 "caracteres.\\rArquivo MOVCONDETALHE.REM, registro 47.")
                      .arg(QString::fromLatin1(especific)));
        // The lines of the accounts before it are in the file.
        EXPECT_EQ(r.arquivos.at(kArquivo), DadoDeTeste(QStringLiteral("contabil/movcondetalhe_2017_03.rem")));
    }
}

TEST_F(MovConDetalhe, DocumentMadeOfControlCharactersIsBlank)
{
    // Kind 6, person kind 1: a document of control characters counts as
    // blank and is not checked; a non-breaking space is a character.
    struct Caso {
        const char *documento;
        size_t entradas;
    };
    const Caso casos[] = {{"ASCII_CHAR(1)||ASCII_CHAR(31)", 0u}, {"ASCII_CHAR(160)", 1u}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento);
        s_inst->exec(QStringLiteral("INSERT INTO CONDIA_TCE (ID, UG, CODLO, BALCO, IE, DATAE, FORN_TIPO, FORN_IDENT, "
                                    "CODIF, DEBIT) VALUES (903, 1, '020101', '706000001', 5, '2017-05-15', '1', %1, 10, 1)")
                         .arg(QString::fromLatin1(c.documento)));
        const ResultadoGeracao r = gera("05");
        s_inst->exec(QStringLiteral("DELETE FROM CONDIA_TCE WHERE ID = 903"));

        EXPECT_EQ(r.rc, 0);
        ASSERT_EQ(r.log.size(), c.entradas);
        if (c.entradas)
            EXPECT_EQ(r.log[0].descricao, QStringLiteral("CPF/CNPJ INVALIDO"));
        EXPECT_EQ(linhas(r.arquivos.at(kArquivo)).size(), 1);
    }
}
