// The accounting-detail file of a fiscal year from 2016 (court's own plan
// state), generated through the driver on a fixture database with one account
// per detail kind, and compared byte for byte with files written by hand from
// the record layout.
#include "frame/BaseDados.h"
#include "generator/layouts/MovConDetalhe.h"
#include "pcasp/uIPCASP.h"
#include "support/GeracaoContabil.h"
#include "support/Installation.h"
#include <gtest/gtest.h>
#include <map>

using namespace testsupport;

namespace {

// The real rules with some kinds answered otherwise.
class RegrasAlteradas : public IPCASP {
public:
    // Wraps the real rules: getCampos_ContaCorrente answers from the map when the (kind, form)
    // pair is present, and every other call goes to the wrapped object unchanged.
    RegrasAlteradas(std::shared_ptr<IPCASP> real, std::map<std::pair<int, QString>, QVariant> respostas)
        : m_real(std::move(real)), m_respostas(std::move(respostas))
    {
    }
    QVariant getCampos_ContaCorrente(int ContaCorrente, const QString &tipo) override
    {
        // A present key wins even when its value is a null QVariant, so a test can make a kind
        // report no fragment, as done for kind 3 "S" below.
        const auto it = m_respostas.find({ContaCorrente, tipo});
        return it != m_respostas.end() ? it->second : m_real->getCampos_ContaCorrente(ContaCorrente, tipo);
    }
    // Forwarding keeps filters, plan state flags and masks identical to the real rules, so only
    // the detail fragments named in the map differ.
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
    // Shared with the fixture's saved copy, so the real rules stay alive while this wrapper is
    // installed in PCASP_OBJ.
    std::shared_ptr<IPCASP> m_real;
    std::map<std::pair<int, QString>, QVariant> m_respostas;
};

// The installation and data module are built once for the whole suite and shared by every test; a
// test may change only PCASP_OBJ and the journal filter switch, and TearDown puts both back.
class MovConDetalhe : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallationOptions o;
        o.zorvScripts << QStringLiteral("generator.sql") << QStringLiteral("contabil.sql")
                      << QStringLiteral("contabil_casos_2017.sql");
        s_inst = new Installation(o);
        // release() moves ownership of the data module into the raw static pointer, which
        // TearDownTestSuite frees.
        s_dm = s_inst->createDataModule().release();
    }
    static void TearDownTestSuite()
    {
        // The data module is deleted before the installation it came from, the reverse of creation
        // order, and both pointers are reset so a later suite sees null.
        delete s_dm;
        s_dm = nullptr;
        delete s_inst;
        s_inst = nullptr;
    }
    // Saves the rules before each test, because some tests reset or replace PCASP_OBJ and would
    // otherwise leave the change for the tests after them.
    void SetUp() override { m_regras = s_dm->PCASP_OBJ; }
    void TearDown() override
    {
        s_dm->PCASP_OBJ = m_regras;
        // The journal filter is switched back on after every test, the setting the other tests run
        // with, since one test turns it off.
        movcondetalhe::SetFiltroDiarioPorConta(true);
    }

    // The lines of the detail file, CR LF removed.
    static QList<QByteArray> linhas(const QByteArray &arquivo)
    {
        // Example: "AB\r\nCD\r\n" splits into "AB\r", "CD\r" and a trailing empty element; the
        // empty one is dropped and the loop below cuts the CR, giving "AB" and "CD".
        QList<QByteArray> l = arquivo.split('\n');
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        // chop(1) removes the last byte unconditionally, so every line is expected to end with CR
        // LF; a line ending in a bare LF would lose a data byte.
        for (QByteArray &x : l)
            x.chop(1);
        return l;
    }

    static Installation *s_inst;
    static TDM *s_dm;
    std::shared_ptr<IPCASP> m_regras;
};
Installation *MovConDetalhe::s_inst = nullptr;
TDM *MovConDetalhe::s_dm = nullptr;

// Key of the detail file in the result map; log entries name the same file in upper case,
// MOVCONDETALHE.REM.
const QString kArquivo = QStringLiteral("movcondetalhe.rem");

} // namespace

TEST_F(MovConDetalhe, EveryKindWithItsFilledAndBlankFields)
{
    // The second argument is the month text: March here, January in JanuaryTakesTheOpeningClasses.
    const ResultadoGeracao r = GeraContabil(1, QStringLiteral("03"));
    // at() throws when the file is missing from the result, so an absent file fails the test
    // instead of comparing as empty.
    EXPECT_EQ(r.arquivos.at(kArquivo), DadoDeTeste(QStringLiteral("contabil/movcondetalhe_2017_03.rem")));
    // From 2016 on the chart is not written; the balances are.
    EXPECT_EQ(r.arquivos.count(QStringLiteral("contas.rem")), 0u);
    // Each balance file must appear exactly once in the result.
    for (const char *f : {"movconinicial.rem", "movconmensal.rem", "movconfinal.rem"})
        EXPECT_EQ(r.arquivos.count(QString::fromLatin1(f)), 1u) << f;
}

TEST_F(MovConDetalhe, InvalidDocumentOnceAndAccountsWithoutRules)
{
    const ResultadoGeracao r = GeraContabil(1, QStringLiteral("03"));
    // ASSERT stops the test before the indexed reads below when the count differs; all three
    // entries must come from the detail file.
    ASSERT_EQ(r.log.size(), 3u);
    for (const EntradaLog &e : r.log)
        EXPECT_EQ(e.arquivo, QStringLiteral("MOVCONDETALHE.REM"));
    // Kind 6, fourth row of its detail query; the same document under kind 8
    // is only counted.
    EXPECT_EQ(r.log[0].descricao, QStringLiteral("CPF/CNPJ INVALIDO"));
    EXPECT_EQ(r.log[0].resolver, QStringLiteral("MÓDULO DIÁRIO RAZÃO - (CPF/CNPJ N.º 123.456.789-00)"));
    EXPECT_EQ(r.log[0].registro, 4);
    // The repeat of that document under kind 8 adds no log entry and only raises errosIgnorados to
    // 1.
    EXPECT_EQ(r.errosIgnorados, 1);
    // The court's plan has no fragments for kind 34 and no group-by fragment
    // for kind 0: those accounts are passed over, each with its own entry.
    EXPECT_EQ(r.log[1].descricao,
              QStringLiteral("CONTA 734000001: CONTA CORRENTE 34 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP)."));
    EXPECT_EQ(r.log[1].registro, 35);
    EXPECT_EQ(r.log[2].descricao,
              QStringLiteral("CONTA 799000001: CONTA CORRENTE 0 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP)."));
    EXPECT_EQ(r.log[2].registro, 36);
    // Three log entries still produce a single summary message for the run.
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].text, QStringLiteral("Existem Arquivos Gerados com Erro!"));
}

TEST_F(MovConDetalhe, JanuaryTakesTheOpeningClasses)
{
    const ResultadoGeracao r = GeraContabil(1, QStringLiteral("01"));
    EXPECT_EQ(r.arquivos.at(kArquivo), DadoDeTeste(QStringLiteral("contabil/movcondetalhe_2017_01.rem")));
    // January produces no log entries at all, unlike the March run above.
    EXPECT_TRUE(r.log.empty());
}

TEST_F(MovConDetalhe, AccountConditionOnTheJournalChangesNoLine)
{
    // Generates March twice, first with the per-account journal condition off and then on; the two
    // detail files must match byte for byte.
    movcondetalhe::SetFiltroDiarioPorConta(false);
    const ResultadoGeracao sem = GeraContabil(1, QStringLiteral("03"));
    movcondetalhe::SetFiltroDiarioPorConta(true);
    const ResultadoGeracao com = GeraContabil(1, QStringLiteral("03"));
    // The non-empty check keeps the equality below from passing on two empty files.
    EXPECT_FALSE(sem.arquivos.at(kArquivo).isEmpty());
    EXPECT_EQ(sem.arquivos.at(kArquivo), com.arquivos.at(kArquivo));
}

TEST_F(MovConDetalhe, WithoutRulesTheFileIsLoggedAndEmpty)
{
    // Null rules for this test; TearDown puts the saved object back.
    s_dm->PCASP_OBJ.reset();
    const ResultadoGeracao r = GeraContabil(1, QStringLiteral("03"));
    // The detail file is still present in the result, only empty, so at() does not throw.
    EXPECT_TRUE(r.arquivos.at(kArquivo).isEmpty());
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].arquivo, QStringLiteral("MOVCONDETALHE.REM"));
    // Only the start of the description is fixed by the test.
    EXPECT_TRUE(r.log[0].descricao.startsWith(QStringLiteral("REGRAS DO PLANO DE CONTAS (PCASP) NÃO DISPONÍVEIS")));
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].text, QStringLiteral("Existem Arquivos Gerados com Erro!"));
    // The balances do not need the rules.
    EXPECT_FALSE(r.arquivos.at(QStringLiteral("movconmensal.rem")).isEmpty());
}

TEST_F(MovConDetalhe, KindsBeyondTheRecordAndMissingFragments)
{
    const QString fonte = QStringLiteral("CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO");
    // Installs a wrapper that differs from the real rules in four (kind, form) answers only; every
    // other kind keeps its real fragments, so the output can be compared with the stored March
    // file.
    s_dm->PCASP_OBJ = std::make_shared<RegrasAlteradas>(
        m_regras, std::map<std::pair<int, QString>, QVariant>{
                      // Kind 34 with fragments: a line of the common part only.
                      {{34, QStringLiteral("S")}, fonte},
                      {{34, QStringLiteral("G")}, fonte},
                      // Kind 3 with a group-by but no select fragment; kind 4
                      // with a blank one.
                      {{3, QStringLiteral("S")}, QVariant()},
                      {{4, QStringLiteral("S")}, QStringLiteral("  ")},
                  });
    const ResultadoGeracao r = GeraContabil(1, QStringLiteral("03"));

    const QList<QByteArray> esperadas = linhas(DadoDeTeste(QStringLiteral("contabil/movcondetalhe_2017_03.rem")));
    // With fragments now present, kind 34 gets a line, written last; takeLast removes it so the
    // remaining lines can be compared with the stored file.
    QList<QByteArray> semTipos34 = linhas(r.arquivos.at(kArquivo));
    ASSERT_FALSE(semTipos34.isEmpty());
    const QByteArray ultima = semTipos34.takeLast();
    // The kind 34 record is checked literally and by its length of 119 bytes once linhas() has cut
    // the CR.
    EXPECT_EQ(ultima, QByteArray("34020101734000001         CONTA DO TIPO 34                                  "
                                 "02700000000"
                                 "0000000000340.000000000000000.00"));
    EXPECT_EQ(ultima.size(), 119);
    // Every other line as before, without those of kinds 3 and 4.
    QList<QByteArray> semTipos3e4;
    // A null select fragment (kind 3) and a blank one of two spaces (kind 4) both drop every line
    // of their kind, so the expected lines are the stored ones minus those starting with "03" or
    // "04".
    for (const QByteArray &l : esperadas)
        if (!l.startsWith("03") && !l.startsWith("04"))
            semTipos3e4 << l;
    EXPECT_EQ(semTipos34, semTipos3e4);

    QStringList descricoes;
    for (const EntradaLog &e : r.log)
        descricoes << e.descricao;
    // Each skipped kind is also logged with its account.
    EXPECT_TRUE(descricoes.contains(
        QStringLiteral("CONTA 703000001: CONTA CORRENTE 3 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP).")));
    EXPECT_TRUE(descricoes.contains(
        QStringLiteral("CONTA 704000001: CONTA CORRENTE 4 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP).")));
    // Kind 34 now has fragments, so its account appears in no log description, unlike in
    // InvalidDocumentOnceAndAccountsWithoutRules.
    EXPECT_FALSE(descricoes.join(QLatin1Char('\n')).contains(QStringLiteral("734000001")));
}
