#pragma once
#include <QString>
#include <QStringList>

// Starts a whole command line ("editor \"c:/dir/file.rem\"") as a program of
// its own and does not wait for it. True when the program started.
bool AbreModulo(const QString &Caminho);

// Starts the program `Programa` (a path, blanks and all) with `Argumentos`,
// each passed whole, and does not wait for it. True when the program started.
bool AbreModulo(const QString &Programa, const QStringList &Argumentos);
