// Payments of the month and their reversals, the amounts withheld from them
// and the payment of withheld amounts.
#include "db/DataSet.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using namespace Mapeamentos;
using enum Tipo;

// ------------------------------------------------------------------ records

// The paying account stands in fields 7 to 9; the three accounts after it
// are written as zeros and blanks.
const Registro kPagamentoMensal{QStringLiteral("PAGAMENTOMENSAL"), 155, {
    {1, 1, 5, N, fixo("0")},
    {2, 6, 4, N, col("ANO_EMPENHO")},
    {3, 10, 6, N, col("UNIDADE")},
    {4, 16, 10, S, col("NEMPG")},
    {5, 26, 16, V, col("VAPAG")},
    {6, 42, 8, D, col("DTLAN")},
    {7, 50, 4, N, col("BANCO")},
    {8, 54, 6, N, col("AGENCIA")},
    {9, 60, 10, S, col("CONTA")},
    {10, 70, 4, N, fixo("0")},
    {11, 74, 6, N, fixo("0")},
    {12, 80, 10, S, vazio()},
    {13, 90, 4, N, fixo("0")},
    {14, 94, 6, N, fixo("0")},
    {15, 100, 10, S, vazio()},
    {16, 110, 4, N, fixo("0")},
    {17, 114, 6, N, fixo("0")},
    {18, 120, 10, S, vazio()},
    {19, 130, 8, D, col("DTLAN")},
    {20, 138, 8, D, col("DTLAN")},
    {21, 146, 5, N, col("ORDPG")},
    {22, 151, 5, N, col("NUMLIQ")},
}};

// Fields run back to back from column 1, each starting where the previous one ends. Field 9 covers
// columns 60 and 61, so the record ends at the 61 given after its name. Every col name here is an
// alias that the reversal query selects.
const Registro kAnulacaoPagamentoMensal{QStringLiteral("ANULACAOPAGAMENTOMENSAL"), 61, {
    {1, 1, 4, N, col("ANO_EMPENHO")},
    {2, 5, 6, N, col("UNIDADE")},
    {3, 11, 10, S, col("NEMPG")},
    {4, 21, 5, N, col("LIQORIG")},
    {5, 26, 5, N, col("OPORIG")},
    {6, 31, 5, N, col("OPESTORNO")},
    {7, 36, 16, V, col("VAPAG")},
    {8, 52, 8, D, col("DTLAN")},
    {9, 60, 2, S, fixo("NS")},
}};

// Filled by consultaRetencao2014 or consultaRetencao, which both select every alias named here.
// Field 10 starts at 93 with width 5, so it ends at 97, the stated length.
const Registro kRetencaoEmpenho{QStringLiteral("RETENCAOEMPENHO"), 97, {
    {1, 1, 5, Pronto, fixo("00000")},
    {2, 6, 4, N, col("ANO_EMPENHO")},
    {3, 10, 6, N, col("UNIDADE")},
    {4, 16, 10, S, col("EMPENHO")},
    {5, 26, 4, N, exercicio()},
    {6, 30, 34, S, col("BALCO_TCE")},
    {7, 64, 16, V, col("VLR_RET")},
    {8, 80, 8, D, col("DT_PAG")},
    {9, 88, 5, N, col("OPORIG")},
    {10, 93, 5, N, col("LIQORIG")},
}};

// Same fields as the withholding record, plus TIPODOC in columns 98 to 100. Here the account
// column is BALCO, as consultaPagamentoRetencao names it, not BALCO_TCE.
const Registro kPagamentoRetencaoEmpenho{QStringLiteral("PAGAMENTORETENCAOEMPENHO"), 100, {
    {1, 1, 5, Pronto, fixo("00000")},
    {2, 6, 4, N, col("ANO_EMPENHO")},
    {3, 10, 6, N, col("UNIDADE")},
    {4, 16, 10, S, col("EMPENHO")},
    {5, 26, 4, N, exercicio()},
    {6, 30, 34, S, col("BALCO")},
    {7, 64, 16, V, col("VLR_RET")},
    {8, 80, 8, D, col("DT_PAG")},
    {9, 88, 5, N, col("OPORIG")},
    {10, 93, 5, N, col("LIQORIG")},
    {11, 98, 3, S, col("TIPODOC")},
}};

// ------------------------------------------------------------------ queries

// The twins over the payment apportionment: a payment or its reversal.
QString consultaPagamento(const TGerador &G, bool anulacao)
{
    // UNIDADE takes the commitment's CODLO_ANT and falls back to the budget line's CODLO only when
    // CODLO_ANT is null. These three columns are grouping positions 1 to 3 in both variants.
    const QString inicio = QStringLiteral("SELECT R.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, "
                                          "COALESCE(A.CODLO_ANT, B.CODLO) AS UNIDADE, ");
    // Adds NEMPG and DTLAN as two more grouping keys. They land at positions 6 and 7 in the
    // payment query and at 7 and 8 in the reversal.
    const QString nempg = NumeroEmpenho(QStringLiteral("A")) + QStringLiteral(" AS NEMPG, R.DTLAN, ");
    // Each INNER JOIN drops an apportionment row that has no match, for example one whose CONTA is
    // absent from DESCON. The trailing space lets the caller append further joins or WHERE
    // directly.
    const QString juncoes = QStringLiteral("FROM RATEIO_PAGAMENTO R "
                                           "INNER JOIN DESPES A ON A.PKEMP = R.PKEMP "
                                           "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                           "INNER JOIN DESCON C ON C.CONTA = R.CONTA "
                                           "INNER JOIN DESSUB D ON D.pkemp = R.pkemp AND D.numsub = R.numsub ");
    // Payment: only positive apportioned values are kept, summed per order, liquidation,
    // commitment, date and account. The ordinals 1 to 10 cover every column except VAPAG, the
    // 11th, so selecting another column means extending the list.
    if (!anulacao)
        return inicio + QStringLiteral("R.ordpg AS ORDPG, D.numliq AS NUMLIQ, ") + nempg
            + QStringLiteral("C.BANCO, C.AGENCIA, C.CONTA, SUM(R.VALOR) AS VAPAG ") + juncoes
            + QStringLiteral("WHERE (B.EXTRA = 'N') AND R.valor > 0") + QStringLiteral(" AND ") + noMes(G, QStringLiteral("R.DTLAN"))
            + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    // Reversal: only negative values are kept, and their sum is negated, so -100 and -50 give 150.
    // The inner joins keep only reversals whose liquidation is in VIEWLIQ and whose NUMSUBA leads
    // to a SUBORD row, which supplies OPORIG. A null NUMLIQ becomes 0, and the ordinals 1 to 8
    // leave out only VAPAG.
    return inicio + QStringLiteral("R.ordpg AS OPESTORNO, COALESCE(D.NUMLIQ,0) AS LIQORIG, F.ORDPG AS OPORIG, ")
        + nempg + QStringLiteral("(SUM(R.VALOR) * -1) AS VAPAG ") + juncoes
        + QStringLiteral("INNER JOIN VIEWLIQ E ON E.PKEMP = D.PKEMP AND E.NUMSUB = D.NUMLIQ "
                         "INNER JOIN SUBORD F ON F.PKEMP = A.PKEMP AND F.NUMSUB = D.NUMSUBA "
                         "WHERE (B.EXTRA = 'N') AND R.valor < 0")
        + QStringLiteral(" AND ") + noMes(G, QStringLiteral("R.DTLAN")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
}

// The account that receives a withheld amount.
const QString kContaRetencao =
    QStringLiteral("CASE WHEN C.EXTRA = 'S' THEN C.BALCO_TCE ELSE REC.BALCO_PATRIM END AS BALCO_TCE, ");

// What every withholding query selects after its first three columns, up to
// the payment date.
QString colunasRetencao()
{
    // Uses aliases A and B and, through kContaRetencao, C and REC, so the calling query must
    // introduce DES, A and kJuncoesRetencao. The four columns fill positions 4 to 7. The trailing
    // comma makes the caller continue with DT_PAG, the 8th grouping key, and the sum.
    return kContaRetencao + QStringLiteral("EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
        + UnidadeOrcamentaria(QStringLiteral("B")) + QStringLiteral(" AS UNIDADE, ")
        + NumeroEmpenho(QStringLiteral("A")) + QStringLiteral(" AS EMPENHO, ");
}

// Its ON clauses read DES and A, so it must follow the joins that introduce them. RECEIT is LEFT
// joined, so a withholding with no REC row is kept with BALCO_PATRIM null. BALCO_TCE is then null
// too, unless C.EXTRA is 'S'.
const QString kJuncoesRetencao = QStringLiteral(
    "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
    "INNER JOIN RECDIS C ON C.FICHA = DES.FICHA "
    "LEFT JOIN RECEIT REC ON REC.PKEMP = DES.PKEMP AND REC.NUMSUB = DES.NUMSUB AND REC.FICHA = DES.FICHA ");

// Fiscal year 2014: withholdings of the month's apportioned payments.
QString consultaRetencao2014(const TGerador &G)
{
    // Sums the withholdings per payment, dated by the apportionment's DTLAN. Rows whose CHEQN
    // contains DESCON are filtered out, and the inner join to CONPLA_TCE drops accounts that have
    // no court row.
    return QStringLiteral("SELECT R.EMPRESA, R.ordpg AS OPORIG, D.numliq AS LIQORIG, ") + colunasRetencao()
        + QStringLiteral("R.DTLAN AS DT_PAG, SUM(DES.VALOR) AS VLR_RET "
                         "FROM DESCSUB DES "
                         "INNER JOIN RATEIO_PAGAMENTO R ON R.PKEMP = DES.PKEMP AND R.numsub = DES.NUMSUB "
                         "INNER JOIN DESPES A ON A.PKEMP = R.PKEMP "
                         "INNER JOIN DESSUB D ON D.pkemp = DES.pkemp AND D.numsub = DES.numsub ")
        + kJuncoesRetencao
        + QStringLiteral("INNER JOIN CONPLA_TCE CP ON CP.balco = C.balco_tce "
                         "WHERE B.EXTRA = 'N' AND R.CHEQN NOT LIKE '%DESCON%'")
        + QStringLiteral(" AND ") + noMes(G, QStringLiteral("R.DTLAN")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
}

// Other years: withholdings by the payment order's date, netted with the
// annulments made in the month.
QString consultaRetencao(const TGerador &G)
{
    // The first inner branch sums positive withholdings of orders whose ORDPAG DTPAG falls in the
    // month. The second sums negative ones whose parcel PARC_AN was paid in the month, reported
    // under the liquidation and order of the parcel its NUMSUBA points to. The outer query adds
    // the branches per eight keys, so 100 and -30 become 70 only when DT_PAG also matches.
    // CONPLA_TCE is LEFT joined and not selected, so it removes no row.
    return QStringLiteral("SELECT EMPRESA, OPORIG, LIQORIG, BALCO_TCE, ANO_EMPENHO, UNIDADE, EMPENHO, DT_PAG, "
                          "SUM(VLR_RET) AS VLR_RET FROM ("
                          "SELECT R.EMPRESA, R.ordpg AS OPORIG, P.numliq AS LIQORIG, ")
        + colunasRetencao()
        + QStringLiteral("R.DTPAG AS DT_PAG, SUM(DES.VALOR) AS VLR_RET "
                         "FROM DESCSUB DES "
                         "INNER JOIN DESSUB P ON P.PKEMP = DES.PKEMP AND P.NUMSUB = DES.NUMSUB "
                         "INNER JOIN VIEWLIQ V ON V.PKEMP = P.PKEMP AND V.NUMSUB = P.NUMLIQ "
                         "INNER JOIN DESPES A ON A.PKEMP = V.PKEMP ")
        + kJuncoesRetencao
        + QStringLiteral("LEFT JOIN SUBORD G ON G.PKEMP = P.PKEMP AND G.NUMSUB = P.NUMSUB "
                         "LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG "
                         "LEFT JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE "
                         "WHERE B.EXTRA = 'N' AND DES.VALOR > 0")
        + QStringLiteral(" AND ") + noMes(G, QStringLiteral("R.DTPAG"))
        + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
                         "UNION ALL "
                         "SELECT R.EMPRESA, R.ORDPG AS OPORIG, PARC_ORIG.NUMLIQ AS LIQORIG, ")
        + colunasRetencao()
        + QStringLiteral("PARC_AN.DTPAG AS DT_PAG, SUM(DES.VALOR) AS VLR_RET "
                         "FROM DESCSUB DES "
                         "INNER JOIN DESSUB PARC_AN ON PARC_AN.PKEMP = DES.PKEMP AND PARC_AN.NUMSUB = DES.NUMSUB "
                         "INNER JOIN DESSUB PARC_ORIG ON PARC_ORIG.PKEMP = PARC_AN.PKEMP "
                         "AND PARC_ORIG.NUMSUB = PARC_AN.NUMSUBA "
                         "INNER JOIN VIEWLIQ V ON V.PKEMP = PARC_ORIG.PKEMP AND V.NUMSUB = PARC_ORIG.NUMLIQ "
                         "INNER JOIN DESPES A ON A.PKEMP = V.PKEMP ")
        + kJuncoesRetencao
        + QStringLiteral("LEFT JOIN SUBORD G ON G.PKEMP = PARC_ORIG.PKEMP AND G.NUMSUB = PARC_ORIG.NUMSUB "
                         "LEFT JOIN ORDPAG R ON R.ORDPG = G.ORDPG "
                         "LEFT JOIN CONPLA_TCE CP ON CP.BALCO = C.BALCO_TCE "
                         "WHERE B.EXTRA = 'N' AND DES.VALOR < 0")
        + QStringLiteral(" AND ") + noMes(G, QStringLiteral("PARC_AN.DTPAG"))
        + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8) TB GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
}

QString consultaPagamentoRetencao(const TGerador &G)
{
    // GROUP BY 1 to 9 covers every column except VLR_RET, the 10th. TIPODOC at position 8 is a
    // constant, so it never splits a group.
    return QStringLiteral("SELECT R.EMPRESA, R.ordpg AS OPORIG, D.numliq AS LIQORIG, "
                          "coalesce(CP.codigo_tce_sup, CP.codigo_tce) AS BALCO, "
                          "EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
        + UnidadeOrcamentaria(QStringLiteral("B")) + QStringLiteral(" AS UNIDADE, ")
        + NumeroEmpenho(QStringLiteral("A"))
        + QStringLiteral(" AS EMPENHO, '' AS TIPODOC, R.DTLAN AS DT_PAG, SUM(DES.VALOR) AS VLR_RET "
                         "FROM DESCSUB DES "
                         "INNER JOIN RATEIO_PAGAMENTO R ON R.PKEMP = DES.PKEMP AND R.numsub = DES.NUMSUB "
                         "INNER JOIN DESPES A ON A.PKEMP = R.PKEMP "
                         "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                         "INNER JOIN RECDIS C ON C.FICHA = DES.FICHA "
                         "INNER JOIN DESSUB D ON D.pkemp = DES.pkemp AND D.numsub = DES.numsub "
                         "INNER JOIN CONPLA_TCE CP ON CP.balco = C.balco_tce "
                         "WHERE R.ID = -1 "
                         "AND (B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) NOT IN ('3211','3237')) "
                         "AND R.CHEQN NOT LIKE '%DESCON%'")
        + QStringLiteral(" AND ") + noMes(G, QStringLiteral("R.DTLAN")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9");
}

} // namespace

// ====================================================================== writers

void PAGAMENTOMENSAL(TGerador &G)
{
    // The query builder handed to GravaLayout takes only the generator, so the lambda fixes
    // anulacao to false. The reversal writer below fixes it to true.
    GravaLayout(G, {.registro = kPagamentoMensal,
                    .consulta = [](TGerador &G) { return consultaPagamento(G, false); }});
}

void ANULACAOPAGAMENTOMENSAL(TGerador &G)
{
    GravaLayout(G, {.registro = kAnulacaoPagamentoMensal,
                    .consulta = [](TGerador &G) { return consultaPagamento(G, true); }});
}

void RETENCAOEMPENHO(TGerador &G)
{
    GravaLayout(G, {.registro = kRetencaoEmpenho, .consulta = [](TGerador &G) {
                        // Only a Mexer exactly equal to "2014" picks the DTLAN-based query. Every
                        // other value takes the DTPAG-based query with negative withholdings
                        // netted in. The test runs each time the builder is called.
                        return G.Mexer == QLatin1String("2014") ? consultaRetencao2014(G) : consultaRetencao(G);
                    }});
}

void PAGAMENTORETENCAOEMPENHO(TGerador &G)
{
    // consultaPagamentoRetencao already has the builder's shape, so it is passed without a
    // wrapper.
    GravaLayout(G, {.registro = kPagamentoRetencaoEmpenho, .consulta = consultaPagamentoRetencao});
}

const std::vector<const Registro *> &RegistrosPagamentos()
{
    // Built once, on the first call. The pointers refer to this file's constants, which live for
    // the whole program.
    static const std::vector<const Registro *> registros{&kPagamentoMensal, &kAnulacaoPagamentoMensal,
                                                         &kRetencaoEmpenho, &kPagamentoRetencaoEmpenho};
    return registros;
}
