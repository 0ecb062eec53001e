#pragma once
// A layout writer for the tests, following the frame of every layout: one
// line per row of TESTE_REM (tests/sql/generator_sintetico.sql) of the chosen
// entity, and a log entry for each row whose name is empty (always the same
// problem) or begins with "ERRO" (a problem of its own per row).
#include "db/Value.h"
#include <QString>
#include <functional>
#include <vector>

class TGerador;

namespace testsupport {

struct LayoutTeste {
    QString nome = QStringLiteral("EMPENHO");
    QString sql = QStringLiteral("SELECT EMPRESA, CODIGO, NOME, VALOR FROM TESTE_REM ");
    std::vector<db::Value> params;
    bool filtro = true;
    int *linhasLidas = nullptr;  // rows the loop went through

    void operator()(TGerador &G) const;
};

// Gives G a run list in which the layout `nome` is written by `escritor`
// (an empty one writes nothing).
void SubstituiLayout(TGerador &G, const QString &nome, std::function<void(TGerador &)> escritor);

// Inserts `n` rows of entity `empresa` into TESTE_REM: CODIGO 1..n, NOME
// "NOME <i>", VALOR i,50.
QString InsereLinhasTeste(int empresa, int n, int primeiroCodigo = 1);

} // namespace testsupport
