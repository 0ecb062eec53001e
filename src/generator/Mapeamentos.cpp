/*
 * Builds SQL text fragments that layouts splice into their queries, with the caller's alias or
 * column put in for each %1. It also builds the competence string from the generator's year and
 * month.
 */
#include "generator/Mapeamentos.h"
#include "Funcoes.h"
#include "generator/UGerar.h"

namespace Mapeamentos {

QString TipoFornecedor(const QString &alias)
{
    // Codes other than 01 and 02 fall to ELSE and give '3'; a null CODTIP matches no WHEN, so it
    // gives '3' too.
    return QStringLiteral("CASE WHEN %1.CODTIP = '01' THEN '2' WHEN %1.CODTIP = '02' THEN '1' ELSE '3' END AS TIPO_FORNEC")
        .arg(alias);
}

QString DocumentoSemSeparadores(const QString &coluna)
{
    // Removes only dots, hyphens and slashes, so '123.456.789-00' becomes '12345678900'. Blanks
    // and other marks stay.
    return QStringLiteral("REPLACE(REPLACE(REPLACE(%1,'.',''),'-',''),'/','')").arg(coluna);
}

QString ModalidadeLicitacao(const QString &coluna)
{
    return QStringLiteral("CASE "
                          "WHEN %1 IN ('CCO2','CCO5') THEN '01' "
                          "WHEN %1 IN ('TOM3','TOM6') THEN '02' "
                          "WHEN %1 IN ('CON4','CON7') THEN '03' "
                          "WHEN %1 = 'CS01' THEN '04' "
                          "WHEN %1 = 'PP01' THEN '05' "
                          "WHEN %1 = 'PE01' THEN '06' "
                          "WHEN %1 = 'LEIL' THEN '07' "
                          "ELSE '00' END AS MODALIDADE")
        .arg(coluna);
}

QString NumeroEmpenho(const QString &alias)
{
    return QStringLiteral("COALESCE(%1.NEMPG_XML, %1.NEMPG)").arg(alias);
}

QString UnidadeOrcamentaria(const QString &alias)
{
    return QStringLiteral("%1.PODER||%1.ORGAO||%1.UNIDADE").arg(alias);
}

QString Competencia(const TGerador &G)
{
    // Joins the year text as given with MesRef: year 2017 and month index 2 give "201703". With no
    // valid month index, MesRef is empty and the result is just the year.
    return G.Mexer + G.MesRef();
}

} // namespace Mapeamentos
