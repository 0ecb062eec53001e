#pragma once
// Query texts of the accounting-detail file, shared with its tests and its
// benchmark.
#include <QString>

class TGerador;

namespace movcondetalhe {

// Entry classes of the month ("01": 0 to 29, other months 3 to 29), with the
// journal named CONDIA_TCE.
QString FiltroClasses(const QString &mes);

// Accounts with a detail kind (ESPECIFIC) and movement in the month.
QString ConsultaContas(const QString &MES, const QString &Mexer, const QString &movFiltro);

// The detail query of one account around the kind's select and group-by
// fragments. Parameters, in order: the account (twice when
// `filtroDiarioPorConta`), the entity.
QString ConsultaDetalhe(int tipo, const QString &select, const QString &groupBy, const QString &MES,
                        const QString &Mexer, const QString &movFiltro, bool filtroDiarioPorConta);

// The writer. With `filtroDiario` the detail query names the account on the
// journal too, so that its index serves (MOVCONDETALHE always does; without
// it the lines are the same, only slower).
void GravaMovConDetalhe(TGerador &G, bool filtroDiario);

} // namespace movcondetalhe
