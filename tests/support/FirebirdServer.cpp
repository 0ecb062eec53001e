/*
 * Runs a private Firebird 3 server for the tests, under a temporary folder. prepare builds a root
 * that links to the installed server's files but has its own configuration. createLogin then runs
 * the isql utility once, in embedded mode, to make the security database and the configured user.
 * start writes firebird.conf for a port, spawns the server and polls that loopback port until it
 * accepts a connection. The constructor tries up to three freshly chosen ports, restart reuses the
 * current one, and the destructor stops the process. Every failure throws, and on non-Unix systems
 * construction always throws.
 */
#include "support/FirebirdServer.h"

#include "db/Firebird.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
// The spawned child gets a copy of this process's environment, filtered, read through environ.
extern char **environ;
#endif

namespace testsupport {

namespace {

const QString kServerBinary = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
const QString kServerLog = QStringLiteral("/var/log/firebird/firebird3.0.log");
// Appended to every "not found" failure, so the message says what to install.
const char kPackages[] = "install the Debian packages firebird3.0-server and firebird3.0-utils "
                         "(./scripts/test installs them)";
// Start and login are limited by these timeouts while polling. A stop waits kStopGraceMs before
// SIGKILL. kAttempts bounds both the constructor's and restart's retries.
constexpr int kStartTimeoutMs = 10000;
constexpr int kLoginTimeoutMs = 30000;
constexpr int kStopGraceMs = 5000;
constexpr int kAttempts = 3;

// Marked noreturn, so callers such as freePort need no return after it.
[[noreturn]] void fail(const QString &why)
{
    throw std::runtime_error(("cannot start the Firebird test server: " + why).toStdString());
}

// The installed server's own root (plugins, messages, character sets).
QString systemRoot()
{
    // The fixed path is tried first, then /usr/lib/<each folder>/firebird/3.0. The first candidate
    // holding plugins.conf wins, and an empty string means none was found.
    QStringList candidates{QStringLiteral("/usr/lib/firebird/3.0")};
    const QStringList arches = QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &arch : arches)
        candidates << QStringLiteral("/usr/lib/%1/firebird/3.0").arg(arch);
    for (const QString &c : candidates)
        if (QFileInfo::exists(c + QStringLiteral("/plugins.conf")))
            return c;
    return QString();
}

// At most the last 64 KiB is read, so after a seek the first line may be cut. Empty lines are
// dropped and the last `count` are kept. A file that cannot be opened gives an empty string.
QString lastLines(const QString &path, int count)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    if (f.size() > 65536)
        f.seek(f.size() - 65536);
    const QByteArray all = f.readAll();
    QStringList lines = QString::fromLocal8Bit(all).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() > count)
        lines = lines.mid(lines.size() - count);
    return lines.join(QLatin1Char('\n'));
}

// Both a failed open and a short write throw, so no half-written file is ever used.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Doubling each quote yields an SQL string literal; for example a'b becomes 'a''b'.
QString sqlString(QString s)
{
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

#ifdef Q_OS_UNIX

using Env = std::vector<std::pair<std::string, std::string>>;

// Runs `args` with the variables of `env` (other Firebird ones and LC_ALL
// dropped), standard input from `input` (or nothing) and both outputs
// appended to `log`.
pid_t spawn(const QStringList &args, const Env &env, const QString &input, const QString &log)
{
    // Everything the child touches is made before the fork.
    std::vector<std::string> argStrings, envStrings;
    // execve does not search PATH, so args.first() must be a full path, as kServerBinary and kIsql
    // are.
    for (const QString &a : args)
        argStrings.push_back(QFile::encodeName(a).toStdString());
    // Every inherited variable starting with FIREBIRD or ISC_, and LC_ALL, is dropped. The private
    // values from `env` are appended after, so the child sees only those.
    for (char **e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("FIREBIRD") && !v.starts_with("ISC_") && !v.starts_with("LC_ALL="))
            envStrings.emplace_back(v);
    }
    for (const auto &[k, v] : env)
        envStrings.push_back(k + '=' + v);
    std::vector<char *> argv, envp;
    for (std::string &s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string &s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    const QByteArray inPath = input.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(input);
    // O_CLOEXEC keeps these descriptors out of any other child. dup2 onto 0, 1 and 2 does not copy
    // the flag, so the standard streams survive the exec.
    const int in = ::open(inPath.constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) {
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            ::close(out);
        fail(QStringLiteral("cannot open the files of %1").arg(args.first()));
    }
    // The parent's pid is read before the fork, so the child can tell its parent died before prctl
    // took effect.
    const pid_t parent = ::getpid();
    // The cap bounds the child's close loop over descriptors.
    const long maxFd = std::min(::sysconf(_SC_OPEN_MAX), 65536L);

    const pid_t pid = ::fork();
    if (pid == 0) {
#ifdef Q_OS_LINUX
        // A test that dies takes its server along.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent is already gone, so no death signal would ever come; the child exits with 127
        // instead of starting an orphaned server.
        if (::getppid() != parent)
            ::_exit(127);
#endif
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // No descriptor of the test (a pipe of the test runner) stays open in the server.
        for (int fd = 3; fd < maxFd; ++fd)
            ::close(fd);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in);
    ::close(out);
    // The parent closes its copies of both files before checking, so a failed fork leaks no
    // descriptor.
    if (pid < 0)
        fail(QStringLiteral("cannot run %1").arg(args.first()));
    return pid;
}

// True when the process ended within `ms` (its wait status in `status`).
bool waitExit(pid_t pid, int ms, int *status)
{
    // The process is polled every 10 ms. ECHILD means it was already reaped and counts as ended,
    // with `status` left unchanged.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const pid_t r = ::waitpid(pid, status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return true;
        if (clock.elapsed() >= ms)
            return false;
        ::usleep(10000);
    }
}

void stopProcess(pid_t pid)
{
    // SIGTERM gets kStopGraceMs (5 s). After that, SIGKILL and a blocking wait make sure the
    // process is gone and reaped.
    int status = 0;
    ::kill(pid, SIGTERM);
    if (!waitExit(pid, kStopGraceMs, &status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

// Turns a wait status into text for failure messages: an exit code, a signal number, or the raw
// value otherwise.
QString describeStatus(int status)
{
    if (WIFEXITED(status))
        return QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return QStringLiteral("signal %1").arg(WTERMSIG(status));
    return QStringLiteral("status %1").arg(status);
}

// Port 0 lets bind pick a free port, which freePort uses.
sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// One connect to loopback; success means something is listening on the port. The socket is closed
// immediately.
bool portAnswers(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// The server and the utility run under the private root and folders, and
// take file names as UTF-8 whatever the test runner's locale.
Env privateEnv(const QString &folder)
{
    // All three folders live under the temporary folder. C.UTF-8 makes file names UTF-8 whatever
    // the caller's locale.
    const auto name = [&](const char *sub) { return QFile::encodeName(folder + QLatin1String(sub)).toStdString(); };
    return {{"FIREBIRD", name("/root")},
            {"FIREBIRD_LOCK", name("/lock")},
            {"FIREBIRD_TMP", name("/tmp")},
            {"LC_ALL", "C.UTF-8"}};
}

#endif

} // namespace

// prepare and createLogin run only once. Each start attempt asks for a new free port, and if all
// three fail, the last reason is thrown.
FirebirdServer::FirebirdServer() : m_dir(QDir::tempPath() + QStringLiteral("/lumeq-fbserver-XXXXXX"))
{
#ifndef Q_OS_UNIX
    fail(QStringLiteral("only the Linux server package is supported"));
#else
    if (!m_dir.isValid())
        fail(QStringLiteral("cannot create a temporary folder"));
    prepare();
    createLogin();
    QString why;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
        if (start(freePort(), &why))
            return;
    fail(why);
#endif
}

// The same port is kept so database strings already handed out stay valid. A 200 ms pause
// separates the three attempts.
void FirebirdServer::restart()
{
    stop();
    QString why;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (start(m_port, &why))
            return;
        ::usleep(200000);  // the old listener's port may still be closing
    }
    fail(why);
}

FirebirdServer::~FirebirdServer()
{
    stop();
}

QString FirebirdServer::host() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

QString FirebirdServer::database(const QString &path) const
{
    return host() + QLatin1Char(':') + path;
}

// Signal 0 only checks that the process exists. m_pid is -1 after stop, so this is false then.
bool FirebirdServer::running() const
{
#ifdef Q_OS_UNIX
    return m_pid > 0 && ::kill(pid_t(m_pid), 0) == 0;
#else
    return false;
#endif
}

// The socket is closed before the server binds, so another process may take the port meanwhile;
// the constructor's retries, each on a new port, cover that case.
int FirebirdServer::freePort()
{
#ifdef Q_OS_UNIX
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        fail(QStringLiteral("no socket for a free port"));
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
                    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0;
    ::close(s);
    if (!ok)
        fail(QStringLiteral("no free port on 127.0.0.1"));
    return ntohs(a.sin_port);
#else
    fail(QStringLiteral("only the Linux server package is supported"));
#endif
}

// The private root: the installed one's files, but its own configuration,
// lock and temporary folders, so nothing is shared with a system server or
// with the embedded engine of the tests.
void FirebirdServer::prepare()
{
    // Both programs and the installed root are checked first, so a missing package fails with an
    // install hint instead of an exec error.
    if (!QFileInfo(kServerBinary).isExecutable())
        fail(QStringLiteral("%1 not found; %2").arg(kServerBinary, QLatin1String(kPackages)));
    if (!QFileInfo(kIsql).isExecutable())
        fail(QStringLiteral("%1 not found; %2").arg(kIsql, QLatin1String(kPackages)));
    const QString system = systemRoot();
    if (system.isEmpty())
        fail(QStringLiteral("no Firebird 3 root folder (plugins.conf) under /usr/lib; %1")
                 .arg(QLatin1String(kPackages)));

    m_root = folder() + QStringLiteral("/root");
    for (const char *sub : {"/root", "/lock", "/tmp"})
        if (!QDir().mkpath(folder() + QLatin1String(sub)))
            fail(QStringLiteral("cannot create %1").arg(folder() + QLatin1String(sub)));
    // Every installed entry is linked except firebird.conf and databases.conf. Those two are
    // written privately: firebird.conf by writeConfig, databases.conf empty below, so no system
    // aliases apply.
    const QStringList entries = QDir(system).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        if (name == QLatin1String("firebird.conf") || name == QLatin1String("databases.conf"))
            continue;
        if (name == QLatin1String("intl")) {
            // The character-set module is not found through a link: copied.
            const QString from = system + QStringLiteral("/intl/"), to = m_root + QStringLiteral("/intl/");
            QDir().mkpath(to);
            for (const QString &f : QDir(from).entryList(QDir::Files))
                if (!QFile::copy(from + f, to + f))
                    fail(QStringLiteral("cannot copy %1 into %2").arg(from + f, to));
            continue;
        }
        if (!QFile::link(system + QLatin1Char('/') + name, m_root + QLatin1Char('/') + name))
            fail(QStringLiteral("cannot link %1 into %2").arg(name, m_root));
    }
    writeFile(m_root + QStringLiteral("/databases.conf"), QByteArray());
}

// The security database with the product's login, made by the utility in
// embedded mode under the private configuration.
void FirebirdServer::createLogin()
{
#ifdef Q_OS_UNIX
    // The user name goes into CREATE USER unquoted, so only a plain identifier is accepted.
    const QString user = db::configuredUser();
    if (!QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$")).match(user).hasMatch())
        fail(QStringLiteral("the login name is not a plain identifier"));
    const QString security = folder() + QStringLiteral("/security3.fdb");
    const QString script = folder() + QStringLiteral("/login.sql");
    const QString log = folder() + QStringLiteral("/isql.log");
    // The password lives in the private folder only while the utility runs.
    writeFile(script, (QStringLiteral("CREATE DATABASE %1;\nCREATE USER %2 PASSWORD %3;\nCOMMIT;\n")
                           .arg(sqlString(security), user, sqlString(db::configuredPassword())))
                          .toUtf8());
    // Owner-only permissions, since the script holds the password.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // isql reads SecurityDatabase from this configuration. The port written here is rewritten by
    // start.
    writeConfig();
    const Env env = privateEnv(folder());
    // CREATE DATABASE names a plain file path, so isql works in embedded mode and needs no running
    // server.
    const pid_t pid = spawn({kIsql, QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"),
                             QStringLiteral("SYSDBA")},
                            env, script, log);
    int status = 0;
    const bool ended = waitExit(pid, kLoginTimeoutMs, &status);
    if (!ended)
        stopProcess(pid);
    // The script is deleted whether or not isql finished, after any stop.
    QFile::remove(script);
    if (!ended)
        fail(QStringLiteral("%1 did not create the login within %2 s").arg(kIsql).arg(kLoginTimeoutMs / 1000));
    // Success needs a zero exit code and the security database on disk; otherwise the log's last
    // 20 lines are shown.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !QFileInfo::exists(security))
        fail(QStringLiteral("%1 could not create the login (%2):\n%3")
                 .arg(kIsql, describeStatus(status), lastLines(log, 20)));
#endif
}

void FirebirdServer::writeConfig()
{
    // IpcName includes the port, so two of these servers never share IPC names. Only loopback is
    // bound, and the security database sits in the private folder.
    const QString conf = QStringLiteral("RemoteServicePort = %1\n"
                                        "RemoteBindAddress = 127.0.0.1\n"
                                        "SecurityDatabase = %2/security3.fdb\n"
                                        "ServerMode = Super\n"
                                        "AuthServer = Srp\n"
                                        "UserManager = Srp\n"
                                        "UdfAccess = None\n"
                                        "IpcName = lumeq_fbserver_%1\n")
                             .arg(m_port)
                             .arg(folder());
    writeFile(m_root + QStringLiteral("/firebird.conf"), conf.toUtf8());
}

// Starts the server on `port` and waits for it to answer.
bool FirebirdServer::start(int port, QString *why)
{
#ifdef Q_OS_UNIX
    // The config and portAnswers must use the same port, so m_port is set before both.
    m_port = port;
    writeConfig();
    const QString log = folder() + QStringLiteral("/server.log");
    const Env env = privateEnv(folder());
    const pid_t pid = spawn({kServerBinary}, env, QString(), log);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs) {
        int status = 0;
        // A server that exits early fails at once, with its own log and the system server log,
        // instead of waiting out the timeout.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            *why = QStringLiteral("%1 ended (%2) before its port %3 answered:\n%4\n%5")
                       .arg(kServerBinary, describeStatus(status))
                       .arg(m_port)
                       .arg(lastLines(log, 20), lastLines(kServerLog, 10));
            return false;
        }
        // m_pid is recorded only once the port answers, so stop and running ignore servers that
        // never started.
        if (portAnswers(m_port)) {
            m_pid = pid;
            return true;
        }
        ::usleep(20000);
    }
    // The process is killed on timeout, so a failed attempt leaves nothing running before the next
    // port is tried.
    stopProcess(pid);
    *why = QStringLiteral("port %1 of 127.0.0.1 did not answer within %2 s:\n%3\n%4")
               .arg(m_port)
               .arg(kStartTimeoutMs / 1000)
               .arg(lastLines(log, 20), lastLines(kServerLog, 10));
    return false;
#else
    Q_UNUSED(port);
    Q_UNUSED(why);
    return false;
#endif
}

void FirebirdServer::stop()
{
#ifdef Q_OS_UNIX
    // m_pid is set to -1 afterwards, so calling stop again, from restart and then the destructor,
    // does nothing.
    if (m_pid > 0)
        stopProcess(pid_t(m_pid));
#endif
    m_pid = -1;
}

} // namespace testsupport
