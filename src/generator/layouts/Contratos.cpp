// Contracts and their amendments, the contracts' commitments, and the
// adhesions to price-registration records: their items, the tenders and the
// tenders' commitments.
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/AtosJuridicos.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using namespace atosJuridicos;
using enum Tipo;

// ------------------------------------------------------------------ records

// Seven groups of a 60-character text and two dates that the system leaves empty.
std::vector<Campo> camposContrato()
{
    // Fields 1 to 15 fill positions 1 to 459. Each start is the previous start plus its width; for
    // example, field 14 starts at 451 with width 8, so field 15 sits at 459.
    std::vector<Campo> c{
        {1, 1, 6, N, col("UNIDADE")},
        {2, 7, 16, C, col("CODIGO")},
        {3, 23, 16, V, col("VALCON")},
        {4, 39, 8, D, col("DTASSI")},
        {5, 47, 300, C, col("OBJETI")},
        {6, 347, 18, C, col("NPROLI")},
        {7, 365, 4, C, col("ANO_NPROLI")},
        {8, 369, 3, N, col("MOEDA")},
        {9, 372, 1, N, col("TIPO_FORNEC")},
        {10, 373, 14, N, col("DOC")},
        {11, 387, 50, C, col("NOME")},
        {12, 437, 8, D, col("VIGENF")},
        {13, 445, 6, N, col("DIARIO")},
        {14, 451, 8, D, col("DTPUBL")},
        {15, 459, 1, C, col("RECEBE")},
    };
    // Fields 16 to 36 come in seven groups of 76 characters (60 + 8 + 8) starting at 460 + 76·g.
    // For g = 6, n = 34 starts at 916, field 35 at 976 and field 36 at 984; it ends at 991, right
    // before field 37 at 992.
    for (int g = 0; g < 7; ++g) {
        const int n = 16 + 3 * g, inicio = 460 + 76 * g;
        c.push_back({n, inicio, 60, C, vazio()});
        c.push_back({n + 1, inicio + 60, 8, D, vazio()});
        c.push_back({n + 2, inicio + 68, 8, D, vazio()});
    }
    // Appended after the groups so that field numbers stay in ascending order. Field 46 starts at
    // 1049 with width 6 and ends at 1054, the record length given in kContrato.
    c.insert(c.end(), {
        {37, 992, 2, N, col("TIPOCONTRATO")},
        {38, 994, 16, C, col("CONTRATO_SUP")},
        {39, 1010, 2, N, col("SEQ_TERMO")},
        {40, 1012, 1, N, col("TIPO_HIST")},
        {41, 1013, 1, C, col("TIPOADITIVO")},
        {42, 1014, 14, N, fixo("0")},
        {43, 1028, 1, N, col("TIPO_LICITA")},
        {44, 1029, 2, N, col("TIPOCO")},
        {45, 1031, 18, C, col("NUMERO_ATA")},
        {46, 1049, 6, N, competencia()},
    });
    // Built once, when kContrato is initialised, through camposContrato.
    return c;
}

// 1054 is the end of field 46, so the loop and the fixed fields must stay consistent with it.
const Registro kContrato{QStringLiteral("CONTRATO"), 1054, camposContrato()};

// Widths 16 + 10 + 4 + 6 give the length 36.
const Registro kContratoEmpenho{QStringLiteral("CONTRATOEMPENHO"), 36, {
    {1, 1, 16, C, col("CONTRATO")},
    {2, 17, 10, S, col("NEMPG")},
    {3, 27, 4, N, col("ANO_EMPENHO")},
    {4, 31, 6, S, col("UNIDADE")},
}};

// Field 10 (position 420, width 14) is always blank, which brings the record to 433.
const Registro kItemAdesaoAta{QStringLiteral("ITEMADESAOATA"), 433, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 18, S, col("PROCLIC")},
    {3, 25, 18, S, col("NUMPRO")},
    {4, 43, 16, V, col("QTDE")},
    {5, 59, 5, N, col("SEQITEM")},
    {6, 64, 16, V, col("VALOR")},
    {7, 80, 30, C, col("UNID")},
    {8, 110, 300, C, col("NOME")},
    {9, 410, 10, S, col("LOTELIC")},
    {10, 420, 14, S, vazio()},
}};

// PROCLIC fills both field 2 and field 4. Field 11 is always '3', and field 12 is a fixed
// two-letter value. Field 13 ends at position 115.
const Registro kAdesaoAtaLicitacao{QStringLiteral("ADESAOATALICITACAO"), 115, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 18, S, col("PROCLIC")},
    {3, 25, 18, S, col("NUMPRO")},
    {4, 43, 18, S, col("PROCLIC")},
    {5, 61, 8, D, col("DTPUB")},
    {6, 69, 8, D, col("DTVALIDADE")},
    {7, 77, 6, N, col("NROPUBL")},
    {8, 83, 8, D, col("DTADESAO")},
    {9, 91, 2, N, col("TIPOADESAO")},
    {10, 93, 14, N, col("CNPJ_GERENCIADOR")},
    {11, 107, 1, N, fixo("3")},
    {12, 108, 2, S, fixo("QX")},  // the court's state
    {13, 110, 6, N, competencia()},
}};

// Widths 18 + 18 + 10 + 4 + 6 give the length 56.
const Registro kAdesaoAtaEmpenho{QStringLiteral("ADESAOATAEMPENHO"), 56, {
    {1, 1, 18, S, col("PROCLIC")},
    {2, 19, 18, S, col("NUMPRO")},
    {3, 37, 10, S, col("EMPENHO")},
    {4, 47, 4, N, col("ANO_EMPENHO")},
    {5, 51, 6, N, col("UNIDADE")},
}};

// ------------------------------------------------------------------ CONTRATO

const QString kOndeContrato = QStringLiteral("MÓDULO CONTAS - MENU CADASTROS AUXILIARES > CONTRATOS - (CONTRATO N.º ");

// The contract's unit: its first allocation's (empty when that row has none),
// the entity's default when it has no allocation.
const QString kUnidadeContrato = QStringLiteral(
    "COALESCE((SELECT FIRST 1 COALESCE(Z.CODLO, '') FROM CONTRATOS_DOTACAO Z WHERE Z.CONTRATO = A.CODIGO), "
    "ENT.CODLO_TCE) AS UNIDADE, ");

// Supplier kind, procedure kind, price-registration number and contract kind,
// from the contract in both parts of the query.
QString colunasDoContrato()
{
    // TIPO_LICITA is tested in order: a price-registration contract is '4' even if FLEGAL mentions
    // a dispensation. Then dispensation or non-requirement gives '3', "LICITA" gives '2', and
    // anything else gives '1'. TIPOCO '02' and '03' both map to '02'. Codes not listed, such as
    // '05' or '07', become ''. The text ends in ", " because the caller appends more columns
    // directly after it.
    return Mapeamentos::TipoFornecedor(QStringLiteral("B"))
        + QStringLiteral(", "
                         "CASE WHEN A.ATAREGPRECO = 'S' THEN '4' "
                         "WHEN A.FLEGAL LIKE '%DISPENSA%' OR A.FLEGAL LIKE '%INEXIGIBILI%' THEN '3' "
                         "WHEN A.FLEGAL LIKE '%LICITA%' THEN '2' ELSE '1' END AS TIPO_LICITA, "
                         "CASE WHEN A.ATAREGPRECO = 'S' THEN A.NPROLI ELSE '' END AS NUMERO_ATA, "
                         "CASE WHEN A.TIPOCO = '01' THEN '01' WHEN A.TIPOCO IN ('02','03') THEN '02' "
                         "WHEN A.TIPOCO = '04' THEN '03' WHEN A.TIPOCO = '06' THEN '04' "
                         "WHEN A.TIPOCO = '08' THEN '05' ELSE '' END AS TIPOCO, "
                         "B.INSMF AS DOC, B.NOME, ");
}

} // namespace

// A UNION ALL of contracts signed in the month (TIPOCONTRATO '1') and amendments registered in the
// month ('2'). Both parts must list the same columns in the same order, which is why
// kUnidadeContrato and colunasDoContrato are spliced into each part. For an amendment, VALCON is
// the absolute value and TIPOADITIVO carries the sign: positive '1', negative '2', zero or null
// '3'. TIPO_HIST: a null value with a closing date gives '1'; a non-zero value without one gives
// '2'; a non-zero value with one gives '3'; any other case, such as value 0, gives '4'. The
// amendment's closing date is written as VIGENF. The INNER JOIN on DESFOR drops contracts whose
// supplier has no row there.
QString atosJuridicos::ConsultaContrato(const TGerador &G)
{
    return QStringLiteral("SELECT '1' AS TIPOCONTRATO, A.EMPRESA, A.CODIGO, '' AS CONTRATO_SUP, "
                          "COALESCE(A.VALCON,0) AS VALCON, '' AS TIPOADITIVO, ")
        + kUnidadeContrato
        + QStringLiteral("A.DTASSI, A.OBJETI, A.NPROLI, A.ANO AS ANO_NPROLI, '001' AS MOEDA, '0' AS SEQ_TERMO, "
                         "'' AS TIPO_HIST, ")
        + colunasDoContrato()
        + QStringLiteral("A.VIGENF, SUBSTRING(A.CODIGO FROM 1 FOR 4) AS DIARIO, A.DTPUBL, 'N' AS RECEBE "
                         "FROM CONTRATOS A "
                         "INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                         "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                         "WHERE ")
        + noMes(G, QStringLiteral("A.DTASSI"))
        + QStringLiteral(" UNION ALL "
                         "SELECT '2' AS TIPOCONTRATO, A.EMPRESA, AD.TERMO AS CODIGO, AD.CONTRATO AS CONTRATO_SUP, "
                         "ABS(COALESCE(AD.VALOR,0)) AS VALCON, "
                         "CASE WHEN AD.VALOR > 0 THEN '1' WHEN AD.VALOR < 0 THEN '2' ELSE '3' END AS TIPOADITIVO, ")
        + kUnidadeContrato
        + QStringLiteral("AD.DTLAN AS DTASSI, CAST(SUBSTRING(AD.DESCRICAO FROM 1 FOR 60) AS VARCHAR(60)) AS OBJETI, "
                         "A.NPROLI, A.ANO AS ANO_NPROLI, '001' AS MOEDA, AD.SEQ_TERMO, "
                         "CASE WHEN AD.VALOR IS NULL AND AD.DATAENCERRAMENTO IS NOT NULL THEN '1' "
                         "WHEN AD.VALOR <> 0 AND AD.DATAENCERRAMENTO IS NULL THEN '2' "
                         "WHEN AD.VALOR <> 0 AND AD.DATAENCERRAMENTO IS NOT NULL THEN '3' "
                         "ELSE '4' END AS TIPO_HIST, ")
        + colunasDoContrato()
        + QStringLiteral("AD.DATAENCERRAMENTO AS VIGENF, SUBSTRING(A.CODIGO FROM 1 FOR 4) AS DIARIO, A.DTPUBL, "
                         "'N' AS RECEBE "
                         "FROM CONTRATOS A "
                         "INNER JOIN CONTRATOSADITAMENTO AD ON AD.CONTRATO = A.CODIGO "
                         "INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                         "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                         "WHERE ")
        + noMes(G, QStringLiteral("AD.DTLAN"));
}

// Writes the contracts and amendments of ConsultaContrato.
void CONTRATO(TGerador &G)
{
    GravaLayout(G, {.registro = kContrato,
                    .consulta = [](TGerador &G) { return ConsultaContrato(G); },
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &) {
                        // The unit hint carries no key column, so only the menu path is logged.
                        exige(G, ds, "UNIDADE",
                              QStringLiteral("UNIDADE ORÇAMENTÁRIA DO CONTRATO NÃO PODE SER VAZIO. "
                                             "INFORME A UNIDADE PADRÃO PARA A ENTIDADE."),
                              QStringLiteral("MÓDULO LUMEQ - MENU CONFIGURAÇÕES > BOTÃO ENTIDADES"));
                        // The objective and closing date hints end with the contract code and ")".
                        exige(G, ds, "OBJETI", QStringLiteral("OBJETIVO DO CONTRATO NÃO PODE SER VAZIO"),
                              kOndeContrato, "CODIGO");
                        exige(G, ds, "VIGENF", QStringLiteral("DATA DO ENCERRAMENTO DO CONTRATO NÃO PODE SER VAZIO"),
                              kOndeContrato, "CODIGO");
                        // Always true, so every row is written even when one of the checks above
                        // logged it.
                        return true;
                    }});
}

// Lists each month's commitment that is tied to a contract, is not EXTRA and has VADEM > 0.
// DISTINCT collapses repeated contract/commitment pairs. The rows are ordered by contract and then
// by unit, the second selected column.
void CONTRATOEMPENHO(TGerador &G)
{
    // The INNER JOIN on CONTRATOS keeps only commitments whose contract code exists in the
    // contract register.
    GravaLayout(G, {.registro = kContratoEmpenho, .consulta = [](TGerador &G) {
        return QStringLiteral("SELECT DISTINCT A.CONTRATO, ") + Mapeamentos::UnidadeOrcamentaria(QStringLiteral("B"))
            + QStringLiteral(" AS UNIDADE, B.EMPRESA, EXTRACT(YEAR FROM A.DATAE) AS ANO_EMPENHO, ")
            + Mapeamentos::NumeroEmpenho(QStringLiteral("A"))
            + QStringLiteral(" AS NEMPG "
                             "FROM DESPES A "
                             "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                             "INNER JOIN CONTRATOS E ON E.CODIGO = A.CONTRATO "
                             "WHERE B.EXTRA = 'N' AND A.VADEM > 0 AND ")
            + noMes(G, QStringLiteral("A.DATAE")) + QStringLiteral(" ORDER BY 1,2");
    }});
}

// One row per item of each tender whose DATAE falls in the month. The unit is always the entity's
// CODLO_TCE, and the item number follows the purchase setting through sequenciaItem.
void ITEMADESAOATA(TGerador &G)
{
    GravaLayout(G, {.registro = kItemAdesaoAta,
                    .consulta =
                        [](TGerador &G) {
        // QTDE and VALOR come from QUAN1 and VAMED1 of the tender item. UNID and NOME come from
        // the product register.
        return QStringLiteral("SELECT ENT.CODLO_TCE AS UNIDADE, B.PROCLIC, B.NUMPRO, A.QUAN1 AS QTDE, A.LOTELIC, ")
            + sequenciaItem(QStringLiteral("A"))
            + QStringLiteral(", A.CADPRO, B.EMPRESA, C.UNID1 AS UNID, C.DISC1 AS NOME, A.VAMED1 AS VALOR "
                             "FROM CADPROLIC A "
                             "INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                             "INNER JOIN CADEST C ON C.CADPRO = A.CADPRO "
                             "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA "
                             "WHERE ")
            + noMes(G, QStringLiteral("B.DATAE"));
    },
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &) {
                        // Logs an item whose product has no unit of measure, naming the product
                        // code. The row is still written.
                        exige(G, ds, "UNID", kProdutoSemUnidade, kOndeProduto, "CADPRO");
                        return true;
                    }});
}

// One row per tender whose DATAE falls in the month. CARONA 'S' gives adhesion kind '2', otherwise
// '1'. The manager's CNPJ is the generating entity's own CGC, without separators.
void ADESAOATALICITACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kAdesaoAtaLicitacao,
                    .consulta =
                        [](TGerador &G) {
        // Alias handed to the publication subqueries so they match the tender's NUMLIC.
        const QString a = QStringLiteral("A");
        // NROPUBL and DTPUB come from the first official-gazette publication. A tender without one
        // gets nulls, which the checks below log.
        return QStringLiteral("SELECT DISTINCT A.PROCLIC, A.EMPRESA, ENT.CODLO_TCE AS UNIDADE, A.NUMPRO, "
                              "CASE WHEN A.CARONA = 'S' THEN '2' ELSE '1' END AS TIPOADESAO, "
                              "A.DTREAL AS DTADESAO, A.DTENC AS DTVALIDADE, ")
            + Mapeamentos::DocumentoSemSeparadores(QStringLiteral("ENT.CGC")) + QStringLiteral(" AS CNPJ_GERENCIADOR, ")
            + publicacaoDiario(QStringLiteral("NROPUBL"), QStringLiteral("NROPUBL"), a) + QStringLiteral(", ")
            + publicacaoDiario(QStringLiteral("DTPUB"), QStringLiteral("DTPUB"), a)
            + QStringLiteral(" FROM CADLIC A "
                             "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                             "WHERE ")
            + noMes(G, QStringLiteral("A.DATAE"));
    },
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &) {
                        // Four separate checks, each logged with the tender number. The row is
                        // written whatever they find.
                        exige(G, ds, "DTPUB", kPublicacaoSemData, kOndePublicacao, "PROCLIC");
                        exige(G, ds, "DTVALIDADE",
                              QStringLiteral("DATA DE ENCERRAMENTO DA LICITAÇÃO NÃO PODE SER VAZIO"), kOndeLicitacao,
                              "PROCLIC");
                        exige(G, ds, "NROPUBL",
                              QStringLiteral("NÚMERO DE PUBLICAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"), kOndePublicacao,
                              "PROCLIC");
                        exige(G, ds, "DTADESAO",
                              QStringLiteral("DATA DE REALIZAÇÃO DA LICITAÇÃO NÃO PODE SER VAZIO"), kOndeLicitacao,
                              "PROCLIC");
                        return true;
                    }});
}

// Lists every commitment of the tenders whose DATAE falls in the month. The commitment's own date
// is not filtered and only supplies ANO_EMPENHO.
void ADESAOATAEMPENHO(TGerador &G)
{
    // The INNER JOINs drop tenders without commitments and commitments whose FICHA is not in
    // DESDIS.
    GravaLayout(G, {.registro = kAdesaoAtaEmpenho, .consulta = [](TGerador &G) {
        return QStringLiteral("SELECT B.PROCLIC, B.NUMPRO, ") + Mapeamentos::NumeroEmpenho(QStringLiteral("D"))
            + QStringLiteral(" AS EMPENHO, ") + Mapeamentos::UnidadeOrcamentaria(QStringLiteral("E"))
            + QStringLiteral(" AS UNIDADE, EXTRACT(YEAR FROM D.DATAE) AS ANO_EMPENHO, B.EMPRESA "
                             "FROM CADLIC B "
                             "INNER JOIN DESPES D ON D.NUMLIC = B.NUMLIC "
                             "INNER JOIN DESDIS E ON E.FICHA = D.FICHA "
                             "WHERE ")
            + noMes(G, QStringLiteral("B.DATAE"));
    }});
}

// Each record layout of this file is listed once.
const std::vector<const Registro *> &RegistrosContratos()
{
    static const std::vector<const Registro *> registros{&kContrato, &kItemAdesaoAta, &kAdesaoAtaLicitacao,
                                                          &kContratoEmpenho, &kAdesaoAtaEmpenho};
    return registros;
}
