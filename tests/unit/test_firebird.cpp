/*
 * Integration tests of the Firebird connection layer against real database files created by
 * FixtureDb. Most tests share one fixture for the whole suite, built from frame.sql. The error,
 * connection and database-creation tests build their own. Values are written with ExecSQL, through
 * positional parameters or literals, and read back through cursors or firstRow, while as<T> checks
 * both the exact C++ type the cursor produced and its value. Error cases assert on
 * EIBInterBaseError's status code, its SQL code and its message text.
 */
#include "db/Firebird.h"
#include "db/Win1252.h"
#include "support/FixtureDb.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <ibase.h>  // the server's status codes (isc_io_error, ...)

using db::Connection;
using db::Decimal;
using db::FieldType;
using db::Value;
using testsupport::FixtureDb;

namespace {

// The program's locale, as its application object sets it from the
// environment (UTF-8 file names here), before the client library is loaded.
const bool kLocalePrograma = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;

// The first row of a statement, read through a cursor.
std::vector<Value> firstRow(Connection &c, const QString &sql, const std::vector<Value> &params = {})
{
    // Opens a cursor, fetches once and copies every column, then closes the cursor. An empty
    // result gives an empty vector, so a caller that indexes [0] relies on a row existing.
    auto cur = c.OpenCursor(sql, params);
    std::vector<Value> row;
    if (cur->Fetch())
        for (int i = 0; i < int(cur->Fields().size()); ++i)
            row.push_back(cur->Get(i));
    cur->Close();
    return row;
}

// Reads the variant in Value::storage() only as exactly T and throws otherwise. So an int64 where
// a Decimal was expected fails the test instead of being converted.
template <typename T>
T as(const Value &v)
{
    const T *p = std::get_if<T>(&v.storage());
    if (!p)
        throw std::runtime_error("unexpected value type");
    return *p;
}

// One FixtureDb serves the whole suite: it is created before the first test and deleted after the
// last, and each TEST_F reaches its connection through conn().
class FirebirdTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new FixtureDb({QStringLiteral("frame.sql")}); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    Connection &conn() { return s_db->connection(); }
    static FixtureDb *s_db;
};
FixtureDb *FirebirdTest::s_db = nullptr;

} // namespace

TEST_F(FirebirdTest, Win1252TextTravelsBothWaysThroughParametersAndLiterals)
{
    const QString text = QStringLiteral("Ação São João – 5 € “aspas” ÇÑ ü");
    // Text parameters go out as WIN1252, including characters such as the en dash and the euro
    // sign that Latin-1 lacks.
    conn().ExecSQL("INSERT INTO CADCLI (CGC, CLNT1) VALUES (?, ?)", {"01", text});
    // A literal inside the SQL text is sent in WIN1252 too.
    conn().ExecSQL(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1) VALUES ('02', 'Município de Ilhéus – €')"));

    EXPECT_EQ(as<QString>(firstRow(conn(), "SELECT CLNT1 FROM CADCLI WHERE CGC = ?", {"01"})[0]), text);
    EXPECT_EQ(as<QString>(firstRow(conn(), "SELECT CLNT1 FROM CADCLI WHERE CGC = '02'")[0]),
              QStringLiteral("Município de Ilhéus – €"));
    // The stored bytes are the code page's: "ç" E7, "–" 96, "€" 80.
    const auto raw = firstRow(conn(), "SELECT CAST(CLNT1 AS VARCHAR(35) CHARACTER SET OCTETS) FROM CADCLI "
                                      "WHERE CGC = '02'");
    // The cast to OCTETS returns the stored bytes, so encoding the result back to 1252 must give
    // the literal's bytes.
    const QByteArray bytes = win1252::encode(as<QString>(raw[0]));
    EXPECT_EQ(bytes, win1252::encode(QStringLiteral("Município de Ilhéus – €")));
    EXPECT_EQ(bytes.right(3), QByteArray("\x96 \x80", 3));
    // Matching with a bound accented value finds the row.
    EXPECT_EQ(as<int64_t>(firstRow(conn(), "SELECT COUNT(*) FROM CADCLI WHERE CLNT1 = ?", {text})[0]), 1);
}

TEST_F(FirebirdTest, NumericValuesStayExactAtTheirLimits)
{
    struct Case {
        const char *contract;
        Decimal value;
        const char *serverText;
    };
    // These are the extremes of NUMERIC(15,2), written as Decimal parameters and read back both as
    // Decimal and as the server's own text, so a conversion error in either direction shows.
    const Case cases[] = {
        {"MAX", {999999999999999, 2}, "9999999999999.99"},
        {"CENT", {-1, 2}, "-0.01"},
        {"ZERO", {0, 2}, "0.00"},
        {"MIN", {-999999999999999, 2}, "-9999999999999.99"},
    };
    for (const Case &c : cases)
        conn().ExecSQL("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, VALOR) VALUES (?, 'T', ?)",
                       {c.contract, c.value});
    // A value of another scale and a whole number are rescaled by the server.
    conn().ExecSQL("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, VALOR) VALUES ('SCALE', 'T', ?)",
                   {Decimal{12345, 4}});
    // A plain int is accepted for the NUMERIC column and stored as 7,00, which reads back as 700
    // units.
    conn().ExecSQL("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, VALOR) VALUES ('INT', 'T', ?)", {7});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.contract);
        auto cur = conn().OpenCursor("SELECT VALOR, CAST(VALOR AS VARCHAR(30)) FROM CONTRATOSADITAMENTO "
                                     "WHERE CONTRATO = ?", {c.contract});
        ASSERT_TRUE(cur->Fetch());
        // The column is described as BCD with scale 2, whatever scale the parameter had.
        EXPECT_EQ(cur->Fields()[0].type, FieldType::BCD);
        EXPECT_EQ(cur->Fields()[0].scale, 2);
        const Decimal got = as<Decimal>(cur->Get(0));
        EXPECT_EQ(got.units, c.value.units);
        EXPECT_EQ(got.scale, 2);
        EXPECT_EQ(as<QString>(cur->Get(1)), QString::fromLatin1(c.serverText));
    }
    EXPECT_EQ(as<Decimal>(firstRow(conn(), "SELECT VALOR FROM CONTRATOSADITAMENTO WHERE CONTRATO = 'SCALE'")[0]).units,
              123);  // 1.2345 rounds to 1.23
    EXPECT_EQ(as<Decimal>(firstRow(conn(), "SELECT VALOR FROM CONTRATOSADITAMENTO WHERE CONTRATO = 'INT'")[0]).units,
              700);
}

TEST_F(FirebirdTest, EveryColumnTypeIsDescribedAndReadBack)
{
    conn().ExecuteScript(QStringLiteral(R"(
        CREATE TABLE TIPOS (
            ID INTEGER NOT NULL,
            SI SMALLINT, II INTEGER, BI BIGINT,
            N42 NUMERIC(4,2), N93 NUMERIC(9,3), D184 DECIMAL(18,4),
            FL FLOAT, DP DOUBLE PRECISION,
            DT DATE, TM TIME, TS TIMESTAMP,
            CH CHAR(5), VC VARCHAR(40),
            MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE 0,
            BO BOOLEAN);
    )"));
    // The text is 19 characters repeated 3000 times, 57000 in all, long enough to need several
    // blob segments when written and read.
    const QString memo = QStringLiteral("Observação longa – ").repeated(3000);  // several blob segments
    // Ten bytes that include a zero byte, so the blob path must keep the length and not stop at a
    // terminator.
    const QByteArray bin("\x00\x01\xFF\x80 bytes", 10);
    // The values follow column order after ID, several at the edges of their types, such as the
    // smallest SMALLINT and the largest INTEGER.
    conn().ExecSQL("INSERT INTO TIPOS VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {-32768, 2147483647, int64_t(-9223372036854775807LL), Decimal{-1234, 2},
                    Decimal{999999999, 3}, Decimal{-99999999999999LL, 4}, 1.5, 0.1,
                    QDate(2017, 2, 28), QTime(23, 59, 58, 123),
                    QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "ab", "João – €", memo, bin, true});
    // Row 2 sets only ID, so every other column reads back NULL.
    conn().ExecSQL("INSERT INTO TIPOS (ID) VALUES (2)");

    struct Expect {
        const char *name;
        FieldType type;
        int size;
        int scale;
    };
    const Expect expected[] = {
        {"ID", FieldType::Integer, 0, 0},   {"SI", FieldType::SmallInt, 0, 0}, {"II", FieldType::Integer, 0, 0},
        {"BI", FieldType::BigInt, 0, 0},    {"N42", FieldType::BCD, 4, 2},     {"N93", FieldType::BCD, 9, 3},
        {"D184", FieldType::BCD, 18, 4},    {"FL", FieldType::Float, 0, 0},    {"DP", FieldType::Float, 0, 0},
        {"DT", FieldType::Date, 0, 0},      {"TM", FieldType::Time, 0, 0},     {"TS", FieldType::DateTime, 0, 0},
        {"CH", FieldType::FixedChar, 5, 0}, {"VC", FieldType::String, 40, 0},  {"MEMO", FieldType::Memo, 0, 0},
        {"BIN", FieldType::Blob, 0, 0},     {"BO", FieldType::Boolean, 0, 0},
    };
    auto cur = conn().OpenCursor("SELECT * FROM TIPOS ORDER BY ID");
    ASSERT_EQ(cur->Fields().size(), std::size(expected));
    // Names, types and scales must match the DDL. Size is checked only where the expected entry
    // gives a non-zero size, and FLOAT and DOUBLE PRECISION both map to Float.
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(cur->Fields()[i].name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(cur->Fields()[i].type, expected[i].type);
        if (expected[i].size)
            EXPECT_EQ(cur->Fields()[i].size, expected[i].size);
        EXPECT_EQ(cur->Fields()[i].scale, expected[i].scale);
    }
    // required follows NOT NULL.
    EXPECT_TRUE(cur->Fields()[0].required);
    EXPECT_FALSE(cur->Fields()[1].required);

    ASSERT_TRUE(cur->Fetch());
    EXPECT_EQ(as<int64_t>(cur->Get(1)), -32768);
    EXPECT_EQ(as<int64_t>(cur->Get(2)), 2147483647);
    EXPECT_EQ(as<int64_t>(cur->Get(3)), -9223372036854775807LL);
    EXPECT_EQ(as<Decimal>(cur->Get(4)).units, -1234);
    EXPECT_EQ(as<Decimal>(cur->Get(5)).units, 999999999);
    EXPECT_EQ(as<Decimal>(cur->Get(6)).units, -99999999999999LL);
    EXPECT_EQ(as<Decimal>(cur->Get(6)).scale, 4);
    EXPECT_EQ(as<double>(cur->Get(7)), 1.5);
    // DOUBLE PRECISION returns 0.1 as the same double. FLOAT is checked with 1.5, which single
    // precision holds exactly.
    EXPECT_EQ(as<double>(cur->Get(8)), 0.1);
    EXPECT_EQ(as<QDate>(cur->Get(9)), QDate(2017, 2, 28));
    EXPECT_EQ(as<QTime>(cur->Get(10)), QTime(23, 59, 58, 123));
    const QDateTime ts = as<QDateTime>(cur->Get(11));
    EXPECT_EQ(ts.date(), QDate(1899, 12, 30));
    EXPECT_EQ(ts.time(), QTime(0, 0));
    EXPECT_EQ(as<QString>(cur->Get(12)), QStringLiteral("ab   "));  // CHAR keeps its blanks
    EXPECT_EQ(as<QString>(cur->Get(13)), QStringLiteral("João – €"));
    EXPECT_EQ(as<QString>(cur->Get(14)), memo);
    EXPECT_EQ(as<QByteArray>(cur->Get(15)), bin);
    EXPECT_EQ(as<bool>(cur->Get(16)), true);

    ASSERT_TRUE(cur->Fetch());
    for (int i = 1; i < int(std::size(expected)); ++i) {
        EXPECT_TRUE(cur->IsNull(i)) << expected[i].name;
        EXPECT_TRUE(cur->Get(i).isNull()) << expected[i].name;
    }
    // After the last row Fetch keeps returning false instead of raising.
    EXPECT_FALSE(cur->Fetch());
    EXPECT_FALSE(cur->Fetch());
}

TEST_F(FirebirdTest, NullParametersAndNullTests)
{
    conn().ExecSQL("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODLO_TCE, TRAVA) VALUES (?, ?, ?, ?)",
                   {1, "Prefeitura", Value(), QDate()});  // an empty date is NULL
    conn().ExecSQL("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODLO_TCE, TRAVA) VALUES (?, ?, ?, ?)",
                   {2, "Câmara", "01.02", QDate(2017, 1, 31)});
    const auto nulls = firstRow(conn(), "SELECT CODLO_TCE, TRAVA FROM TABEMPRESA WHERE EMPRESA = 1");
    EXPECT_TRUE(nulls[0].isNull());
    EXPECT_TRUE(nulls[1].isNull());
    // "? IS NULL" leaves the parameter's type to the caller.
    const char *sql = "SELECT COUNT(*) FROM TABEMPRESA WHERE (? IS NULL OR CODLO_TCE = ?)";
    // With both parameters NULL, the first test is true for every row, so both rows count.
    EXPECT_EQ(as<int64_t>(firstRow(conn(), sql, {Value(), Value()})[0]), 2);
    EXPECT_EQ(as<int64_t>(firstRow(conn(), sql, {"01.02", "01.02"})[0]), 1);
    EXPECT_EQ(as<QDate>(firstRow(conn(), "SELECT TRAVA FROM TABEMPRESA WHERE NOME = ?", {"Câmara"})[0]),
              QDate(2017, 1, 31));
}

TEST_F(FirebirdTest, WrongParameterCountIsRefusedBeforeRunning)
{
    try {
        // Two values for one placeholder raise the wrong-parameter-count code, and the count that
        // follows shows nothing was inserted.
        conn().ExecSQL("INSERT INTO VERSAO (NROSCRIPT) VALUES (?)", {1, 2});
        FAIL() << "no error";
    } catch (const EIBInterBaseError &e) {
        EXPECT_EQ(e.IBErrorCode(), isc_dsql_wrong_param_num);
    }
    EXPECT_EQ(as<int64_t>(firstRow(conn(), "SELECT COUNT(*) FROM VERSAO")[0]), 0);
}

TEST_F(FirebirdTest, StatementsCommitOnTheirOwnUnlessInsideATransaction)
{
    // A second connection with the same parameters opens on its first use in firstRow and sees
    // only committed data.
    Connection other;
    other.SetParams(s_db->params());
    auto count = [&] { return as<int64_t>(firstRow(other, "SELECT COUNT(*) FROM RECTAB")[0]); };

    // ExecSQL returns the number of affected rows.
    EXPECT_EQ(conn().ExecSQL("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1', 'IPTU')"), 1);
    EXPECT_EQ(count(), 1);  // committed at once

    conn().StartTransaction();
    EXPECT_TRUE(conn().InTransaction());
    conn().ExecSQL("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.2', 'ISS')");
    conn().ExecSQL("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.3', 'ITBI')");
    EXPECT_EQ(as<int64_t>(firstRow(conn(), "SELECT COUNT(*) FROM RECTAB")[0]), 3);  // own changes seen
    EXPECT_EQ(count(), 1);                                                            // others: read committed
    // Rollback discards both inserts, so the other connection still counts 1.
    conn().Rollback();
    EXPECT_FALSE(conn().InTransaction());
    EXPECT_EQ(count(), 1);

    conn().StartTransaction();
    EXPECT_EQ(conn().ExecSQL("UPDATE RECTAB SET COD_TCE = ? WHERE CODRE = ?", {"11120200", "1.1"}), 1);
    EXPECT_EQ(conn().ExecSQL("UPDATE RECTAB SET COD_TCE = ? WHERE CODRE = ?", {"0", "9.9"}), 0);
    conn().Commit();
    EXPECT_EQ(as<QString>(firstRow(other, "SELECT COD_TCE FROM RECTAB")[0]), QStringLiteral("11120200"));

    EXPECT_THROW(conn().Commit(), EIBInterBaseError);  // nothing to commit
    // Leaves RECTAB empty in the suite's shared database.
    conn().ExecSQL("DELETE FROM RECTAB");
}

TEST_F(FirebirdTest, ScriptsSplitOnTerminatorsOutsideQuotesCommentsAndSetTerm)
{
    // The script mixes semicolons inside line and block comments, terminators inside quoted
    // strings with doubled quotes, an empty statement, and a SET TERM block whose trigger body
    // holds semicolons. Only terminators outside all of these may split statements.
    conn().ExecuteScript(QStringLiteral(R"(
        -- a comment; with a semicolon
        CREATE TABLE SCRIPT_T (ID INTEGER, TXT VARCHAR(40));
        /* block; comment */
        INSERT INTO SCRIPT_T VALUES (1, 'a;b ''quoted;'' -- not a comment');
        ;;
        SET TERM ^ ;
        CREATE TRIGGER SCRIPT_T_BI FOR SCRIPT_T BEFORE INSERT AS
        BEGIN
          IF (NEW.ID IS NULL) THEN NEW.ID = 99;
          NEW.TXT = COALESCE(NEW.TXT, 'padrão');
        END^
        SET TERM ; ^
        COMMIT;
        INSERT INTO SCRIPT_T (TXT) VALUES (NULL);
    )"));
    auto cur = conn().OpenCursor("SELECT ID, TXT FROM SCRIPT_T ORDER BY ID");
    ASSERT_TRUE(cur->Fetch());
    EXPECT_EQ(as<QString>(cur->Get(1)), QStringLiteral("a;b 'quoted;' -- not a comment"));
    ASSERT_TRUE(cur->Fetch());
    // The last insert gave no ID and a NULL TXT. The trigger's defaults, 99 and padrão, show it
    // ran, which needs the SET TERM body to have gone through as one statement.
    EXPECT_EQ(as<int64_t>(cur->Get(0)), 99);
    EXPECT_EQ(as<QString>(cur->Get(1)), QStringLiteral("padrão"));
    EXPECT_FALSE(cur->Fetch());
}

TEST_F(FirebirdTest, FailingScriptLeavesNoHalfWrittenData)
{
    try {
        // Two valid inserts come before one into a missing table. Afterwards VERSAO holds no rows,
        // so the script's statements are undone together.
        conn().ExecuteScript("INSERT INTO VERSAO VALUES (1);\nINSERT INTO VERSAO VALUES (2);\nINSERT INTO NAOHA VALUES (3);");
        FAIL() << "no error";
    } catch (const EIBInterBaseError &e) {
        EXPECT_EQ(e.IBErrorCode(), isc_dsql_error);
        EXPECT_TRUE(e.Message().contains("NAOHA")) << e.what();
    }
    EXPECT_EQ(as<int64_t>(firstRow(conn(), "SELECT COUNT(*) FROM VERSAO")[0]), 0);
}

// Bad input: each case raises EIBInterBaseError with the status code and a
// message, quickly, and never shows the login.
TEST(FirebirdErrors, BadInputRaisesWithStatusCodeAndMessage)
{
    // This test has its own fixture, so the key violation and the other writes stay out of the
    // suite's shared database.
    FixtureDb fixture;
    const QString missing = QDir(fixture.folder()).filePath("nao-existe.fdb");
    const QString acentuado = QDir(fixture.folder()).filePath(QString::fromUtf8("Ação/não-existe.fdb"));
    // A login is configured so each message can be checked not to contain either part of it.
    db::setConfiguredLogin("MPMCZQW5", "segredo-77");
    struct Case {
        const char *what;
        std::function<void()> run;
        intptr_t code;
        int sqlCode;
        const char *text;
    };
    // Each case gives its status code, its SQL code and a fragment the message must contain. The
    // client-library case has SQL code 0.
    const Case cases[] = {
        {"missing database file",
         [&] { Connection c; c.Params().database = missing; c.Open(); }, isc_io_error, -902, "nao-existe.fdb"},
        // The message quotes the name in the encoding it was passed in.
        {"missing database under an accented folder",
         [&] { Connection c; c.Params().database = acentuado; c.Open(); }, isc_io_error, -902,
         "Ação/não-existe.fdb"},
        {"server that does not answer",
         [] { Connection c; c.Params().database = "127.0.0.1/1:/tmp/x.fdb"; c.Open(); }, isc_network_error, -902,
         "Unable to complete network request"},
        {"client library that cannot be loaded",
         [&] {
             Connection c;
             c.Params().database = fixture.path();
             // A library name that can't be loaded fails with isc_unavailable, and the message
             // quotes the name.
             c.Params().clientLibrary = "libfbclient-nao-existe.so";
             c.Open();
         },
         isc_unavailable, 0, "libfbclient-nao-existe.so"},
        {"syntax error", [&] { fixture.connection().ExecSQL("SELEC * FROM CADCLI"); }, isc_dsql_error, -104,
         "Token unknown"},
        {"unknown column", [&] { fixture.connection().OpenCursor("SELECT NAOHA FROM CADCLI"); }, isc_dsql_error,
         -206, "Column unknown\nNAOHA\n"},
        {"key violation",
         [&] {
             fixture.connection().ExecSQL("INSERT INTO RECTAB (CODRE) VALUES ('X')");
             // The second insert repeats CODRE 'X' and violates the key.
             fixture.connection().ExecSQL("INSERT INTO RECTAB (CODRE) VALUES ('X')");
         },
         isc_unique_key_violation, -803, "violation of PRIMARY or UNIQUE KEY constraint"},
        {"string truncation",
         [&] { fixture.connection().ExecSQL("INSERT INTO CADCLI (CGC, EST) VALUES ('1', ?)", {"ÁÉÍ"}); },
         isc_arith_except, -802, "string right truncation"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        try {
            c.run();
            ADD_FAILURE() << "no error";
        } catch (const EIBInterBaseError &e) {
            EXPECT_EQ(e.IBErrorCode(), c.code) << e.what();
            EXPECT_EQ(e.SQLCode(), c.sqlCode);
            EXPECT_TRUE(e.hasCode(c.code));
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.text))) << e.what();
            EXPECT_FALSE(e.Message().contains("segredo-77"));
            EXPECT_FALSE(e.Message().contains("MPMCZQW5"));
        }
        // Every case must fail within 8 seconds.
        EXPECT_LT(timer.elapsed(), 8000);
    }
    // Resetting the login also checks that configuredPassword reads back the value just set.
    db::setConfiguredLogin("MPMCZQW5", "mvrk");
    EXPECT_EQ(db::configuredPassword(), QStringLiteral("mvrk"));
}

TEST(FirebirdConnection, BeforeConnectRunsOnEveryOpen)
{
    // This fixture's file name contains a space.
    FixtureDb fixture({}, QStringLiteral("ZORV 2017.FDB"));
    Connection c;
    int calls = 0;
    // BeforeConnect runs before each real connect and may change the parameters. Here it supplies
    // the database path, which the connection has no other source for.
    c.BeforeConnect = [&](Connection &self) {
        ++calls;
        self.Params().database = fixture.path();
    };
    EXPECT_FALSE(c.Connected());
    EXPECT_EQ(c.ExecSQL("CREATE TABLE T (A INTEGER)"), 0);  // opens on first use
    EXPECT_TRUE(c.Connected());
    c.Open();  // already open: no second call
    EXPECT_EQ(calls, 1);
    // Close followed by Open connects again, so the hook runs a second time.
    c.Close();
    EXPECT_FALSE(c.Connected());
    c.Open();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(QFile::exists(fixture.path()));
}

TEST(FirebirdConnection, ClosingWithAnOpenCursorOrTransactionIsSafe)
{
    FixtureDb fixture;
    Connection &c = fixture.connection();
    c.ExecSQL("INSERT INTO VERSAO VALUES (7245)");
    c.ExecSQL("INSERT INTO VERSAO VALUES (7246)");
    c.StartTransaction();
    c.ExecSQL("INSERT INTO VERSAO VALUES (1)");
    auto cur = c.OpenCursor("SELECT NROSCRIPT FROM VERSAO");
    ASSERT_TRUE(cur->Fetch());
    c.Close();  // rolls back and ends the cursor
    // After Close the cursor's Fetch returns false, while Get raises.
    EXPECT_FALSE(cur->Fetch());
    EXPECT_THROW(cur->Get(0), EIBInterBaseError);
    EXPECT_FALSE(c.InTransaction());
    // The count is 2: Close rolled back the transaction's insert.
    EXPECT_EQ(as<int64_t>(firstRow(c, "SELECT COUNT(*) FROM VERSAO")[0]), 2);

    // A cursor left open ends with its statement's own transaction.
    auto open = c.OpenCursor("SELECT NROSCRIPT FROM VERSAO");
    ASSERT_TRUE(open->Fetch());
    // Releasing the cursor after a fetch leaves nothing to block the delete, and both rows go.
    open.reset();
    EXPECT_EQ(c.ExecSQL("DELETE FROM VERSAO"), 2);
}

TEST(FirebirdConnection, CreateAndDropDatabase)
{
    QTemporaryDir dir;
    db::ConnectionParams p;
    p.database = dir.filePath("novo.fdb");
    // Creates the file with page size 4096. The query below checks that page size, SQL dialect 3
    // and WIN1252 as the database character set.
    Connection::CreateDatabase(p, 4096);
    EXPECT_TRUE(QFile::exists(p.database));
    {
        Connection c;
        c.SetParams(p);
        const auto row = firstRow(c, "SELECT MON$PAGE_SIZE, MON$SQL_DIALECT, "
                                     "(SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) "
                                     "FROM MON$DATABASE");
        EXPECT_EQ(as<int64_t>(row[0]), 4096);
        EXPECT_EQ(as<int64_t>(row[1]), 3);
        EXPECT_EQ(as<QString>(row[2]), QStringLiteral("WIN1252"));
    }
    EXPECT_THROW(Connection::CreateDatabase(p), EIBInterBaseError);  // exists already
    Connection::DropDatabase(p);
    EXPECT_FALSE(QFile::exists(p.database));
    // An empty name loads the default client library. A name that can't be loaded returns false
    // and puts the name into why.
    EXPECT_TRUE(db::canLoadClientLibrary(QString()));
    QString why;
    EXPECT_FALSE(db::canLoadClientLibrary("libnada.so", &why));
    EXPECT_TRUE(why.contains("libnada.so"));
}

// A connection held by a static object outlives the client library's own
// clean-up at process exit; closing it then must not crash.
TEST(FirebirdConnectionDeathTest, ConnectionStillOpenAtProcessExit)
{
    // The threadsafe style re-runs the test binary for the child, so the static fixture and its
    // open transaction live only there, and the child must still exit with code 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::unique_ptr<FixtureDb> fixture;
            fixture = std::make_unique<FixtureDb>();
            fixture->connection().StartTransaction();
            fixture->connection().ExecSQL("INSERT INTO VERSAO VALUES (1)");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FirebirdTest, QueryLoadsTheWholeResultIntoADataSet)
{
    conn().ExecuteScript(QStringLiteral(R"(
        CREATE TABLE CARGA (ID INTEGER NOT NULL, COD CHAR(6), NOME VARCHAR(30), VALOR NUMERIC(15,2),
                            DATA DATE, OBS BLOB SUB_TYPE TEXT);
        INSERT INTO CARGA VALUES (1, 'A1', 'Conceição – €', 9999999999999.99, '2017-01-31', 'Observação');
        INSERT INTO CARGA VALUES (2, NULL, NULL, -0.01, NULL, NULL);
        INSERT INTO CARGA VALUES (3, 'C3', 'três', 0, '2016-12-01', '');
    )"));
    db::DataSet ds(QStringLiteral("CDS"));
    // Query binds the parameters, runs the SQL and loads every row into ds, taking the fields from
    // the result's columns.
    conn().Query("SELECT * FROM CARGA WHERE ID <= ? ORDER BY ID", {3}, ds);
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 3);
    ASSERT_EQ(ds.FieldCount(), 6);
    EXPECT_EQ(ds.FieldByName("COD").DataType(), FieldType::FixedChar);
    EXPECT_EQ(ds.FieldByName("COD").Size(), 6);
    EXPECT_EQ(ds.FieldByName("NOME").DataType(), FieldType::String);
    EXPECT_EQ(ds.FieldByName("VALOR").DataType(), FieldType::BCD);
    EXPECT_EQ(ds.FieldByName("OBS").DataType(), FieldType::Memo);

    ds.First();
    // CHAR(6) keeps its padding blanks.
    EXPECT_EQ(ds.FieldByName("COD").AsString(), QStringLiteral("A1    "));
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QStringLiteral("Conceição – €"));
    // The largest NUMERIC(15,2) value arrives as exact units.
    EXPECT_EQ(ds.FieldByName("VALOR").AsBCD().units, 999999999999999);
    EXPECT_EQ(ds.FieldByName("DATA").AsDate(), QDate(2017, 1, 31));
    EXPECT_EQ(ds.FieldByName("OBS").AsString(), QStringLiteral("Observação"));
    ds.Next();
    EXPECT_EQ(ds.FieldByName("VALOR").AsBCD().units, -1);
    for (const char *name : {"COD", "NOME", "DATA", "OBS"}) {
        EXPECT_TRUE(ds.FieldByName(name).IsNull()) << name;
        EXPECT_EQ(ds.FieldByName(name).AsString(), QString()) << name;
    }
    ds.Next();
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), QStringLiteral("três"));
    EXPECT_EQ(ds.FieldByName("VALOR").AsBCD().units, 0);

    // The dataset chain: provider, command text and bound parameters.
    db::ConnectionProvider provider(conn());
    db::DataSet cds(QStringLiteral("CdsAux"));
    // ConnectionProvider carries the dataset's command text and parameters to the connection when
    // Open calls fill.
    cds.SetProvider(&provider);
    cds.SetCommandText("SELECT ID, NOME FROM CARGA WHERE NOME = ?");
    cds.SetParams({QStringLiteral("três")});
    cds.Open();
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("ID").AsInteger(), 3);

    // Columns of the same name stay apart.
    conn().Query("SELECT A.ID, B.ID, A.ID AS ID_1 FROM CARGA A JOIN CARGA B ON B.ID = A.ID + 1", {}, ds);
    ASSERT_EQ(ds.FieldCount(), 3);
    // Repeated names get a suffix: the second ID becomes ID_1, and the alias ID_1 then becomes
    // ID_1_1. ID_1 therefore reads B.ID.
    EXPECT_EQ(ds.Fields(1).FieldName(), QStringLiteral("ID_1"));
    EXPECT_EQ(ds.Fields(2).FieldName(), QStringLiteral("ID_1_1"));
    EXPECT_EQ(ds.FieldByName("ID_1").AsInteger(), 2);
}

TEST_F(FirebirdTest, QueryThatFailsHalfwayLeavesNoHalfLoadedDataSet)
{
    conn().ExecuteScript("CREATE TABLE MEIO (ID INTEGER, TXT VARCHAR(10));\n"
                         "INSERT INTO MEIO VALUES (1, '10');\n"
                         "INSERT INTO MEIO VALUES (2, 'dez');");
    db::DataSet ds(QStringLiteral("CDS"));
    try {
        // The second row cannot be converted: the failure comes while fetching.
        conn().Query("SELECT ID, CAST(TXT AS INTEGER) FROM MEIO ORDER BY ID", {}, ds);
        FAIL() << "no error";
    } catch (const EIBInterBaseError &e) {
        EXPECT_EQ(e.IBErrorCode(), 335544334) << e.what();  // conversion error from string
        EXPECT_TRUE(e.Message().contains("dez")) << e.what();
    }
    // After the failed Query, ds is closed rather than holding the rows fetched before the error.
    EXPECT_FALSE(ds.Active());
    // The connection is still usable.
    conn().Query("SELECT COUNT(*) AS N FROM MEIO", {}, ds);
    EXPECT_EQ(ds.FieldByName("N").AsInteger(), 2);
}
