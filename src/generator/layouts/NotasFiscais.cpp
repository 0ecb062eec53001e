// Invoices attached to the month's liquidation parcels, their
// cancellations, and the link of each invoice to its commitment.
#include "db/DataSet.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using namespace Mapeamentos;
using enum Tipo;

// ------------------------------------------------------------------ records

const Registro kNotaFiscal{QStringLiteral("NOTAFISCAL"), 433, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 20, N, col("NOTA")},
    {3, 27, 8, N, col("SERIE")},
    {4, 35, 8, D, col("DTLAN")},
    {5, 43, 1, N, col("TIPO_FORNEC")},
    {6, 44, 14, N, col("INSMF")},
    {7, 58, 120, S, col("NOME")},
    {8, 178, 30, N, col("INEST")},
    {9, 208, 30, S, col("INSCR_MUNICIPAL")},
    {10, 238, 30, S, col("CIDADE")},
    {11, 268, 2, S, col("UF")},
    {12, 270, 3, N, calculado()},  // key kind
    {13, 273, 44, S, col("CHAVE_ESTADUAL")},
    {14, 317, 60, S, col("CHAVE_MUNICIPAL")},
    {15, 377, 16, V, col("BRUTO")},
    {16, 393, 16, V, col("DESCONTO")},
    {17, 409, 16, V, col("VALOR")},
    {18, 425, 3, N, col("TIPO_NOTA")},
    {19, 428, 6, N, competencia()},
}};

// Its first six fields sit at the same positions as in NOTAFISCAL, and the length is the last
// field's end: 189 + 6 - 1 = 194.
const Registro kCancelamentoNotaFiscal{QStringLiteral("CANCELAMENTONOTAFISCAL"), 194, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 20, N, col("NOTA")},
    {3, 27, 8, N, col("SERIE")},
    {4, 35, 8, D, col("DTLAN")},
    {5, 43, 1, N, col("TIPO_FORNEC")},
    {6, 44, 14, N, col("INSMF")},
    {7, 58, 3, N, col("TIPO_NOTA")},
    {8, 61, 8, D, col("DATA_CANCELAMENTO")},
    {9, 69, 120, S, col("MOTIVO")},
    {10, 189, 6, N, competencia()},
}};

// Here the invoice number comes first and the unit moves to position 37; the last field, the
// period at 80 with width 6, ends at 85, the record's length.
const Registro kLiquidacaoNotaFiscal{QStringLiteral("LIQUIDACAONOTAFISCAL"), 85, {
    {1, 1, 20, N, col("NOTA")},
    {2, 21, 8, N, col("SERIE")},
    {3, 29, 8, D, col("DTLAN")},
    {4, 37, 6, N, col("UNIDADE")},
    {5, 43, 4, N, col("ANO_EMPENHO")},
    {6, 47, 10, S, col("EMPENHO")},
    {7, 57, 5, N, col("NUMSUB")},
    {8, 62, 1, N, col("TIPO_FORNEC")},
    {9, 63, 14, N, col("INSMF")},
    {10, 77, 3, N, col("TIPO_NOTA")},
    {11, 80, 6, N, competencia()},
}};

// ------------------------------------------------------------------ queries

// What the three queries share: the first columns up to the supplier's
// document and the invoice type, then `mais`; the joins from the invoice to
// its parcel, commitment, allotment, entity and supplier; the conditions,
// with the amount sign `sinal` (none when empty).
QString consultaNota(const TGerador &G, const QString &selecao, const QString &unidade, const QString &mais,
                     const QString &sinal)
{
    // Every query's fixed columns are, in order, entity, invoice, series, invoice date, unit,
    // supplier kind and supplier document, and `mais` follows them, so a caller that groups by
    // position counts these seven first. The month and year are taken from the parcel's date
    // L.DATAE, not from the invoice's DTLAN, and invoices numbered all zeros are left out.
    return selecao
        + QStringLiteral(" C.EMPRESA, A.NOTA, A.SERIE, A.DTLAN, ") + unidade + QStringLiteral(" AS UNIDADE, ")
        + TipoFornecedor(QStringLiteral("D")) + QStringLiteral(", D.INSMF, ") + mais
        + QStringLiteral(" FROM NOTA A "
                         "INNER JOIN VIEWLIQ L ON L.PKEMP = A.PKEMP AND L.NUMSUB = A.NUMSUB "
                         "INNER JOIN DESPES E ON E.PKEMP = L.PKEMP "
                         "INNER JOIN DESDIS C ON C.FICHA = E.FICHA "
                         "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = C.EMPRESA "
                         "INNER JOIN DESFOR D ON D.CODIF = E.CODIF "
                         "WHERE EXTRACT(MONTH FROM L.DATAE) = ")
        + G.MesSql() + QStringLiteral(" AND EXTRACT(YEAR FROM L.DATAE) = ") + G.AnoSql()
        + (sinal.isEmpty() ? QString() : QStringLiteral(" AND ") + sinal)
        + QStringLiteral(" AND ((C.EXTRA = 'N') OR (C.extra = 'S' AND C.balco LIKE '3211%')) "
                         "AND (A.NOTA <> '000000000000')");
}

// The element is characters 8 and 9 of E.CATEC_ANT; NULLIF turns an empty cut into NULL, so
// C.ELEMENTO is used instead. Elements 30, 32 and 52 give invoice type 1, any other element type
// 2.
const QString kTipoNota = QStringLiteral(
    "CASE WHEN COALESCE(NULLIF(SUBSTRING(E.CATEC_ANT FROM 8 FOR 2),''), C.ELEMENTO) IN ('30','32','52') "
    "THEN '1' ELSE '2' END AS TIPO_NOTA");
// The commitment's former unit when it has one, otherwise the allotment's unit.
const QString kUnidadeDoLocal = QStringLiteral("COALESCE(E.CODLO_ANT, C.CODLO)");

} // namespace

// ====================================================================== writers

void NOTAFISCAL(TGerador &G)
{
    GravaLayout(G, {.registro = kNotaFiscal,
                    .consulta =
                        [](TGerador &G) {
                            // Only positive invoice amounts are read, and the amounts of one
                            // invoice are summed: positions 1 to 15 of the grouping are the seven
                            // shared columns plus the eight from NOME to CHAVE_ESTADUAL, so a
                            // column added before the three sums needs the grouping lengthened.
                            return consultaNota(G, QStringLiteral("SELECT"), kUnidadeDoLocal,
                                                QStringLiteral("D.NOME, D.INEST, D.INSCIM AS INSCR_MUNICIPAL, "
                                                               "D.CEPCI AS CIDADE, D.UF, ")
                                                    + kTipoNota
                                                    + QStringLiteral(", A.CHAVE_NOTA AS CHAVE_MUNICIPAL, "
                                                                     "A.NFE_CHAVE_ACESSO AS CHAVE_ESTADUAL, "
                                                                     "SUM(A.VALOR) AS VALOR, "
                                                                     "SUM(A.VLR_DESCONTO) AS DESCONTO, "
                                                                     "SUM(A.VLR_BRUTO) AS BRUTO"),
                                                QStringLiteral("A.VALOR > 0"))
                                + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15");
                        },
                    .checa = [](TGerador &, db::DataSet &ds, Valores &v) {
                        // A key of blanks counts as given.
                        const QString chave =
                            !ds.FieldByName(QStringLiteral("CHAVE_ESTADUAL")).AsString().isEmpty() ? QStringLiteral("1")
                            : !ds.FieldByName(QStringLiteral("CHAVE_MUNICIPAL")).AsString().isEmpty()
                                ? QStringLiteral("2")
                                : QStringLiteral("3");
                        // Field 12 takes 1 when the state key is present, else 2 when the
                        // municipal key is, else 3; an empty state key with a municipal key gives
                        // 2.
                        v.push_back({12, chave});
                        return true;
                    }});
}

void CANCELAMENTONOTAFISCAL(TGerador &G)
{
    GravaLayout(G, {.registro = kCancelamentoNotaFiscal, .consulta = [](TGerador &G) {
                        // Negative amounts mark cancellations. There is no grouping; DISTINCT
                        // gives one line per distinct row. The cancellation date is the parcel's
                        // date, and the reason is the first 120 characters of its text, the width
                        // of field 9.
                        return consultaNota(G, QStringLiteral("SELECT DISTINCT"), kUnidadeDoLocal,
                                            kTipoNota
                                                + QStringLiteral(", L.DATAE AS DATA_CANCELAMENTO, "
                                                                 "SUBSTRING(L.PRODU FROM 1 FOR 120) AS MOTIVO"),
                                            QStringLiteral("A.VALOR < 0"));
                    }});
}

void LIQUIDACAONOTAFISCAL(TGerador &G)
{
    GravaLayout(G, {.registro = kLiquidacaoNotaFiscal, .consulta = [](TGerador &G) {
                        // There is no sign filter, so positive and cancelled invoices both reach
                        // this file. The unit falls back to the allotment's budget unit instead of
                        // C.CODLO, and the commitment year is ANO_RESTO when set, else the year of
                        // the commitment's date.
                        return consultaNota(
                            G, QStringLiteral("SELECT DISTINCT"),
                            QStringLiteral("COALESCE(E.CODLO_ANT, ") + UnidadeOrcamentaria(QStringLiteral("C"))
                                + QLatin1Char(')'),
                            kTipoNota
                                + QStringLiteral(", COALESCE(E.ANO_RESTO, EXTRACT(YEAR FROM E.DATAE)) AS ANO_EMPENHO, ")
                                + NumeroEmpenho(QStringLiteral("E"))
                                + QStringLiteral(" AS EMPENHO, L.NUMSUB, A.NFE_CHAVE_ACESSO AS CHAVE_ESTADUAL"),
                            QString());
                    }});
}

const std::vector<const Registro *> &RegistrosNotasFiscais()
{
    // Static, so the list is built once and the returned reference stays valid; its order is that
    // of the three writers above.
    static const std::vector<const Registro *> registros{&kNotaFiscal, &kCancelamentoNotaFiscal,
                                                         &kLiquidacaoNotaFiscal};
    return registros;
}
