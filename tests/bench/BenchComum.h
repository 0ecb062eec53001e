#pragma once
// What the layout benchmarks share: sizes from the environment and a
// generator set up for a March run of entity 1 over one group.
#include "BaseDados.h"
#include "generator/UGerar.h"
#include "support/Installation.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace bench {

// A size from the environment variable `variavel`, else `padrao`.
inline int tamanho(const char *variavel, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(variavel, &ok);
    return ok && v > 0 ? v : padrao;
}

// The synthetic installation of a layout benchmark, a folder for its files
// and the data module, opened once the rows are in (`abreModulo`).
struct Ambiente {
    std::unique_ptr<testsupport::Installation> inst;
    std::unique_ptr<TDM> dm;
    QTemporaryDir saida;

    explicit Ambiente(const QStringList &scripts)
    {
        testsupport::InstallationOptions o;
        o.zorvScripts << scripts;
        inst = std::make_unique<testsupport::Installation>(o);
    }
    void abreModulo()
    {
        inst->connection().Close();
        dm = inst->createDataModule();
    }
};

// G as the driver leaves it before the group's first layout.
inline void prepara(TGerador &G, const QString &pasta, TGerador::Grupo grupo, const QString &tipoREM)
{
    G.EdPasta = pasta + QLatin1Char('/');
    G.Mexer = QStringLiteral("2017");
    G.EMPRESA = QStringLiteral("1");
    G.MES = QStringLiteral("'03'");
    G.CbMesIndex = 2;
    G.TipoREM = tipoREM;
    for (int g = 0; g < TGerador::QtdGrupos; ++g)
        G.Grupos[size_t(g)] = g == grupo;
    G.PreencheEscolheArq();
    G.ReiniciaLog();
}

// The main of a benchmark that prints a summary of its own after the runs
// (`resumo`, which also releases what the runs shared).
inline int principal(int argc, char **argv, const std::function<void()> &resumo)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    resumo();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
