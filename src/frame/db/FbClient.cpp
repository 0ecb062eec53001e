#include "db/FbClient.h"
#include "db/Firebird.h"
#include "db/Win1252.h"
#include <QFile>
#include <QLibrary>
#include <QStringDecoder>
#include <QMutex>
#include <QStringList>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>

namespace db {

QString defaultClientLibrary()
{
#ifdef Q_OS_WIN
    return QStringLiteral("fbclient.dll");
#else
    return QStringLiteral("libfbclient.so.2");
#endif
}

bool canLoadClientLibrary(const QString &library, QString *error)
{
    return fb::loadClient(library, error) != nullptr;
}

namespace fb {
namespace {

struct Loaded {
    QLibrary library;
    Client client;
};

QMutex g_mutex;
std::map<QString, std::unique_ptr<Loaded>> g_clients;  // failures are not kept: a fix can be retried

using MasterFn = Firebird::IMaster *(*)();

// Set by an exit handler registered after the library was loaded, so it runs
// before the library's own clean-up (handlers run in reverse order).
std::atomic<bool> g_exiting{false};

void markExiting()
{
    g_exiting = true;
}

} // namespace

bool Client::exiting() const
{
    return g_exiting || master->getProcessExiting();
}

Client *loadClient(const QString &library, QString *error)
{
    const QString name = library.trimmed().isEmpty() ? defaultClientLibrary() : library;
    QMutexLocker lock(&g_mutex);
    auto it = g_clients.find(name);
    if (it != g_clients.end())
        return &it->second->client;

    auto loaded = std::make_unique<Loaded>();
    loaded->library.setFileName(name);
    if (!loaded->library.load()) {
        if (error)
            *error = QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird \"%1\": %2")
                         .arg(name, loaded->library.errorString());
        return nullptr;
    }
    auto master = reinterpret_cast<MasterFn>(loaded->library.resolve("fb_get_master_interface"));
    if (!master || !master()) {
        if (error)
            *error = QStringLiteral("A biblioteca \"%1\" não é uma biblioteca cliente do Firebird 3 ou posterior "
                                    "(falta fb_get_master_interface).").arg(name);
        loaded->library.unload();
        return nullptr;
    }
    Client &c = loaded->client;
    c.master = master();
    c.util = c.master->getUtilInterface();
    c.dispatcher = c.master->getDispatcher();
    c.interpret = reinterpret_cast<Client::InterpretFn>(loaded->library.resolve("fb_interpret"));
    c.sqlcode = reinterpret_cast<Client::SqlCodeFn>(loaded->library.resolve("isc_sqlcode"));
    Client *result = &c;
    g_clients.emplace(name, std::move(loaded));
    std::atexit(markExiting);
    return result;
}

Client *requireClient(const QString &library)
{
    QString error;
    Client *c = loadClient(library, &error);
    if (!c)
        raise(kLibraryErrorCode, error);
    return c;
}

QByteArray clientFileName(const QString &path)
{
    return QFile::encodeName(path);
}

QString clientText(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::System);
    const QString text = decoder(bytes);
    // Bytes that are not of that encoding (a value quoted from the data):
    // read as the database's own code page.
    return decoder.hasError() ? win1252::decode(std::string_view(bytes.data(), size_t(bytes.size()))) : text;
}

void raise(intptr_t code, const QString &message)
{
    throw EIBInterBaseError(message, {code}, 0);
}

void raiseVector(const Client &client, const intptr_t *vector, bool boundValues)
{
    // A bound value that does not fit its column fails while the server
    // converts the parameters, wrapped in "Dynamic SQL Error / SQL error code
    // = -303". Unwrapped, it reads (and is translated) as the same value
    // written into the statement text would be: 335544321 and its text.
    if (boundValues && vector[0] == isc_arg_gds && vector[1] == isc_dsql_error && vector[2] == isc_arg_gds &&
        vector[3] == isc_sqlerr && vector[4] == isc_arg_number && vector[5] == -303 && vector[6] == isc_arg_gds)
        vector += 6;
    std::vector<intptr_t> codes;
    for (const intptr_t *p = vector; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(*p++);
        else if (kind == isc_arg_cstring)
            p += 2;
        else
            p += 1;
    }

    // One line per message of the vector, joined by a single line feed, as
    // the error translation looks for names on the line after a message.
    QStringList lines;
    if (client.interpret) {
        char buffer[1024];
        const ISC_STATUS *cursor = vector;
        while (client.interpret(buffer, sizeof buffer, &cursor) > 0)
            lines << clientText(QByteArrayView(buffer));
    }
    if (lines.isEmpty()) {
        for (intptr_t c : codes)
            lines << QStringLiteral("Erro do Firebird %1").arg(qint64(c));
    }
    const int sqlCode = client.sqlcode ? int(client.sqlcode(vector)) : 0;
    throw EIBInterBaseError(lines.join(QLatin1Char('\n')), std::move(codes), sqlCode);
}

} // namespace fb
} // namespace db
