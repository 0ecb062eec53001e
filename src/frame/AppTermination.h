#pragma once
// Ending the program on request: the code that asks goes on with its
// remaining steps, and the program ends when control next returns to the
// event loop (at once, when the loop has not started yet).
#include <functional>

void Application_Terminate();
bool TerminationRequested();
// Forgets a request (tests).
void ClearTerminationRequest();

// How a request reaches the event loop; the application object installs one.
// Without one only the flag is set.
using TerminationHandler = std::function<void()>;
TerminationHandler SetTerminationHandler(TerminationHandler handler);
