#pragma once
// A fresh Firebird database for one test or suite: created through the
// embedded engine in a temporary folder from SQL scripts of tests/sql/,
// removed again when the object goes.
#include "db/Firebird.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class FixtureDb {
public:
    // Scripts are file names under tests/sql/ (for example "frame.sql"), run in order.
    explicit FixtureDb(const QStringList &scripts = {QStringLiteral("frame.sql")},
                       const QString &fileName = QStringLiteral("fixture.fdb"));
    ~FixtureDb();
    FixtureDb(const FixtureDb &) = delete;
    FixtureDb &operator=(const FixtureDb &) = delete;

    const QString &path() const { return m_path; }
    const QString &folder() const;
    db::ConnectionParams params() const;
    // A connection opened on the database, kept for the fixture's life.
    db::Connection &connection();
    // Runs one more script of tests/sql/ or a script text.
    void runScriptFile(const QString &name);
    void runScript(const QString &text);

    // Full path of a file under tests/sql/.
    static QString sqlFile(const QString &name);
    // Text of a file under tests/sql/ (UTF-8).
    static QString readSqlFile(const QString &name);

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_path;
    std::unique_ptr<db::Connection> m_conn;
};

} // namespace testsupport
