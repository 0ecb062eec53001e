// The budget layouts and the collected revenue: government actions,
// programmes, initial appropriations, the month's appropriation changes by
// decree, the revenue estimate and the revenue collected in the month.
#include "BaseDados.h"
#include "Funcoes.h"
#include "UConfigREC.h"
#include "UPrincipal.h"
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using Mapeamentos::UnidadeOrcamentaria;

// Messages logged by the checks below; each is paired with one of the kOnde texts in its log call.
const QString kFonteVazia = QStringLiteral("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO");
const QString kDecretoVazio = QStringLiteral("NÚMERO DO DECRETO NÃO PODE SER VAZIO");
const QString kEventoVazio =
    QStringLiteral("TIPO DE EVENTO DE ALTERAÇÃO ORÇAMENTÁRIA NA DOTAÇÃO NÃO PODE SER VAZIO");
// These two open a parenthesis that the caller closes after the revenue code: message + code +
// ')'.
const QString kReceitaSemTCE = QStringLiteral("CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO. (RECEITA ZORV N° ");
const QString kReceitaInvalida = QStringLiteral("CÓDIGO DE RECEITA INVÁLIDO PARA O TCE. (RECEITA ZORV N° ");
const QString kOndeFichas = QStringLiteral("MÓDULO ORÇAMENTO - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA");
const QString kOndeContas = QStringLiteral("MÓDULO CONTAS");
const QString kOndeEvento =
    QStringLiteral("CONFIGURAÇÕES > DOTAÇÕES > PROCURE POR LANÇAMENTO SEM O TIPO DEFINIDO");
const QString kOndeReceitas = QStringLiteral("MÓDULO LUMEQ - CONFIGURAÇÕES - RELACIONAR RECEITAS");


using enum Tipo;

// ------------------------------------------------------------------ records

const Registro kAcaoGoverno{QStringLiteral("ACAOGOVERNO"), 358, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 7, N, col("PROJATIV")},
    {3, 14, 100, S, col("DESCR"), semQuebras},
    {4, 114, 240, S, col("DESCR_DETAL"), semQuebras},
    {5, 354, 1, S, col("TIPO")},
    {6, 355, 4, Pronto, exercicio()},
}};

// Length 369 = 366 + 4 - 1. The year field is typed Pronto, as in the other budget records.
const Registro kProgramaTrabalho{QStringLiteral("PROGRAMATRABALHO"), 369, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 4, N, col("PROGRAMA")},
    {3, 11, 100, S, col("NOME"), semQuebras},
    {4, 111, 255, S, col("OBJETIVO"), semQuebras},
    {5, 366, 4, Pronto, exercicio()},
}};

// Length 96 = 93 + 4 - 1. TIPO passes through zeroComoNove, and field 8 is written from vazio().
const Registro kDotacao{QStringLiteral("DOTACAO"), 96, {
    {1, 1, 1, N, col("CATEGORIA")},
    {2, 2, 1, N, col("GRUPO")},
    {3, 3, 2, N, col("MODALIDADE")},
    {4, 5, 2, N, col("ELEMENTO")},
    {5, 7, 6, N, col("UNIDADE")},
    {6, 13, 10, N, col("FONCODIGO")},
    {7, 23, 7, N, col("PROJATIV")},
    {8, 30, 3, S, vazio()},
    {9, 33, 3, N, col("SUBFUNCAO")},
    {10, 36, 16, V, col("DOTACAO")},
    {11, 52, 2, N, col("FUNCAO")},
    {12, 54, 1, N, col("TIPO"), zeroComoNove},
    {13, 55, 4, N, col("PROGRAMA")},
    {14, 59, 34, S, col("CONTABIL")},
    {15, 93, 4, Pronto, exercicio()},
}};

// Length 158 = 143 + 16 - 1. VALOR carries the signed total and VALOR_REDU its absolute value,
// with TIPO_ALTER telling which way the total went.
const Registro kMovDotMensal{QStringLiteral("MOVDOTMENSAL"), 158, {
    {1, 1, 1, N, col("CATEGORIA")},
    {2, 2, 1, N, col("GRUPO")},
    {3, 3, 2, N, col("MODALIDADE")},
    {4, 5, 2, N, col("ELEMENTO")},
    {5, 7, 6, N, col("UNIDADE")},
    {6, 13, 10, N, col("FONCODIGO")},
    {7, 23, 7, N, col("PROJATIV")},
    {8, 30, 16, C, col("DECRETO")},
    {9, 46, 1, N, col("TIPO_FUNDAMENTO")},
    {10, 47, 16, V, col("VALOR")},
    {11, 63, 6, N, col("TIPOEVENTODOTACAO")},
    {12, 69, 7, S, vazio()},
    {13, 76, 8, D, col("DTLAN")},
    {14, 84, 2, N, col("FUNCAO")},
    {15, 86, 3, N, col("SUBFUNCAO")},
    {16, 89, 1, S, vazio()},
    {17, 90, 1, N, col("TIPO_PROJATIV")},
    {18, 91, 4, N, col("PROGRAMA")},
    {19, 95, 6, N, col("EMPRESA")},
    {20, 101, 2, S, col("TIPODOC")},
    {21, 103, 5, N, col("NUMDOC")},
    {22, 108, 34, S, col("CONTABIL")},
    {23, 142, 1, N, col("TIPO_ALTER")},
    {24, 143, 16, V, col("VALOR_REDU")},
}};

const Registro kPrevisaoReceita{QStringLiteral("PREVISAORECEITA"), 41, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 15, S, col("CODIGO")},
    {3, 22, 16, V, col("VALOR")},
    {4, 38, 4, Pronto, exercicio()},
}};

// Length 48 = 43 + 6 - 1. Here CODIGO is numeric, while PREVISAORECEITA writes its code as text.
const Registro kReceitaLancada{QStringLiteral("RECEITALANCADA"), 48, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 5, N, col("TIPO")},
    {3, 12, 15, N, col("CODIGO")},
    {4, 27, 16, V, col("VALOR")},
    {5, 43, 6, N, competencia()},
}};

// ------------------------------------------------------------------ helpers

QString texto(db::DataSet &ds, const char *coluna)
{
    // Looks the column up by its Latin-1 name and reads it as text.
    return ds.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// The January guard of the layouts reported only at the opening of the year:
// in any other month the condition is false and the file stays empty.
QString guardaJaneiro(const TGerador &G)
{
    // The trailing space is needed because callers append the next word, such as UNION, AND or
    // GROUP BY, directly after it.
    return G.MesSql() + QStringLiteral(" = '01' ");
}

// The court's revenue-code list, kept loaded until the next revenue writer.
db::DataSet &CDSXML()
{
    // A function-local static: built on first use and shared by both revenue checks, which reload
    // it before each use.
    static db::DataSet ds(QStringLiteral("CDSXML"));
    return ds;
}

// Revenue codes of the period without a court code, in every entity: each is
// logged, and true tells the writer to leave its file empty. A missing or
// unreadable court list raises.
bool receitasSemCodigoTCE(TGerador &G, const QString &consulta)
{
    // The same reading, and the same messages, as the revenue window's.
    db::DataSet &xml = CDSXML();
    CarregaListaReceitasTCE(xml);

    // A query shared through the generator. Closing it first drops whatever an earlier user left
    // open before the text is replaced.
    TSQLQuery &aux = G.CdsAux3();
    aux.Close();
    aux.SetSQL(consulta);
    aux.Open();
    aux.First();
    // The loop does not stop at the first bad code, so every offending code is logged before the
    // result is returned.
    bool sair = false;
    while (!aux.Eof()) {
        const QString codTce = texto(aux, "COD_TCE");
        const QString codre = texto(aux, "CODRE");
        if (VazioAparado(codTce)) {
            // The message carries the revenue code, and RecNo gives the row's position in the
            // result.
            G.Log(kReceitaSemTCE + codre + QLatin1Char(')'), kOndeReceitas, aux.RecNo());
            sair = true;
        } else if (!xml.FindKey({codTce.trimmed()})) {
            G.Log(kReceitaInvalida + codre + QLatin1Char(')'), kOndeReceitas, aux.RecNo());
            sair = true;
        }
        aux.Next();
    }
    aux.Close();
    // True once any row was logged.
    return sair;
}


QString consultaAcaoGoverno(TGerador &G)
{
    // DESCR and DESCR_DETAL both come from the action's name, cut to 100 and 240 characters, the
    // widths of fields 3 and 4.
    const QString colunas = QStringLiteral("SELECT DISTINCT A.EMPRESA, ") + UnidadeOrcamentaria(QStringLiteral("A"))
                            + QStringLiteral(" AS UNIDADE, A.PROJATIV, SUBSTRING(B.NOME FROM 1 FOR 100) AS DESCR, "
                                             "SUBSTRING(B.NOME FROM 1 FOR 240) AS DESCR_DETAL, B.TIPO ");
    // Actions are taken from both the allotments (non-extra only) and the budget lines. UNION
    // drops the rows the two share, so an action found in both appears once per entity and unit.
    return colunas
           + QStringLiteral("FROM DESDIS A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV "
                            "WHERE A.EXTRA = 'N' AND ")
           + guardaJaneiro(G) + QStringLiteral("UNION ") + colunas
           + QStringLiteral("FROM DESORC A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV WHERE ")
           + guardaJaneiro(G);
}

QString consultaProgramaTrabalho(TGerador &G)
{
    const QString colunas = QStringLiteral("SELECT DISTINCT A.EMPRESA, ") + UnidadeOrcamentaria(QStringLiteral("A"))
                            + QStringLiteral(" AS UNIDADE, A.PROGRAMA, SUBSTRING(B.NOME FROM 1 FOR 100) AS NOME, "
                                             "CAST(SUBSTRING(B.OBJETIVO FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO ");
    // This is the same union as consultaAcaoGoverno, with the two tables in the other order. The
    // allotments' extra filter follows the guard, whose trailing space separates the two.
    return colunas + QStringLiteral("FROM DESORC A INNER JOIN TABPROGRAMA B ON B.PROGRAMA = A.PROGRAMA WHERE ")
           + guardaJaneiro(G) + QStringLiteral("UNION ") + colunas
           + QStringLiteral("FROM DESDIS A INNER JOIN TABPROGRAMA B ON B.PROGRAMA = A.PROGRAMA WHERE ")
           + guardaJaneiro(G) + QStringLiteral("AND A.EXTRA = 'N' ");
}

QString consultaDotacao(TGerador &G)
{
    // 2014 reports the budget lines; later years the fiches with an appropriation.
    const bool ano2014 = G.Mexer == QLatin1String("2014");
    // Thirteen columns precede the sum, matching GROUP BY 1 to 13. With Mexer 2015 the query reads
    // DESDIS with CONTABIL 522110100 and skips extra fiches and zero appropriations; with 2014 it
    // reads DESORC with neither filter.
    return QStringLiteral("SELECT A.EMPRESA, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, ")
           + UnidadeOrcamentaria(QStringLiteral("A"))
           + QStringLiteral(" AS UNIDADE, A.FONCODIGO, A.PROJATIV, A.SUBFUNCAO, A.FUNCAO, B.TIPO, A.PROGRAMA, ")
           + (ano2014 ? QStringLiteral("'232000000'") : QStringLiteral("'522110100'"))
           + QStringLiteral(" AS CONTABIL, SUM(A.DOTAC) AS DOTACAO FROM ")
           + (ano2014 ? QStringLiteral("DESORC") : QStringLiteral("DESDIS"))
           + QStringLiteral(" A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV WHERE ") + guardaJaneiro(G)
           + (ano2014 ? QString() : QStringLiteral("AND A.EXTRA = 'N' AND A.DOTAC <> 0 "))
           + QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13");
}

QString consultaMovDotMensal(TGerador &G)
{
    // The same fiche conditions recur in the event table.
    const QString suplementar = QStringLiteral("(B.DOTAC <> 0 OR (B.DOTAC = 0 AND B.CREDITO = 'OR'))");
    // `suplementar` holds for a fiche with an appropriation, or for one with none and CREDITO
    // 'OR'. `especial` holds for a fiche with none, CREDITO 'ES' and REABERTURA 'N' or null.
    const QString especial = QStringLiteral("B.DOTAC = 0 AND B.CREDITO = 'ES' AND COALESCE(B.REABERTURA,'N') = 'N'");
    // The event CASE takes its first match, so the two EX branches win over any IE value. Next,
    // `suplementar` with IE 2, 3, 1, 4 gives 200032, 200033, 200035, 200036, and `especial` with
    // IE 3, 1, 4, 2 gives 200037 to 200040; DOTAC 0, CREDITO 'ES', null REABERTURA and IE 2 gives
    // 200040. Nineteen columns precede TIPO_ALTER, matching GROUP BY 1 to 19. Entries of +1000 and
    // -3000 in one group sum to -2000, giving TIPO_ALTER 2 and VALOR_REDU 2000. The month is that
    // of the decree's date C.DTLAN.
    return QStringLiteral("SELECT B.CATEGORIA, B.GRUPO, B.MODALIDADE, B.ELEMENTO, ")
           + UnidadeOrcamentaria(QStringLiteral("B"))
           + QStringLiteral(" AS UNIDADE, B.FONCODIGO, B.PROJATIV, "
                            "A.DECRETO||EXTRACT(YEAR FROM A.DTLAN) AS DECRETO, "
                            "'9' AS TIPO_FUNDAMENTO, "
                            "CASE "
                            "WHEN B.DOTAC = 0 AND B.CREDITO = 'EX' AND B.REABERTURA = 'S' THEN '200025' "
                            "WHEN B.DOTAC = 0 AND B.CREDITO = 'EX' AND COALESCE(B.REABERTURA,'N') <> 'S' THEN '200030' "
                            "WHEN A.IE = 2 AND ")
           + suplementar + QStringLiteral(" THEN '200032' WHEN A.IE = 3 AND ") + suplementar
           + QStringLiteral(" THEN '200033' WHEN A.IE = 1 AND ") + suplementar
           + QStringLiteral(" THEN '200035' WHEN A.IE = 4 AND ") + suplementar
           + QStringLiteral(" THEN '200036' WHEN A.IE = 3 AND ") + especial
           + QStringLiteral(" THEN '200037' WHEN A.IE = 1 AND ") + especial
           + QStringLiteral(" THEN '200038' WHEN A.IE = 4 AND ") + especial
           + QStringLiteral(" THEN '200039' WHEN A.IE = 2 AND ") + especial
           + QStringLiteral(
               " THEN '200040' "
               "WHEN B.DOTAC = 0 AND B.CREDITO = 'ES' AND B.REABERTURA = 'S' THEN '200044' "
               "ELSE '000000' END AS TipoEventoDotacao, "
               "CASE "
               "WHEN B.DOTAC <> 0 THEN '522120100' "
               "WHEN B.DOTAC = 0 AND B.CREDITO = 'EX' AND COALESCE(B.REABERTURA,'N') = 'N' THEN '522120301' "
               "WHEN B.DOTAC = 0 AND B.CREDITO = 'EX' AND B.REABERTURA = 'S' THEN '522120302' "
               "WHEN B.DOTAC = 0 AND B.CREDITO = 'ES' AND COALESCE(B.REABERTURA,'N') = 'N' THEN '522120201' "
               "WHEN B.DOTAC = 0 AND B.CREDITO = 'ES' AND B.REABERTURA = 'S' THEN '522120202' "
               "ELSE '522120100' END AS CONTABIL, "
               "C.DTLAN, B.FUNCAO, B.SUBFUNCAO, PA.TIPO AS TIPO_PROJATIV, B.PROGRAMA, B.EMPRESA, "
               "'' AS TIPODOC, '' AS NUMDOC, "
               "CASE WHEN SUM(A.VALOR) < 0 THEN 2 ELSE 1 END AS TIPO_ALTER, "
               "SUM(A.VALOR) AS VALOR, ABS(SUM(A.VALOR)) AS VALOR_REDU "
               "FROM DESALD A "
               "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
               "INNER JOIN CADDECRETO C ON C.DECRETO = A.DECRETO "
               "INNER JOIN TABPROJATIV PA ON PA.PROJATIV = B.PROJATIV "
               "WHERE B.EXTRA = 'N' AND EXTRACT(MONTH FROM C.DTLAN) = ")
           + G.MesSql() + QStringLiteral(" AND EXTRACT(YEAR FROM C.DTLAN) = ") + G.AnoSql()
           + QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19");
}

QString consultaPrevisaoReceita(TGerador &G)
{
    // The first part sums the estimates by court code, leaving out revenue codes starting with 95.
    // The second adds the deductions under a code made of 9 and the first eight characters of the
    // dotless revenue code, so 1.2.3.4.5.6.7.8.9 becomes 912345678. UNION ALL keeps a row found in
    // both parts, and the inner join on CODRE_REF drops deductions whose referenced code has no
    // RECTAB row.
    return QStringLiteral("SELECT DISTINCT A.EMPRESA, B.COD_TCE AS CODIGO, ENT.CODLO_TCE AS UNIDADE, "
                          "SUM(COALESCE(A.TOTOR, 0)) AS VALOR "
                          "FROM RECORC A "
                          "INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
                          "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                          "WHERE ")
           + guardaJaneiro(G)
           + QStringLiteral(
               "AND SUBSTRING(A.CODRE FROM 1 FOR 2) <> '95' "
               "Group by 1, 2, 3 "
               "UNION ALL "
               "SELECT DISTINCT A.EMPRESA, '9'||SUBSTRING(REPLACE(A.CODRE,'.','') FROM 1 FOR 8) AS CODIGO, "
               "B.CODLO_TCE AS UNIDADE, SUM(D.VALOR) AS VALOR "
               "FROM RECORC A "
               "INNER JOIN RECORC_DEDUCOES D ON D.FICHA = A.FICHA "
               "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
               "INNER JOIN RECTAB C ON C.CODRE = D.CODRE_REF "
               "WHERE ")
           + guardaJaneiro(G) + QStringLiteral("GROUP BY 1, 2, 3");
}

// True when a revenue code of the period lacks its court code.
bool semCodigoTCEPrevisaoReceita(TGerador &G)
{
    // Only rows with an empty court code are read, and only when the month is January, the same
    // guard the query uses. In other months no row comes back and the result is false. ORDER BY 2
    // logs the codes in code order.
    return receitasSemCodigoTCE(G, QStringLiteral("SELECT DISTINCT C.COD_TCE, A.CODRE FROM RECORC A "
                                                  "INNER JOIN RECTAB C ON C.CODRE = A.CODRE "
                                                  "WHERE SUBSTRING(A.CODRE FROM 1 FOR 2) <> '95' "
                                                  "AND COALESCE(C.COD_TCE,'') = '' AND '01' = ")
                                       + G.MesSql() + QStringLiteral(" ORDER BY 2"));
}

QString consultaReceitaLancada(TGerador &G)
{
    // Shared by both parts; the trailing space separates it from the GROUP BY that follows.
    const QString periodo = noMes(G, QStringLiteral("A.DTLAN")) + QLatin1Char(' ');
    // TIPO is decided per entry and is part of the grouping, so a code's positive and negative
    // entries give separate lines: entries of 100, 30 and -20 give TIPO 1 with 130 and TIPO 2 with
    // 20. The deduction part reverses the signs, so a positive deduction is TIPO 2. Its code is
    // built as in consultaPrevisaoReceita, from the deducting fiche B.
    return QStringLiteral("SELECT DISTINCT B.EMPRESA, C.COD_TCE AS CODIGO, D.CODLO_TCE AS UNIDADE, "
                          "CASE WHEN A.VAREC >= 0 THEN '1' WHEN A.VAREC < 0 THEN '2' END AS TIPO, "
                          "ABS(SUM(A.VAREC)) AS VALOR "
                          "FROM RECEIT A "
                          "INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                          "INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                          "INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA "
                          "WHERE B.CODRE NOT LIKE '95%' AND B.EXTRA = 'N' AND ")
           + periodo
           + QStringLiteral(
               "Group by 1, 2, 3, 4 "
               "UNION ALL "
               "SELECT DISTINCT B.EMPRESA, '9'||SUBSTRING(REPLACE(B.CODRE,'.','') FROM 1 FOR 8) AS CODIGO, "
               "D.CODLO_TCE AS UNIDADE, "
               "CASE WHEN A.VAREC >= 0 THEN '2' WHEN A.VAREC < 0 THEN '1' END AS TIPO, "
               "ABS(SUM(A.VAREC)) AS VALOR "
               "FROM RECEIT A "
               "INNER JOIN RECDIS B ON B.FICHA = A.FICHADEDUZ "
               "INNER JOIN RECDIS C ON C.FICHA = A.FICHA "
               "INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA "
               "INNER JOIN RECTAB E ON E.CODRE = C.CODRE "
               "WHERE B.EXTRA = 'N' AND B.CODRE NOT LIKE '95%' AND ")
           + periodo + QStringLiteral("GROUP BY 1,2,3,4");
}

// True when a revenue code of the period lacks its court code.
bool semCodigoTCEReceitaLancada(TGerador &G)
{
    const QString periodo = noMes(G, QStringLiteral("A.DTLAN")) + QLatin1Char(' ');
    // Uses the same period and exclusions as the first part of consultaReceitaLancada; the
    // deductions, whose codes are built, are not checked.
    return receitasSemCodigoTCE(G, QStringLiteral("SELECT DISTINCT C.COD_TCE, B.CODRE FROM RECEIT A "
                                                  "INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                                                  "INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                                                  "WHERE SUBSTRING(B.CODRE FROM 1 FOR 2) <> '95' AND B.EXTRA = 'N' "
                                                  "AND COALESCE(C.COD_TCE,'') = '' AND ")
                                       + periodo + QStringLiteral("ORDER BY 2"));
}

} // namespace

// ====================================================================== writers

void ACAOGOVERNO(TGerador &G)
{
    GravaLayout(G, {.registro = kAcaoGoverno, .consulta = consultaAcaoGoverno});
}

void PROGRAMATRABALHO(TGerador &G)
{
    GravaLayout(G, {.registro = kProgramaTrabalho, .consulta = consultaProgramaTrabalho});
}

void DOTACAO(TGerador &G)
{
    GravaLayout(G, {.registro = kDotacao,
                    .consulta = consultaDotacao,
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &) {
                        // A missing source is only logged: the lambda returns true either way, so
                        // the line's handling does not depend on it.
                        if (VazioAparado(texto(ds, "FONCODIGO")))
                            G.Log(kFonteVazia, kOndeFichas, ds.RecNo());
                        return true;
                    }});
}

void MOVDOTMENSAL(TGerador &G)
{
    GravaLayout(G, {.registro = kMovDotMensal,
                    .consulta = consultaMovDotMensal,
                    .checa = [](TGerador &G, db::DataSet &ds, Valores &) {
                        // Each of the three tests logs on its own, so one row can log up to three
                        // messages. An empty source points to kOndeContas here, not to kOndeFichas
                        // as in DOTACAO.
                        if (VazioAparado(texto(ds, "FONCODIGO")))
                            G.Log(kFonteVazia, kOndeContas, ds.RecNo());
                        if (VazioAparado(texto(ds, "DECRETO")))
                            G.Log(kDecretoVazio, kOndeContas, ds.RecNo());
                        if (VazioAparado(texto(ds, "TIPOEVENTODOTACAO")))
                            G.Log(kEventoVazio, kOndeEvento, ds.RecNo());
                        return true;
                    }});
}

void PREVISAORECEITA(TGerador &G)
{
    // The check and the query both carry the January guard, so outside January neither reads a
    // row.
    GravaLayout(G, {.registro = kPrevisaoReceita,
                    .consulta = consultaPrevisaoReceita, .semLinhas = semCodigoTCEPrevisaoReceita});
}

void RECEITALANCADA(TGerador &G)
{
    // Unlike PREVISAORECEITA, neither the check nor the query is limited to January; both read the
    // month's entries.
    GravaLayout(G, {.registro = kReceitaLancada,
                    .consulta = consultaReceitaLancada, .semLinhas = semCodigoTCEReceitaLancada});
}

const std::vector<const Registro *> &RegistrosOrcamento()
{
    // Static, so built once; the six records follow the order of the writers above.
    static const std::vector<const Registro *> registros{&kAcaoGoverno,      &kProgramaTrabalho, &kDotacao,
                                                         &kMovDotMensal,     &kPrevisaoReceita,  &kReceitaLancada};
    return registros;
}
