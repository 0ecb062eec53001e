#pragma once
// SQL pieces shared by the accounting group's writers (chart and detail).
#include <QString>

namespace contabil {

// Level of an account of CONPLA_TCE `alias`: '01' to '08' by the first of
// N1..N8 that equals the account, else '09'.
QString ExpressaoNivel(const QString &alias);
// Parent of an account of CONPLA_TCE `alias`: the first of N7..N1 that is
// not the account itself and is an account of the chart, else ''.
QString ExpressaoContaSuperior(const QString &alias);

} // namespace contabil
