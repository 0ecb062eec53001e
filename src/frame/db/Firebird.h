#pragma once
// Access to Firebird through its own client interface (firebird/Interface.h).
// The client library is loaded at run time by name; a plain database path
// opens the file through the embedded engine, "host:path" reaches a server.
// Text is WIN1252, dialect 3, every statement runs read-committed, and every
// failure raises EIBInterBaseError with the server's status codes.
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "db/Value.h"
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// The platform's default client library ("fbclient.dll" on Windows,
// "libfbclient.so.2" elsewhere).
QString defaultClientLibrary();

// The product's login: settings whose defaults are the product's fixed values.
// Never written to a log, a message or a file.
QString configuredUser();
QString configuredPassword();
void setConfiguredLogin(const QString &user, const QString &password);

struct ConnectionParams {
    QString database;       // path, or host:path
    QString user;           // empty: configuredUser()
    QString password;       // empty: configuredPassword()
    QString role;
    QString charset = QStringLiteral("WIN1252");
    QString clientLibrary;  // empty: defaultClientLibrary()
    int dialect = 3;
};

// True when the named client library can be loaded (empty name: the default).
bool canLoadClientLibrary(const QString &library, QString *error = nullptr);

class Cursor;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    ConnectionParams &Params();
    void SetParams(ConnectionParams p);

    // Runs each time the connection is about to open (locating the database).
    std::function<void(Connection &)> BeforeConnect;

    void Open();              // runs BeforeConnect, then attaches
    void Close();             // rolls back an open explicit transaction
    bool Connected() const;

    // Explicit read-committed transaction; without one each statement runs
    // and commits in a transaction of its own.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Statements with bound parameters ('?'). Each opens the connection first
    // when it is closed.
    int ExecSQL(const QString &sql, const std::vector<Value> &params = {});
    void Query(const QString &sql, const std::vector<Value> &params, DataSet &into);
    std::unique_ptr<Cursor> OpenCursor(const QString &sql, const std::vector<Value> &params = {});

    // Runs a script of statements separated by ';' (quotes, comments and
    // SET TERM respected); used for fixtures and demo data.
    void ExecuteScript(const QString &script);

    // Creates a new database file (dialect 3, default charset WIN1252).
    static void CreateDatabase(const ConnectionParams &params, int pageSize = 8192);
    static void DropDatabase(const ConnectionParams &params);

private:
    friend class Cursor;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Streaming access to one result, for callers that do not keep the rows.
class Cursor {
public:
    ~Cursor();
    const std::vector<FieldDef> &Fields() const;
    bool Fetch();                 // false at the end
    bool IsNull(int col) const;
    Value Get(int col) const;
    void Close();

private:
    friend class Connection;
    Cursor();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Fills datasets from a connection (the provider of a dataset chain).
class ConnectionProvider : public Provider {
public:
    explicit ConnectionProvider(Connection &c) : m_conn(c) {}
    void fill(DataSet &ds, const QString &commandText, const std::vector<Value> &params) override;

private:
    Connection &m_conn;
};

} // namespace db
