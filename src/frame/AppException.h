#pragma once
// The global exception handler: every exception that escapes an event handler
// ends here and becomes a Portuguese message box. It recognises the error by
// its class and by the fixed English texts of the dataset layer and the
// database client; for a lost network connection it reopens the main
// database connection after the message.
#include <exception>
#include <functional>

namespace db {
class Connection;
}

void AppException(const std::exception &E);

// Reopens the main database connection (close, then open: the connection
// locates its database again). The data module registers it; until then a
// lost connection only shows its message. Returns the previous one.
using MainConnectionReconnector = std::function<void()>;
MainConnectionReconnector SetMainConnectionReconnector(MainConnectionReconnector reconnector);

// The reconnector of a connection: close (a lost attachment is dropped), then open.
MainConnectionReconnector ReconnectorFor(db::Connection &connection);
