// Builds the demo installation of scripts/run in the folder given on the
// command line: "ZORV.INI" in its program folder, the year's accounting
// databases (2017 and 2015), "TCE_PCASP.FDB" and the court's revenue-code list, all from SQL.
#include "support/Demo.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "uso: %s PASTA\n", qPrintable(args.value(0)));
        return 2;
    }
    const QString root = QDir(args.at(1)).absolutePath();
    try {
        // 2015 first, so that the INI is left on 2017; set Ano=2015 in
        // ZORV.INI to see the chart-of-accounts file of the older layout.
        { testsupport::Installation older(testsupport::DemoOptions(root, QStringLiteral("2015"))); }
        testsupport::Installation inst(testsupport::DemoOptions(root));
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(inst.programDir())));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Não foi possível criar a instalação de demonstração em %s: %s\n", qPrintable(root),
                     e.what());
        return 1;
    }
    return 0;
}
