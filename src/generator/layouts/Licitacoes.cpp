// Tenders: the tenders and their items, history, quotations, dispensations
// and their items, the suppliers' certificates, the participants, the
// publications and the tenders' commitments.
#include "Funcoes.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/AtosJuridicos.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using namespace atosJuridicos;
using enum Tipo;

// ------------------------------------------------------------------ records

const Registro kLicitacao{QStringLiteral("LICITACAO"), 354, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 18, S, col("PROCLIC")},
    {3, 25, 2, N, col("MODALIDADE")},
    {4, 27, 1, N, col("TIPOLICITA")},
    {5, 28, 2, S, vazio()},
    {6, 30, 1, N, col("NATUREZA")},
    {7, 31, 300, C, col("OBJETO")},
    {8, 331, 1, S, vazio()},
    {9, 332, 16, V, col("VALOR")},
    {10, 348, 1, S, col("TIPOLIC")},
    {11, 349, 6, N, competencia()},
}};

// The fields run end to end, so the last field, starting at 45 with 8 characters, ends at position
// 52, the record's length. NRODIARIO, NROEDITAL and DTEDITAL come from the publication helpers in
// LICITACAOHISTORICO's query, not from CADLIC columns of those names.
const Registro kLicitacaoHistorico{QStringLiteral("LICITACAOHISTORICO"), 52, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 18, S, col("PROCLIC")},
    {3, 25, 6, N, col("NROEDITAL")},
    {4, 31, 8, D, col("DTEDITAL")},
    {5, 39, 6, N, col("NRODIARIO")},
    {6, 45, 8, D, col("DTENV")},
}};

// Fields 7 and 8 take no column; ITEMLICITACAO's check pushes their values, blank or read from
// DTHOM and DTPUB. The last field starts at 412 with 10 characters, so it ends at position 421,
// the record's length.
const Registro kItemLicitacao{QStringLiteral("ITEMLICITACAO"), 421, {
    {1, 1, 18, S, col("PROCLIC")},
    {2, 19, 16, C, col("NROPUBLEDITAL")},
    {3, 35, 8, D, col("DTPUBEDITAL")},
    {4, 43, 5, N, col("SEQITEM")},
    {5, 48, 300, C, col("NOME")},
    {6, 348, 16, V, col("QTDE")},
    {7, 364, 8, D, calculado()},  // DTHOM, empty for modality numbers 4, 5 and 6
    {8, 372, 8, D, calculado()},  // DTPUB, likewise
    {9, 380, 30, C, col("UNID")},
    {10, 410, 2, N, col("STATUSITEM")},
    {11, 412, 10, S, col("LOTELIC")},
}};

// TIPOVALOR is always 'E' in COTACAO's query, and SITUPART is 'V' or 'P'. The last field starts at
// 97 with 10 characters, so it ends at position 106.
const Registro kCotacao{QStringLiteral("COTACAO"), 106, {
    {1, 1, 1, S, col("TIPOVALOR")},
    {2, 2, 18, S, col("PROCLIC")},
    {3, 20, 16, C, col("NROPUBLEDITAL")},
    {4, 36, 8, D, col("DTPUBEDITAL")},
    {5, 44, 1, N, col("TIPO_FORNEC")},
    {6, 45, 14, N, col("DOC")},
    {7, 59, 5, N, col("SEQITEM")},
    {8, 64, 16, V, col("VALORCOTADO")},
    {9, 80, 1, S, col("SITUPART")},
    {10, 81, 16, V, col("QTDE")},
    {11, 97, 10, S, col("LOTELIC")},
}};

// Fields 5, 7 and 8 are always blank. Field 9 is Pronto because the check writes it already
// formatted, either "99999999" or an eight-character date. The last field starts at 911 with 6
// characters, so it ends at position 916.
const Registro kLicitacaoDispensa{QStringLiteral("LICITACAODISPENSA"), 916, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 18, S, col("PROCLIC")},
    {3, 25, 8, D, col("DTABERTURA")},
    {4, 33, 2, N, col("MODALIDADE")},
    {5, 35, 1, S, vazio()},
    {6, 36, 300, C, col("OBJETO")},
    {7, 336, 250, S, vazio()},
    {8, 586, 250, S, vazio()},
    {9, 836, 8, Pronto, calculado()},  // DT_PUBL, "99999999" without publication
    {10, 844, 50, C, col("VEIC_PUBL")},
    {11, 894, 16, V, col("VALOR")},
    {12, 910, 1, S, col("TIPOLIC")},
    {13, 911, 6, N, col("ANOMES")},
}};

// STATUSITEM comes from statusItem, where '4' stands for a refused item. The last field starts at
// 456 with 2 characters, so it ends at position 457.
const Registro kItemLicitacaoDispensa{QStringLiteral("ITEMLICITACAODISPENSA"), 457, {
    {1, 1, 18, S, col("PROCLIC")},
    {2, 19, 1, N, col("TIPO_FORNEC")},
    {3, 20, 14, N, col("DOC")},
    {4, 34, 50, C, col("NOME")},
    {5, 84, 300, C, col("PRODUTO")},
    {6, 384, 16, V, col("QTDE")},
    {7, 400, 10, S, col("LOTELIC")},
    {8, 410, 30, C, col("UNID")},
    {9, 440, 16, V, col("VALOR")},
    {10, 456, 2, N, col("STATUSITEM")},
}};

// TIPO_PROC comes from tipoProcesso, and CNPJCREDOR is the supplier's document with its separators
// removed in SQL. The last field starts at 105 with 8 characters, so it ends at 112.
const Registro kCertidao{QStringLiteral("CERTIDAO"), 112, {
    {1, 1, 18, S, col("PROCLIC")},
    {2, 19, 1, N, col("TIPO_PROC")},
    {3, 20, 14, N, col("CNPJCREDOR")},
    {4, 34, 2, N, col("TIPOCERT_TCE")},
    {5, 36, 1, N, col("TIPO_FORNEC")},
    {6, 37, 60, C, col("DOCNUMCRC")},
    {7, 97, 8, D, col("DATAEMICRC")},
    {8, 105, 8, D, col("DATAFIM")},
}};

// Field 6 is always 14 blank characters, covering positions 85 to 98. Field 7 sits alone at
// position 99, which is also the record's length.
const Registro kParticipanteLicitacao{QStringLiteral("PARTICIPANTELICITACAO"), 99, {
    {1, 1, 18, S, col("PROCLIC")},
    {2, 19, 14, N, col("CNPJCREDOR")},
    {3, 33, 1, N, col("TIPO_FORNEC")},
    {4, 34, 50, C, col("NOME")},
    {5, 84, 1, N, col("PARTICIPANTE")},
    {6, 85, 14, N, vazio()},
    {7, 99, 1, C, col("CONVIDADO")},
}};

// The query cuts NOMPUBL to 50 characters, the width of field 3, which starts at 27 and so ends at
// 76.
const Registro kPublicacao{QStringLiteral("PUBLICACAO"), 76, {
    {1, 1, 18, S, col("PROCLIC")},
    {2, 19, 8, D, col("DTPUB")},
    {3, 27, 50, C, col("NOMPUBL")},
}};

// The single-digit TIPO_PROC at position 39 closes the 39-character record.
const Registro kLicitacaoEmpenho{QStringLiteral("LICITACAOEMPENHO"), 39, {
    {1, 1, 18, S, col("PROCLIC")},
    {2, 19, 10, S, col("EMPENHO")},
    {3, 29, 4, N, col("ANO_EMPENHO")},
    {4, 33, 6, N, col("UNIDADE")},
    {5, 39, 1, N, col("TIPO_PROC")},
}};

// ------------------------------------------------------------------ shared rules

const QString kForaDispensas = QStringLiteral("('DIS1','DIS8','INE9')");

// The budget unit of the cost centre of one of the tender's items.
const QString kUnidadeCentroCusto = QStringLiteral(
    "(SELECT FIRST 1 Z.PODER||Z.ORGAO||COALESCE(Z.UNIDADE,'00') FROM CENTROCUSTO Z "
    "INNER JOIN CADPROLIC X ON X.CODCCUSTO = Z.CODCCUSTO WHERE X.NUMLIC = A.NUMLIC) AS UNIDADE");

// 'L' when the tender's first item has a lot and the judgement is global.
const QString kTipoLic = QStringLiteral(
    "CASE WHEN COALESCE((SELECT FIRST 1 COALESCE(Z.LOTELIC,'') FROM CADPROLIC Z WHERE Z.NUMLIC = A.NUMLIC),'') <> '' "
    "AND UPPER(A.DISCR7) LIKE '%GLOBAL%' THEN 'L' ELSE 'I' END AS TIPOLIC");

// Suppliers of the tender's last session.
QString ultimaSessao(const QString &prolics, const QString &licitacao)
{
    // Returns a join clause ending in a space, so the caller can append the next clause directly.
    // %1 is the PROLICS alias and %2 the CADLIC alias. Only rows of the tender's highest
    // CADLIC_SESSAO session match. A tender with no session gets NULL from MAX, matches nothing
    // and drops out of the calling query.
    return QStringLiteral("INNER JOIN PROLICS %1 ON %1.NUMLIC = %2.NUMLIC AND %1.SESSAO IN "
                          "(SELECT MAX(SS.SESSAO) FROM CADLIC_SESSAO SS WHERE SS.NUMLIC = %2.NUMLIC) ")
        .arg(prolics, licitacao);
}

// Result of item A in session S: its own status row, else its lot's, else
// by the modality number `semStatus` (a CASE on B.COMP ending in END).
QString statusItem(const QString &recusado, const QString &semStatus)
{
    // Needs aliases A for the CADPROLIC item and S for the session joined by ultimaSessao. This
    // form picks the status row of the item itself.
    const QString porItem = QStringLiteral("FROM CADPRO_STATUS W WHERE W.NUMLIC = A.NUMLIC AND W.SESSAO = S.SESSAO "
                                           "AND W.ITEM = A.ITEM");
    // Same as porItem but matched on the item's lot. It is used only when the item has no status
    // row of its own.
    const QString porLote = QStringLiteral("FROM CADPRO_STATUS W WHERE W.NUMLIC = A.NUMLIC AND W.SESSAO = S.SESSAO "
                                           "AND W.LOTELIC = A.LOTELIC");
    // Maps the row's ACEITO: 'D' gives the caller's refused code, 'F' or 'N' gives '3', and
    // anything else gives '1'. That includes a NULL ACEITO, because a simple CASE on NULL falls to
    // ELSE.
    auto aceito = [&](const QString &de) {
        return QStringLiteral("CASE (SELECT W.ACEITO ") + de + QStringLiteral(") WHEN 'D' THEN '") + recusado
            + QStringLiteral("' WHEN 'F' THEN '3' WHEN 'N' THEN '3' ELSE '1' END");
    };
    // The SELECT 'X' subqueries only test whether a row exists, so the item's own status takes
    // precedence over its lot's. semStatus is the fallback. The result already ends in AS
    // STATUSITEM, so callers must not alias it again.
    return QStringLiteral("CASE WHEN (SELECT 'X' ") + porItem + QStringLiteral(") = 'X' THEN ") + aceito(porItem)
        + QStringLiteral(" WHEN (SELECT 'X' ") + porLote + QStringLiteral(") = 'X' THEN ") + aceito(porLote)
        + QStringLiteral(" ELSE ") + semStatus + QStringLiteral(" END AS STATUSITEM");
}

} // namespace

// One line per tender whose DATAE falls in the run's month. Tenders with the dispensation
// modalities in kForaDispensas are left out, since LICITACAODISPENSA writes those.
void LICITACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kLicitacao, .consulta = [](TGerador &G) {
        // TIPOLICITA takes the first matching phrase of DISCR7, so text naming both "MENOR PRECO"
        // and "MAIOR PRECO" yields '1'. CS01 gets blanks, and no match gives '8'. For NATUREZA,
        // price registration wins: REGISTROPRECO 'S' with CHAMADAPUB 'S' still gives '2'.
        return QStringLiteral("SELECT DISTINCT ") + kUnidadeCentroCusto + QStringLiteral(", A.PROCLIC, A.EMPRESA, ")
            + kTipoLic + QStringLiteral(", ") + Mapeamentos::ModalidadeLicitacao(QStringLiteral("A.MODLIC"))
            + QStringLiteral(", "
                             "CASE WHEN A.MODLIC = 'CS01' THEN '' "
                             "WHEN UPPER(A.DISCR7) LIKE '%MENOR PRECO%' THEN '1' "
                             "WHEN UPPER(A.DISCR7) LIKE '%MAIOR PRECO%' THEN '4' "
                             "WHEN UPPER(A.DISCR7) LIKE '%MELHOR TECNICA%' THEN '2' "
                             "WHEN UPPER(A.DISCR7) LIKE '%TECNICA E PRECO%' THEN '3' "
                             "ELSE '8' END AS TIPOLICITA, "
                             "CASE WHEN A.REGISTROPRECO = 'S' THEN '2' "
                             "WHEN A.REGISTROPRECO <> 'S' AND A.CHAMADAPUB <> 'S' THEN '1' "
                             "WHEN A.REGISTROPRECO <> 'S' AND A.CHAMADAPUB = 'S' THEN '3' "
                             "ELSE '1' END AS NATUREZA, "
                             "A.DISCR AS OBJETO, A.VALOR "
                             "FROM CADLIC A "
                             "WHERE A.MODLIC NOT IN ")
            + kForaDispensas + QStringLiteral(" AND ") + noMes(G, QStringLiteral("A.DATAE"));
    }});
}

// Unlike LICITACAO, this query does not exclude the dispensation modalities, so every tender of
// the month gets a history line.
void LICITACAOHISTORICO(TGerador &G)
{
    GravaLayout(G, {.registro = kLicitacaoHistorico,
                    .consulta =
                        [](TGerador &G) {
        // The publication helpers receive the CADLIC alias, so their subqueries correlate with
        // this row's tender.
        const QString a = QStringLiteral("A");
        return QStringLiteral("SELECT DISTINCT ") + kUnidadeCentroCusto
            + QStringLiteral(", A.PROCLIC, A.EMPRESA, A.DTENV, ")
            + publicacaoDiario(QStringLiteral("NROPUBL"), QStringLiteral("NRODIARIO"), a) + QStringLiteral(", ")
            + publicacaoEdital(QStringLiteral("NROPUBL"), QStringLiteral("NROEDITAL"), a) + QStringLiteral(", ")
            + publicacaoEdital(QStringLiteral("DTPUB"), QStringLiteral("DTEDITAL"), a)
            + QStringLiteral(" FROM CADLIC A WHERE ") + noMes(G, QStringLiteral("A.DATAE"));
    },
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &) {
                        // Both checks name the tender by PROCLIC and point to kOndePublicacao,
                        // because both values come from the publication records.
                        exige(G, ds, "NRODIARIO",
                              QStringLiteral("NÚMERO DE PUBLICAÇÃO DE DIÁRIO OFICIAL DA LICITAÇÃO NÃO PODE SER VAZIO"),
                              kOndePublicacao, "PROCLIC");
                        exige(G, ds, "DTEDITAL",
                              QStringLiteral("DATA DE PUBLICAÇÃO DO TIPO EDITAL DA LICITAÇÃO NÃO PODE SER VAZIO"),
                              kOndePublicacao, "PROCLIC");
                        return true;
                    }});
}

// The query has no DISTINCT, and ultimaSessao joins on the tender alone. An item therefore yields
// one row for each PROLICS row of the last session.
void ITEMLICITACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kItemLicitacao,
                    .consulta =
                        [](TGerador &G) {
        const QString b = QStringLiteral("B");
        // B.COMP is selected as MODALIDADE only for the check's modality test. DTPUB is the first
        // publication of the tender that has no EDITAL. When no status row exists, COMP 4 to 7
        // gives status '5', and anything else gives '1'.
        return QStringLiteral("SELECT B.EMPRESA, B.PROCLIC, A.QUAN1 AS QTDE, A.LOTELIC, B.COMP AS MODALIDADE, B.DTHOM, "
                              "(SELECT FIRST 1 Z.DTPUB FROM PUBLICLIC Z WHERE Z.NUMLIC = B.NUMLIC AND Z.EDITAL IS NULL) "
                              "AS DTPUB, ")
            + publicacaoEdital(QStringLiteral("NROPUBL"), QStringLiteral("NROPUBLEDITAL"), b) + QStringLiteral(", ")
            + publicacaoEdital(QStringLiteral("DTPUB"), QStringLiteral("DTPUBEDITAL"), b) + QStringLiteral(", ")
            + sequenciaItem(QStringLiteral("A")) + QStringLiteral(", ")
            + statusItem(QStringLiteral("2"), QStringLiteral("CASE WHEN B.COMP IN ('4','5','6','7') THEN '5' ELSE '1' END"))
            + QStringLiteral(", A.CADPRO, C.UNID1 AS UNID, C.DISC1 AS NOME "
                             "FROM CADPROLIC A "
                             "INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                             "INNER JOIN CADEST C ON C.CADPRO = A.CADPRO ")
            + ultimaSessao(QStringLiteral("S"), b) + QStringLiteral("WHERE B.MODLIC NOT IN ") + kForaDispensas
            + QStringLiteral(" AND ") + noMes(G, QStringLiteral("B.DATAE"));
    },
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &v) {
                        // The unit check comes before the modality branch, so it applies to every
                        // item.
                        exige(G, ds, "UNID", kProdutoSemUnidade, kOndeProduto, "CADPRO");
                        // Modality numbers 4, 5 and 6 have neither homologation nor publication.
                        if (QStringLiteral("04,05,06").contains(StrZero(texto(ds, "MODALIDADE"), 2))) {
                            // StrZero pads the modality to two digits, so a COMP of '4' becomes
                            // "04" and is found in the list. Fields 7 and 8 are then written
                            // blank, and no date is demanded.
                            v.push_back({7, QString()});
                            v.push_back({8, QString()});
                            return true;
                        }
                        // For every other modality, both dates come from the query and both are
                        // checked as required.
                        v.push_back({7, texto(ds, "DTHOM")});
                        v.push_back({8, texto(ds, "DTPUB")});
                        exige(G, ds, "DTPUB", kPublicacaoSemData, kOndePublicacao, "PROCLIC");
                        exige(G, ds, "DTHOM", QStringLiteral("DATA DE HOMOLOGAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"),
                              kOndeLicitacao, "PROCLIC");
                        return true;
                    }});
}

// One quotation per item, supplier and quote, excluding COMP 5 and 6. SITUPART is 'V' when the
// quote's supplier F.CODIF equals VCADORC.GANHOU, and 'P' otherwise. The S join selects no
// columns; it only keeps tenders with PROLICS rows in their last session, and DISTINCT folds the
// repeats it causes.
void COTACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kCotacao, .consulta = [](TGerador &G) {
        const QString b = QStringLiteral("B");
        return QStringLiteral("SELECT DISTINCT ")
            + publicacaoEdital(QStringLiteral("NROPUBL"), QStringLiteral("NROPUBLEDITAL"), b) + QStringLiteral(", ")
            + publicacaoEdital(QStringLiteral("DTPUB"), QStringLiteral("DTPUBEDITAL"), b)
            + QStringLiteral(", 'E' AS TIPOVALOR, B.PROCLIC, H.INSMF AS DOC, A.LOTELIC, B.EMPRESA, ")
            + Mapeamentos::TipoFornecedor(QStringLiteral("H")) + QStringLiteral(", ")
            + sequenciaItem(QStringLiteral("A"))
            + QStringLiteral(", G.VLRUNI AS VALORCOTADO, E.QTD AS QTDE, "
                             "CASE WHEN F.CODIF = G.GANHOU THEN 'V' ELSE 'P' END AS SITUPART "
                             "FROM CADPROLIC A "
                             "INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                             "INNER JOIN CADEST C ON C.CADPRO = A.CADPRO ")
            + ultimaSessao(QStringLiteral("S"), b)
            + QStringLiteral("INNER JOIN CADORC D ON D.NUMORC = A.NUMORC "
                             "INNER JOIN ICADORC E ON E.NUMORC = A.NUMORC AND E.ITEM = A.ITEM "
                             "INNER JOIN FCADORC F ON F.NUMORC = A.NUMORC "
                             "INNER JOIN VCADORC G ON G.NUMORC = A.NUMORC AND G.ITEM = A.ITEM "
                             "INNER JOIN DESFOR H ON H.CODIF = F.CODIF "
                             "WHERE B.COMP NOT IN ('5', '6') AND ")
            + noMes(G, QStringLiteral("B.DATAE"));
    }});
}

// Merges two sources, labelled by TB. The CADLIC branch takes DIS1 and INE9 tenders with an
// adjudication date. The DESPES branch takes positive non-extra commitments linked to DI01 or IN01
// tenders, using the commitment date as the publication date.
void LICITACAODISPENSA(TGerador &G)
{
    GravaLayout(G, {.registro = kLicitacaoDispensa,
                    .consulta =
                        [](TGerador &G) {
        // Builds the six-character ANOMES of field 13, e.g. month 3 gives the year's digits
        // followed by "03", padded through RIGHT('00'||…,2).
        auto anoMes = [](const QString &data) {
            return QStringLiteral("EXTRACT(YEAR FROM %1)||RIGHT('00'||EXTRACT(MONTH FROM %1),2) AS ANOMES").arg(data);
        };
        // UNION pairs columns by position and drops identical rows. Both branches must keep the
        // same column order: TB, EMPRESA, UNIDADE, PROCLIC, DTABERTURA, DT_PUBL, VEIC_PUBL,
        // MODALIDADE, OBJETO, VALOR, TIPOLIC and ANOMES.
        return QStringLiteral("SELECT DISTINCT 'CADLIC' AS TB, A.EMPRESA, ") + kUnidadeCentroCusto
            + QStringLiteral(", A.PROCLIC, A.DATAE AS DTABERTURA, "
                             "(SELECT FIRST 1 CAST(Z.DTPUB AS DATE) FROM PUBLICLIC Z WHERE Z.NUMLIC = A.NUMLIC) "
                             "AS DT_PUBL, "
                             "(SELECT FIRST 1 Z.TIPOPUBL FROM PUBLICLIC Z WHERE Z.NUMLIC = A.NUMLIC) AS VEIC_PUBL, "
                             "CASE WHEN A.MODLIC = 'DIS1' THEN '2' ELSE '3' END AS MODALIDADE, "
                             "A.DISCR AS OBJETO, A.VALOR, ")
            + kTipoLic + QStringLiteral(", ") + anoMes(QStringLiteral("A.DATAE"))
            + QStringLiteral(" FROM CADPRO B "
                             "INNER JOIN CADLIC A ON A.NUMLIC = B.NUMLIC "
                             "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
                             "WHERE A.MODLIC IN ('DIS1', 'INE9') AND A.DTADJ IS NOT NULL AND ")
            + noMes(G, QStringLiteral("A.DATAE"))
            + QStringLiteral(" UNION "
                             "SELECT DISTINCT 'DESPES' AS TB, B.EMPRESA, "
                             "B.PODER||B.ORGAO||COALESCE(B.UNIDADE,'00') AS UNIDADE, CL.PROCLIC, "
                             "A.DATAE AS DTABERTURA, CAST(A.DATAE AS DATE) AS DT_PUBL, '' AS VEIC_PUBL, "
                             "CASE WHEN CL.MODLIC = 'IN01' THEN '3' ELSE '2' END AS MODALIDADE, "
                             "CAST(SUBSTRING(A.PRODU FROM 1 FOR 1080) AS VARCHAR(1080)) AS OBJETO, "
                             "A.VADEM AS VALOR, 'I' AS TIPOLIC, ")
            + anoMes(QStringLiteral("A.DATAE"))
            + QStringLiteral(" FROM DESPES A "
                             "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                             "INNER JOIN CADLICITACAO CL ON CL.NLICITACAO = A.NUMLIC "
                             "INNER JOIN DESFOR D ON D.CODIF = A.CODIF "
                             "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA "
                             "WHERE CL.MODLIC IN ('DI01','IN01') AND B.EXTRA = 'N' AND A.VADEM > 0 AND ")
            + noMes(G, QStringLiteral("A.DATAE"));
    },
                    .checa = [](TGerador &, db::DataSet &ds, Valores &v) {
                        // Without publication the court takes "99999999".
                        const QString data = texto(ds, "DT_PUBL").trimmed();
                        // A blank or whitespace-only date gives the eight nines. Any other date is
                        // formatted by Ret as an eight-character D value, filling the Pronto field
                        // 9.
                        v.push_back({9, data.isEmpty() ? QStringLiteral("99999999") : Ret(QStringLiteral("D"), data, 8)});
                        return true;
                    }});
}

// Items of the tenders with the three dispensation modalities, taking the supplier from the last
// session's PROLICS row (D joined on S.CODIF).
void ITEMLICITACAODISPENSA(TGerador &G)
{
    GravaLayout(G, {.registro = kItemLicitacaoDispensa,
                    .consulta =
                        [](TGerador &G) {
        const QString b = QStringLiteral("B");
        // With no status row, COMP 5 or 6 gives '2', COMP 4 gives '3', COMP 7 gives '4', and
        // anything else gives '1'. A refused status row gives '4' here, against '2' in
        // ITEMLICITACAO.
        return QStringLiteral("SELECT ") + Mapeamentos::TipoFornecedor(QStringLiteral("D"))
            + QStringLiteral(", D.NOME, D.INSMF AS DOC, B.EMPRESA, B.PROCLIC, A.QUAN1 AS QTDE, A.LOTELIC, ")
            + sequenciaItem(QStringLiteral("A")) + QStringLiteral(", ")
            + statusItem(QStringLiteral("4"), QStringLiteral("CASE WHEN B.COMP IN ('5','6') THEN '2' "
                                                             "WHEN B.COMP = '4' THEN '3' "
                                                             "WHEN B.COMP = '7' THEN '4' ELSE '1' END"))
            + QStringLiteral(", A.CADPRO, C.UNID1 AS UNID, C.DISC1 AS PRODUTO, A.VAMED1 AS VALOR "
                             "FROM CADPROLIC A "
                             "INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                             "INNER JOIN CADEST C ON C.CADPRO = A.CADPRO ")
            + ultimaSessao(QStringLiteral("S"), b)
            + QStringLiteral("INNER JOIN DESFOR D ON D.CODIF = S.CODIF "
                             "WHERE B.MODLIC IN ('DIS1','DIS8','INE9') AND ")
            + noMes(G, QStringLiteral("B.DATAE"));
    },
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &) {
                        // The unit is the only value checked; every other field is written as the
                        // query delivers it.
                        exige(G, ds, "UNID", kProdutoSemUnidade, kOndeProduto, "CADPRO");
                        return true;
                    }});
}

// Supplier certificates linked to the month's tenders through DESFORCRC_LIC, excluding COMP 5 and
// 6. The SE session join selects nothing and does not match on the supplier, so it only drops
// tenders without last-session rows.
void CERTIDAO(TGerador &G)
{
    GravaLayout(G, {.registro = kCertidao, .consulta = [](TGerador &G) {
        return QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PROCLIC, E.TIPOCERT_TCE, E.DOCNUMCRC, E.DATAEMICRC, "
                              "E.DATAFIM, ")
            + tipoProcesso(QStringLiteral("A")) + QStringLiteral(", ")
            + Mapeamentos::DocumentoSemSeparadores(QStringLiteral("D.INSMF")) + QStringLiteral(" AS CNPJCREDOR, ")
            + Mapeamentos::TipoFornecedor(QStringLiteral("D"))
            + QStringLiteral(" FROM DESFORCRC_LIC CRC "
                             "INNER JOIN CADLIC A ON A.NUMLIC = CRC.NUMLIC ")
            + ultimaSessao(QStringLiteral("SE"), QStringLiteral("A"))
            + QStringLiteral("INNER JOIN DESFOR D ON D.CODIF = CRC.CODIF "
                             "INNER JOIN DESFORCRC E ON E.CODCRC = CRC.CODCRC "
                             "WHERE A.COMP NOT IN ('5', '6') AND ")
            + noMes(G, QStringLiteral("A.DATAE"));
    }});
}

// One line per supplier of the tender's last session, excluding COMP 5 and 6. PARTICIPANTE is
// always '1', and CONVIDADO is 'S' only when LICIT contains "CONVITE".
void PARTICIPANTELICITACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kParticipanteLicitacao, .consulta = [](TGerador &G) {
        return QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PROCLIC, C.NOME, '1' AS PARTICIPANTE, ")
            + Mapeamentos::DocumentoSemSeparadores(QStringLiteral("C.INSMF")) + QStringLiteral(" AS CNPJCREDOR, ")
            + Mapeamentos::TipoFornecedor(QStringLiteral("C"))
            + QStringLiteral(", CASE WHEN A.LICIT LIKE '%CONVITE%' THEN 'S' ELSE 'N' END AS CONVIDADO "
                             "FROM CADLIC A ")
            + ultimaSessao(QStringLiteral("E"), QStringLiteral("A"))
            + QStringLiteral("INNER JOIN DESFOR C ON C.CODIF = E.CODIF "
                             "WHERE A.COMP NOT IN ('5', '6') AND ")
            + noMes(G, QStringLiteral("A.DATAE"));
    }});
}

// Every publication of each tender dated in the month. There is no modality filter, and NOMPUBL is
// cut to 50 characters in SQL.
void PUBLICACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kPublicacao, .consulta = [](TGerador &G) {
        return QStringLiteral("SELECT DISTINCT A.PROCLIC, A.EMPRESA, P.DTPUB, "
                              "SUBSTRING(P.NOMPUBL FROM 1 FOR 50) AS NOMPUBL "
                              "FROM PUBLICLIC P "
                              "INNER JOIN CADLIC A ON A.NUMLIC = P.NUMLIC "
                              "WHERE ")
            + noMes(G, QStringLiteral("A.DATAE"));
    }});
}

// The month is taken from the tender's DATAE, not the commitment's, while ANO_EMPENHO is the
// commitment's year. Without DISTINCT, each DESPES row, times its DESDIS matches, gives a line.
void LICITACAOEMPENHO(TGerador &G)
{
    GravaLayout(G, {.registro = kLicitacaoEmpenho, .consulta = [](TGerador &G) {
        return QStringLiteral("SELECT B.PROCLIC, ") + Mapeamentos::NumeroEmpenho(QStringLiteral("D"))
            + QStringLiteral(" AS EMPENHO, ") + Mapeamentos::UnidadeOrcamentaria(QStringLiteral("E"))
            + QStringLiteral(" AS UNIDADE, EXTRACT(YEAR FROM D.DATAE) AS ANO_EMPENHO, B.EMPRESA, ")
            + tipoProcesso(QStringLiteral("B"))
            + QStringLiteral(" FROM CADLIC B "
                             "INNER JOIN DESPES D ON D.NUMLIC = B.NUMLIC "
                             "INNER JOIN DESDIS E ON E.FICHA = D.FICHA "
                             "WHERE ")
            + noMes(G, QStringLiteral("B.DATAE"));
    }});
}

// The static list is built on the first call, and the same vector is returned afterwards. It holds
// all ten records of this file, in an order that differs from their definitions.
const std::vector<const Registro *> &RegistrosLicitacoes()
{
    static const std::vector<const Registro *> registros{
        &kLicitacao,          &kItemLicitacao, &kLicitacaoHistorico,    &kCotacao,   &kLicitacaoDispensa,
        &kItemLicitacaoDispensa, &kCertidao, &kParticipanteLicitacao, &kPublicacao, &kLicitacaoEmpenho};
    return registros;
}
