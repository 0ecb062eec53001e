#pragma once
// Shared pieces of the accounting group's writers (chart, balances, detail).
#include "generator/Mapeamentos.h"
#include <QString>
#include <vector>

namespace db { class DataSet; }

namespace contabil {

// A record field with an optional adjustment of the column's value before Ret.
struct CampoAjustado {
    Campo campo;
    QString (*ajuste)(const QString &) = nullptr;
};

// The line of the dataset's current row.
QString Linha(db::DataSet &ds, const std::vector<CampoAjustado> &campos);

// Level of an account of CONPLA_TCE `alias`: '01' to '08' by the first of
// N1..N8 that equals the account, else '09'.
QString ExpressaoNivel(const QString &alias);
// Parent of an account of CONPLA_TCE `alias`: the first of N7..N1 that is
// not the account itself and is an account of the chart, else ''.
QString ExpressaoContaSuperior(const QString &alias);

} // namespace contabil
