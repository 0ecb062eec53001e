/*
 * Tests the data module that an Installation builds over a test installation: the year's database
 * it opens, the rules object, and how its failures end the program. It also covers the lock-date
 * write of TravaDiario, the log report of PrintRelLog and how the query objects bind their values.
 * Each test keeps a MessageRecorder, so every box is recorded and answered with its default
 * button. The termination request is global, so tests that check it clear it before building the
 * module and again at their end.
 */
#include "frame/AppTermination.h"
#include "frame/BaseDados.h"
#include "frame/MessageSeam.h"
#include "frame/RelLog.h"
#include "pcasp/uIPCASP.h"
#include "support/Installation.h"
#include "support/MessageRecorder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::Installation;
using testsupport::InstallationOptions;

using Boxes = testsupport::MessageRecorder;

// With the default options the database path ends in ZORV2017.FDB, the server folder ends with a
// separator, and no box is shown.
TEST(DataModule, OpensTheYearsDatabaseAndBuildsTheRulesObject)
{
    Installation inst;
    Boxes boxes;
    // The termination flag outlives a single test, so it is cleared before the module is built.
    ClearTerminationRequest();
    auto dm = inst.createDataModule();

    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(TerminationRequested());
    ASSERT_TRUE(dm->PCASP_OBJ);
    EXPECT_TRUE(dm->Conexao.Params().database.endsWith(QStringLiteral("ZORV2017.FDB")));
    // The paths are compared as QDir objects rather than as raw text.
    EXPECT_EQ(QDir(dm->Conexao.Params().database), QDir(inst.databasePath()));
    EXPECT_EQ(dm->VarLocalServidor, inst.zorvDir() + QStringLiteral("LUMEQ2014") + QDir::separator());
    EXPECT_TRUE(QDir(dm->VarLocalArquivos).exists());
    // The rules' connection is closed again after its queries.
    EXPECT_FALSE(dm->ConexaoPCASP.Connected());
}

// With no chart-of-accounts file, the module is still returned. PCASP_OBJ stays empty, one Error
// box is shown and termination is requested.
TEST(DataModule, MissingChartOfAccountsDatabaseLeavesTheRulesEmpty)
{
    InstallationOptions opt;
    opt.pcaspDatabase = false;
    Installation inst(opt);
    Boxes boxes;
    ClearTerminationRequest();
    auto dm = inst.createDataModule();

    EXPECT_FALSE(dm->PCASP_OBJ);
    // The message alone: the failed connection attempt adds no second box.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(boxes.seen[0].icon, MsgIcon::Error);
    EXPECT_EQ(boxes.seen[0].text,
              QStringLiteral("Base de Dados com o plano de contas LUMEQ não encontrada TCE_PCASP.FDB!!! "
                             "O Sistema será finalizado."));
    EXPECT_TRUE(TerminationRequested());
    // Cleared here so the tests that follow start without a termination request.
    ClearTerminationRequest();
    // The accounting connection still works.
    dm->CdsCliente.Close();
    // Reopening CdsCliente and reading MEXER shows that the accounting database stays usable.
    dm->CdsCliente.Open();
    EXPECT_EQ(dm->CdsCliente.FieldByName(QStringLiteral("MEXER")).AsString(), QStringLiteral("2017"));
}

// The extra INI line names a client library that cannot be loaded. The result is one box, a
// termination request and no rules object.
TEST(DataModule, UnloadableClientLibraryAsksToEnd)
{
    InstallationOptions opt;
    opt.extraIni = {QStringLiteral("DLL=libnaoexiste-fbclient.so")};
    Installation inst(opt);
    Boxes boxes;
    ClearTerminationRequest();
    auto dm = inst.createDataModule();
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_TRUE(boxes.seen[0].text.startsWith(
        QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado")));
    EXPECT_TRUE(TerminationRequested());
    EXPECT_EQ(boxes.seen.size(), 1u); // one failure, one message
    EXPECT_FALSE(dm->PCASP_OBJ);
    ClearTerminationRequest();
}

// TravaDiario(month, entity[, today]) returns the lock message when it writes TRAVADIARIO, and an
// empty string when it writes nothing.
TEST(DataModule, TravaDiario)
{
    Installation inst;
    Boxes boxes;
    auto dm = inst.createDataModule();
    // Reads TRAVADIARIO of one entity through cdsAUXILIAR and closes the dataset again, so each
    // check starts from a closed dataset.
    auto travadiario = [&](int empresa) {
        dm->cdsAUXILIAR.Close();
        dm->cdsAUXILIAR.SetSQL(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa});
        dm->cdsAUXILIAR.Open();
        QString s = dm->cdsAUXILIAR.FieldByName(QStringLiteral("TRAVADIARIO")).AsString();
        dm->cdsAUXILIAR.Close();
        return s;
    };

    // Lock 31/01/2017: month 1 is before March, so it is written.
    EXPECT_EQ(dm->TravaDiario(QStringLiteral("01"), QStringLiteral("2")), QString());
    EXPECT_EQ(travadiario(2), QString());
    EXPECT_EQ(dm->TravaDiario(QStringLiteral("03"), QStringLiteral("2")),
              QStringLiteral("Contabilidade travada até o dia 31/01/2017!!!"));
    EXPECT_EQ(travadiario(2), QStringLiteral("31/01/2017"));
    // TravaDiario itself leaves cdsAUXILIAR closed.
    EXPECT_FALSE(dm->cdsAUXILIAR.Active());

    // December of the previous year against January: 12 is not before 1.
    inst.exec(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2016-12-31', TRAVADIARIO = NULL WHERE EMPRESA = 2"));
    EXPECT_EQ(dm->TravaDiario(QStringLiteral("01"), QStringLiteral("2")), QString());
    EXPECT_EQ(travadiario(2), QString());

    // No lock date: the last day of the month the run ends in (a fixed day,
    // whatever today's date is).
    struct SemTrava {
        QDate hoje;
        const char *mes;
        const char *trava;  // empty: nothing written
    };
    // For example, on 2017-04-12 with month "05", April comes before May, so the lock is the last
    // day of April, 30/04/2017. In 2016 the February lock is 29/02/2016, a leap-year day.
    const SemTrava casos[] = {
        {QDate(2017, 4, 12), "05", "30/04/2017"},
        {QDate(2017, 4, 30), "12", "30/04/2017"},
        {QDate(2016, 2, 1), "03", "29/02/2016"},
        {QDate(2017, 4, 12), "04", ""},   // the same month is not before it
        {QDate(2017, 12, 31), "12", ""},
    };
    for (const SemTrava &c : casos) {
        SCOPED_TRACE(c.hoje.toString(Qt::ISODate).toStdString() + " mês " + c.mes);
        // Each case resets entity 1, so a date written by an earlier case does not stay in place.
        inst.exec(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = 1"));
        const QString trava = QString::fromLatin1(c.trava);
        EXPECT_EQ(dm->TravaDiario(QString::fromLatin1(c.mes), QStringLiteral("1"), c.hoje),
                  trava.isEmpty() ? QString() : QStringLiteral("Contabilidade travada até o dia ") + trava + QStringLiteral("!!!"));
        EXPECT_EQ(travadiario(1), trava);
    }
    // The default clock is today's: the current month never locks itself.
    EXPECT_EQ(dm->TravaDiario(QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0')),
                              QStringLiteral("1")),
              QString());

    // An entity code with a quote reaches the database as a value, not as SQL.
    EXPECT_THROW(dm->TravaDiario(QStringLiteral("03"), QStringLiteral("2' OR '1'='1")), EIBInterBaseError);
}

// PrintRelLog hands the static printer one RelLogData built from the rows of CdsLog and the client
// name. The printer is reset to nullptr right after, so later tests do not call a lambda that
// holds this test's locals.
TEST(DataModule, PrintRelLogHandsTheLogAndTheClientToThePrinter)
{
    Installation inst;
    Boxes boxes;
    auto dm = inst.createDataModule();
    // CdsLog is recreated empty and given one row, so the report holds exactly that row.
    dm->CdsLog.Close();
    dm->CdsLog.CreateDataSet();
    dm->CdsLog.Append();
    dm->CdsLog.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("ERRO"));
    dm->CdsLog.FieldByName(QStringLiteral("ARQUIVO")).SetAsString(QStringLiteral("DOTACAO.REM"));
    dm->CdsLog.FieldByName(QStringLiteral("REGISTRO")).SetAsString(QStringLiteral("3"));
    dm->CdsLog.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("NÚMERO DA FONTE"));
    dm->CdsLog.Post();

    RelLogData got;
    int calls = 0;
    TDM::SetRelLogPrinter([&](const RelLogData &d) {
        got = d;
        ++calls;
    });
    dm->PrintRelLog();
    TDM::SetRelLogPrinter(nullptr);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(got.clnt1, QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    ASSERT_EQ(got.rows.size(), 1u);
    // Compared after trimming, so any padding of the field does not matter.
    EXPECT_EQ(got.rows[0].arquivo.trimmed(), QStringLiteral("DOTACAO.REM"));
}

// The name holds a quote. It is stored and read back whole through bound values, and ExecSQL
// reports the one row it changed.
TEST(DataModule, QueryChainsBindTheirValues)
{
    Installation inst;
    Boxes boxes;
    auto dm = inst.createDataModule();
    dm->qrAtualiza.SetSQL(QStringLiteral("UPDATE TABEMPRESA SET NOME = ? WHERE EMPRESA = ?"),
                          {QStringLiteral("CÂMARA D'OESTE"), 2});
    EXPECT_EQ(dm->qrAtualiza.ExecSQL(), 1);
    dm->CdsAux.SetSQL(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"), {2});
    dm->CdsAux.Open();
    EXPECT_EQ(dm->CdsAux.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("CÂMARA D'OESTE"));
}
