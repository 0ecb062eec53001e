#pragma once
// What the layout benchmarks share: sizes from the environment and a
// generator set up for a March run of entity 1 over one group.
#include "generator/UGerar.h"
#include <QString>
#include <QtGlobal>

namespace bench {

// A size from the environment variable `variavel`, else `padrao`.
inline int tamanho(const char *variavel, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(variavel, &ok);
    return ok && v > 0 ? v : padrao;
}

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

} // namespace bench
