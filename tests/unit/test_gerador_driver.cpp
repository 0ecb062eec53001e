// The generation driver on a complete local installation: the window's
// show-time set-up, the INI of the choices, the checks, the fixed order of the
// layout groups, the end of a run and what a failure or a cancel leaves.
#include "BaseDados.h"
#include "Funcoes.h"
#include "IniFile.h"
#include "Localizacao.h"
#include "MessageSeam.h"
#include "db/DataPacket.h"
#include "db/Exceptions.h"
#include "generator/LayoutTable.h"
#include "generator/UGerar.h"
#include "support/Installation.h"
#include "support/LayoutTeste.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

using testsupport::Installation;
using testsupport::InstallationOptions;
using testsupport::InsereLinhasTeste;
using testsupport::LayoutTeste;
using testsupport::SubstituiLayout;

namespace {

// Counts the calls made by the window logic. EscolhePasta answers false, as a folder dialog would
// when cancelled, and fechar counts the close requests.
struct ViewDriver : IGeradorView {
    int dialogos = 0;
    void Fechar() override { ++fechar; }
    bool EscolhePasta(QString &) override
    {
        ++dialogos;
        return false;
    }
    int fechar = 0;
};

// One installation and one data module serve the whole suite. SetUpTestSuite builds them once from
// the listed scripts, and SetUp brings back the files and rows that the tests change.
class Driver : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallationOptions o;
        o.zorvScripts = {QStringLiteral("frame.sql"), QStringLiteral("pcasp_zorv.sql"), QStringLiteral("cliente.sql"),
                         QStringLiteral("generator.sql"), QStringLiteral("generator_sintetico.sql")};
        s_inst = new Installation(o);
        s_dm = s_inst->createDataModule().release();
    }
    static void TearDownTestSuite()
    {
        // The data module is deleted before the installation it was created from, and DM is set
        // back to null.
        delete s_dm;
        DM = nullptr;
        delete s_inst;
    }

    void SetUp() override
    {
        // The INI, the log and the debug marker are removed so that every show starts from the
        // defaults. Only entities 1 and 2 are kept, journal locks are cleared and the fiscal year
        // is set to 2017.
        QFile::remove(TGerador::ArquivoIni());
        QFile::remove(TGerador::ArquivoLog());
        QFile::remove(s_inst->programDir() + QStringLiteral("tce_debug.config"));
        s_inst->exec(QStringLiteral("DELETE FROM TESTE_REM"));
        s_inst->exec(QStringLiteral("DELETE FROM TABEMPRESA WHERE EMPRESA > 2"));
        s_inst->exec(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL"));
        s_inst->exec(QStringLiteral("UPDATE CADCLI SET MEXER = '2017'"));
        // Each message box is recorded and answered with its default button, so no dialog can
        // block. The handler that was set before is kept for TearDown.
        anterior = SetMessageHandler([this](const MessageRequest &r) {
            caixas.push_back(r);
            return r.defaultButton;
        });
        // Each enable or disable of the main group is recorded in order. A run that ends and gives
        // the window back records {false, true}.
        TGerador::SetHabilitaGrPrinc([this](bool on) { grPrinc.push_back(on); });
        // The folder gets a final '/', the same form the driver stores once it completes a folder.
        pasta = out.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        // Both hooks capture this, which is destroyed with the test, so they are put back or
        // cleared before that happens.
        SetMessageHandler(anterior);
        TGerador::SetHabilitaGrPrinc(nullptr);
    }

    // The window as shown, with every layout writer recorded (or replaced).
    void mostra(TGerador &G)
    {
        G.SetView(&view);
        // Every writer in the layout table is replaced by one that appends "group/layout" to
        // chamadas. A run then writes no layout files, and the order of the calls can be compared.
        for (const GrupoEntry &g : TabelaDeLayouts())
            for (const LayoutEntry &l : g.layouts)
                SubstituiLayout(G, l.nome, [this, nome = l.nome](TGerador &ger) { chamadas << ger.TipoREM + QLatin1Char('/') + nome; });
        // FormShow runs after the writers are replaced and after the view is set.
        G.FormShow();
    }
    // A March run of the test layout as EMPENHO, every other writer recorded.
    void geraMarco(TGerador &G)
    {
        mostra(G);
        // EMPENHO is replaced after mostra, so the test layout takes the place of its recorder.
        SubstituiLayout(G, QStringLiteral("EMPENHO"), LayoutTeste{});
        G.EdPasta = pasta;
        G.CbMesIndex = 2;
        G.BtnOkClick();
    }
    // Reads the log file saved by the driver back into a dataset and counts its records.
    int registrosNoLog()
    {
        db::DataSet ds;
        db::LoadFromFile(ds, TGerador::ArquivoLog());
        return ds.RecordCount();
    }
    // Turns each recorded box into "caption | text" so a whole list can be compared in one step.
    QStringList textos() const
    {
        QStringList t;
        for (const MessageRequest &r : caixas)
            t << r.caption + QStringLiteral(" | ") + r.text;
        return t;
    }

    static Installation *s_inst;
    static TDM *s_dm;
    QTemporaryDir out;
    QString pasta;
    ViewDriver view;
    std::vector<MessageRequest> caixas;
    std::vector<bool> grPrinc;
    QStringList chamadas;
    MessageHandler anterior;
};
Installation *Driver::s_inst = nullptr;
TDM *Driver::s_dm = nullptr;

TEST_F(Driver, ShowWithoutIniGivesTheDefaultsAndCleansEmptyAccountCodes)
{
    // Of these two accounts, only the one with an empty code must become NULL when the window is
    // shown, so the count below is 1.
    s_inst->exec(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, CODIGO_TCE) VALUES ('111', 'A', '')"));
    s_inst->exec(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, CODIGO_TCE) VALUES ('112', 'A', '1.1')"));
    TGerador G;
    mostra(G);
    EXPECT_EQ(G.Mexer, QStringLiteral("2017"));
    EXPECT_EQ(G.Cbent, (QStringList{QStringLiteral("001 - PREFEITURA"), QStringLiteral("002 - CÂMARA")}));
    EXPECT_EQ(G.CbentIndex, 0);
    EXPECT_EQ(G.CbMesIndex, 0);
    EXPECT_EQ(G.EdPasta, QString());
    for (bool g : G.Grupos)
        EXPECT_TRUE(g);
    EXPECT_FALSE(G.CheckVazio);
    EXPECT_EQ(G.CheckREM.size(), 45u);
    EXPECT_FALSE(G.TabSQLVisivel);
    EXPECT_FALSE(G.TabErrosVisivel);
    db::DataSet ds;
    s_inst->connection().Query(QStringLiteral("SELECT COUNT(*) AS N FROM CONPLA_TCE WHERE CODIGO_TCE IS NULL"), {}, ds);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("N")).AsInteger(), 1);
    // SetUp does not reset this table, so it is emptied here for the tests that follow.
    s_inst->exec(QStringLiteral("DELETE FROM CONPLA_TCE"));

    // The debug marker shows the SQL tab.
    QFile marca(s_inst->programDir() + QStringLiteral("tce_debug.config"));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    // A new window reads the marker again at FormShow. The next SetUp removes the marker.
    TGerador H;
    mostra(H);
    EXPECT_TRUE(H.TabSQLVisivel);
}

TEST_F(Driver, ChoicesAreStoredAtEachRunAndRestoredAtShow)
{
    {
        TGerador G;
        mostra(G);
        G.CbentIndex = 1;
        G.CbMesIndex = 4;
        G.EdPasta = out.path();  // no final separator: completed
        G.CheckVazio = true;
        // The Obras choice is not written to the INI, so after the reload it is ticked again.
        G.SetGrupo(TGerador::CkContab, false);
        G.SetGrupo(TGerador::CkObras, false);
        G.BtnOkClick();
        EXPECT_EQ(G.EdPasta, pasta);
    }
    // The INI is read after the window has gone. Positions are stored as numbers and flags as "1"
    // or "0", so month position 4 is stored as "4".
    const TIniFile ini(TGerador::ArquivoIni());
    const auto le = [&](const char *k) { return ini.ReadString(QStringLiteral("LUMEQ"), QString::fromLatin1(k), QStringLiteral("?")); };
    EXPECT_EQ(le("CAMINHO"), pasta);
    EXPECT_EQ(le("ENTIDADE"), QStringLiteral("1"));
    EXPECT_EQ(le("REFERENCIA"), QStringLiteral("4"));
    EXPECT_EQ(le("VAZIO"), QStringLiteral("1"));
    EXPECT_EQ(le("CKORCA"), QStringLiteral("1"));
    EXPECT_EQ(le("CKCONT"), QStringLiteral("0"));
    EXPECT_EQ(le("CKJURI"), QStringLiteral("1"));
    EXPECT_EQ(le("CKEXEC"), QStringLiteral("1"));

    TGerador G;
    mostra(G);
    EXPECT_EQ(G.EdPasta, pasta);
    EXPECT_EQ(G.CbentIndex, 1);
    EXPECT_EQ(G.CbMesIndex, 4);
    EXPECT_TRUE(G.CheckVazio);
    EXPECT_FALSE(G.Grupos[TGerador::CkContab]);
    EXPECT_TRUE(G.Grupos[TGerador::CkObras]);  // not stored: ticked at every show
    // IndiceItem gives -1 for a layout that is not in the list shown, and 0 or more for one that
    // is.
    EXPECT_EQ(G.IndiceItem(QStringLiteral("CONTAS")), -1);
    EXPECT_GE(G.IndiceItem(QStringLiteral("OBRA")), 0);
}

TEST_F(Driver, StoredPositionsOutsideTheListsAndOtherBooleans)
{
    {
        TIniFile ini(TGerador::ArquivoIni());
        // Entity 5 is beyond the two listed entities and becomes -1. Month -1 falls back to 0, "2"
        // reads as ticked and "0" as unticked.
        ini.WriteString(QStringLiteral("LUMEQ"), QStringLiteral("ENTIDADE"), QStringLiteral("5"));
        ini.WriteString(QStringLiteral("LUMEQ"), QStringLiteral("REFERENCIA"), QStringLiteral("-1"));
        ini.WriteString(QStringLiteral("LUMEQ"), QStringLiteral("CKORCA"), QStringLiteral("2"));
        ini.WriteString(QStringLiteral("LUMEQ"), QStringLiteral("CKEXEC"), QStringLiteral("0"));
        ini.WriteString(QStringLiteral("LUMEQ"), QStringLiteral("CAMINHO"), pasta);
        ini.UpdateFile();
    }
    TGerador G;
    mostra(G);
    EXPECT_EQ(G.CbentIndex, -1);
    EXPECT_EQ(G.CbMesIndex, 0);
    EXPECT_TRUE(G.Grupos[TGerador::CkOrcam]);
    EXPECT_FALSE(G.Grupos[TGerador::CkExecucao]);
    // With no entity chosen, the run stops at the entity check after one message, and no writer is
    // called.
    G.BtnOkClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("LUMEQ2017 | Selecione uma Entidade.")});
    EXPECT_TRUE(chamadas.isEmpty());
}

TEST_F(Driver, FolderAndEntityChecksStopBeforeAnyLayoutWithAnEmptyLogOnDisk)
{
    // Each case gives the folder, the entity position, the one message expected and how many
    // folder dialogs should open. Since the view refuses the dialog, an empty or missing folder
    // ends with a warning.
    const struct {
        const char *caso;
        QString pasta;
        int entidade;
        QString caixa;
        int dialogos;
    } casos[] = {
        {"empty folder", QString(), 0, QStringLiteral("Atenção | Local onde o Arquivo será gerado Inexistente!"), 1},
        {"missing folder", out.filePath(QStringLiteral("nao/existe")), 0,
         QStringLiteral("Atenção | Local onde o Arquivo será gerado Inexistente!"), 1},
        {"no entity", pasta, -1, QStringLiteral("LUMEQ2017 | Selecione uma Entidade."), 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        caixas.clear();
        view.dialogos = 0;
        // The log is removed for each case, so its existence afterwards shows that the check wrote
        // it again, with no records.
        QFile::remove(TGerador::ArquivoLog());
        TGerador G;
        mostra(G);
        G.EdPasta = c.pasta;
        G.CbentIndex = c.entidade;
        G.BtnOkClick();
        EXPECT_EQ(textos(), QStringList{c.caixa});
        // The icon is checked only in the folder cases.
        if (!caixas.empty() && c.dialogos)
            EXPECT_EQ(caixas[0].icon, MsgIcon::Warning);
        EXPECT_EQ(view.dialogos, c.dialogos);
        EXPECT_TRUE(chamadas.isEmpty());
        // The window stays usable and the main group is never disabled. The INI is not written,
        // because the checks run before the choices are stored.
        EXPECT_TRUE(G.PnSelecao);
        EXPECT_TRUE(grPrinc.empty());
        ASSERT_TRUE(QFile::exists(TGerador::ArquivoLog()));
        EXPECT_EQ(registrosNoLog(), 0);
        EXPECT_FALSE(QFile::exists(TGerador::ArquivoIni()));
    }
}

TEST_F(Driver, GroupsRunInTheirFixedOrderByFiscalYear)
{
    // For each fiscal year, the list of expected calls is built group by group. In the years
    // tested, CONTAS takes the place of MOVCONDETALHE for 2015 and 2014, and
    // PAGAMENTORETENCAOEMPENHO appears only for 2014.
    const struct {
        const char *ano;
        bool contas;
        bool pagRetencao;
    } casos[] = {{"2017", false, false}, {"2015", true, false}, {"2014", true, true}, {"2016", false, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ano);
        s_inst->exec(QStringLiteral("UPDATE CADCLI SET MEXER = ?"), {db::Value(QString::fromLatin1(c.ano))});
        chamadas.clear();
        TGerador G;
        mostra(G);
        G.EdPasta = pasta;
        G.BtnOkClick();
        QStringList esperadas;
        // These prefixes are the TipoREM values that the recorders see while each group runs.
        const QString orc = QStringLiteral("ORÇAMENTO/"), cont = QStringLiteral("CONTÁBEIS/"),
                      exe = QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA/"), jur = QStringLiteral("ATOS JURÍDICOS/"),
                      obr = QStringLiteral("OBRAS/");
        for (const char *n : {"ACAOGOVERNO", "PROGRAMATRABALHO", "DOTACAO", "MOVDOTMENSAL", "PREVISAORECEITA"})
            esperadas << orc + QLatin1String(n);
        esperadas << cont + (c.contas ? QStringLiteral("CONTAS") : QStringLiteral("MOVCONDETALHE"));
        for (const char *n : {"MOVCONINICIAL", "MOVCONMENSAL", "MOVCONFINAL"})
            esperadas << cont + QLatin1String(n);
        for (const char *n : {"EMPENHO", "ESTORNOEMPENHO", "LIQUIDACAO", "ANULACAOLIQUIDACAO", "NOTAFISCAL",
                              "CANCELAMENTONOTAFISCAL", "LIQUIDACAONOTAFISCAL", "PAGAMENTOMENSAL",
                              "ANULACAOPAGAMENTOMENSAL", "RETENCAOEMPENHO"})
            esperadas << exe + QLatin1String(n);
        if (c.pagRetencao)
            esperadas << exe + QStringLiteral("PAGAMENTORETENCAOEMPENHO");
        esperadas << exe + QStringLiteral("RECEITALANCADA");
        for (const char *n : {"CONTRATO", "ITEMADESAOATA", "ADESAOATALICITACAO", "LICITACAO", "ITEMLICITACAO",
                              "LICITACAOHISTORICO", "COTACAO", "LICITACAODISPENSA", "ITEMLICITACAODISPENSA", "CERTIDAO",
                              "PARTICIPANTELICITACAO", "CONTRATOEMPENHO", "PUBLICACAO", "ADESAOATAEMPENHO",
                              "LICITACAOEMPENHO", "TRANSFERENCIAVOLUNTARIA", "CONVENENTETV", "CERTIDAOTV",
                              "TRANSFERENCIAVOLUNTARIAEMPENHO"})
            esperadas << jur + QLatin1String(n);
        for (const char *n : {"OBRA", "OBRAMEDICAO", "OBRALOCALIZACAO"})
            esperadas << obr + QLatin1String(n);
        EXPECT_EQ(chamadas, esperadas);
    }

    // Unticked groups are skipped.
    chamadas.clear();
    TGerador G;
    mostra(G);
    G.EdPasta = pasta;
    // With four groups unticked, only the Obras writers run, in their usual order.
    for (auto g : {TGerador::CkOrcam, TGerador::CkContab, TGerador::CkExecucao, TGerador::CkJurid})
        G.SetGrupo(g, false);
    G.BtnOkClick();
    EXPECT_EQ(chamadas, (QStringList{QStringLiteral("OBRAS/OBRA"), QStringLiteral("OBRAS/OBRAMEDICAO"),
                                     QStringLiteral("OBRAS/OBRALOCALIZACAO")}));

    // A fiscal year that is not a number fails at the accounting group's year test.
    s_inst->exec(QStringLiteral("UPDATE CADCLI SET MEXER = 'XX'"));
    TGerador H;
    mostra(H);
    H.EdPasta = pasta;
    // The accounting group is ticked so that its year test runs and meets the year 'XX'.
    H.SetGrupo(TGerador::CkContab, true);
    // The conversion error is not caught by BtnOkClick and reaches the caller.
    EXPECT_THROW(H.BtnOkClick(), EConvertError);
}

TEST_F(Driver, ACleanRunEndsWithSuccessAndTheJournalLock)
{
    // In the cases tested, a March run locks the journal up to 31/01/2017, while a January run
    // locks nothing and its message ends right after the "\r".
    const struct {
        int entidade;   // list position
        int mes;
        QString texto;
        bool travou;
    } casos[] = {
        {1, 2, QStringLiteral("Arquivos Gerados com Sucesso!\rContabilidade travada até o dia 31/01/2017!!!"), true},
        {1, 0, QStringLiteral("Arquivos Gerados com Sucesso!\r"), false},
    };
    for (const auto &c : casos) {
        caixas.clear();
        grPrinc.clear();
        s_inst->exec(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL"));
        TGerador G;
        mostra(G);
        G.EdPasta = pasta;
        G.CbentIndex = c.entidade;
        G.CbMesIndex = c.mes;
        G.BtnOkClick();
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].caption, QStringLiteral("OK"));
        EXPECT_EQ(caixas[0].icon, MsgIcon::Information);
        EXPECT_EQ(caixas[0].text, c.texto);
        // List position 1 is entity "002 - CÂMARA", so EMPRESA is "2".
        EXPECT_EQ(G.EMPRESA, QStringLiteral("2"));
        // MES holds the reference month wrapped in single quotes.
        EXPECT_EQ(G.MES, QLatin1Char('\'') + G.MesRef() + QLatin1Char('\''));
        EXPECT_TRUE(G.TabErrosVisivel);
        EXPECT_TRUE(G.PnSelecao);
        // The main group is disabled when the run starts and enabled again when it ends.
        EXPECT_EQ(grPrinc, (std::vector<bool>{false, true}));
        db::DataSet ds;
        s_inst->connection().Query(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 2"), {}, ds);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("TRAVADIARIO")).IsNull(), !c.travou);
        // A run without errors still saves a log, and that log is empty.
        EXPECT_EQ(registrosNoLog(), 0);
    }
}

TEST_F(Driver, ARunWithErrorsShowsTheLogAndSavesIt)
{
    // Six test rows are inserted. Rows 2 and 4 get names starting with "ERRO", and the test layout
    // reports them as errors, so ErrosGeral is 2.
    s_inst->exec(InsereLinhasTeste(1, 6));
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || CODIGO WHERE CODIGO IN (2, 4)"));
    TGerador G;
    geraMarco(G);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("ERRO | Existem Arquivos Gerados com Erro!")});
    EXPECT_EQ(caixas[0].icon, MsgIcon::Error);
    EXPECT_EQ(G.ErrosGeral, 2);
    EXPECT_TRUE(G.TabErrosVisivel);
    EXPECT_EQ(G.AbaAtual, 1);
    EXPECT_EQ(registrosNoLog(), 2);
    ASSERT_EQ(G.LstArqs.size(), 1u);
    // Sub-item 5 of the file's row holds its error summary.
    EXPECT_EQ(G.LstArqs[0].subItens[5], QStringLiteral("2 REGISTROS COM ERROS!"));
    db::DataSet ds;
    s_inst->connection().Query(QStringLiteral("SELECT COUNT(*) AS N FROM TABEMPRESA WHERE TRAVADIARIO IS NOT NULL"), {}, ds);
    // A run that ends with errors leaves no journal lock.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("N")).AsInteger(), 0);  // no lock after errors
}

// Keys with control characters (a manual line break pasted into a code)
// reach the log's descriptions; the saved log still reads back whole.
TEST_F(Driver, ALogWhoseKeysHoldControlCharactersReadsBack)
{
    s_inst->exec(InsereLinhasTeste(1, 4));
    // For rows 2 to 4, CODIGO + 10 gives the characters 12, 13 and 14. Each is followed by 'X', so
    // it sits inside the text rather than at its end.
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || ASCII_CHAR(CODIGO + 10) || 'X' WHERE CODIGO > 1"));
    // Row 1 has NUL as its last character, with nothing after it.
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || ASCII_CHAR(0) WHERE CODIGO = 1"));
    TGerador G;
    geraMarco(G);
    // All four rows are reported as errors.
    EXPECT_EQ(G.ErrosGeral, 4);
    db::DataSet ds;
    db::LoadFromFile(ds, TGerador::ArquivoLog());
    ASSERT_EQ(ds.RecordCount(), 4);
    QStringList descricoes;
    for (ds.First(); !ds.Eof(); ds.Next())
        descricoes << ds.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    // NUL, FF (12) and SO (14) are blanks; CR (13) is one XML can hold.
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("REGISTRO COM ERRO: ERRO"),
                                       QStringLiteral("REGISTRO COM ERRO: ERRO  X"),
                                       QStringLiteral("REGISTRO COM ERRO: ERRO \rX"),
                                       QStringLiteral("REGISTRO COM ERRO: ERRO  X")}));
}

TEST_F(Driver, EntityCodesFromOneToFourDigits)
{
    // Entity codes of one, three and four digits are added. The list pads a code to three digits,
    // as in "007", but shows a four-digit code such as "1000" as it is.
    s_inst->exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (7, 'FUNDO')"));
    s_inst->exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (100, 'AUTARQUIA')"));
    s_inst->exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1000, 'CONSÓRCIO')"));
    s_inst->exec(InsereLinhasTeste(7, 1, 70));
    s_inst->exec(InsereLinhasTeste(100, 2, 100));
    s_inst->exec(InsereLinhasTeste(1000, 3, 1000));
    for (const auto &[item, linhas] : {std::pair{QStringLiteral("007 - FUNDO"), QStringLiteral("1")},
                                       std::pair{QStringLiteral("1000 - CONSÓRCIO"), QStringLiteral("3")}}) {
        SCOPED_TRACE(item.toStdString());
        TGerador G;
        mostra(G);
        SubstituiLayout(G, QStringLiteral("EMPENHO"), LayoutTeste{});
        G.EdPasta = pasta;
        G.CbentIndex = int(G.Cbent.indexOf(item));
        ASSERT_GE(G.CbentIndex, 0);
        G.BtnOkClick();
        ASSERT_EQ(G.LstArqs.size(), 1u);
        // Sub-item 2 is the number of lines written for the chosen entity only: 1 for entity 7 and
        // 3 for entity 1000.
        EXPECT_EQ(G.LstArqs[0].subItens[2], linhas);
    }
}

TEST_F(Driver, AFailingQueryStopsTheRunAndTheCancelRestoresTheWindow)
{
    s_inst->exec(InsereLinhasTeste(1, 5));
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || CODIGO WHERE CODIGO IN (2, 4)"));
    TGerador G;
    mostra(G);
    SubstituiLayout(G, QStringLiteral("EMPENHO"), LayoutTeste{});
    LayoutTeste quebrado;
    quebrado.nome = QStringLiteral("ESTORNOEMPENHO");
    // The query names a column that does not exist. The database error it raises reaches the
    // caller of BtnOkClick as EIBInterBaseError.
    quebrado.sql = QStringLiteral("SELECT EMPRESA, CODIGO, NOME, COLUNA_QUE_FALTA FROM TESTE_REM");
    SubstituiLayout(G, QStringLiteral("ESTORNOEMPENHO"), quebrado);
    G.EdPasta = pasta;
    EXPECT_THROW(G.BtnOkClick(), EIBInterBaseError);

    // What was written stays; the broken file's row is unfinished.
    EXPECT_EQ(Quantaslin(pasta + QStringLiteral("empenho.rem")), 5);
    ASSERT_EQ(G.LstArqs.size(), 2u);
    EXPECT_EQ(G.LstArqs[0].imagem, 0);  // finished, with its two errors
    EXPECT_EQ(G.LstArqs[1].imagem, 3);
    EXPECT_EQ(G.LstArqs[1].subItens.size(), 2);
    // The run was left halfway. The window stays disabled with only the disable recorded, no
    // message is shown, and no writer after ESTORNOEMPENHO is called.
    EXPECT_FALSE(G.PnSelecao);
    EXPECT_EQ(grPrinc, std::vector<bool>{false});
    EXPECT_TRUE(caixas.empty());
    // The filter matches each of the three LIQUIDACAO layouts, so none of them ran.
    EXPECT_EQ(chamadas.filter(QStringLiteral("LIQUIDACAO")).size(), 0);
    // The log on disk holds the entries the window lists, not the empty
    // one of the run's start.
    EXPECT_EQ(G.CdsLog().RecordCount(), 2);
    EXPECT_EQ(registrosNoLog(), 2);

    // The cancel button closes the open file and gives the window back.
    G.BtnCancelClick();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("LUMEQ2017 | Progresso Cancelado")});
    EXPECT_TRUE(G.PnSelecao);
    EXPECT_EQ(grPrinc, (std::vector<bool>{false, true}));
    // The cancel closes ARQUIVO and finishes the broken file's row, which now shows image 4 and
    // all six sub-items.
    EXPECT_FALSE(G.ARQUIVO.Aberto());
    EXPECT_EQ(G.LstArqs[1].imagem, 4);
    EXPECT_EQ(G.LstArqs[1].subItens.size(), 6);
    // The first press does not close the window, because a run was still pending.
    EXPECT_EQ(view.fechar, 0);
    // A second press, now idle, closes the window.
    G.BtnCancelClick();
    EXPECT_EQ(view.fechar, 1);
}

// A folder that exists but cannot be written, even by root.
QString pastaSemEscrita(QTemporaryDir &dir)
{
    // Write permission is removed from the folder. A probe file then checks whether writing is
    // really refused, since root can ignore file modes.
    const QString p = dir.filePath(QStringLiteral("somente_leitura"));
    QDir().mkpath(p);
    QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile teste(p + QStringLiteral("/teste"));
    if (!teste.open(QIODevice::WriteOnly))
        return p + QLatin1Char('/');
    teste.close();
    teste.remove();
    // The probe could write, so /proc/, where plain files cannot be created, is returned instead.
    return QStringLiteral("/proc/");
}

// A conversion error that ends the run names the file and the record it
// had reached, whether the writer raised it while composing a line (which
// names them itself) or anywhere else: once.
TEST_F(Driver, AConversionErrorNamesTheFileAndTheRecordOnce)
{
    // Three rows are inserted, and row 2 gets a value too large for a 12-position field. The
    // message shows that value with a decimal comma.
    s_inst->exec(InsereLinhasTeste(1, 3));
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET VALOR = 1234567890.25 WHERE CODIGO = 2"));
    const struct {
        const char *caso;
        std::function<void(TGerador &)> escritor;
        const char *mensagem;
    } casos[] = {
        {"in the line", LayoutTeste{},
         "O valor '1234567890,25' não cabe no campo de 12 posições.\rArquivo EMPENHO.REM, registro 2."},
        {"outside the line",
         [](TGerador &g) {
             // This writer creates the file itself, writes two lines and then fails to convert a
             // date on its own. The driver adds the file and record 3 to the message, once.
             if (!g.Cria_Arquivo())
                 return;
             g.GravaLinha(QStringLiteral("1"));
             g.GravaLinha(QStringLiteral("2"));
             Ret(QStringLiteral("D"), QStringLiteral("31/02/2017"), 8);  // a date of the writer's own
         },
         "'31/02/2017' não é uma data válida.\rArquivo EMPENHO.REM, registro 3."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TGerador G;
        mostra(G);
        SubstituiLayout(G, QStringLiteral("EMPENHO"), c.escritor);
        G.EdPasta = pasta;
        try {
            G.BtnOkClick();
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem));
        }
        // The cancel closes the file left open before the next window is made.
        G.BtnCancelClick();
    }
}

TEST_F(Driver, AnUnwritableFolderStopsAtTheFirstFileWithTheIoError)
{
    s_inst->exec(InsereLinhasTeste(1, 2));
    TGerador G;
    mostra(G);
    SubstituiLayout(G, QStringLiteral("EMPENHO"), LayoutTeste{});
    // The folder exists but cannot be written, so creating the first file fails.
    G.EdPasta = pastaSemEscrita(out);
    try {
        G.BtnOkClick();
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("empenho.rem"))) << e.what();
    }
    ASSERT_EQ(G.LstArqs.size(), 1u);
    // The row keeps the same unfinished image that a failing query leaves.
    EXPECT_EQ(G.LstArqs[0].imagem, 3);
    EXPECT_FALSE(G.PnSelecao);
    G.BtnCancelClick();
    EXPECT_TRUE(G.PnSelecao);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("LUMEQ2017 | Progresso Cancelado")});
    // Write permission is given back so the temporary directory can be removed.
    QFile::setPermissions(out.filePath(QStringLiteral("somente_leitura")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Driver, ACancelBetweenLayoutsEndsTheRunWithoutEndMessageAndSavesTheLog)
{
    s_inst->exec(InsereLinhasTeste(1, 3));
    s_inst->exec(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || CODIGO"));
    TGerador G;
    mostra(G);
    // The writer presses cancel after the test layout has run, so the cancel comes between two
    // layouts.
    SubstituiLayout(G, QStringLiteral("EMPENHO"), [](TGerador &g) {
        LayoutTeste{}(g);
        g.BtnCancelClick();
    });
    G.EdPasta = pasta;
    G.BtnOkClick();
    // Only the cancel message appears, with no end message.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("LUMEQ2017 | Progresso Cancelado")});
    // EMPENHO was the first writer of its group: nothing after it ran.
    EXPECT_EQ(chamadas.last(), QStringLiteral("CONTÁBEIS/MOVCONFINAL"));
    EXPECT_EQ(G.ErrosGeral, 3);
    EXPECT_EQ(registrosNoLog(), 3);  // the entries the window listed
    // After a cancel the errors tab is not shown, and no journal lock is set.
    EXPECT_FALSE(G.TabErrosVisivel);
    db::DataSet ds;
    s_inst->connection().Query(QStringLiteral("SELECT COUNT(*) AS N FROM TABEMPRESA WHERE TRAVADIARIO IS NOT NULL"), {}, ds);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("N")).AsInteger(), 0);
}

TEST_F(Driver, DoubleClickOpensTheFileInAnEditorUnderAFolderWithBlanks)
{
    // The editor: a script under "Program Files" that writes down the
    // arguments it got, one per line.
    const QString pastaEditor = out.filePath(QStringLiteral("Program Files/Editor de Texto"));
    ASSERT_TRUE(QDir().mkpath(pastaEditor));
    const QString editor = pastaEditor + QStringLiteral("/editor.sh");
    const QString recebido = out.filePath(QStringLiteral("recebido.txt"));
    {
        QFile f(editor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes each argument it receives on its own line into recebido.
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + QFile::encodeName(recebido) + "\"\n");
    }
    QFile::setPermissions(editor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        TIniFile ini(s_inst->iniPath());
        // The editor path is stored in the installation's INI under BLOCO_NOTAS.
        ini.WriteString(QStringLiteral("BELQO2013"), QStringLiteral("BLOCO_NOTAS"), editor);
        ini.UpdateFile();
    }
    // The output folder name holds a space and a non-ASCII letter. The expected file content shows
    // that the path arrives as a single argument.
    const QString saida = out.filePath(QStringLiteral("saída com espaço")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(saida));
    QFile rem(saida + QStringLiteral("empenho.rem"));
    ASSERT_TRUE(rem.open(QIODevice::WriteOnly));
    rem.close();

    TGerador G;
    G.EdPasta = saida;
    G.LstArqs.push_back(LinhaArquivo{QStringLiteral("empenho.rem")});
    // The double-click works from EdPasta and the file name in row 0, so the window does not need
    // to be shown first.
    G.LstArqsDblClick(0);

    // The test first waits until the file exists. It then waits until the file has content,
    // because the shell creates the file before echo writes to it.
    QDeadlineTimer prazo(10000);
    while (!QFileInfo::exists(recebido) && !prazo.hasExpired())
        QThread::msleep(20);
    QFile r(recebido);
    QDeadlineTimer escrita(2000);
    while (QFileInfo(recebido).size() == 0 && !escrita.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly)) << "the editor did not start";
    EXPECT_EQ(QString::fromUtf8(r.readAll()), saida + QStringLiteral("empenho.rem\n"));

    TIniFile ini(s_inst->iniPath());
    // The editor key is cleared so the other tests find no editor set.
    ini.WriteString(QStringLiteral("BELQO2013"), QStringLiteral("BLOCO_NOTAS"), QString());
    ini.UpdateFile();
}

} // namespace
