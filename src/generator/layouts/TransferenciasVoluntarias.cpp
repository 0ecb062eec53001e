// Voluntary transfers: agreements signed and amendments posted in the month,
// their partners with each activity code, the partners' certificates and the
// commitments of the month linked to an agreement.
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using enum Tipo;
using Mapeamentos::DocumentoSemSeparadores;

// Leading and trailing blanks (and control characters) removed.
QString aparado(const QString &v)
{
    // i skips leading characters and f skips trailing ones with code 32 or below, such as space,
    // tab and newline. Characters above 32, a no-break space among them, are kept.
    qsizetype i = 0, f = v.size();
    while (i < f && v.at(i).unicode() <= 32)
        ++i;
    // The condition f > i keeps the two scans from crossing. For "   ", i reaches 3 first, this
    // loop does nothing and the result is empty.
    while (f > i && v.at(f - 1).unicode() <= 32)
        --f;
    // For "  abc\t", i ends at 2 and f at 5, which gives "abc".
    return v.mid(i, f - i);
}

// Both branches of consultaTransferencia select every col name used here. DATA fills fields 7 and
// 8, and VALORCONTRAPARTIDA fills fields 19 and 20. Widening a field shifts every later start; the
// last field, at 1242 with width 6, ends at 1247.
const Registro kTransferenciaVoluntaria{QStringLiteral("TRANSFERENCIAVOLUNTARIA"), 1247, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 14, N, col("CNPJ_CONVENENTE")},
    {3, 21, 20, S, col("CONVENIO")},
    {4, 41, 3, N, col("TIPO_TRANSF")},
    {5, 44, 20, S, col("CONVENIO_SUPERIOR")},
    {6, 64, 4, N, col("ANO")},
    {7, 68, 8, D, col("DATA")},
    {8, 76, 8, D, col("DATA")},
    {9, 84, 8, D, col("DTVENC")},
    {10, 92, 8, D, col("DTPUB")},
    {11, 100, 3, N, fixo("0")},
    {12, 103, 300, C, col("ESPECIF"), aparado},
    {13, 403, 4, N, col("BANCO")},
    {14, 407, 6, N, col("AGENCIA")},
    {15, 413, 10, C, col("CONTA")},
    {16, 423, 18, V, col("VALOR")},
    {17, 441, 1, N, col("TIPO_CONTRAPARTIDA")},
    {18, 442, 300, C, vazio()},
    {19, 742, 18, V, col("VALORCONTRAPARTIDA")},
    {20, 760, 18, V, col("VALORCONTRAPARTIDA")},
    {21, 778, 50, C, vazio()},
    {22, 828, 60, C, vazio()},
    {23, 888, 11, C, vazio()},
    {24, 899, 50, C, vazio()},
    {25, 949, 50, C, vazio()},
    {26, 999, 60, C, vazio()},
    {27, 1059, 11, C, vazio()},
    {28, 1070, 50, C, vazio()},
    {29, 1120, 50, C, col("RESP_CONCEDENTE")},
    // The CPF's digits: a CPF stored with its dots and dash would not fit.
    {30, 1170, 11, C, col("CPF_RESP_CONCEDENTE"), soDigitos},
    {31, 1181, 50, C, vazio()},
    {32, 1231, 11, C, vazio()},
    {33, 1242, 6, N, competencia()},
}};

// NOME fills both field 2 and field 3, and DTINICIO is selected as a null date in every row. Field
// 6 is the single column 130, which matches the length.
const Registro kConvenenteTV{QStringLiteral("CONVENENTETV"), 130, {
    {1, 1, 14, N, col("CNPJ_CONVENENTE")},
    {2, 15, 50, S, col("NOME")},
    {3, 65, 50, S, col("NOME")},
    {4, 115, 8, D, col("DTINICIO")},
    {5, 123, 7, N, col("CNAE")},
    {6, 130, 1, N, col("ESFERA")},
}};

// TIPO_TRANSF, CONVENIO, ANO and the document come from the same expressions consultaTransferencia
// uses, including kTipoAditamento and A.TERMO for amendments.
const Registro kCertidaoTV{QStringLiteral("CERTIDAOTV"), 90, {
    {1, 1, 14, N, col("CNPJ_CONVENENTE")},
    {2, 15, 3, N, col("TIPO_TRANSF")},
    {3, 18, 20, S, col("CONVENIO")},
    {4, 38, 4, N, col("ANO")},
    {5, 42, 3, N, col("TIPOCERT_TCE")},
    {6, 45, 30, S, col("DOCNUMCRC")},
    {7, 75, 8, D, col("DATAEMICRC")},
    {8, 83, 8, D, col("DATAFIM")},
}};

// Filled by consultaEmpenho; the last field ends at 49 + 14 - 1 = 62.
const Registro kTransferenciaVoluntariaEmpenho{QStringLiteral("TRANSFERENCIAVOLUNTARIAEMPENHO"), 62, {
    {1, 1, 20, S, col("CONVENIO")},
    {2, 21, 10, S, col("NEMPG")},
    {3, 31, 4, N, col("ANOEMPENHO")},
    {4, 35, 6, N, col("UNIDADE")},
    {5, 41, 1, N, col("TIPO")},
    {6, 42, 3, N, col("TIPO_TRANSF")},
    {7, 45, 4, N, col("ANO_CONV")},
    {8, 49, 14, N, col("CNPJ_CONCEDENTE")},
}};

// The court's type of an amendment: 9 a value without a new closing date, 10
// a new closing date without value, 11 anything else.
const QString kTipoAditamento = QStringLiteral(
    "CASE WHEN A.DATAENCERRAMENTO IS NULL AND A.VALOR <> 0 THEN '9' "
    "WHEN A.DATAENCERRAMENTO IS NOT NULL AND A.VALOR = 0 THEN '10' "
    "ELSE '11' END AS TIPO_TRANSF");

QString consultaTransferencia(TGerador &G)
{
    // The first branch lists agreements of TIPO '2' dated in the month as type '3'. The second
    // lists amendments posted in the month, with TERMO as CONVENIO and the parent's NUMCONV as
    // CONVENIO_SUPERIOR. Its kTipoAditamento sends a null VALOR with a null closing date to '11'.
    // Its ESPECIF is cut to the field's 300 characters. UNION ALL needs the same 19 columns in the
    // same order in both branches. A missing DESCON account leaves the bank columns null. The CONC
    // join selects nothing but drops rows whose CODIF_CONC has no DESFOR row.
    return QStringLiteral(
               "SELECT DISTINCT '3' AS TIPO_TRANSF, A.EMPRESA, A.NUMCONV AS CONVENIO, '' AS CONVENIO_SUPERIOR, "
               "A.ANO, ENT.CODLO_TCE AS UNIDADE, CAST(A.DATA AS DATE) AS DATA, CAST(A.DTVENC AS DATE) AS DTVENC, "
               "CAST(A.DTPUB AS DATE) AS DTPUB, A.ESPECIF, B.BANCO, B.AGENCIA, B.CONTA, ")
        + DocumentoSemSeparadores(QStringLiteral("FAV.INSMF"))
        + QStringLiteral(
               " AS CNPJ_CONVENENTE, ENT.NOME_AUTORID AS RESP_CONCEDENTE, ENT.CPF_AUTORID AS CPF_RESP_CONCEDENTE, "
               "A.VALOR, '4' AS TIPO_CONTRAPARTIDA, A.VALORCONTRAPARTIDA "
               "FROM CADCONV A "
               "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
               "INNER JOIN DESFOR FAV ON FAV.CODIF = A.CODIF "
               "INNER JOIN DESFOR CONC ON CONC.CODIF = A.CODIF_CONC "
               "LEFT JOIN DESCON B ON B.CONTA = A.CONTA "
               "WHERE A.TIPO = '2' AND ")
        + noMes(G, QStringLiteral("A.DATA"))
        + QStringLiteral(" UNION ALL SELECT DISTINCT ") + kTipoAditamento
        + QStringLiteral(
               ", D.EMPRESA, A.TERMO AS CONVENIO, D.NUMCONV AS CONVENIO_SUPERIOR, D.ANO, ENT.CODLO_TCE AS UNIDADE, "
               "CAST(A.DTLAN AS DATE) AS DATA, CAST(A.DATAENCERRAMENTO AS DATE) AS DTVENC, "
               "CAST(A.DTPUBL AS DATE) AS DTPUB, CAST(SUBSTRING(A.DESCRICAO FROM 1 FOR 300) AS VARCHAR(300)) AS ESPECIF, "
               "B.BANCO, B.AGENCIA, B.CONTA, ")
        + DocumentoSemSeparadores(QStringLiteral("C.INSMF"))
        + QStringLiteral(
               " AS CNPJ_CONVENENTE, ENT.NOME_AUTORID AS RESP_CONCEDENTE, ENT.CPF_AUTORID AS CPF_RESP_CONCEDENTE, "
               "A.VALOR, '4' AS TIPO_CONTRAPARTIDA, CAST(0 AS NUMERIC(18,2)) AS VALORCONTRAPARTIDA "
               "FROM CADCONVADITAMENTO A "
               "INNER JOIN CADCONV D ON D.CONVENIO = A.CONVENIO "
               "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = D.EMPRESA "
               "INNER JOIN DESFOR C ON C.CODIF = D.CODIF "
               "INNER JOIN DESFOR CONC ON CONC.CODIF = D.CODIF_CONC "
               "LEFT JOIN DESCON B ON B.CONTA = D.CONTA "
               "WHERE D.TIPO = '2' AND ")
        + noMes(G, QStringLiteral("A.DTLAN"));
}

QString consultaConvenente(TGerador &G)
{
    // Selects partners of TIPO '2' agreements that were signed in the month or have an amendment
    // posted in it. LEGISLACAOTIPO 1 or 4 gives ESFERA 1, 2 or 5 gives 2, 3 or 6 gives 3, and
    // anything else, null included, gives 5. The LEFT join to DESFOR_ATIVIDADES yields one row per
    // activity code; a partner with no code still yields one row, with a null CNAE. DISTINCT
    // removes identical rows, such as those of a partner with two agreements under one EMPRESA.
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA, B.NOME, C.CODATIV AS CNAE, CAST(NULL AS DATE) AS DTINICIO, "
               "CASE WHEN A.LEGISLACAOTIPO IN ('1','4') THEN '1' "
               "WHEN A.LEGISLACAOTIPO IN ('2','5') THEN '2' "
               "WHEN A.LEGISLACAOTIPO IN ('3','6') THEN '3' ELSE '5' END AS ESFERA, ")
        + DocumentoSemSeparadores(QStringLiteral("B.INSMF"))
        + QStringLiteral(
               " AS CNPJ_CONVENENTE "
               "FROM CADCONV A "
               "INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
               "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
               "LEFT JOIN DESFOR_ATIVIDADES C ON C.CODIF = B.CODIF "
               "LEFT JOIN DESFOR_ATIV D ON D.CODATIV = C.CODATIV AND D.TABELA_CNAE = 'S' "
               "WHERE A.TIPO = '2' AND ((")
        + noMes(G, QStringLiteral("A.DATA"))
        + QStringLiteral(") OR A.CONVENIO IN (SELECT X.CONVENIO FROM CADCONVADITAMENTO X "
                         "WHERE X.CONVENIO = A.CONVENIO AND ")
        + noMes(G, QStringLiteral("X.DTLAN")) + QStringLiteral("))");
}

QString consultaCertidao(TGerador &G)
{
    // Begins with the alias for the document column placed before it and ends with the space
    // before FROM. Both branches reuse it, so their column order stays identical.
    const QString certidao = QStringLiteral(
        " AS CNPJ_CONVENENTE, D.TIPOCERT_TCE, D.DOCNUMCRC, D.DATAEMICRC, D.DATAFIM ");
    // DESFORCRC is LEFT joined. A partner with several certificates yields one row per
    // certificate, and a partner with none still yields one row with null certificate columns.
    return QStringLiteral("SELECT DISTINCT '3' AS TIPO_TRANSF, A.EMPRESA, A.NUMCONV AS CONVENIO, A.ANO, ")
        + DocumentoSemSeparadores(QStringLiteral("C.INSMF")) + certidao
        + QStringLiteral(
               "FROM CADCONV A "
               "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
               "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
               "LEFT JOIN DESFORCRC D ON D.CODIF = C.CODIF "
               "WHERE A.TIPO = '2' AND ")
        + noMes(G, QStringLiteral("A.DATA"))
        + QStringLiteral(" UNION ALL SELECT DISTINCT ") + kTipoAditamento
        + QStringLiteral(", B.EMPRESA, A.TERMO AS CONVENIO, B.ANO, ")
        + DocumentoSemSeparadores(QStringLiteral("C.INSMF")) + certidao
        + QStringLiteral(
               "FROM CADCONVADITAMENTO A "
               "INNER JOIN CADCONV B ON B.CONVENIO = A.CONVENIO "
               "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA "
               "INNER JOIN DESFOR C ON C.CODIF = B.CODIF "
               "LEFT JOIN DESFORCRC D ON D.CODIF = C.CODIF "
               "WHERE B.TIPO = '2' AND ")
        + noMes(G, QStringLiteral("A.DTLAN"));
}

QString consultaEmpenho(TGerador &G)
{
    // Selects commitments dated in the month whose agreement has TIPO '2'. TABEMPRESA is inner
    // joined on the budget line's EMPRESA, so a commitment whose company has no row there is
    // dropped.
    return QStringLiteral("SELECT C.EMPRESA, B.NUMCONV AS CONVENIO, EXTRACT(YEAR FROM A.DATAE) AS ANOEMPENHO, ")
        + Mapeamentos::NumeroEmpenho(QStringLiteral("A")) + QStringLiteral(" AS NEMPG, ")
        + Mapeamentos::UnidadeOrcamentaria(QStringLiteral("C"))
        + QStringLiteral(
               " AS UNIDADE, CASE WHEN B.TIPO IN ('4','5','6','7') THEN '2' ELSE '1' END AS TIPO, "
               "'3' AS TIPO_TRANSF, B.ANO AS ANO_CONV, '' AS CNPJ_CONCEDENTE "
               "FROM DESPES A "
               "INNER JOIN CADCONV B ON B.CONVENIO = A.CONVENIO "
               "INNER JOIN DESDIS C ON C.FICHA = A.FICHA "
               "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
               "WHERE B.TIPO = '2' AND ")
        + noMes(G, QStringLiteral("A.DATAE"));
}

} // namespace

void TRANSFERENCIAVOLUNTARIA(TGerador &G)
{
    // consultaTransferencia already has the builder's shape and is passed without a wrapper, as
    // are the query functions of the three writers below.
    GravaLayout(G, {.registro = kTransferenciaVoluntaria, .consulta = consultaTransferencia});
}

void CONVENENTETV(TGerador &G)
{
    GravaLayout(G, {.registro = kConvenenteTV, .consulta = consultaConvenente});
}

void CERTIDAOTV(TGerador &G)
{
    GravaLayout(G, {.registro = kCertidaoTV, .consulta = consultaCertidao});
}

void TRANSFERENCIAVOLUNTARIAEMPENHO(TGerador &G)
{
    GravaLayout(G, {.registro = kTransferenciaVoluntariaEmpenho, .consulta = consultaEmpenho});
}

const std::vector<const Registro *> &RegistrosTransferenciasVoluntarias()
{
    // Initialised once, on the first call. The pointers refer to this file's constants and stay
    // valid for the program's lifetime.
    static const std::vector<const Registro *> registros{&kTransferenciaVoluntaria, &kConvenenteTV, &kCertidaoTV,
                                                         &kTransferenciaVoluntariaEmpenho};
    return registros;
}
