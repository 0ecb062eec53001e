// Server mode: databases reached as "host:path" through a real Firebird
// server, started privately on 127.0.0.1 for this executable.
#include "db/Firebird.h"
#include "db/Win1252.h"
#include "frame/AppTermination.h"
#include "frame/BaseDados.h"
#include "frame/Localizacao.h"
#include "frame/MessageSeam.h"
#include "support/FirebirdServer.h"
#include "support/FixtureDb.h"
#include "support/Installation.h"
#include "support/QStringPrint.h"

#include <QDate>
#include <QElapsedTimer>
#include <clocale>
#include <gtest/gtest.h>
#include <ibase.h>  // the server's status codes (isc_io_error, ...)
#include <memory>
#include <ostream>

using db::Connection;
using db::Decimal;
using db::Value;
using testsupport::FirebirdServer;
using testsupport::FixtureDb;
using testsupport::Installation;
using testsupport::InstallationOptions;

namespace {

// Returns the alternative of type T held in the Value's variant storage. If the column came back
// as another type, it throws instead of reading the wrong alternative, so the test fails with a
// message.
template <typename T>
T as(const Value &v)
{
    const T *p = std::get_if<T>(&v.storage());
    if (!p)
        throw std::runtime_error("unexpected value type");
    return *p;
}

// Opens a cursor, fetches at most one row, copies every field by index, and closes the cursor
// before returning. When the query yields no row the vector is empty, so callers index [0] only on
// queries that are sure to return a row, such as aggregates or known keys.
std::vector<Value> firstRow(Connection &c, const QString &sql, const std::vector<Value> &params = {})
{
    auto cur = c.OpenCursor(sql, params);
    std::vector<Value> row;
    if (cur->Fetch())
        for (int i = 0; i < int(cur->Fields().size()); ++i)
            row.push_back(cur->Get(i));
    cur->Close();
    return row;
}

// How this attachment reached its database: "TCPv4" through the server.
QString protocolOf(Connection &c)
{
    // Reads the monitoring row of this very attachment. The result is trimmed so the comparison
    // with "TCPv4" is exact; an attachment made through the embedded engine would not report that
    // protocol.
    return as<QString>(firstRow(c, QStringLiteral("SELECT TRIM(MON$REMOTE_PROTOCOL) FROM MON$ATTACHMENTS "
                                                  "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))[0]);
}

// Captures message boxes while alive: the constructor installs a handler that records each
// request, and the destructor puts the previous handler back.
struct Boxes {
    std::vector<MessageRequest> seen;
    MessageHandler old;
    Boxes()
    {
        // Answering with the default button lets code that asks the user carry on as if the
        // default were chosen, instead of blocking the test.
        old = SetMessageHandler([this](const MessageRequest &r) {
            seen.push_back(r);
            return r.defaultButton;
        });
    }
    ~Boxes() { SetMessageHandler(old); }
    // Joins every captured box as "caption: text" with " | ", for a readable failure message.
    QString texts() const
    {
        QStringList t;
        for (const MessageRequest &r : seen)
            t << r.caption + QStringLiteral(": ") + r.text;
        return t.join(QStringLiteral(" | "));
    }
};

// One server for every test of the executable. A machine where it cannot
// start fails the tests with the reason.
class ServerMode : public ::testing::Test {
protected:
    // Locale first, then the server. A failed start is caught, so s_server stays null and s_error
    // keeps the reason for SetUp to report.
    static void SetUpTestSuite()
    {
        // File names reach the client library in the encoding of LC_CTYPE,
        // which the program's application object makes UTF-8.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        try {
            s_server = new FirebirdServer;
        } catch (const std::exception &e) {
            s_error = e.what();
        }
    }
    // Deleting a null pointer does nothing, so this also runs when the server never started.
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    // Stops each test before server() could dereference a null s_server.
    void SetUp() override { ASSERT_TRUE(s_server) << s_error; }

    static FirebirdServer &server() { return *s_server; }

    // A database made from frame.sql through the embedded engine and
    // then left to the server (Firebird opens a file in one engine at a time).
    static std::unique_ptr<FixtureDb> fixture(const QString &fileName = QStringLiteral("fixture.fdb"))
    {
        // The returned pointer keeps the fixture, and with it the file, alive for the whole test.
        // Closing the embedded connection lets the server open the file.
        auto fx = std::make_unique<FixtureDb>(QStringList{QStringLiteral("frame.sql")}, fileName);
        fx->connection().Close();
        return fx;
    }

    // Only the database is set, as the server's "host:path" form. User and password keep their
    // defaults, which log in as db::configuredUser(), as the CURRENT_USER check below expects.
    static db::ConnectionParams through(const FixtureDb &fx)
    {
        db::ConnectionParams p;
        p.database = server().database(fx.path());
        return p;
    }

    static FirebirdServer *s_server;
    static std::string s_error;
};
FirebirdServer *ServerMode::s_server = nullptr;
std::string ServerMode::s_error;

} // namespace

// Runs on a file whose name has accents, so the path itself must survive the trip to the server.
TEST_F(ServerMode, TextAndExactNumbersTravelThroughTheServer)
{
    // Folder and file names of the users carry accents too.
    auto fx = fixture(QStringLiteral("Prefeitura de São João.fdb"));
    Connection c;
    c.SetParams(through(*fx));
    c.Open();
    // "TCPv4" proves the attachment went through the server rather than the embedded engine.
    EXPECT_EQ(protocolOf(c), QStringLiteral("TCPv4"));
    EXPECT_EQ(as<QString>(firstRow(c, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"))[0]).trimmed(),
              db::configuredUser());

    const QString text = QStringLiteral("Ação São João – 5 € “aspas” ÇÑ ü");
    // One row is written through a bound parameter and one as a SQL literal, so both ways text
    // reaches the server are covered.
    c.ExecSQL(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1) VALUES (?, ?)"), {QStringLiteral("01"), text});
    c.ExecSQL(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1) VALUES ('02', 'Município de Ilhéus – €')"));
    EXPECT_EQ(as<QString>(firstRow(c, QStringLiteral("SELECT CLNT1 FROM CADCLI WHERE CGC = ?"),
                                   {QStringLiteral("01")})[0]),
              text);
    // Stored as the code page's bytes: "–" 96, "€" 80.
    const QString raw = as<QString>(firstRow(c, QStringLiteral("SELECT CAST(CLNT1 AS VARCHAR(35) CHARACTER SET "
                                                               "OCTETS) FROM CADCLI WHERE CGC = '02'"))[0]);
    // Casting to OCTETS bypasses character-set conversion, so these are the bytes actually stored.
    EXPECT_EQ(win1252::encode(raw), win1252::encode(QStringLiteral("Município de Ilhéus – €")));
    EXPECT_EQ(win1252::encode(raw).right(3), QByteArray("\x96 \x80", 3));
    // An equality test with the accented text as a parameter must match exactly the one row
    // inserted with it.
    EXPECT_EQ(as<int64_t>(firstRow(c, QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE CLNT1 = ?"), {text})[0]), 1);

    struct Case {
        const char *contract;
        Decimal value;
        const char *serverText;
    };
    // A Decimal is units with a scale: 999999999999999 at scale 2 is 9999999999999.99.
    const Case cases[] = {
        {"MAX", {999999999999999, 2}, "9999999999999.99"},
        {"MIN", {-999999999999999, 2}, "-9999999999999.99"},
        {"CENT", {-1, 2}, "-0.01"},
    };
    // Together the three rows sum to 999999999999999 - 999999999999999 - 1 = -1 units, so the
    // exact SUM is -0.01.
    for (const Case &k : cases)
        c.ExecSQL(QStringLiteral("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, VALOR) VALUES (?, 'T', ?)"),
                  {QString::fromLatin1(k.contract), k.value});
    for (const Case &k : cases) {
        SCOPED_TRACE(k.contract);
        const auto row = firstRow(c, QStringLiteral("SELECT VALOR, CAST(VALOR AS VARCHAR(30)) FROM "
                                                    "CONTRATOSADITAMENTO WHERE CONTRATO = ?"),
                                  {QString::fromLatin1(k.contract)});
        ASSERT_EQ(row.size(), 2u);
        EXPECT_EQ(as<Decimal>(row[0]).units, k.value.units);
        EXPECT_EQ(as<Decimal>(row[0]).scale, 2);
        // The server's own text conversion shows it kept scale 2 and every digit.
        EXPECT_EQ(as<QString>(row[1]), QString::fromLatin1(k.serverText));
    }
    // The sum is the server's exact arithmetic, not a float's.
    EXPECT_EQ(as<Decimal>(firstRow(c, QStringLiteral("SELECT SUM(VALOR) FROM CONTRATOSADITAMENTO"))[0]).units, -1);

    // A rolled-back transaction leaves nothing behind on the server.
    c.StartTransaction();
    // Deleting inside the transaction and rolling back must restore both rows inserted above.
    c.ExecSQL(QStringLiteral("DELETE FROM CADCLI"));
    c.Rollback();
    EXPECT_EQ(as<int64_t>(firstRow(c, QStringLiteral("SELECT COUNT(*) FROM CADCLI"))[0]), 2);
    c.Close();

    // What was committed is in the file itself.
    Connection again;
    // A fresh attachment sees the three rows inserted before any explicit transaction.
    again.SetParams(through(*fx));
    again.Open();
    EXPECT_EQ(as<int64_t>(firstRow(again, QStringLiteral("SELECT COUNT(*) FROM CONTRATOSADITAMENTO"))[0]), 3);
}

TEST_F(ServerMode, RefusedAttachmentsRaiseTheirStatusWithoutTheSecret)
{
    auto fx = fixture();
    const QString secret = QStringLiteral("Segredo-Errado-93");
    struct Case {
        const char *name;
        QString database;
        QString user;
        QString password;
        intptr_t code;
    };
    // An empty user falls back to the configured user, so the first case differs from a good login
    // only by the password. freePort gives a port nobody listens on, in the "host/port:path" form.
    const Case cases[] = {
        {"wrong password", server().database(fx->path()), QString(), secret, isc_login},
        {"unknown user", server().database(fx->path()), QStringLiteral("NINGUEM"), secret, isc_login},
        {"missing file", server().database(fx->folder() + QStringLiteral("/nao-existe.fdb")), QString(), QString(),
         isc_io_error},
        {"nobody listening", QStringLiteral("127.0.0.1/%1:%2").arg(FirebirdServer::freePort()).arg(fx->path()),
         QString(), QString(), isc_network_error},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        db::ConnectionParams p;
        p.database = k.database;
        p.user = k.user;
        p.password = k.password;
        Connection c;
        c.SetParams(p);
        // Times each refused attachment, which must come back within 15 seconds rather than hang.
        QElapsedTimer clock;
        clock.start();
        try {
            c.Open();
            ADD_FAILURE() << "attached";
        } catch (const EIBInterBaseError &e) {
            EXPECT_EQ(e.IBErrorCode(), k.code) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().isEmpty());
            // Neither the wrong password nor the configured one may appear in the text shown to
            // the user.
            EXPECT_FALSE(e.Message().contains(secret, Qt::CaseInsensitive));
            EXPECT_FALSE(e.Message().contains(db::configuredPassword()));
        }
        EXPECT_FALSE(c.Connected());
        EXPECT_LT(clock.elapsed(), 15000);
    }
    // The right login still gets in.
    Connection ok;
    ok.SetParams(through(*fx));
    ok.Open();
    EXPECT_TRUE(ok.Connected());
}

TEST_F(ServerMode, DataModuleOfAServerInstallation)
{
    InstallationOptions opt;
    // The ini points the installation at the private server's host, which turns its database paths
    // into server paths.
    opt.extraIni = {QStringLiteral("Servidor=") + server().host(), QStringLiteral("SO_Servidor=LINUX")};
    Installation inst(opt);
    Boxes boxes;
    // Clears any termination flag left by an earlier test, so only one raised while building the
    // data module counts.
    ClearTerminationRequest();
    auto dm = inst.createDataModule();

    // Building the data module must not ask the user anything.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().toStdString();
    EXPECT_FALSE(TerminationRequested());
    EXPECT_EQ(dm->Conexao.Params().database, server().database(inst.databasePath()));
    // CaminhoDB("TB") gives the table folder in the same server form.
    EXPECT_EQ(CaminhoDB(QStringLiteral("TB")), server().database(inst.tdDir()));
    ASSERT_TRUE(dm->PCASP_OBJ);
    EXPECT_EQ(dm->ConexaoPCASP.Params().database, server().database(inst.pcaspPath()));

    // The client record came through the server.
    ASSERT_TRUE(dm->Conexao.Connected());
    EXPECT_EQ(protocolOf(dm->Conexao), QStringLiteral("TCPv4"));
    // Closing and reopening forces a fresh read of the client record through the server.
    dm->CdsCliente.Close();
    dm->CdsCliente.Open();
    EXPECT_EQ(dm->CdsCliente.FieldByName(QStringLiteral("CLNT1")).AsString(),
              QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(dm->CdsCliente.FieldByName(QStringLiteral("MEXER")).AsString(), QStringLiteral("2017"));
    // And a write goes back the same way.
    EXPECT_EQ(dm->TravaDiario(QStringLiteral("3"), QStringLiteral("2")),
              QStringLiteral("Contabilidade travada até o dia 31/01/2017!!!"));
    EXPECT_EQ(as<QDate>(firstRow(dm->Conexao,
                                 QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 2"))[0]),
              QDate(2017, 1, 31));
    // Leaves the termination flag clear for the tests that follow.
    ClearTerminationRequest();
}

TEST_F(ServerMode, RestartedServerFailsTheStatementAndTheConnectionReopens)
{
    auto fx = fixture();
    Connection c;
    c.SetParams(through(*fx));
    c.Open();
    c.ExecSQL(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (7300)"));

    // The restart cuts the attachment, so the next statement on it must fail.
    server().restart();
    try {
        firstRow(c, QStringLiteral("SELECT COUNT(*) FROM VERSAO"));
        ADD_FAILURE() << "the statement ran on a lost attachment";
    } catch (const EIBInterBaseError &e) {
        // A lost attachment surfaces as a network read or write error with SQLCODE -902.
        EXPECT_TRUE(e.IBErrorCode() == isc_net_read_err || e.IBErrorCode() == isc_net_write_err)
            << e.IBErrorCode() << ' ' << e.Message().toStdString();
        EXPECT_EQ(e.SQLCode(), -902);
    }
    // The handle of the lost attachment is dropped; opening attaches anew.
    c.Close();
    EXPECT_FALSE(c.Connected());
    c.Open();
    // The row inserted before the restart is still there after attaching anew.
    EXPECT_EQ(as<int64_t>(firstRow(c, QStringLiteral("SELECT COUNT(*) FROM VERSAO"))[0]), 1);
}

