// Public works: the works contracted in the month, the measurements of the
// month and the works' locations; a work gives a line per contract.
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using enum Tipo;

// Length 944 is the end of the last field, 931 + 14 - 1. Fields 10 to 19 are five name and
// registration pairs; the query fills only the first pair and sends empty strings for the others.
// Fields 23 to 25 are written from vazio().
const Registro kObra{QStringLiteral("OBRA"), 944, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 18, S, col("PROCLIC")},
    {3, 25, 16, C, col("CONTRATO")},
    {4, 41, 2, N, col("OBRA")},
    {5, 43, 120, C, col("DESCRICAO")},
    {6, 163, 2, N, col("TIPO")},
    {7, 165, 2, N, col("CATEGORIA")},
    {8, 167, 2, C, col("SITUACAO")},
    {9, 169, 30, C, col("ART")},
    {10, 199, 120, C, col("NOME_F1")},
    {11, 319, 15, C, col("CREA_F1")},
    {12, 334, 120, C, col("NOME_F2")},
    {13, 454, 15, C, col("CREA_F2")},
    {14, 469, 120, C, col("NOME_F3")},
    {15, 589, 15, C, col("CREA_F3")},
    {16, 604, 120, C, col("NOME_F4")},
    {17, 724, 15, C, col("CREA_F4")},
    {18, 739, 120, C, col("NOME_F5")},
    {19, 859, 15, C, col("CREA_F5")},
    {20, 874, 1, N, col("ORIGEMFONTE")},
    {21, 875, 16, V, col("PERC")},
    {22, 891, 16, V, col("VALOR")},
    {23, 907, 20, S, vazio()},
    {24, 927, 4, S, vazio()},
    {25, 931, 14, N, vazio()},
}};

// Length 284 = 277 + 8 - 1. The line is keyed by unit, contract and work, with no bidding process.
const Registro kObraMedicao{QStringLiteral("OBRAMEDICAO"), 284, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 16, C, col("CONTRATO")},
    {3, 23, 2, N, col("OBRA")},
    {4, 25, 2, N, col("TIPOMED")},
    {5, 27, 2, C, col("SITUACAO")},
    {6, 29, 200, S, col("OBS")},
    {7, 229, 8, D, col("DTINI")},
    {8, 237, 8, D, col("DTFIM")},
    {9, 245, 8, D, col("DTMED")},
    {10, 253, 16, V, col("VALOR")},
    {11, 269, 8, S, col("NOTA")},
    {12, 277, 8, D, col("DTNOTA")},
}};

// Length 484 = 235 + 250 - 1. The georeferenced description, field 9, is always sent empty by its
// query.
const Registro kObraLocalizacao{QStringLiteral("OBRALOCALIZACAO"), 484, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 16, C, col("CONTRATO")},
    {3, 23, 2, N, col("OBRA")},
    {4, 25, 120, S, col("ENDERECO")},
    {5, 145, 30, S, col("BAIRRO")},
    {6, 175, 30, S, col("CIDADE")},
    {7, 205, 15, S, col("LATITUDE")},
    {8, 220, 15, S, col("LONGITUDE")},
    {9, 235, 250, S, col("DESCRICAO_GEOREFERENCIADO")},
}};

// The columns every works query starts with, and its tables: the work, its
// entity and its contracts (none, one or several).
const QString kColunasObra = QStringLiteral("SELECT DISTINCT A.EMPRESA, A.NUMERO AS OBRA, A.CODLO AS UNIDADE, "
                                            "CT.CODIGO AS CONTRATO");
// The inner join drops works whose entity is not in TABEMPRESA. The left joins keep a work without
// contracts as one line with a null CONTRATO, and give a work linked to two contracts two lines.
const QString kEntidadeContratos = QStringLiteral(
    "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
    "LEFT JOIN CONTRATOS_OBRA CO ON CO.CODOBRA = A.SEQUENCIAL "
    "LEFT JOIN CONTRATOS CT ON CT.CODIGO = CO.CONTRATO ");

// Works are chosen when their contract date A.DATACON falls in the month. PERC is the work's value
// divided by the contract's, then times 100. Text columns are cut to their fields' widths;
// SITUACAO, TIPO and CATEGORIA are cut to 2 and ORIGEMFONTE to 1.
QString consultaObra(TGerador &G)
{
    // Name and registration come from one inspector, the one of the lowest
    // key, so that they always belong together. A contract of value zero
    // gives no percentage, as a work without a contract.
    return kColunasObra
        + QStringLiteral(
               ", CT.PROCLIC, A.DESCRICAO, "
               "(SELECT FIRST 1 Z.ART FROM CADOBRAFISCAL Z WHERE Z.NUMOBRA = A.SEQUENCIAL) AS ART, "
               "F1.NOME AS NOME_F1, F1.CREA AS CREA_F1, "
               "SUBSTRING(A.SITUACAO FROM 1 FOR 2) AS SITUACAO, SUBSTRING(A.FONTE FROM 1 FOR 1) AS ORIGEMFONTE, "
               "SUBSTRING(A.TIPO FROM 1 FOR 2) AS TIPO, SUBSTRING(A.CATEGORIA FROM 1 FOR 2) AS CATEGORIA, "
               "'' AS NOME_F2, '' AS CREA_F2, '' AS NOME_F3, '' AS CREA_F3, '' AS NOME_F4, '' AS CREA_F4, "
               "'' AS NOME_F5, '' AS CREA_F5, "
               "CASE WHEN CT.VALCON <> 0 THEN ((A.VALOR / CT.VALCON) * 100) ELSE 0 END AS PERC, A.VALOR "
               "FROM CADOBRA A ")
        + kEntidadeContratos
        + QStringLiteral(
               "LEFT JOIN CADFISCAL F1 ON F1.CODIGO = (SELECT MIN(Z.CODIGO) FROM CADFISCAL Z "
               "INNER JOIN CADOBRAFISCAL X ON X.NUMFISCAL = Z.CODIGO WHERE X.NUMOBRA = A.SEQUENCIAL) ")
        + QStringLiteral("WHERE ") + noMes(G, QStringLiteral("A.DATACON"));
}

QString consultaMedicao(TGerador &G)
{
    // Measurements are chosen by their own date B.DTMED, so a work contracted in an earlier month
    // still reports its measurements. The measurement table is joined on the work's NUMERO, while
    // the contracts use its SEQUENCIAL.
    return kColunasObra
        + QStringLiteral(
               ", SUBSTRING(B.TIPOMED FROM 1 FOR 2) AS TIPOMED, SUBSTRING(A.SITUACAO FROM 1 FOR 2) AS SITUACAO, "
               "SUBSTRING(B.OBS FROM 1 FOR 200) AS OBS, B.DTINI, B.DTFIM, B.DTMED, B.VALOR, B.NOTA, B.DTNOTA "
               "FROM CADOBRA A "
               "INNER JOIN CADOBRAMEDICAO B ON B.NUMOBRA = A.NUMERO ")
        + kEntidadeContratos + QStringLiteral("WHERE ") + noMes(G, QStringLiteral("B.DTMED"));
}

QString consultaLocalizacao(TGerador &G)
{
    // This query uses the same contract-date filter as consultaObra, so a location is reported in
    // the month its work is contracted. The city comes from an uncorrelated subquery on CADCLI, so
    // it is the same for every line.
    return kColunasObra
        + QStringLiteral(
               ", SUBSTRING(A.LOCALIZACAO FROM 1 FOR 120) AS ENDERECO, SUBSTRING(A.BAIRRO FROM 1 FOR 30) AS BAIRRO, "
               "(SELECT CID FROM CADCLI) AS CIDADE, A.LAT_INICIAL AS LATITUDE, A.LONG_INICIAL AS LONGITUDE, "
               "'' AS DESCRICAO_GEOREFERENCIADO "
               "FROM CADOBRA A ")
        + kEntidadeContratos + QStringLiteral("WHERE ") + noMes(G, QStringLiteral("A.DATACON"));
}

} // namespace

void OBRA(TGerador &G)
{
    GravaLayout(G, {.registro = kObra, .consulta = consultaObra});
}

void OBRAMEDICAO(TGerador &G)
{
    GravaLayout(G, {.registro = kObraMedicao, .consulta = consultaMedicao});
}

void OBRALOCALIZACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kObraLocalizacao, .consulta = consultaLocalizacao});
}

const std::vector<const Registro *> &RegistrosObras()
{
    // Static, so built once; the order matches the three writers above.
    static const std::vector<const Registro *> registros{&kObra, &kObraMedicao, &kObraLocalizacao};
    return registros;
}
