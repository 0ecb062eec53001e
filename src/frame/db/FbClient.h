#pragma once
// Private to the Firebird access layer: the client library loaded by name,
// status vectors turned into EIBInterBaseError, and small RAII helpers.
#include "db/Exceptions.h"
#include <firebird/Interface.h>
#include <QByteArrayView>
#include <QString>

namespace db::fb {

// One loaded client library. Never unloaded: the library keeps threads and
// engine plugins of its own that do not survive an unload.
struct Client {
    Firebird::IMaster *master = nullptr;
    Firebird::IUtil *util = nullptr;
    Firebird::IProvider *dispatcher = nullptr;
    using InterpretFn = ISC_LONG (*)(ISC_SCHAR *, unsigned int, const ISC_STATUS **);
    using SqlCodeFn = ISC_LONG (*)(const ISC_STATUS *);
    InterpretFn interpret = nullptr;
    SqlCodeFn sqlcode = nullptr;

    // True once the process is exiting: the library shuts itself down then,
    // so handles still held by static objects must be dropped, not closed.
    bool exiting() const;
};

// Code carried by the error of a client library that cannot be loaded: the
// one Firebird itself reports when no provider can serve a request.
constexpr intptr_t kLibraryErrorCode = isc_unavailable;

// Loads (once per name) the client library; an empty name is the default one.
// Returns nullptr and the reason when it cannot be loaded.
Client *loadClient(const QString &library, QString *error);
// Same, raising EIBInterBaseError.
Client *requireClient(const QString &library);

// File names go to the client library in the system's 8-bit encoding of
// file names (UTF-8 here, the ANSI code page on Windows); its messages quote
// them back in the same encoding.
QByteArray clientFileName(const QString &path);
QString clientText(QByteArrayView bytes);

// Raises our own failure (no server status) with one code.
[[noreturn]] void raise(intptr_t code, const QString &message);
// Raises the failure held by a status vector; `boundValues` when the call
// converted bound parameter values.
[[noreturn]] void raiseVector(const Client &client, const intptr_t *vector, bool boundValues = false);

// A status object of the client library, checked after each call.
class Status {
public:
    explicit Status(const Client &client)
        : m_client(client), m_raw(client.master->getStatus()), m_wrapper(m_raw) {}
    ~Status() { m_raw->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *get() { return &m_wrapper; }
    bool failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check(bool boundValues = false)
    {
        if (failed())
            raiseVector(m_client, m_wrapper.getErrors(), boundValues);
    }
    const Client &client() const { return m_client; }

private:
    const Client &m_client;
    Firebird::IStatus *m_raw;
    Firebird::CheckStatusWrapper m_wrapper;
};

} // namespace db::fb
