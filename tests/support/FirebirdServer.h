#pragma once
// A private Firebird 3 server for the tests that reach databases as
// "host:path": the Debian server binary, run by this process with its own
// root folder, configuration, lock folder and security database (holding the
// product's login), listening on a free port of 127.0.0.1 only. Stopped and
// removed with the object.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class FirebirdServer {
public:
    // Starts the server and waits until its port answers; throws
    // std::runtime_error saying why when it cannot.
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    int port() const { return m_port; }
    // "127.0.0.1/<port>": the host as a connection string (and the INI's
    // "Servidor") names it.
    QString host() const;
    // host() + ':' + path: a database of this machine reached through the server.
    QString database(const QString &path) const;
    // The server's private folder (configuration, security database, logs).
    QString folder() const { return m_dir.path(); }
    bool running() const;
    // Stops the server and starts it again on the same port (a server
    // restarted under its clients); throws std::runtime_error when it cannot.
    void restart();

    // A loopback port nobody listens on at the moment of asking.
    static int freePort();

private:
    void prepare();
    void writeConfig();
    void createLogin();
    bool start(int port, QString *why);
    void stop();

    QTemporaryDir m_dir;
    QString m_root;
    int m_port = 0;
    long long m_pid = -1;
};

} // namespace testsupport
