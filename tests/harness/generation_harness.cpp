// generation-harness: one generation through the real generator window,
// offscreen; see harness/GenerationHarness.h.
#include "harness/GenerationHarness.h"
#include "ui/Application.h"
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int rc = RunGenerationHarness(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return rc;
}
