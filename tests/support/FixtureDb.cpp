/*
 * Builds a throwaway Firebird database: the constructor makes a temporary folder, creates the
 * database file in it and runs each named script through connection(), whose single kept
 * connection later calls reuse.
 */
#include "support/FixtureDb.h"
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testsupport {

FixtureDb::FixtureDb(const QStringList &scripts, const QString &fileName)
    : m_dir(QDir::tempPath() + QStringLiteral("/lumeq-fixture-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the fixture database");
    m_folder = m_dir.path();
    m_path = m_dir.filePath(fileName);
    // The scripts run through connection(), so the connection opened here stays open for the
    // fixture's life.
    db::Connection::CreateDatabase(params());
    for (const QString &s : scripts)
        runScriptFile(s);
}

FixtureDb::~FixtureDb()
{
    // Closed in the body, before any member is destroyed, so the connection is shut before m_dir
    // removes the folder holding the database file.
    if (m_conn)
        m_conn->Close();
}

const QString &FixtureDb::folder() const
{
    return m_folder;
}

db::ConnectionParams FixtureDb::params() const
{
    db::ConnectionParams p;
    p.database = m_path;
    return p;
}

db::Connection &FixtureDb::connection()
{
    if (!m_conn) {
        m_conn = std::make_unique<db::Connection>();
        m_conn->SetParams(params());
    }
    // Open() is called on every call, not only when the connection is first made.
    m_conn->Open();
    return *m_conn;
}

void FixtureDb::runScriptFile(const QString &name)
{
    runScript(readSqlFile(name));
}

void FixtureDb::runScript(const QString &text)
{
    connection().ExecuteScript(text);
}

QString FixtureDb::sqlFile(const QString &name)
{
    return QStringLiteral(LUMEQ_TEST_SQL_DIR) + QLatin1Char('/') + name;
}

QString FixtureDb::readSqlFile(const QString &name)
{
    QFile f(sqlFile(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + sqlFile(name)).toStdString());
    return QString::fromUtf8(f.readAll());
}

} // namespace testsupport
