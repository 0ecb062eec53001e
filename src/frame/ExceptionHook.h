#pragma once
// The application-wide exception hook: every exception that escapes an event
// handler ends here (the window layer catches them where Qt delivers events).
#include <exception>
#include <functional>

using ExceptionHook = std::function<void(const std::exception &)>;

// Installs the hook; returns the previous one.
ExceptionHook SetExceptionHook(ExceptionHook hook);
bool ExceptionHookInstalled();

// Hands an exception to the hook; without one, shows its text in a plain box.
void HandleApplicationException(const std::exception &e);
