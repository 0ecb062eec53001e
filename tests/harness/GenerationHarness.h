#pragma once
// One generation through the real generator window, offscreen, as a click on
// "&Gerar Arquivos" makes it; every message box is answered with its default
// button. Prints "box: CAPTION | TEXT" per box, "file: NAME | LINES | SIZE |
// STATUS | IMAGE" per file-list row and "errors: N".
#include <QStringList>
#include <QTextStream>
#include <functional>

class TFrmGerar;

// Arguments as on the command line (without the program name). Returns 0 when
// the run ended, 1 when an exception ended it, 2 for bad arguments. The
// application object must exist. `prepara` runs on the shown window before
// the click (tests put their own layout writers there).
int RunGenerationHarness(const QStringList &args, QTextStream &out, QTextStream &err,
                         const std::function<void(TFrmGerar &)> &prepara = {});
