// Commitments, their reversals, liquidations and their annulments.
#include "db/DataSet.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using namespace Mapeamentos;
using enum Tipo;

// Logged when a commitment's FONCODIGO holds only blanks or control characters. The check still
// returns true, so the line is written with the source field as it came.
const QString kFonteVazia = QStringLiteral("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO");
// Prefix of the log's location. The check appends the commitment number and a closing parenthesis,
// so the text ends like "... (EMPENHO N° 123)".
const QString kOndeEmpenho = QStringLiteral("MÓDULO CONTAS - EMPENHO - (EMPENHO N° ");

// ------------------------------------------------------------------ records

const Registro kEmpenho{QStringLiteral("EMPENHO"), 1095, {
    {1, 1, 3, N, col("SUBFUNCAO")},
    {2, 4, 4, N, col("ANO_EMPENHO")},
    {3, 8, 6, N, col("UNIDADE")},
    {4, 14, 10, S, col("EMPENHO")},
    {5, 24, 1, N, col("CATEGORIA")},
    {6, 25, 1, N, col("GRUPO")},
    {7, 26, 2, N, col("MODALIDADE")},
    {8, 28, 2, N, col("ELEMENTO")},
    {9, 30, 10, N, col("FONCODIGO")},
    {10, 40, 7, N, col("PROJATIV")},
    {11, 47, 10, S, vazio()},
    {12, 57, 4, N, vazio()},
    {13, 61, 16, V, col("VADEM")},
    {14, 77, 640, C, col("HISTO")},
    {15, 717, 1, N, col("TIPO_EMPENHO")},
    {16, 718, 8, D, col("DATAE")},
    {17, 726, 18, S, vazio()},
    {18, 744, 16, S, vazio()},
    {19, 760, 8, S, vazio()},
    {20, 768, 1, N, col("TIPO_FORNEC")},
    {21, 769, 50, C, col("NOME")},
    {22, 819, 14, N, col("DOC")},
    {23, 833, 34, S, vazio()},
    {24, 867, 16, S, vazio()},
    {25, 883, 33, S, vazio()},
    {26, 916, 1, N, col("TIPO_PROJATIV")},
    {27, 917, 1, N, col("PRESTACAO")},
    {28, 918, 16, S, vazio()},
    {29, 934, 4, N, col("PROGRAMA")},
    {30, 938, 2, N, col("DESDOBRO")},
    {31, 940, 2, N, col("FUNCAO")},
    {32, 942, 150, C, col("NOME_DESDOBRO")},
    {33, 1092, 1, N, col("EMPENHO_FOLHA")},
    {34, 1093, 1, N, col("DECORRENTE_TRANSF_VOLUNT")},
    {35, 1094, 1, N, col("DECORRENTE_LICITACAO")},
    {36, 1095, 1, N, col("DECORRENTE_CONTRATO")},
}};

// The widths add up to the declared 176: 5+4+6+10+6+8+16+120+1. Field 1 is a Pronto constant, so
// "00000" goes in unformatted. It must still be exactly 5 characters, or LinhaRegistro throws.
const Registro kEstornoEmpenho{QStringLiteral("ESTORNOEMPENHO"), 176, {
    {1, 1, 5, Pronto, fixo("00000")},
    {2, 6, 4, N, col("ANO_EMPENHO")},
    {3, 10, 6, N, col("UNIDADE")},
    {4, 16, 10, S, col("EMPENHO")},
    {5, 26, 6, N, col("NUMESTORNO")},
    {6, 32, 8, D, col("DT_ESTORNO")},
    {7, 40, 16, V, col("VALOR")},
    {8, 56, 120, S, col("MOTIVO")},
    {9, 176, 1, S, col("LIQUIDADA")},
}};

// The widths add up to 63: 5+4+6+10+8+16+1+8+5. Field 4 reads NEMPG, the alias that
// consultaLiquidacao gives the commitment number.
const Registro kLiquidacao{QStringLiteral("LIQUIDACAO"), 63, {
    {1, 1, 5, Pronto, fixo("00000")},
    {2, 6, 4, N, col("ANO_EMPENHO")},
    {3, 10, 6, N, col("UNIDADE")},
    {4, 16, 10, S, col("NEMPG")},
    {5, 26, 8, D, col("DATAE")},
    {6, 34, 16, V, col("VALOR")},
    {7, 50, 1, N, col("TIPO_LIQ")},
    {8, 51, 8, S, vazio()},
    {9, 59, 5, N, col("NUMSUB")},
}};

// The widths add up to 54: 4+6+10+5+8+16+5. Unlike the other three records, this one opens with
// the year and has no leading constant.
const Registro kAnulacaoLiquidacao{QStringLiteral("ANULACAOLIQUIDACAO"), 54, {
    {1, 1, 4, N, col("ANO_EMPENHO")},
    {2, 5, 6, N, col("UNIDADE")},
    {3, 11, 10, S, col("NEMPG")},
    {4, 21, 5, N, col("LIQORIG")},
    {5, 26, 8, D, col("DATAE")},
    {6, 34, 16, V, col("VALOR")},
    {7, 50, 5, N, col("NUMANULACAO")},
}};

// ------------------------------------------------------------------ queries

// The court's commitment kind of a TPEM column (any other code: "1").
QString tipoEmpenho(const QString &tpem)
{
    // Only WHEN branches, with no CASE, ELSE or END, so callers wrap them and add the '1' default
    // themselves. The trailing blank keeps the next concatenated keyword apart. arg fills every
    // %1, so passing "A.TPEM" yields "WHEN A.TPEM IN ('OR', 'AD') THEN '1' WHEN A.TPEM = 'ES'
    // ...".
    return QStringLiteral("WHEN %1 IN ('OR', 'AD') THEN '1' WHEN %1 = 'ES' THEN '2' WHEN %1 = 'GL' THEN '3' ")
        .arg(tpem);
}

// The aliases must match the col() names in kEmpenho, because LinhaRegistro looks each column up
// by name. EMPRESA is selected for the frame's entity filter.
QString consultaEmpenho(const TGerador &G)
{
    // For an AN or DA row, the kind comes from the commitment at A.PKEMPA, through a subquery over
    // non-extra fichas. If that subquery finds no row, the value is NULL. DECORRENTE_CONTRATO
    // gives '1' rather than '3' when E has no match, because comparing with NULL is not true. Rows
    // need a positive VADEM, a non-extra ficha and a type other than 'RD'.
    return QStringLiteral("SELECT B.EMPRESA, B.FUNCAO, B.SUBFUNCAO, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
        + UnidadeOrcamentaria(QStringLiteral("B")) + QStringLiteral(" AS UNIDADE, ")
        + NumeroEmpenho(QStringLiteral("A"))
        + QStringLiteral(" AS EMPENHO, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, "
                         "B.FONCODIGO, B.PROJATIV, B.PROGRAMA, "
                         "CASE WHEN A.FOLHA_CTRL_ID IS NOT NULL THEN 'S' ELSE 'N' END AS EMPENHO_FOLHA, "
                         "CAST(SUBSTRING(A.PRODU FROM 1 FOR 254) AS VARCHAR(254)) AS HISTO, "
                         "CASE ")
        + tipoEmpenho(QStringLiteral("A.TPEM"))
        + QStringLiteral("WHEN A.TPEM IN ('AN', 'DA') THEN (SELECT CASE ") + tipoEmpenho(QStringLiteral("DES.TPEM"))
        + QStringLiteral("ELSE '1' END FROM DESPES DES INNER JOIN DESDIS DESD ON DESD.FICHA = DES.FICHA "
                         "WHERE DES.PKEMP = A.PKEMPA AND DES.VADEM > 0 AND DESD.EXTRA = 'N') "
                         "ELSE '1' END AS TIPO_EMPENHO, A.DATAE, ")
        + TipoFornecedor(QStringLiteral("C"))
        + QStringLiteral(", C.NOME, C.INSMF AS DOC, PA.TIPO AS TIPO_PROJATIV, CA.NOME AS NOME_DESDOBRO, "
                         "'S' AS PRESTACAO, "
                         "CASE WHEN E.CONVENIO IS NOT NULL THEN '1' WHEN A.TRANSFENTIDADE IS NOT NULL THEN '2' "
                         "ELSE '3' END AS DECORRENTE_TRANSF_VOLUNT, "
                         "CASE WHEN A.LICIT LIKE '%DISPEN%' OR A.LICIT LIKE '%INEXIGIBILIDADE%' THEN '3' "
                         "WHEN A.NUMLIC IS NOT NULL THEN '2' ELSE '1' END AS DECORRENTE_LICITACAO, "
                         "CASE WHEN A.CONTRATO IS NOT NULL THEN "
                         "(CASE WHEN B.EMPRESA <> E.EMPRESA THEN '3' ELSE '1' END) "
                         "ELSE '2' END AS DECORRENTE_CONTRATO, A.VADEM "
                         "FROM DESPES A "
                         "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                         "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
                         "LEFT JOIN DESHIS D ON D.HISTO = A.HISTO "
                         "LEFT JOIN CADCONV E ON E.CONVENIO = A.CONVENIO "
                         "LEFT JOIN CADLIC F ON F.NUMLIC = A.NUMLIC "
                         "LEFT JOIN TABPROJATIV PA ON PA.PROJATIV = B.PROJATIV "
                         "LEFT JOIN TABCATEC CA ON CA.CATEC = COALESCE(A.CATEC_ANT, A.CATEC) "
                         "WHERE B.EXTRA = 'N' AND ")
        + noMes(G, QStringLiteral("A.DATAE")) + QStringLiteral(" AND A.VADEM > 0 AND A.TPEM <> 'RD'");
}

// The negative AN or DA rows of the month. consultaEmpenho takes only positive VADEM, so these
// rows are never also written as commitments.
QString consultaEstornoEmpenho(const TGerador &G)
{
    // VALOR is negated so the amount is written positive. The number comes from the original
    // commitment (C, via PKEMPA), preferring NEMPG_XML. When no original is found, it falls back
    // to the reversal's own NEMPG. LIQUIDADA is 'S' when the original has any positive row in
    // VIEWLIQ.
    return QStringLiteral("SELECT B.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
        + UnidadeOrcamentaria(QStringLiteral("B"))
        + QStringLiteral(" AS UNIDADE, COALESCE(C.NEMPG_XML,C.NEMPG,A.NEMPG) AS EMPENHO, A.PKEMP AS NUMESTORNO, "
                         "A.DATAE AS DT_ESTORNO, A.VADEM * -1 AS VALOR, SUBSTRING(A.PRODU FROM 1 FOR 120) AS MOTIVO, "
                         "CASE WHEN (SELECT DISTINCT V.PKEMP FROM VIEWLIQ V WHERE V.PKEMP = C.PKEMP AND V.VADEM > 0) "
                         "IS NULL THEN 'N' ELSE 'S' END AS LIQUIDADA "
                         "FROM DESPES A "
                         "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                         "LEFT JOIN DESPES C ON C.PKEMP = A.PKEMPA "
                         "WHERE B.extra = 'N' AND A.TPEM IN ('AN', 'DA') AND A.VADEM < 0 AND ")
        + noMes(G, QStringLiteral("A.DATAE"));
}

// The twins over the liquidation view: a liquidation or its annulment.
QString consultaLiquidacao(const TGerador &G, bool anulacao)
{
    // Both modes select seven plain columns before the SUM, so GROUP BY 1 to 7 covers every
    // non-aggregate column. View rows that agree on all seven are summed into one line. UNIDADE
    // prefers the commitment's CODLO_ANT over the ficha's CODLO.
    QString colunas = QStringLiteral("SELECT C.EMPRESA, EXTRACT(YEAR FROM B.DATAE) AS ANO_EMPENHO, "
                                     "COALESCE(B.CODLO_ANT, C.CODLO) AS UNIDADE, ")
        + NumeroEmpenho(QStringLiteral("B")) + QStringLiteral(" AS NEMPG, ");
    // An annulment's LIQORIG is the NUMSUB of the view row on the same PKEMP whose NUMSUBA equals
    // the annulment's NUMSUB. Its summed amount is negated. For a liquidation, TIPO_LIQ is '2'
    // only for an extra ficha with balco 3211% and RPROC 'N'.
    colunas += anulacao
        ? QStringLiteral("D.NUMSUB AS LIQORIG, A.NUMSUB AS NUMANULACAO, A.DATAE, (SUM(A.VADEM) * -1) AS VALOR ")
        : QStringLiteral("A.NUMSUB, A.DATAE, CASE WHEN C.extra = 'S' AND C.balco LIKE '3211%' AND C.RPROC = 'N' "
                         "THEN '2' ELSE '1' END AS TIPO_LIQ, SUM(A.VADEM) AS VALOR ");
    // The sign of VADEM splits the two: positive rows are liquidations and negative rows are
    // annulments. Only liquidations also admit extra fichas whose balco starts with 3211.
    return colunas
        + QStringLiteral("FROM VIEWLIQ A "
                         "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                         "INNER JOIN DESDIS C ON C.FICHA = b.FICHA ")
        + (anulacao ? QStringLiteral("LEFT JOIN VIEWLIQ D ON D.PKEMP = A.PKEMP AND D.NUMSUBA = A.NUMSUB ") : QString())
        + QStringLiteral("WHERE ") + noMes(G, QStringLiteral("A.DATAE"))
        + (anulacao ? QStringLiteral(" AND (C.EXTRA = 'N') AND A.VADEM < 0 ")
                    : QStringLiteral(" AND (C.EXTRA = 'N' OR (C.extra = 'S' AND C.balco LIKE '3211%')) "
                                     "AND A.VADEM > 0 "))
        + QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7");
}

} // namespace

// ====================================================================== writers

void EMPENHO(TGerador &G)
{
    // Only the check is added to the plain frame. It reads columns by name on each row,
    // independently of LinhaRegistro's cached indices.
    GravaLayout(G, {.registro = kEmpenho,
                    .consulta = consultaEmpenho,
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &) {
                        // VazioAparado treats blanks and C1 controls as empty, because they are
                        // written as blanks anyway.
                        if (VazioAparado(ds.FieldByName(QStringLiteral("FONCODIGO")).AsString()))
                            G.Log(kFonteVazia,
                                  kOndeEmpenho + ds.FieldByName(QStringLiteral("EMPENHO")).AsString()
                                      + QLatin1Char(')'),
                                  ds.RecNo());
                        // Always true, so a missing source is reported through G.Log with the
                        // row's RecNo but never drops the line.
                        return true;
                    }});
}

void ESTORNOEMPENHO(TGerador &G)
{
    GravaLayout(G, {.registro = kEstornoEmpenho, .consulta = consultaEstornoEmpenho});
}

// LIQUIDACAO and ANULACAOLIQUIDACAO share consultaLiquidacao. The lambda fixes the flag to fit
// Layout's one-argument consulta.
void LIQUIDACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kLiquidacao,
                    .consulta = [](TGerador &G) { return consultaLiquidacao(G, false); }});
}

void ANULACAOLIQUIDACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kAnulacaoLiquidacao,
                    .consulta = [](TGerador &G) { return consultaLiquidacao(G, true); }});
}

const std::vector<const Registro *> &RegistrosEmpenhos()
{
    // Built on the first call and kept for the program's life. It points at the namespace-scope
    // records, listed in the order of the four writers above.
    static const std::vector<const Registro *> registros{&kEmpenho, &kEstornoEmpenho, &kLiquidacao,
                                                         &kAnulacaoLiquidacao};
    return registros;
}
