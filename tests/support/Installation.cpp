/*
 * Builds an installation in the constructor: the folders, then ZORV.INI, then the databases and
 * the revenue list. The path getters derive every location from m_root and the year, and
 * connection() lazily opens one kept connection on the accounting database that exec and runScript
 * share.
 */
#include "support/Installation.h"

#include "frame/BaseDados.h"
#include "frame/Localizacao.h"
#include "db/DataPacket.h"
#include "db/DataSet.h"
#include "db/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace testsupport {

namespace {
QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString readUtf8(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(f.readAll());
}

// Any old file at path is removed first, so a root reused across runs gets a fresh database; the
// scripts run in order on one connection, closed before returning.
void createDatabase(const QString &path, const QStringList &scripts)
{
    db::ConnectionParams p;
    p.database = path;
    if (QFileInfo::exists(path))
        QFile::remove(path);
    db::Connection::CreateDatabase(p);
    db::Connection c;
    c.SetParams(p);
    c.Open();
    for (const QString &s : scripts)
        c.ExecuteScript(readUtf8(Installation::scriptPath(s)));
    c.Close();
}
} // namespace

// Absolute paths pass through unchanged; anything else is taken relative to LUMEQ_TEST_SQL_DIR.
QString Installation::scriptPath(const QString &nameOrPath)
{
    if (QFileInfo(nameOrPath).isAbsolute())
        return nameOrPath;
    return QStringLiteral(LUMEQ_TEST_SQL_DIR) + QLatin1Char('/') + nameOrPath;
}

Installation::Installation(InstallationOptions options) : m_opt(std::move(options))
{
    if (m_opt.root.isEmpty()) {
        m_tmp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumeq-inst-XXXXXX"));
        if (!m_tmp->isValid())
            throw std::runtime_error("cannot create a temporary folder for the installation");
        m_root = withSlash(m_tmp->path());
    } else {
        m_root = withSlash(QDir(m_opt.root).absolutePath());
    }
    // mkpath creates missing parents too, so the root and zorvDir() come into being along with
    // these three.
    QDir().mkpath(programDir());
    QDir().mkpath(dataDir());
    QDir().mkpath(tdDir());

    // Keys of [ZORV]; extraIni replaces or adds ("Key=Value").
    std::vector<std::pair<QString, QString>> keys = {
        {QStringLiteral("Ano"), m_opt.year},
        {QStringLiteral("Servidor"), QString()},
        {QStringLiteral("Caminho_Base_Dados"), zorvDir()},
        {QStringLiteral("Diretorio_Servidor"), zorvDir()},
        {QStringLiteral("DLL"), QString()},
    };
    for (const QString &line : m_opt.extraIni) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        auto it = std::find_if(keys.begin(), keys.end(),
                               [&](const auto &kv) { return kv.first.compare(key, Qt::CaseInsensitive) == 0; });
        if (it != keys.end())
            it->second = value;
        else
            keys.emplace_back(key, value);
    }
    // The INI is Windows-1252 text with CRLF line ends; a short write counts as a failure.
    QByteArray ini = "[ZORV]\r\n";
    for (const auto &[key, value] : keys)
        ini += win1252::encode(key + QLatin1Char('=') + value) + "\r\n";
    ini += "\r\n[BELQO2013]\r\nBLOCO_NOTAS=\r\n";
    QFile f(iniPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ini) != ini.size())
        throw std::runtime_error("cannot write ZORV.INI");
    f.close();

    // The databases are made after the INI is on disk; TCE_PCASP.FDB and the revenue list only
    // when their options are set.
    createDatabase(databasePath(), m_opt.zorvScripts);
    if (m_opt.pcaspDatabase)
        createDatabase(pcaspPath(), m_opt.pcaspScripts);
    if (m_opt.revenueList)
        writeRevenueList(tdDir() + QStringLiteral("QX_RECEITAS_2015.xml"), m_opt.revenueCodes);
}

Installation::~Installation()
{
    if (m_conn)
        m_conn->Close();
}

QString Installation::root() const { return m_root; }
QString Installation::programDir() const { return m_root + QStringLiteral("programa/"); }
QString Installation::zorvDir() const { return m_root + QStringLiteral("ZORV_8/"); }
// For root /tmp/i/ and year 2017 this is /tmp/i/ZORV_8/ARQ2017/, and databasePath() becomes
// /tmp/i/ZORV_8/ARQ2017/ZORV2017.FDB.
QString Installation::dataDir() const { return zorvDir() + QStringLiteral("ARQ") + m_opt.year + QLatin1Char('/'); }
QString Installation::tdDir() const { return zorvDir() + QStringLiteral("GLYMOR/"); }
QString Installation::databasePath() const
{
    return dataDir() + QStringLiteral("ZORV") + m_opt.year + QStringLiteral(".FDB");
}
QString Installation::pcaspPath() const { return tdDir() + QStringLiteral("TCE_PCASP.FDB"); }
QString Installation::iniPath() const { return programDir() + QStringLiteral("ZORV.INI"); }

db::Connection &Installation::connection()
{
    if (!m_conn) {
        m_conn = std::make_unique<db::Connection>();
        db::ConnectionParams p;
        p.database = databasePath();
        m_conn->SetParams(p);
    }
    // A connection that was closed in between is opened again.
    if (!m_conn->Connected())
        m_conn->Open();
    return *m_conn;
}

void Installation::exec(const QString &sql, const std::vector<db::Value> &params)
{
    connection().ExecSQL(sql, params);
}

void Installation::runScript(const QString &nameOrPath)
{
    connection().ExecuteScript(readUtf8(scriptPath(nameOrPath)));
}

std::unique_ptr<TDM> Installation::createDataModule()
{
    // The program folder is set first and DM points at the new module before DataModuleCreate
    // runs, so the handler already sees both.
    SetProgramDir(programDir());
    auto dm = std::make_unique<TDM>();
    DM = dm.get();
    dm->DataModuleCreate();
    return dm;
}

void Installation::writeRevenueList(const QString &path, const std::vector<std::pair<QString, QString>> &codes)
{
    // An in-memory dataset named CDSXML with a 20-character RECEITA and a 200-character NOME field
    // gets one record per pair and is saved with db::SaveToFile.
    db::DataSet ds(QStringLiteral("CDSXML"));
    ds.SetFieldDefs({{QStringLiteral("RECEITA"), db::FieldType::String, 20},
                     {QStringLiteral("NOME"), db::FieldType::String, 200}});
    ds.CreateDataSet();
    for (const auto &[code, name] : codes) {
        ds.Append();
        ds.FieldByName(QStringLiteral("RECEITA")).SetAsString(code);
        ds.FieldByName(QStringLiteral("NOME")).SetAsString(name);
        ds.Post();
    }
    db::SaveToFile(ds, path);
}

} // namespace testsupport
