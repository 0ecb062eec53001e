/*
 * Answers whether a debugger is attached. A check installed through SetDebuggerCheck wins;
 * otherwise the platform is asked, and platforms other than Windows and Linux report false.
 */
#include "Debugger.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <QFile>
#endif

namespace {
std::function<bool()> &check()
{
    static std::function<bool()> c;
    return c;
}

bool platformDebuggerAttached()
{
#if defined(_WIN32)
    return IsDebuggerPresent() != 0;
#elif defined(__linux__)
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        // A nonzero tracer process id after the 10-character label means another process is
        // tracing this one.
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
#else
    return false;
#endif
}
} // namespace

bool DebuggerAttached()
{
    return check() ? check()() : platformDebuggerAttached();
}

void SetDebuggerCheck(std::function<bool()> c)
{
    check() = std::move(c);
}
