// The main window's start-up checks, the amendment numbering and the log
// button, on real installations (accounting database, chart-of-accounts
// database, revenue-code list) with the message boxes recorded.
#include "frame/AppTermination.h"
#include "frame/BaseDados.h"
#include "frame/ExceptionHook.h"
#include "frame/Funcoes.h"
#include "frame/Localizacao.h"
#include "frame/MessageSeam.h"
#include "frame/RelLog.h"
#include "frame/UPrincipal.h"
#include "db/DataPacket.h"
#include "db/Exceptions.h"
#include "support/Demo.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using testsupport::Installation;
using testsupport::InstallationOptions;

namespace {

// Expected texts are compared character for character with the boxes the start-up shows, so a
// change in the production wording must be copied here; "\r" is the line break inside these
// messages.
const QString kTextoVersao = QStringLiteral(
    "A Tabela de Definições (GLYMOR) está desatualizada!!!\r"
    "Entre no Módulo Principal > Menu Atualização e efetue a atualização do mesmo!!!");
// Text of the warning shown when the revenue-code list file is absent from the installation's
// folder.
const QString kTextoLista = QStringLiteral(
    "Atualize os arquivos auxiliares do Glymor. \"ZORV - Auxiliares (Glymor)\" \rNão é possível prosseguir!");
// Text of the warning about revenue codes without a court code; TableDefinitionVersion also uses
// it to prove that the checks after the version box still ran.
const QString kTextoReceitas = QStringLiteral(
    "Existe(m) código(s) de receita do ZORV não relacionado \rcom a receita do TCE\r"
    "Acesse o formulário pelo menu lateral \rConfigurações>>Relacionar Receitas");

// The wait window as the numbering drives it.
struct Aguarde {
    // Counts every window the factory builds, while vivas goes up in each window's constructor and
    // down in its destructor, so vivas is back at 0 only once every window made has been
    // destroyed.
    int criadas = 0;
    int vivas = 0;
    QString aviso, titulo;
    // Stays -1 until Inicia is called, so a test can tell a window that was never started from one
    // started with a total of zero.
    int total = -1;
    // One per Avanca call; the numbering test expects it to end equal to total.
    int passos = 0;

    // Each window keeps a reference to this Aguarde, so the Aguarde must outlive every window the
    // returned factory creates.
    AguardeFactory factory()
    {
        return [this] {
            struct W : IAguarde {
                Aguarde &a;
                explicit W(Aguarde &a) : a(a) { ++a.vivas; }
                ~W() override { --a.vivas; }
                // Keeps only the arguments of the last call.
                void Inicia(const QString &aviso, const QString &titulo, int total) override
                {
                    a.aviso = aviso;
                    a.titulo = titulo;
                    a.total = total;
                }
                void Avanca() override { ++a.passos; }
            };
            // Counted when the factory is called, so a start with nothing to number must leave it
            // at 0.
            ++criadas;
            return std::unique_ptr<IAguarde>(new W(*this));
        };
    }
};

// What the window gives the checks, recorded.
struct Janela {
    // Last values passed to the status callback; cleared by assigning a fresh Janela.
    QString cliente, exercicio, versao;
    // Times fechaGrupos ran; a sound start calls it once.
    int gruposFechados = 0;
    int fechada = 0;
    Aguarde aguarde;

    // Each callback captures this, so the Janela must stay where it is while the view is in use;
    // the tests reset it by assignment, which keeps the object at the same address.
    PrincipalView view()
    {
        PrincipalView v;
        v.status = [this](const QString &c, const QString &e, const QString &ver) {
            cliente = c;
            exercicio = e;
            versao = ver;
        };
        v.fechaGrupos = [this] { ++gruposFechados; };
        // Counts the close and also raises the termination request, so a test can tell a closed
        // window (outdated version) from a bare termination request (missing revenue list).
        v.fechaJanela = [this] {
            ++fechada;
            Application_Terminate(); // what closing the main window does
        };
        // The wait windows of the checks are recorded in this Janela's own Aguarde.
        v.criaAguarde = aguarde.factory();
        return v;
    }
};

class Principal : public ::testing::Test {
protected:
    // The termination flag is global, so a request left by an earlier test is cleared first.
    void SetUp() override { ClearTerminationRequest(); }
    void TearDown() override
    {
        // Releases the data module before the flag and the program folder are reset; the
        // Installation member goes later, with the fixture.
        dm.reset();
        ClearTerminationRequest();
        // The program folder is global state read by the data module; emptied so the next test
        // cannot reach this installation's folder.
        SetProgramDir(QString());
    }

    void inicia(InstallationOptions opt = {})
    {
        // Builds real databases and files in a fresh installation, then a data module connected to
        // it; an earlier installation is replaced.
        inst = std::make_unique<Installation>(std::move(opt));
        dm = inst->createDataModule();
        // A data module that shows any box while being created fails the test at once; the
        // streamed text is only built on failure, and it is the first box's text.
        ASSERT_TRUE(boxes.seen.empty()) << boxes.seen.front().text.toStdString();
    }

    // Amendments of the fixture: contract, term, date, number (0: none).
    void aditivo(const QString &contrato, const QString &termo, QDate data, int seq)
    {
        // A zero number is stored as NULL, the state the numbering looks for.
        inst->exec(QStringLiteral("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, SEQ_TERMO) "
                                  "VALUES (?, ?, ?, ?)"),
                   {contrato, termo, data, seq ? db::Value(seq) : db::Value()});
    }

    // Number of every amendment of a contract and term, in date order.
    std::vector<int> numeros(const QString &contrato, const QString &termo)
    {
        db::DataSet ds;
        // Ordering by date, then number, gives the order the expectations are written in.
        inst->connection().Query(QStringLiteral("SELECT SEQ_TERMO FROM CONTRATOSADITAMENTO "
                                                "WHERE CONTRATO = ? AND TERMO = ? ORDER BY DTLAN, SEQ_TERMO"),
                                 {contrato, termo}, ds);
        std::vector<int> r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r.push_back(ds.Fields(0).IsNull() ? 0 : ds.Fields(0).AsInteger());
        return r;
    }

    // Adds a revenue code to the code table and its distribution row for company 1; codTce may be
    // NULL or an empty string, and extra is the flag the revenue check reads.
    void receita(const QString &codre, const db::Value &codTce, int ficha, const QString &extra)
    {
        inst->exec(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, COD_TCE) VALUES (?, 'RECEITA', ?)"),
                   {codre, codTce});
        inst->exec(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (?, 1, ?, ?)"),
                   {ficha, codre, extra});
    }

    testsupport::MessageRecorder boxes;
    Janela janela;
    std::unique_ptr<Installation> inst;
    std::unique_ptr<TDM> dm;
};

} // namespace

TEST_F(Principal, SoundInstallationFillsTheStatusBarAndShowsNothing)
{
    inicia();
    // Runs every start-up check of the window's show handler against the recorded view.
    PrincipalFormShow(janela.view());

    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(TerminationRequested());
    EXPECT_EQ(janela.fechada, 0);
    EXPECT_EQ(janela.gruposFechados, 1);
    dm->CdsCliente.Close();
    dm->CdsCliente.Open();
    // The client name in the status bar must equal CLNT1 read back from the data module's client
    // dataset after reopening it.
    EXPECT_EQ(janela.cliente, dm->CdsCliente.FieldByName(QStringLiteral("CLNT1")).AsString());
    EXPECT_FALSE(janela.cliente.isEmpty());
    // The installation's year is 2017 here.
    EXPECT_EQ(janela.exercicio, QStringLiteral("EXERC:2017"));
    EXPECT_EQ(janela.versao, QStringLiteral("VRS: ") + GetBuildInfo());
    // Nothing to number: no wait window.
    EXPECT_EQ(janela.aguarde.criadas, 0);
}

// Versions 7245 and above pass; lower numbers, 0, a NULL value and an empty table all count as
// outdated. An outdated version shows its box with no caption or icon, closes the window and asks
// to end, yet the revenue warning still follows as a second box.
TEST_F(Principal, TableDefinitionVersion)
{
    struct Caso {
        const char *versao; // NULL: no value; "-": no row
        bool desatualizada;
    };
    const Caso casos[] = {{"7244", true}, {"7245", false}, {"9000", false}, {"0", true}, {"NULL", true}, {"-", true}};
    inicia();
    // A revenue code to warn about: the later steps still run.
    receita(QStringLiteral("1721010200"), db::Value(), 901, QStringLiteral("N"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.versao);
        boxes.seen.clear();
        // Fresh counters for each case; the view made below captures this same object.
        janela = Janela();
        ClearTerminationRequest();
        inst->exec(QStringLiteral("DELETE FROM VERSAO"));
        // "-" leaves VERSAO with no row; any other string, "NULL" included, is spliced into the
        // INSERT as an SQL literal.
        if (QString::fromLatin1(c.versao) != QLatin1String("-"))
            inst->exec(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (%1)").arg(QLatin1String(c.versao)));

        PrincipalFormShow(janela.view());
        if (c.desatualizada) {
            ASSERT_EQ(boxes.seen.size(), 2u);
            EXPECT_EQ(boxes.seen[0].caption, QString());
            EXPECT_EQ(boxes.seen[0].icon, MsgIcon::None);
            EXPECT_EQ(boxes.seen[0].text, kTextoVersao);
            EXPECT_EQ(janela.fechada, 1);
            EXPECT_TRUE(TerminationRequested());
            EXPECT_EQ(boxes.seen[1].text, kTextoReceitas);
        } else {
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].text, kTextoReceitas);
            EXPECT_EQ(janela.fechada, 0);
            EXPECT_FALSE(TerminationRequested());
        }
    }
}

// Without the revenue list the show handler asks to end through a warning box with a single OK
// button but does not close the window, unlike the outdated-version case; the unnumbered amendment
// still receives number 1.
TEST_F(Principal, MissingRevenueListAsksToEndAfterTheRemainingSteps)
{
    InstallationOptions opt;
    opt.revenueList = false;
    inicia(opt);
    aditivo(QStringLiteral("10"), QStringLiteral("1"), QDate(2017, 3, 5), 0);

    PrincipalFormShow(janela.view());

    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Importante"));
    EXPECT_EQ(boxes.seen[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.seen[0].buttons, int(mbOK));
    EXPECT_EQ(boxes.seen[0].text, kTextoLista);
    EXPECT_TRUE(TerminationRequested());
    EXPECT_EQ(janela.fechada, 0);
    // The numbering still ran.
    EXPECT_EQ(numeros(QStringLiteral("10"), QStringLiteral("1")), std::vector<int>({1}));
}

TEST_F(Principal, RevenueListIsOnlyLookedForAtStartUp)
{
    // Found whatever the case of its name; its content is read by the
    // revenue windows and layouts, not here, so a broken file starts too.
    InstallationOptions opt;
    opt.revenueList = false;
    inicia(opt);
    const QString lista = inst->tdDir() + QStringLiteral("QX_RECEITAS_2015.XML");
    // A valid but empty list is written first; the second run below overwrites it with text that
    // is not well-formed XML.
    Installation::writeRevenueList(lista, {});
    PrincipalFormShow(janela.view());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(TerminationRequested());

    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<nada");
    f.close();
    PrincipalFormShow(janela.view());
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(TerminationRequested());
}

// Trace: contract 10, term 1 holds 2 (1 Feb), NULL (5 Mar) and NULL (20 Mar); the highest existing
// number is 2, so the unnumbered dates take 3 and 4 in date order. Term 2 and contract O'12 start
// at 1; contract 11 gives both rows of 2 Apr number 1 and 9 Apr number 2.
TEST_F(Principal, AmendmentsAreNumberedInDateOrderAfterTheExistingOnes)
{
    inicia();
    aditivo(QStringLiteral("10"), QStringLiteral("1"), QDate(2017, 3, 20), 0);
    aditivo(QStringLiteral("10"), QStringLiteral("1"), QDate(2017, 2, 1), 2);
    aditivo(QStringLiteral("10"), QStringLiteral("1"), QDate(2017, 3, 5), 0);
    // Same contract, another term: a sequence of its own.
    aditivo(QStringLiteral("10"), QStringLiteral("2"), QDate(2017, 1, 9), 0);
    // Two on one date share their number.
    aditivo(QStringLiteral("11"), QStringLiteral("1"), QDate(2017, 4, 2), 0);
    aditivo(QStringLiteral("11"), QStringLiteral("1"), QDate(2017, 4, 2), 0);
    aditivo(QStringLiteral("11"), QStringLiteral("1"), QDate(2017, 4, 9), 0);
    // Quotes in the keys are data, not SQL.
    aditivo(QStringLiteral("O'12"), QStringLiteral("1'"), QDate(2017, 5, 1), 0);

    Aguarde aguarde;
    // Called directly rather than through the show handler, with a wait window of its own.
    SEQTERMO_CONTRATOSADITAMENTO(aguarde.factory());

    EXPECT_EQ(numeros(QStringLiteral("10"), QStringLiteral("1")), std::vector<int>({2, 3, 4}));
    EXPECT_EQ(numeros(QStringLiteral("10"), QStringLiteral("2")), std::vector<int>({1}));
    EXPECT_EQ(numeros(QStringLiteral("11"), QStringLiteral("1")), std::vector<int>({1, 1, 2}));
    EXPECT_EQ(numeros(QStringLiteral("O'12"), QStringLiteral("1'")), std::vector<int>({1}));

    // One step per contract, term and date to number; the window is gone.
    EXPECT_EQ(aguarde.criadas, 1);
    EXPECT_EQ(aguarde.vivas, 0);
    EXPECT_EQ(aguarde.aviso, QStringLiteral("Aditivos de Contratos"));
    EXPECT_EQ(aguarde.titulo, QStringLiteral("Aguarde: Atualizando sequência de dados."));
    // Six contract, term and date groups lack a number: 5 and 20 Mar of 10/1, 9 Jan of 10/2, 2 and
    // 9 Apr of 11/1, and 1 May of O'12.
    EXPECT_EQ(aguarde.total, 6);
    EXPECT_EQ(aguarde.passos, 6);
    // CdsAux3 is left closed after the numbering.
    EXPECT_FALSE(dm->CdsAux3.Active());
    EXPECT_TRUE(boxes.seen.empty());

    // A second start finds nothing to number and shows no wait window.
    Aguarde outra;
    SEQTERMO_CONTRATOSADITAMENTO(outra.factory());
    EXPECT_EQ(outra.criadas, 0);
    // A rerun leaves the numbers already given unchanged.
    EXPECT_EQ(numeros(QStringLiteral("10"), QStringLiteral("1")), std::vector<int>({2, 3, 4}));
}

// Trace: the existing 1 is the highest, so the date of 1 June gets 2, and the update writes it on
// both rows of that date, the one already numbered too, giving {2, 2}.
TEST_F(Principal, AmendmentsOfOneDateWithANumberAlreadyAllTakeTheNewOne)
{
    inicia();
    // The update covers every row of the contract, term and date.
    aditivo(QStringLiteral("20"), QStringLiteral("1"), QDate(2017, 6, 1), 1);
    aditivo(QStringLiteral("20"), QStringLiteral("1"), QDate(2017, 6, 1), 0);
    SEQTERMO_CONTRATOSADITAMENTO(janela.aguarde.factory());
    EXPECT_EQ(numeros(QStringLiteral("20"), QStringLiteral("1")), std::vector<int>({2, 2}));
}

// The warning appears only for a NULL or empty court code on a code outside group 95 with EXTRA
// 'N'; each other case changes one of these and shows nothing. This warning never asks to end.
TEST_F(Principal, RevenueCodesWithoutCourtCode)
{
    struct Caso {
        const char *nome;
        const char *codre;
        db::Value codTce;
        const char *extra;
        bool aviso;
    };
    const Caso casos[] = {
        {"sem código", "1721010200", db::Value(), "N", true},
        {"código vazio", "1721010200", db::Value(QString()), "N", true},
        {"com código", "1721010200", db::Value(QStringLiteral("1721010200")), "N", false},
        {"grupo 95", "9511120200", db::Value(), "N", false},
        {"receita extra", "1721010200", db::Value(), "S", false},
    };
    inicia();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.seen.clear();
        // Each case starts from empty revenue tables, so only its own code is checked.
        inst->exec(QStringLiteral("DELETE FROM RECDIS"));
        inst->exec(QStringLiteral("DELETE FROM RECTAB"));
        receita(QString::fromUtf8(c.codre), c.codTce, 900, QString::fromLatin1(c.extra));
        PrincipalFormShow(janela.view());
        if (c.aviso) {
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Receitas (ZORV x TCE)"));
            EXPECT_EQ(boxes.seen[0].icon, MsgIcon::Warning);
            EXPECT_EQ(boxes.seen[0].text, kTextoReceitas);
        } else {
            EXPECT_TRUE(boxes.seen.empty());
        }
        EXPECT_FALSE(TerminationRequested());
    }
}

// The show handler fills the status bar first; with VERSAO dropped the database error escapes
// before the numbering (the amendment stays 0) and before any box.
TEST_F(Principal, MissingTableLeavesTheChecksAtThatStep)
{
    inicia();
    aditivo(QStringLiteral("10"), QStringLiteral("1"), QDate(2017, 3, 5), 0);
    inst->exec(QStringLiteral("DROP TABLE VERSAO"));
    EXPECT_THROW(PrincipalFormShow(janela.view()), EDatabaseError);
    // The status bar was filled; nothing after the failing step ran.
    EXPECT_EQ(janela.exercicio, QStringLiteral("EXERC:2017"));
    EXPECT_EQ(numeros(QStringLiteral("10"), QStringLiteral("1")), std::vector<int>({0}));
    EXPECT_TRUE(boxes.seen.empty());
}

// The caption stays empty until a file with the old executable's name exists in the program
// folder; an empty file is enough, so only its presence matters.
TEST_F(Principal, CaptionNamesTheModuleBesideTheOldExecutable)
{
    inicia();
    EXPECT_EQ(CaptionPrincipal(), QString());
    QFile exe(inst->programDir() + QStringLiteral("LUMEQ2015.exe"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    EXPECT_EQ(CaptionPrincipal(), QStringLiteral("ZORV 8.0 - MÓDULO LUMEQ Versão : ") + GetBuildInfo());
}

// ---------------------------------------------------------------- log button

class LogErros : public Principal {
protected:
    // Every log test starts from a sound installation; printing is redirected into impressos so no
    // report is produced.
    void SetUp() override
    {
        Principal::SetUp();
        inicia();
        TDM::SetRelLogPrinter([this](const RelLogData &d) { impressos.push_back(d); });
    }
    void TearDown() override
    {
        // The printer is a static hook on TDM, cleared before the fixture and its impressos vector
        // go away.
        TDM::SetRelLogPrinter(nullptr);
        Principal::TearDown();
    }
    // AbreLogErros reads the log from the program folder under this name.
    QString arquivo() const { return inst->programDir() + QStringLiteral("LOG_ERROS.XML"); }
    void grava(const QByteArray &bytes)
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A log as the generator saves it, with `n` entries.
    void logCom(int n)
    {
        // Uses the data module's own log field definitions and db::SaveToFile, so the file has the
        // structure AbreLogErros expects; n = 0 writes a valid log with no rows.
        db::DataSet log;
        log.SetFieldDefs(TDM::LogFieldDefs());
        log.CreateDataSet();
        for (int i = 0; i < n; ++i) {
            log.Append();
            log.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("ERRO"));
            log.FieldByName(QStringLiteral("ARQUIVO")).SetAsString(QStringLiteral("EMPENHO.REM"));
            log.FieldByName(QStringLiteral("REGISTRO")).SetValue(i + 1);
            log.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("Credor sem CPF/CNPJ."));
            log.FieldByName(QStringLiteral("RESOLVER")).SetAsString(QStringLiteral("Cadastro de credores."));
            log.FieldByName(QStringLiteral("DATA")).SetValue(QDate(2017, 4, 3));
            log.Post();
        }
        db::SaveToFile(log, arquivo());
    }

    std::vector<RelLogData> impressos;
};

// No file gives an error box and no print.
TEST_F(LogErros, MissingFile)
{
    AbreLogErros();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.seen[0].icon, MsgIcon::Error);
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Arquivo de Log não Econtrado!"));
    EXPECT_TRUE(impressos.empty());
}

// A valid log with no rows gives an information box instead of a report, and CdsLog is left
// closed.
TEST_F(LogErros, EmptyLogGivesTheNoticeNotAnEmptyReport)
{
    logCom(0);
    AbreLogErros();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Aviso"));
    EXPECT_EQ(boxes.seen[0].icon, MsgIcon::Information);
    EXPECT_EQ(boxes.seen[0].text,
              QStringLiteral("Não existe(m) erro(s) para a última geração de arquivos\rdo módulo Orçamento."));
    EXPECT_TRUE(impressos.empty());
    EXPECT_FALSE(dm->CdsLog.Active());
}

// All entries go to the printer in one call; the file name comes back padded, hence the trim, and
// CdsLog stays open holding the three records.
TEST_F(LogErros, LogWithEntriesIsPrinted)
{
    logCom(3);
    AbreLogErros();
    EXPECT_TRUE(boxes.seen.empty());
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].rows.size(), 3u);
    EXPECT_EQ(impressos[0].rows[0].arquivo.trimmed(), QStringLiteral("EMPENHO.REM"));
    EXPECT_FALSE(impressos[0].clnt1.isEmpty());
    EXPECT_EQ(dm->CdsLog.RecordCount(), 3);
}

// Each content must raise EDatabaseError naming the file, with no box and no print, and CdsLog
// must still have its fields afterwards.
TEST_F(LogErros, FileThatIsNotALogRaisesAClearMessage)
{
    struct Caso {
        const char *nome;
        QByteArray conteudo;
    };
    const Caso casos[] = {
        {"texto", QByteArray("isto não é um XML")},
        {"vazio", QByteArray()},
        {"XML truncado", QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>")},
        {"outro pacote",
         QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                    "<FIELD attrname=\"RECEITA\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA>"
                    "<ROWDATA><ROW RECEITA=\"1\"/></ROWDATA></DATAPACKET>")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        grava(c.conteudo);
        try {
            AbreLogErros();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_FALSE(e.Message().isEmpty());
            EXPECT_TRUE(e.Message().contains(QStringLiteral("LOG_ERROS.XML"))) << e.Message().toStdString();
        }
        EXPECT_TRUE(impressos.empty());
        EXPECT_TRUE(boxes.seen.empty());
        // The log keeps its structure for the next run.
        EXPECT_GE(dm->CdsLog.FieldIndex(QStringLiteral("DESCRICAO")), 0);
    }
}

// ---------------------------------------------------------------- start-up

// main()'s order without the window: the data module, then the show
// handler's checks with their failures handed to the exception handler.
class Partida : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearTerminationRequest();
        // Without an INI the default working folder is a Windows path: the
        // current folder must stay empty.
        anterior = QDir::currentPath();
        QDir::setCurrent(pasta.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(anterior);
        dm.reset();
        ClearTerminationRequest();
        SetProgramDir(QString());
    }
    // Sets the global program folder and DM pointer, creates the data module, notes whether that
    // already asked to end, then runs the show handler and hands any std::exception to the
    // application's handler, which shows it as a box.
    void parte(const QString &programDir)
    {
        SetProgramDir(programDir);
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->DataModuleCreate();
        // Kept apart from the flag read after showing, so a test can tell a request made while
        // creating the module from one made by the checks.
        terminouAntes = TerminationRequested();
        try {
            PrincipalFormShow(janela.view());
        } catch (const std::exception &e) {
            HandleApplicationException(e);
        }
    }
    QTemporaryDir pasta;
    QString anterior;
    testsupport::MessageRecorder boxes;
    Janela janela;
    std::unique_ptr<TDM> dm;
    bool terminouAntes = false;
};

// Each case breaks a fresh installation; every box must be the generic error box, the
// chart-of-accounts connection must stay unset, the status bar untouched and the temporary working
// folder empty.
TEST_F(Partida, BadInstallationsGivePortugueseMessagesWithoutCrashing)
{
    struct Caso {
        const char *nome;
        std::function<void(Installation &)> estraga;
        bool semSecao = true;  // no usable [ZORV] section: the message names the INI
    };
    const Caso casos[] = {
        {"sem ZORV.INI", [](Installation &i) { QFile::remove(i.iniPath()); }},
        {"ZORV.INI vazio",
         [](Installation &i) {
             QFile f(i.iniPath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }},
        {"ZORV.INI sem a seção",
         [](Installation &i) {
             QFile f(i.iniPath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("[OUTRA]\r\nAno=2017\r\n");
         }},
        {"ZORV.INI ilegível",
         [](Installation &i) {
             QFile::remove(i.iniPath());
             // A folder at the INI's path makes it unreadable while keeping its name.
             QDir().mkpath(i.iniPath()); // a folder in its place
         }},
        {"caminhos que não levam a nada",
         [](Installation &i) {
             QFile f(i.iniPath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // A proper section whose paths lead nowhere; the message then need not name the INI,
             // hence false below.
             f.write("[ZORV]\r\nAno=2017\r\nCaminho_Base_Dados=/nao/existe/ZORV_8/\r\n"
                     "Diretorio_Servidor=/nao/existe/ZORV_8/\r\n");
         },
         false},
        {"base ilegível",
         [](Installation &i) {
             QFile f(i.databasePath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // Overwrites the accounting database file with plain text.
             f.write("não é uma base de dados");
         },
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        boxes.seen.clear();
        janela = Janela();
        ClearTerminationRequest();
        // Releases the previous case's module before its installation is replaced.
        dm.reset();
        // A new installation for every case, destroyed at the end of the iteration.
        Installation inst;
        c.estraga(inst);
        parte(inst.programDir());

        // The data module's failure, then the show handler's own.
        ASSERT_GE(boxes.seen.size(), 2u);
        for (const MessageRequest &r : boxes.seen) {
            EXPECT_EQ(r.caption, QStringLiteral("Atenção"));
            EXPECT_TRUE(r.text.startsWith(QStringLiteral("O seguinte erro ocorreu...\rErro:"))) << r.text.toStdString();
        }
        EXPECT_FALSE(dm->PCASP_OBJ);
        EXPECT_EQ(janela.exercicio, QString()); // left at the first step
        // Nothing is created from a default that is no path of this machine
        // (the working folder is the current one here).
        EXPECT_TRUE(QDir(pasta.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            << QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
        if (c.semSecao) {
            // The message names the INI that was looked for.
            EXPECT_TRUE(boxes.seen[0].text.contains(QDir::toNativeSeparators(inst.iniPath())))
                << boxes.seen[0].text.toStdString();
        }
    }
}

// Only the data module is created here: the failing chart-of-accounts check must show exactly one
// box and ask to end, and the show handler is not run.
TEST_F(Partida, MissingChartOfAccountsDatabaseAsksToEndWithOneMessage)
{
    InstallationOptions opt;
    opt.pcaspDatabase = false;
    Installation inst(opt);
    SetProgramDir(inst.programDir());
    dm = std::make_unique<TDM>();
    DM = dm.get();
    dm->DataModuleCreate();

    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(boxes.seen[0].text, QStringLiteral("Base de Dados com o plano de contas LUMEQ não encontrada "
                                                 "TCE_PCASP.FDB!!! O Sistema será finalizado."));
    EXPECT_EQ(boxes.seen.size(), 1u);  // no second box for the connection that then fails
    // main() sees the request and ends without showing the main window.
    EXPECT_TRUE(TerminationRequested());
    EXPECT_FALSE(dm->PCASP_OBJ);
}

// The demo installation passes every check but the revenue one; its numbering covers three groups,
// so the single wait window gets a total of 3.
TEST_F(Partida, DemoInstallationStartsWithTheRevenueWarningOnly)
{
    Installation inst(testsupport::DemoOptions());
    parte(inst.programDir());

    EXPECT_FALSE(terminouAntes);
    ASSERT_EQ(boxes.seen.size(), 1u) << boxes.seen.front().text.toStdString();
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Receitas (ZORV x TCE)"));
    EXPECT_FALSE(TerminationRequested());
    EXPECT_TRUE(dm->PCASP_OBJ);
    EXPECT_EQ(janela.exercicio, QStringLiteral("EXERC:2017"));
    EXPECT_EQ(janela.aguarde.criadas, 1);
    EXPECT_EQ(janela.aguarde.total, 3);
}
