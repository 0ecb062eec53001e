#include "support/LayoutTeste.h"
#include "Funcoes.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"

namespace testsupport {

void LayoutTeste::operator()(TGerador &G) const
{
    G.ArqREM = nome + QStringLiteral(".REM");
    if (!G.Cria_Arquivo())
        return;
    G.SQL(sql, filtro, params);
    db::DataSet &cds = G.CDS();
    static const std::vector<Campo> registro{Coluna(QStringLiteral("N"), 6, QStringLiteral("CODIGO")),
                                             Coluna(QStringLiteral("S"), 20, QStringLiteral("NOME")),
                                             Coluna(QStringLiteral("V"), 12, QStringLiteral("VALOR"))};
    while (!cds.Eof()) {
        if (linhasLidas)
            ++*linhasLidas;
        const QString n = cds.FieldByName(QStringLiteral("NOME")).AsString();
        if (Empty(n))
            G.Log(QStringLiteral("NOME NÃO PODE SER VAZIO"), QStringLiteral("MÓDULO TESTE - CADASTRO"), cds.RecNo());
        else if (n.startsWith(QStringLiteral("ERRO")))
            G.Log(QStringLiteral("REGISTRO COM ERRO: ") + n, QStringLiteral("MÓDULO TESTE - CADASTRO ") + n,
                  cds.RecNo());
        G.GravaLinha(Registro(cds, registro));
        G.Incrementa();
    }
    G.Fechar_Arquivo();
}

QString InsereLinhasTeste(int empresa, int n, int primeiroCodigo)
{
    return QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                          "INSERT INTO TESTE_REM (EMPRESA, CODIGO, NOME, VALOR) VALUES (%2, %3 + :I, "
                          "'NOME ' || (%3 + :I), %3 + :I + 0.5); I = I + 1; END END")
        .arg(n)
        .arg(empresa)
        .arg(primeiroCodigo);
}

} // namespace testsupport
