/*
 * Test writer for a fixed layout: operator() hands GravaLayout a query, its parameters and a
 * per-row check that counts rows and logs bad names. SubstituiLayout swaps a writer into a copy of
 * the generator's layout table, and InsereLinhasTeste produces the SQL that fills TESTE_REM.
 */
#include "support/LayoutTeste.h"
#include "Funcoes.h"
#include "db/DataSet.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/LayoutTable.h"
#include "generator/UGerar.h"

namespace testsupport {

void LayoutTeste::operator()(TGerador &G) const
{
    using enum Tipo;
    // The fields span 1 to 6, 7 to 26 and 27 to 38 (1+6=7, 7+20=27, 27+12=39), filling the record
    // length of 38.
    static const Registro registro{QStringLiteral("TESTE"), 38, {
        {1, 1, 6, N, col("CODIGO")},
        {2, 7, 20, S, col("NOME")},
        {3, 27, 12, V, col("VALOR")},
    }};
    // With the default nome the output file is "EMPENHO.REM".
    G.ArqREM = nome + QStringLiteral(".REM");
    // The lambdas capture this, so sql, params and linhasLidas are read at the moment GravaLayout
    // calls them.
    GravaLayout(G, {.registro = registro,
                    .consulta = [this](TGerador &) { return sql; },
                    .parametros = [this](TGerador &) { return params; },
                    .filtroEntidade = filtro,
                    .checa = [this](TGerador &G, db::DataSet &cds, Valores &) {
                        if (linhasLidas)
                            ++*linhasLidas;
                        const QString n = cds.FieldByName(QStringLiteral("NOME")).AsString();
                        if (Empty(n))
                            G.Log(QStringLiteral("NOME NÃO PODE SER VAZIO"), QStringLiteral("MÓDULO TESTE - CADASTRO"),
                                  cds.RecNo());
                        else if (n.startsWith(QStringLiteral("ERRO")))
                            G.Log(QStringLiteral("REGISTRO COM ERRO: ") + n,
                                  QStringLiteral("MÓDULO TESTE - CADASTRO ") + n, cds.RecNo());
                        // Every row returns true, whether it was logged or not.
                        return true;
                    }});
}

void SubstituiLayout(TGerador &G, const QString &nome, std::function<void(TGerador &)> escritor)
{
    std::vector<GrupoEntry> tabela = G.TabelaDeLayouts();
    // Every entry named nome in any group is replaced, and an empty escritor becomes a writer that
    // does nothing; with no match the table is set back unchanged.
    for (GrupoEntry &g : tabela)
        for (LayoutEntry &l : g.layouts)
            if (l.nome == nome)
                l.escritor = escritor ? escritor : [](TGerador &) {};
    G.SetTabelaDeLayouts(std::move(tabela));
}

QString InsereLinhasTeste(int empresa, int n, int primeiroCodigo)
{
    // Only returns the statement text; the caller runs it. Each %3 is replaced: empresa 1, n 3,
    // primeiroCodigo 10 give CODIGO 10 to 12, NOME 'NOME 10' to 'NOME 12' and VALOR 10.5 to 12.5.
    return QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                          "INSERT INTO TESTE_REM (EMPRESA, CODIGO, NOME, VALOR) VALUES (%2, %3 + :I, "
                          "'NOME ' || (%3 + :I), %3 + :I + 0.5); I = I + 1; END END")
        .arg(n)
        .arg(empresa)
        .arg(primeiroCodigo);
}

} // namespace testsupport
