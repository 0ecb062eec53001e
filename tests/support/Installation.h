#pragma once
// A complete local-mode installation in a folder: the program folder with
// "ZORV.INI", the year's accounting database under ZORV_8/ARQ<year>/, the
// chart-of-accounts database and the court's revenue-code list under
// ZORV_8/GLYMOR/. Tests build one in a temporary folder; the demo maker
// builds one in the working tree.
#include "db/Firebird.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

class TDM;

namespace testsupport {

struct InstallationOptions {
    QString year = QStringLiteral("2017");
    // Scripts of the accounting database, run in order: names under tests/sql/
    // or absolute paths.
    QStringList zorvScripts = {QStringLiteral("frame.sql"), QStringLiteral("pcasp_zorv.sql"), QStringLiteral("cliente.sql")};
    // Scripts of "TCE_PCASP.FDB"; no database at all when pcaspDatabase is false.
    bool pcaspDatabase = true;
    QStringList pcaspScripts = {QStringLiteral("pcasp.sql")};
    // The court's revenue-code list "QX_RECEITAS_2015.xml" (RECEITA, NOME).
    bool revenueList = true;
    std::vector<std::pair<QString, QString>> revenueCodes = {
        {QStringLiteral("1112020000"), QStringLiteral("IPTU")},
        {QStringLiteral("1113050100"), QStringLiteral("ISS")},
    };
    // Folder to build in; empty: a new temporary folder, removed afterwards.
    QString root;
    // Lines added to section [ZORV] of the INI ("Key=Value").
    QStringList extraIni;
};

class Installation {
public:
    explicit Installation(InstallationOptions options = {});
    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    QString root() const;         // the installation folder
    QString programDir() const;   // holds ZORV.INI; LOG_ERROS.XML lands here
    QString zorvDir() const;      // .../ZORV_8/
    QString dataDir() const;      // .../ZORV_8/ARQ<year>/ (CaminhoDB "D")
    QString tdDir() const;        // .../ZORV_8/GLYMOR/
    QString databasePath() const; // .../ARQ<year>/ZORV<year>.FDB
    QString pcaspPath() const;    // .../GLYMOR/TCE_PCASP.FDB
    QString iniPath() const;

    // A connection on the accounting database, for setting up and checking.
    db::Connection &connection();
    void exec(const QString &sql, const std::vector<db::Value> &params = {});
    void runScript(const QString &nameOrPath);

    // Points the program folder at programDir() and creates the global DM
    // (running its create handler). The module is destroyed with the
    // returned object.
    std::unique_ptr<TDM> createDataModule();

    // Writes the revenue-code list to the table-definitions folder.
    static void writeRevenueList(const QString &path, const std::vector<std::pair<QString, QString>> &codes);
    static QString scriptPath(const QString &nameOrPath);

private:
    InstallationOptions m_opt;
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_root;
    std::unique_ptr<db::Connection> m_conn;
};

} // namespace testsupport
