#pragma once
// What the contract and tender layouts share: the period condition, the
// item numbering by the purchase setting, the official-gazette and notice
// publications, the trimmed-empty checks of a row and their hints.
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "db/DataSet.h"
#include <QString>

namespace atosJuridicos {

// Items numbered by ITEM_AG when purchase setting 1 groups them ('1' or
// null), by ITEM otherwise or without that setting.
inline QString sequenciaItem(const QString &alias)
{
    return QStringLiteral("CASE WHEN (SELECT COALESCE(AGRUPACAO, '1') FROM PARAMCOPRAS WHERE ID = 1) = '1' "
                          "THEN %1.ITEM_AG ELSE %1.ITEM END AS SEQITEM")
        .arg(alias);
}

// A column of the tender's first official-gazette publication.
inline QString publicacaoDiario(const QString &coluna, const QString &nome, const QString &alias)
{
    return QStringLiteral("(SELECT FIRST 1 Z.%1 FROM PUBLICLIC Z WHERE Z.NUMLIC = %3.NUMLIC "
                          "AND UPPER(Z.TIPOPUBL) LIKE '%DIÁRIO OFICIAL%') AS %2")
        .arg(coluna, nome, alias);
}

// A column of the tender's first notice publication.
inline QString publicacaoEdital(const QString &coluna, const QString &nome, const QString &alias)
{
    return QStringLiteral("(SELECT FIRST 1 Z.%1 FROM PUBLICLIC Z WHERE Z.NUMLIC = %3.NUMLIC AND Z.EDITAL = 'S') AS %2")
        .arg(coluna, nome, alias);
}

// Procedure kind of a tender: '2' for dispensations and non-requirements.
inline QString tipoProcesso(const QString &alias)
{
    return QStringLiteral("CASE WHEN %1.MODLIC IN ('DIS1','DIS8','INE9') THEN '2' ELSE '1' END AS TIPO_PROC").arg(alias);
}

inline QString texto(db::DataSet &ds, const char *coluna)
{
    return ds.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// Logs `descricao` when the row's column is empty once trimmed; the hint is
// `onde` followed by the key column's value and ")" (no key: `onde` alone).
inline void exige(TGerador &G, db::DataSet &ds, const char *coluna, const QString &descricao, const QString &onde,
                  const char *chave = nullptr)
{
    if (VazioAparado(texto(ds, coluna)))
        G.Log(descricao, chave ? onde + texto(ds, chave) + QLatin1Char(')') : onde, ds.RecNo());
}

// The contracts signed and the amendments registered in the month.
QString ConsultaContrato(const TGerador &G);

inline const QString kProdutoSemUnidade = QStringLiteral("UNIDADE DE MEDIDA DO PRODUTO NÃO PODE SER VAZIO");
inline const QString kOndeProduto = QStringLiteral("MÓDULO COMPRAS - CADASTRO DE PRODUTOS - (PRODUTO N.º ");
inline const QString kOndeLicitacao = QStringLiteral("MÓDULO COMPRAS - CADASTRO DE LICITAÇÕES (LICITAÇÃO N.º ");
inline const QString kOndePublicacao =
    QStringLiteral("MÓDULO COMPRAS - CADASTRO DE LICITAÇÕES - PUBLICAÇÕES (LICITAÇÃO N.º ");
inline const QString kPublicacaoSemData = QStringLiteral("DATA DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO");

} // namespace atosJuridicos
