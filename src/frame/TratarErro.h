#pragma once
// Turns the text of an update that the database refused into message boxes.
// Every recognised cause shows its own box, so one text may show several; a
// deadlock also asks the program to end. Always returns true.
#include <QString>

bool Tratar_Erro(const QString &Msg);
