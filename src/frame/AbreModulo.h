#pragma once
#include <QString>

// Starts a whole command line ("editor \"c:/dir/file.rem\"") as a program of
// its own and does not wait for it. True when the program started.
bool AbreModulo(const QString &Caminho);
