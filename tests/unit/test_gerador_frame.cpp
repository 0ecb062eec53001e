// The layout frame (file, query, lines, close), the validation log and the
// choice list of the generator, on a real fixture database.
#include "BaseDados.h"
#include "MessageSeam.h"
#include "db/Firebird.h"
#include "generator/UGerar.h"
#include "support/FixtureDb.h"
#include "support/LayoutTeste.h"
#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using testsupport::FixtureDb;
using testsupport::InsereLinhasTeste;
using testsupport::LayoutTeste;

namespace {

// Records what the generator tells its window.
struct ViewGravada : IGeradorView {
    // Each SQL trace the generator emits is appended in order; QueryTraceAndBoundValues expects
    // exactly one trace for one layout run.
    QStringList sql;
    QStringList xml;
    int linhasAlteradas = 0;
    // Called each time the generator pumps messages, so a test can press cancel at that moment, as
    // the closing-step test does.
    std::function<void()> aoProcessar;
    void SqlAdicionado(const QString &t) override { sql << t; }
    void ArquivoXmlAdicionado(const QString &n) override { xml << n; }
    void LinhaAlterada(int) override { ++linhasAlteradas; }
    void ProcessaMensagens() override
    {
        if (aoProcessar)
            aoProcessar();
    }
};

// The fixture database is shared by every test in the suite, while each test gets its own data
// sets, temporary folder, view, message log and generator.
class Frame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Built once from two scripts for the whole suite; because the data persists between
        // tests, SetUp empties TESTE_REM before each one.
        s_db = new FixtureDb({QStringLiteral("frame.sql"), QStringLiteral("generator_sintetico.sql")});
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        // Clears rows left by the previous test so each test starts from only the rows it inserts.
        s_db->connection().ExecSQL(QStringLiteral("DELETE FROM TESTE_REM"));
        // The query data set reads through the fixture connection; G then runs its layout queries
        // on cds and writes validation entries into log.
        cds.SetProvider(&provider);
        cds.SetFilterCaseInsensitive(true);
        G.SetView(&view);
        G.SetDataSets(&cds, &log);
        // Forgets entries from any earlier run; ManyThousandEntriesStayDistinct shows that a later
        // ReiniciaLog leaves a single new entry counted.
        G.ReiniciaLog();
        // The trailing slash lets the generator append a file name directly, and arquivo() reads
        // the result back from the same temporary folder.
        G.EdPasta = dir.path() + QLatin1Char('/');
        // TipoREM appears as column 1 of each file entry and as TIPOARQUIVO in the log; EMPRESA
        // "1" selects the entity whose rows are counted.
        G.TipoREM = QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA");
        G.EMPRESA = QStringLiteral("1");
        G.Mexer = QStringLiteral("2017");
        // Fills the choice list with every non-vetoed item ticked, which VerificaSeFazREM consults
        // before a layout writes anything.
        G.PreencheEscolheArq();
        // Each message box is recorded and answered with its default button, so no dialog waits
        // for a user; TearDown restores the saved handler.
        anterior = SetMessageHandler([this](const MessageRequest &r) {
            caixas.push_back(r);
            return r.defaultButton;
        });
    }
    void TearDown() override { SetMessageHandler(anterior); }

    void insere(int empresa, int n, int primeiro = 1)
    {
        // Inserts n rows for the entity, with codes starting at primeiro, using the SQL built by
        // InsereLinhasTeste.
        s_db->connection().ExecSQL(InsereLinhasTeste(empresa, n, primeiro));
    }
    void nomeia(int codigo, const QString &nome)
    {
        // The name is passed as a bound value, so apostrophes and accented letters need no
        // escaping.
        s_db->connection().ExecSQL(QStringLiteral("UPDATE TESTE_REM SET NOME = ? WHERE CODIGO = ?"),
                                   {db::Value(nome), db::Value(codigo)});
    }
    QByteArray arquivo(const QString &nome)
    {
        QFile f(dir.filePath(nome));
        // A missing file yields "<ausente>" rather than an empty array, so tests can tell a
        // missing file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    QString campoLog(int row, const char *campo)
    {
        log.SetRecNo(row);
        QString t = log.FieldByName(QString::fromLatin1(campo)).AsString();
        // Trailing blanks are dropped so comparisons ignore any padding the stored field value
        // carries.
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return t;
    }

    static FixtureDb *s_db;
    // Reads s_db at construction; this works because gtest runs SetUpTestSuite before it
    // constructs any fixture.
    db::ConnectionProvider provider{s_db->connection()};
    db::DataSet cds{QStringLiteral("CDS")};
    db::DataSet log{QStringLiteral("CdsLog")};
    QTemporaryDir dir;
    ViewGravada view;
    // Declared after cds, log and view, so it is destroyed before the objects it was given
    // pointers to.
    TGerador G;
    std::vector<MessageRequest> caixas;
    // The handler in force before SetUp, reinstated by TearDown.
    MessageHandler anterior;
};
FixtureDb *Frame::s_db = nullptr;

// ------------------------------------------------------------------ outcome

TEST_F(Frame, OutcomeOfAFileByErrorsRowsAndStop)
{
    // Worked case "errors": 10 rows, codes 2 and 5 get two different ERRO descriptions, and codes
    // 3, 7 and 8 share one empty-name description, giving 3 distinct entries, image 0 and 10
    // lines; rows without problems give image 1, no rows give image 2, and a cancel gives image 4.
    const struct {
        const char *caso;
        int linhasEntidade;      // rows of entity 1
        QList<int> erroNosCodigos;  // rows named "ERRO <code>"
        QList<int> vaziosNosCodigos;  // rows with an empty name (one problem)
        bool cancelaAposConsulta;
        QString status;
        int imagem;
        QString linhas;
    } casos[] = {
        {"errors", 10, {2, 5}, {3, 7, 8}, false, QStringLiteral("3 REGISTROS COM ERROS!"), 0, QStringLiteral("10")},
        {"rows", 4, {}, {}, false, QString(), 1, QStringLiteral("4")},
        {"none", 0, {}, {}, false, QString(), 2, QStringLiteral("0")},
        {"none stopped", 0, {}, {}, true, QString(), 4, QStringLiteral("0")},
        {"rows stopped", 4, {}, {}, true, QString(), 4, QStringLiteral("0")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from an empty table, because the rows of the previous case would
        // otherwise change the counts.
        s_db->connection().ExecSQL(QStringLiteral("DELETE FROM TESTE_REM"));
        insere(1, c.linhasEntidade);
        // Codes 100 to 102 belong to entity 2 and must not add to the line count.
        insere(2, 3, 100);  // another entity's rows never count
        for (int k : c.erroNosCodigos)
            nomeia(k, QStringLiteral("ERRO %1").arg(k));
        for (int k : c.vaziosNosCodigos)
            nomeia(k, QString());
        G.LstArqs.clear();
        G.PararProgresso = false;
        G.PnSelecao = false;  // a run is going on

        G.ArqREM = QStringLiteral("EMPENHO.REM");
        // The frame order is create file, run the query, write and advance once per row, then
        // close; closing is what adds the entry checked below.
        ASSERT_TRUE(G.Cria_Arquivo());
        // The query has no entity condition, yet each case counts only entity 1's rows, so the
        // generator narrows cds to the chosen entity.
        G.SQL(QStringLiteral("SELECT EMPRESA, CODIGO, NOME, VALOR FROM TESTE_REM"), true);
        if (c.cancelaAposConsulta)
            G.BtnCancelClick();
        while (!cds.Eof()) {
            const QString n = cds.FieldByName(QStringLiteral("NOME")).AsString();
            if (n.isEmpty())
                G.Log(QStringLiteral("NOME NÃO PODE SER VAZIO"), QStringLiteral("X"), cds.RecNo());
            else if (n.startsWith(QStringLiteral("ERRO")))
                G.Log(QStringLiteral("ERRO ") + n, QStringLiteral("X"), cds.RecNo());
            // Every row is written, including rows with problems, which is why the "errors" case
            // still reports 10 lines.
            G.GravaLinha(n);
            G.Incrementa();
        }
        G.Fechar_Arquivo();

        ASSERT_EQ(G.LstArqs.size(), 1u);
        const LinhaArquivo &l = G.LstArqs[0];
        // The entry stores the file name in lower case, even though ArqREM was given in upper
        // case.
        EXPECT_EQ(l.arquivo, QStringLiteral("empenho.rem"));
        ASSERT_EQ(l.subItens.size(), 6);
        EXPECT_EQ(l.subItens[0], QStringLiteral("Concluído!"));
        EXPECT_EQ(l.subItens[1], QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA"));
        EXPECT_EQ(l.subItens[2], c.linhas);
        // Column 3 holds today's date as dd/MM/yyyy, column 4 holds the size (for example "0 Kb")
        // and column 5 holds the error status.
        EXPECT_EQ(l.subItens[3], QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(l.subItens[5], c.status);
        EXPECT_EQ(l.imagem, c.imagem);
        EXPECT_FALSE(l.barraVisivel);
        EXPECT_FALSE(G.ARQUIVO.Aberto());
        // The per-file error count is back at 0 after closing, even in the case that logged three
        // problems.
        EXPECT_EQ(G.QtdErros, 0);
        EXPECT_FALSE(cds.Filtered());  // closing clears the entity filter
    }
}

TEST_F(Frame, EmptyResultLeavesAnEmptyFileAndReplacesAnOldOne)
{
    QFile velho(dir.filePath(QStringLiteral("empenho.rem")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("linha antiga\r\n");
    velho.close();
    // The default layout writes empenho.rem; with no rows it truncates the old file to zero bytes
    // instead of keeping its line.
    LayoutTeste{}(G);
    EXPECT_EQ(arquivo(QStringLiteral("empenho.rem")), QByteArray());
    ASSERT_EQ(G.LstArqs.size(), 1u);
    EXPECT_EQ(G.LstArqs[0].subItens.mid(2, 1), QStringList{QStringLiteral("0")});
    EXPECT_EQ(G.LstArqs[0].subItens[4], QStringLiteral("0 Kb"));
    EXPECT_EQ(G.LstArqs[0].imagem, 2);
}

TEST_F(Frame, WritesOnlyTheChosenEntitysRowsAsFixedWidthLines)
{
    insere(1, 2);
    // Entity 12 gets codes 50 and 51, so a filter that matched on a prefix would wrongly add them
    // to entity 1.
    insere(12, 2, 50);  // "12" must not match "1"
    nomeia(2, QStringLiteral("Ação"));
    LayoutTeste{}(G);
    // Each line is a six-digit zero-padded code, the name padded to 20 characters, a
    // twelve-character value and CRLF; "Ação" is written as Latin-1 bytes.
    EXPECT_EQ(arquivo(QStringLiteral("empenho.rem")),
              QByteArray("000001NOME 1              000000001.50\r\n"
                         "000002A\xE7\xE3o                000000002.50\r\n"));
    EXPECT_EQ(G.LstArqs[0].subItens[2], QStringLiteral("2"));
    // The bar counts the entity's rows plus the closing step.
    EXPECT_EQ(G.LstArqs[0].barraTotal, 3);
    EXPECT_EQ(G.LstArqs[0].barraPosicao, 3);
}

TEST_F(Frame, ALayoutNotTickedWritesNothingAndLeavesAnOldFile)
{
    QFile velho(dir.filePath(QStringLiteral("empenho.rem")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("antigo\r\n");
    velho.close();
    insere(1, 3);
    // Unticking EMPENHO makes the generator skip the layout, so neither the file nor a list entry
    // is produced.
    G.MarcaItem(G.IndiceItem(QStringLiteral("EMPENHO")), false);
    LayoutTeste{}(G);
    EXPECT_TRUE(G.LstArqs.empty());
    EXPECT_EQ(arquivo(QStringLiteral("empenho.rem")), QByteArray("antigo\r\n"));
}

TEST_F(Frame, QueryTraceAndBoundValues)
{
    insere(1, 3);
    nomeia(2, QStringLiteral("D'ÁVILA"));
    LayoutTeste l;
    l.sql = QStringLiteral("SELECT EMPRESA, CODIGO, NOME, VALOR FROM TESTE_REM WHERE NOME = ?");
    l.params = {db::Value(QStringLiteral("D'ÁVILA"))};
    l(G);
    EXPECT_EQ(G.LstArqs[0].subItens[2], QStringLiteral("1"));
    ASSERT_EQ(view.sql.size(), 1);
    // The trace holds a header with the file name, the SQL, a parameters line with the apostrophe
    // doubled inside quotes, and fixed blank lines.
    EXPECT_EQ(view.sql[0], QStringLiteral("--********** EMPENHO.REM **********\n \n") + l.sql
                               + QStringLiteral("\n-- parâmetros: 'D''ÁVILA'\n \n \n "));
}

TEST_F(Frame, CancelMidLayoutKeepsTheLinesAndStopsReadingAndLogging)
{
    insere(1, 1000);
    // Only codes above 500 carry problems, and they come after the cancel, so the expected empty
    // log shows that nothing after the cancel was logged.
    s_db->connection().ExecSQL(QStringLiteral("UPDATE TESTE_REM SET NOME = 'ERRO ' || CODIGO WHERE CODIGO > 500"));
    insere(2, 1000, 5000);
    G.PnSelecao = false;
    G.AposGravarLinha = [](TGerador &g) {
        if (g.LinhasGravadas == 500)
            g.BtnCancelClick();
    };
    int lidas = 0;
    LayoutTeste l;
    l.linhasLidas = &lidas;
    l(G);

    EXPECT_EQ(lidas, 500);  // no row read after the cancel
    EXPECT_EQ(log.RecordCount(), 0);
    EXPECT_EQ(G.ErrosGeral, 0);
    EXPECT_EQ(Quantaslin(dir.filePath(QStringLiteral("empenho.rem"))), 500);
    ASSERT_EQ(G.LstArqs.size(), 1u);
    EXPECT_EQ(G.LstArqs[0].subItens[2], QStringLiteral("500"));
    EXPECT_EQ(G.LstArqs[0].imagem, 4);  // cut short, not a success
    // The cancel puts the selection panel back, and a single "Progresso Cancelado" box is shown.
    EXPECT_TRUE(G.PnSelecao);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].text, QStringLiteral("Progresso Cancelado"));

    // The next layout opens no file.
    LayoutTeste outro;
    outro.nome = QStringLiteral("LIQUIDACAO");
    outro(G);
    // The cancel still stands, so LIQUIDACAO adds no entry and the list keeps only EMPENHO.
    EXPECT_EQ(G.LstArqs.size(), 1u);
}

TEST_F(Frame, CancelDuringTheClosingStepClosesTheFileOnce)
{
    insere(1, 3);
    G.PnSelecao = false;
    int chamadas = 0;
    G.ArqREM = QStringLiteral("EMPENHO.REM");
    ASSERT_TRUE(G.Cria_Arquivo());
    G.SQL(QStringLiteral("SELECT EMPRESA, CODIGO, NOME, VALOR FROM TESTE_REM"), true);
    while (!cds.Eof()) {
        G.GravaLinha(QStringLiteral("x"));
        G.Incrementa();
    }
    // The cancel button is pressed while the closing step pumps messages.
    view.aoProcessar = [&] {
        // Only the first pump presses cancel; closing must then finish once, leave the file closed
        // and still produce a full six-column entry.
        if (chamadas++ == 0)
            G.BtnCancelClick();
    };
    EXPECT_NO_THROW(G.Fechar_Arquivo());
    EXPECT_FALSE(G.ARQUIVO.Aberto());
    ASSERT_EQ(G.LstArqs[0].subItens.size(), 6);
    EXPECT_EQ(G.LstArqs[0].subItens[2], QStringLiteral("3"));
}

// ------------------------------------------------------------------ log

TEST_F(Frame, LogKeepsOneEntryPerGroupFileAndDescription)
{
    G.ArqREM = QStringLiteral("EMPENHO.REM");
    // Entries are keyed by type, file and description: CADASTRO B repeats file and description, so
    // it counts as an ignored duplicate although its row and RESOLVER differ.
    G.Log(QStringLiteral("NOME VAZIO"), QStringLiteral("CADASTRO A"), 3);
    EXPECT_EQ(G.LabContaErros, QStringLiteral("1 Erro Encontrado."));
    EXPECT_EQ(G.LabErroIgnorado, QStringLiteral("..."));
    G.Log(QStringLiteral("NOME VAZIO"), QStringLiteral("CADASTRO B"), 7);
    EXPECT_EQ(G.LabErroIgnorado, QStringLiteral("1 Erro Ignorados Duplicados."));
    G.Log(QStringLiteral("D'ÁGUA INVÁLIDO"), QStringLiteral("X"), 8);
    G.Log(QStringLiteral("D'ÁGUA INVÁLIDO"), QStringLiteral("X"), 9);
    EXPECT_EQ(G.LabContaErros, QStringLiteral("2 Erros Encontrados."));
    EXPECT_EQ(G.LabErroIgnorado, QStringLiteral("2 Erros Ignorados Duplicados."));
    G.ArqREM = QStringLiteral("LIQUIDACAO.REM");
    // A new file name, or below it a new type with the same file, makes the same description a new
    // entry, giving four entries and two ignored.
    G.Log(QStringLiteral("NOME VAZIO"), QStringLiteral("CADASTRO C"), 1);
    G.TipoREM = QStringLiteral("OBRAS");
    G.ArqREM = QStringLiteral("EMPENHO.REM");
    G.Log(QStringLiteral("NOME VAZIO"), QStringLiteral("CADASTRO D"), 2);

    EXPECT_EQ(G.ErrosGeral, 4);
    EXPECT_EQ(G.QtdErros, 4);
    EXPECT_EQ(G.ErroIgnorado, 2);
    ASSERT_EQ(log.RecordCount(), 4);
    EXPECT_EQ(campoLog(1, "STATUS"), QStringLiteral("ERRO"));
    EXPECT_EQ(campoLog(1, "TIPOARQUIVO"), QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA"));
    EXPECT_EQ(campoLog(1, "ARQUIVO"), QStringLiteral("EMPENHO.REM"));
    EXPECT_EQ(campoLog(1, "REGISTRO"), QStringLiteral("3"));
    EXPECT_EQ(campoLog(1, "RESOLVER"), QStringLiteral("CADASTRO A"));
    EXPECT_EQ(campoLog(1, "DATA"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(campoLog(2, "DESCRICAO"), QStringLiteral("D'ÁGUA INVÁLIDO"));
    EXPECT_EQ(campoLog(3, "ARQUIVO"), QStringLiteral("LIQUIDACAO.REM"));
    EXPECT_EQ(campoLog(4, "TIPOARQUIVO"), QStringLiteral("OBRAS"));
    EXPECT_FALSE(log.Filtered());
    // Files with entries, in the order of their first entry.
    EXPECT_EQ(G.ErrosTabelas[0], QStringLiteral("EMPENHO.REM"));
    EXPECT_EQ(G.ErrosTabelas[1], QStringLiteral("LIQUIDACAO.REM"));
    EXPECT_TRUE(G.ErrosTabelas[2].isEmpty());
    // The view is told each file once, at that file's first entry.
    EXPECT_EQ(view.xml, (QStringList{QStringLiteral("EMPENHO.REM"), QStringLiteral("LIQUIDACAO.REM")}));
}

TEST_F(Frame, ARepeatedProblemCountsOnceForTheFile)
{
    insere(1, 10);
    s_db->connection().ExecSQL(QStringLiteral("UPDATE TESTE_REM SET NOME = ''"));
    LayoutTeste{}(G);
    // All ten rows fail with the same description, so one entry counts, the other nine are
    // ignored, and the entry keeps the first row's number.
    EXPECT_EQ(G.LstArqs[0].subItens[5], QStringLiteral("1 REGISTROS COM ERROS!"));
    EXPECT_EQ(G.LstArqs[0].imagem, 0);
    EXPECT_EQ(G.ErroIgnorado, 9);
    EXPECT_EQ(campoLog(1, "REGISTRO"), QStringLiteral("1"));
}

TEST_F(Frame, ManyThousandEntriesStayDistinct)
{
    G.ArqREM = QStringLiteral("MOVCONDETALHE.REM");
    for (int i = 0; i < 30000; ++i)
        G.Log(QStringLiteral("CONTA %1 SEM CÓDIGO").arg(i), QStringLiteral("PLANO"), i + 1);
    // Every third description is repeated: codes 0, 3 up to 29997 make 10000 ignored duplicates,
    // and the count of entries stays at 30000.
    for (int i = 0; i < 30000; i += 3)
        G.Log(QStringLiteral("CONTA %1 SEM CÓDIGO").arg(i), QStringLiteral("PLANO"), i + 1);
    EXPECT_EQ(log.RecordCount(), 30000);
    EXPECT_EQ(G.ErrosGeral, 30000);
    EXPECT_EQ(G.ErroIgnorado, 10000);
    // A new run forgets the earlier entries.
    G.ReiniciaLog();
    G.Log(QStringLiteral("CONTA 0 SEM CÓDIGO"), QStringLiteral("PLANO"), 1);
    EXPECT_EQ(log.RecordCount(), 1);
}

// ------------------------------------------------------------------ choices

TEST(Escolha, VetoedItemsGroupsAndMarkAll)
{
    TGerador G;
    G.PreencheEscolheArq();
    // Forty-five items in five groups of 5, 5, 12, 20 and 3, with CONTAS at the front and
    // ACAOGOVERNO starting the second group at index 5.
    ASSERT_EQ(G.CheckREM.size(), 5u + 5u + 12u + 20u + 3u);
    EXPECT_EQ(G.CheckREM.front().nome, QStringLiteral("CONTAS"));     // accounting first
    EXPECT_EQ(G.CheckREM[5].nome, QStringLiteral("ACAOGOVERNO"));
    // Items labelled "(Vetado)" start unticked and disabled, and every other item starts ticked
    // and enabled.
    for (const ItemEscolha &i : G.CheckREM) {
        const bool vetado = i.nome.endsWith(QStringLiteral("(Vetado)"));
        EXPECT_EQ(i.marcado, !vetado) << i.nome.toStdString();
        EXPECT_EQ(i.habilitado, !vetado) << i.nome.toStdString();
    }
    // FOLHA counts as vetoed even though its label lacks the "(Vetado)" suffix.
    EXPECT_TRUE(TGerador::Vetado(QStringLiteral("FOLHA (folha pagto.)")));
    EXPECT_FALSE(TGerador::Vetado(QStringLiteral("EMPENHO")));

    // Items unticked by hand come back ticked when their group returns.
    const int contrato = G.IndiceItem(QStringLiteral("contrato"));
    G.MarcaItem(contrato, false);
    EXPECT_FALSE(G.CheckREM[size_t(contrato)].marcado);
    G.SetGrupo(TGerador::CkJurid, false);
    // Dropping the CkJurid group removes its 20 items (45 − 20 = 25); restoring it adds them back
    // ticked, so the earlier untick is lost.
    EXPECT_EQ(G.CheckREM.size(), 25u);
    EXPECT_EQ(G.IndiceItem(QStringLiteral("CONTRATO")), -1);
    G.SetGrupo(TGerador::CkJurid, true);
    EXPECT_TRUE(G.CheckREM[size_t(G.IndiceItem(QStringLiteral("CONTRATO")))].marcado);

    // A vetoed item cannot be ticked by hand.
    const int vetado = G.IndiceItem(QStringLiteral("CONVENIOEMPENHO (Vetado)"));
    G.MarcaItem(vetado, true);
    EXPECT_FALSE(G.CheckREM[size_t(vetado)].marcado);

    // Marking all clears every item, but marking all again leaves vetoed items unticked.
    G.SetCheckBoxREM(false);
    for (const ItemEscolha &i : G.CheckREM)
        EXPECT_FALSE(i.marcado);
    G.SetCheckBoxREM(true);
    EXPECT_FALSE(G.CheckREM[size_t(vetado)].marcado);
}

TEST(Escolha, WhetherALayoutIsWritten)
{
    TGerador G;
    G.PreencheEscolheArq();
    const struct {
        const char *arqRem;
        bool faz;
    } casos[] = {
        {"EMPENHO.REM", true},
        {"empenho.rem", true},
        {"PAGAMENTORETENCAOEMPENHO.REM", false},  // found as "(Vetado)", always unticked
        {"CONVENIOEMPENHO.REM", false},
        {"NAOEXISTE.REM", false},
    };
    for (const auto &c : casos) {
        G.ArqREM = QString::fromLatin1(c.arqRem);
        // The match ignores case and the ".REM" extension; a vetoed item or a name with no item
        // returns false.
        EXPECT_EQ(G.VerificaSeFazREM(), c.faz) << c.arqRem;
    }
    G.ArqREM = QStringLiteral("EMPENHO.REM");
    G.PararProgresso = true;
    // A pending stop makes even a ticked layout return false.
    EXPECT_FALSE(G.VerificaSeFazREM());
}

TEST(Escolha, EntityCodeMonthAndYear)
{
    const struct {
        const char *item;
        const char *codigo;
    } casos[] = {
        {"007 - PREFEITURA", "7"},
        {"000 - CONSOLIDADO", "0"},
        {"999 - FUNDO", "999"},
        {"1000 - CÂMARA", "1000"},
        {"12345 - AUTARQUIA - SAÚDE", "12345"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TGerador::CodigoEntidade(QString::fromUtf8(c.item)), QString::fromLatin1(c.codigo)) << c.item;
    EXPECT_THROW(TGerador::CodigoEntidade(QStringLiteral("ABC - X")), EConvertError);
    // ItemEntidade pads the code to three digits and never cuts longer codes.
    EXPECT_EQ(TGerador::ItemEntidade(7, QStringLiteral("PREFEITURA")), QStringLiteral("007 - PREFEITURA"));
    EXPECT_EQ(TGerador::ItemEntidade(1000, QStringLiteral("CÂMARA")), QStringLiteral("1000 - CÂMARA"));

    TGerador G;
    G.CbMesIndex = 2;
    // CbMesIndex starts at zero, so index 2 gives month "03"; the month text for index 7 has two
    // spaces before the name.
    EXPECT_EQ(G.MesRef(), QStringLiteral("03"));
    G.CbMesIndex = 7;
    EXPECT_EQ(G.CbMesTexto(), QStringLiteral("08 -  Agosto"));
    EXPECT_EQ(G.MesRef(), QStringLiteral("08"));
    G.Mexer = QStringLiteral("2017");
    EXPECT_EQ(G.AnoSql(), QStringLiteral("2017"));
    // Each of these years throws: empty, two digits, a trailing blank, an apostrophe and five
    // digits.
    for (const char *ano : {"", "17", "2017 ", "20'7", "20170"}) {
        G.Mexer = QString::fromLatin1(ano);
        EXPECT_THROW(G.AnoSql(), EConvertError) << ano;
    }
}

} // namespace
