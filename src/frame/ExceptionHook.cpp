/*
 * Keeps one process-wide hook in a function-local static. HandleApplicationException drops EAbort,
 * hands other exceptions to the hook, and otherwise shows them in a box.
 */
#include "ExceptionHook.h"
#include "MessageSeam.h"
#include "db/Exceptions.h"

namespace {
ExceptionHook &hook()
{
    static ExceptionHook h;
    return h;
}
} // namespace

ExceptionHook SetExceptionHook(ExceptionHook h)
{
    ExceptionHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

bool ExceptionHookInstalled()
{
    return bool(hook());
}

void HandleApplicationException(const std::exception &e)
{
    if (dynamic_cast<const EAbort *>(&e))
        return;  // already told
    if (hook()) {
        hook()(e);
        return;
    }
    const auto *ex = dynamic_cast<const Exception *>(&e);
    // Exception's own Message is preferred over what().
    ShowMessage(QString(), ex ? ex->Message() : QString::fromUtf8(e.what()), MsgIcon::Error);
}
