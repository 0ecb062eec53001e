#pragma once
// Whether a debugger is attached to the program (some internal errors are
// only worth showing to a developer).
#include <functional>

bool DebuggerAttached();

// Replaces the check (tests); an empty function restores the real one.
void SetDebuggerCheck(std::function<bool()> check);
