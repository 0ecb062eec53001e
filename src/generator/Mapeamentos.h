#pragma once
// Court fields that many layouts compute the same way: SQL fragments for the
// query side and small functions for the program side. Table aliases vary from
// layout to layout, so the fragments take them.
#include <QString>

class TGerador;

namespace Mapeamentos {

// Person kind of a supplier (DESFOR.CODTIP): "01" -> '2', "02" -> '1', else '3';
// selected as TIPO_FORNEC and written with kind "N", width 1.
QString TipoFornecedor(const QString &alias = QStringLiteral("D"));

// CPF/CNPJ with its separators stripped in the query.
QString DocumentoSemSeparadores(const QString &coluna);

// Court tender modality from MODLIC, selected as MODALIDADE ("00" for any
// code not listed); written with kind "N", width 2.
QString ModalidadeLicitacao(const QString &coluna = QStringLiteral("A.MODLIC"));

// Commitment number: NEMPG_XML when not null, else NEMPG (kind "S", width 10).
QString NumeroEmpenho(const QString &alias = QStringLiteral("A"));

// Budget unit as power, organ and unit of the allotment or budget row.
QString UnidadeOrcamentaria(const QString &alias);

// Fiscal year and the two digits of the reference month ("201703"); written
// with kind "N", width 6.
QString Competencia(const TGerador &G);

} // namespace Mapeamentos
