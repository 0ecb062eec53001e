/*
 * Records a termination request in a flag that only ClearTerminationRequest resets, and passes
 * each request on to an optional handler kept in a function-local static; SetTerminationHandler
 * swaps that handler and returns the previous one.
 */
#include "AppTermination.h"

namespace {
bool g_requested = false;

TerminationHandler &handler()
{
    static TerminationHandler h;
    return h;
}
} // namespace

void Application_Terminate()
{
    g_requested = true;
    if (handler())
        handler()();
}

bool TerminationRequested()
{
    return g_requested;
}

void ClearTerminationRequest()
{
    g_requested = false;
}

TerminationHandler SetTerminationHandler(TerminationHandler h)
{
    TerminationHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}
