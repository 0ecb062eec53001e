// Accounting group: the court's chart of accounts (CONTAS, fiscal years up to
// 2015) and the three monthly balance files.
#include "generator/layouts/Contabil.h"
#include "Funcoes.h"
#include "db/DataSet.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace contabil {

QString ExpressaoNivel(const QString &alias)
{
    QString t = QStringLiteral("CASE ");
    // The "0%2" pattern pads the one-digit level to the two characters that field 5 (NIVEL) of
    // CONTAS expects.
    for (int n = 1; n <= 8; ++n)
        t += QStringLiteral("WHEN %1.BALCO = %1.N%2 THEN '0%2' ").arg(alias).arg(n);
    return t + QStringLiteral("ELSE '09' END");
}

// Tests N7 down to N1 so that the highest-numbered Nn that differs from the account and exists in
// CONPLA_TCE is taken as the parent. The subquery names its own table SUP, so `alias` must not be
// "SUP".
QString ExpressaoContaSuperior(const QString &alias)
{
    QString t = QStringLiteral("CASE ");
    for (int n = 7; n >= 1; --n)
        t += QStringLiteral("WHEN %1.N%2 <> %1.BALCO AND EXISTS (SELECT 1 FROM CONPLA_TCE SUP WHERE SUP.BALCO = %1.N%2) "
                            "THEN %1.N%2 ")
                 .arg(alias)
                 .arg(n);
    // An account with no qualifying Nn, such as one with no parent in the chart, gets '' and is
    // written as blanks in field 8.
    return t + QStringLiteral("ELSE '' END");
}

} // namespace contabil

namespace {

using enum Tipo;

// Reads a column of the current row as text. Used by the CONTAS and balance checks below.
QString texto(db::DataSet &ds, const char *coluna)
{
    return ds.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// ------------------------------------------------------------------ records

const Registro kContas{QStringLiteral("CONTAS"), 175, {
    {1, 1, 4, N, fixo("0")},
    {2, 5, 4, Pronto, exercicio()},
    {3, 9, 34, S, col("BALCO")},
    {4, 43, 50, S, col("TITCO"), semQuebras},
    {5, 93, 2, N, col("NIVEL")},
    {6, 95, 1, S, col("ESCRITURACAO")},
    {7, 96, 1, S, col("D_C"), xComoM},
    {8, 97, 34, S, col("BALCO_SUPERIOR")},
    {9, 131, 8, N, fixo("0")},
    {10, 139, 9, N, fixo("0")},
    {11, 148, 4, N, col("BANCO")},
    {12, 152, 6, N, col("AGENCIA")},
    {13, 158, 10, C, col("CONTA")},
    {14, 168, 1, N, col("TIPO_CONTA")},
    {15, 169, 3, N, fixo("0")},
    {16, 172, 4, N, exercicio()},
}};

// MOVCONINICIAL, MOVCONMENSAL and MOVCONFINAL.
const Registro kSaldo{QStringLiteral("MOVCON"), 59, {
    {1, 1, 6, N, col("UNIDADE")},
    {2, 7, 4, N, col("ANO_CONTA")},
    {3, 11, 9, S, col("BALCO")},
    {4, 20, 1, N, col("TIPO")},
    {5, 21, 16, V, col("DEBITO")},
    {6, 37, 16, V, col("CREDITO")},
    {7, 53, 6, N, competencia()},
    {8, 59, 1, S, col("ISF")},
}};

// ------------------------------------------------------------------ CONTAS

QString consultaContas()
{
    // TITCO is cut to 50 characters to match field 4. TIPO_CONTA is '1' only for accounts with
    // ESCRITURACAO 'S' that fall under one of the five listed prefixes; every other account gets
    // '9'. D_C keeps the account's own value for TIPO 'A'. Otherwise it is derived from the first
    // digit: odd gives 'D', even gives 'C', and anything else gives 'M'. Bank '000' is turned into
    // '0000'/'000000' to fill fields 11 and 12. The LEFT JOIN keeps accounts without a DESCON row;
    // their bank, branch and account come back null.
    return QStringLiteral("SELECT DISTINCT A.BALCO, SUBSTRING(A.TITCO FROM 1 FOR 50) AS TITCO, A.ESCRITURACAO, "
                          "A.TIPO_CONTROLE, ")
        + contabil::ExpressaoNivel(QStringLiteral("A")) + QStringLiteral(" AS NIVEL, ")
        + contabil::ExpressaoContaSuperior(QStringLiteral("A")) + QStringLiteral(" AS BALCO_SUPERIOR, ")
        + QStringLiteral("CASE WHEN A.ESCRITURACAO <> 'S' THEN '9' "
                         "WHEN A.BALCO LIKE '1111102%' OR A.BALCO LIKE '1111106%' OR A.BALCO LIKE '1111119%' "
                         "OR A.BALCO LIKE '1111130%' OR A.BALCO LIKE '1111150%' THEN '1' "
                         "ELSE '9' END AS TIPO_CONTA, "
                         "CASE WHEN A.TIPO = 'A' THEN A.D_C "
                         "WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('1','3','5','7') THEN 'D' "
                         "WHEN SUBSTRING(A.BALCO FROM 1 FOR 1) IN ('2','4','6','8') THEN 'C' "
                         "ELSE 'M' END AS D_C, "
                         "CASE WHEN B.BANCO = '000' THEN '0000' ELSE B.BANCO END AS BANCO, "
                         "CASE WHEN B.BANCO = '000' THEN '000000' ELSE B.AGENCIA END AS AGENCIA, "
                         "B.CONTA, '000' AS SEQ_TCE, A.TIPO "
                         "FROM CONPLA_TCE A "
                         "LEFT JOIN DESCON B ON B.BALCO_TCE = A.BALCO "
                         "ORDER BY A.BALCO");
}

// ------------------------------------------------------------------ balances

struct Saldo {
    // Written as the TIPO column (field 4 of kSaldo).
    const char *tipo;
    // An SQL condition on CONDIA_TCE alias A, spliced verbatim into the WHERE clause.
    const char *classes;
};

// Sums debits and credits of the month and year per entity, unit, ISF, year and account (GROUP BY
// 1 to 5). HAVING drops groups whose two sums are both zero. The lambda holds `s` by reference, so
// `s` must outlive every call of the query lambda.
void movcon(TGerador &G, const Saldo &s)
{
    GravaLayout(G, {.registro = kSaldo,
                    .consulta =
                        [&s](TGerador &G) {
                            // The unit comes from the entry, or else the entity's CODLO_TCE. ISF
                            // comes from the entry, or else the chart account's identifier. MesSql
                            // and AnoSql throw EConvertError while the text is being built if the
                            // month or year is not valid.
                            return QStringLiteral(
                                       "SELECT A.UG AS EMPRESA, COALESCE(A.CODLO, ENT.CODLO_TCE) AS UNIDADE, "
                                       "COALESCE(A.isf, B.identificador_sup_finan) AS ISF, "
                                       "(SELECT MEXER FROM CADCLI) AS ANO_CONTA, A.BALCO, '")
                                + QString::fromLatin1(s.tipo)
                                + QStringLiteral("' AS TIPO, SUM(COALESCE(A.DEBIT,0)) AS DEBITO, "
                                                 "SUM(COALESCE(A.CREDI,0)) AS CREDITO "
                                                 "FROM CONDIA_TCE A "
                                                 "LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
                                                 "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.UG "
                                                 "WHERE ")
                                + QString::fromLatin1(s.classes) + QStringLiteral(" AND EXTRACT(MONTH FROM A.DATAE) = ")
                                + G.MesSql() + QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + G.AnoSql()
                                + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 "
                                                 "HAVING (SUM(COALESCE(A.DEBIT,0)) <> 0 OR SUM(COALESCE(A.CREDI,0)) <> 0)");
                        },
                    // Checked after the line: a row without unit is written with zeros.
                    .aposLinha =
                        [](TGerador &G, db::DataSet &ds) {
                            // Checked after the line is written: a row with an empty unit is still
                            // written, and only a log entry with its record number marks it.
                            if (VazioAparado(texto(ds, "UNIDADE")))
                                G.Log(QStringLiteral("CÓD. UNIDADE ORÇAMENTÁRIA VAZIO."),
                                      QStringLiteral("VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL OU INFORME UMA UNIDADE "
                                                     "PADRÃO PARA A ENTIDADE QUE ESTÁ GERANDO O ARQUIVO."),
                                      ds.RecNo());
                        }});
}

} // namespace

// The chart is written without the entity filter and with every account of CONPLA_TCE that passes
// the check below.
void CONTAS(TGerador &G)
{
    // The chart is common to all entities.
    GravaLayout(G, {.registro = kContas,
                    .consulta = [](TGerador &) { return consultaContas(); },
                    .filtroEntidade = false,
                    // Cash accounts without a bank account are left out.
                    .checa = [](TGerador &, db::DataSet &ds, Valores &) {
                        // Returns false to skip the row. A row is skipped only when all three
                        // hold: the account starts with "11111", it has no bank account, and it is
                        // analytic (TIPO 'A'). For example, account "111110201" with empty CONTA
                        // and TIPO 'A' is skipped; the same account with TIPO 'S' is written.
                        return !(texto(ds, "BALCO").left(5) == QLatin1String("11111") && Empty(texto(ds, "CONTA"))
                                 && texto(ds, "TIPO") == QLatin1String("A"));
                    }});
}

void MOVCONINICIAL(TGerador &G)
{
    // TIPO '1': entries with IE 0 or 1.
    movcon(G, {"1", "A.IE IN (0,1)"});
}

void MOVCONMENSAL(TGerador &G)
{
    // TIPO '2': entries with IE from 2 to 31.
    movcon(G, {"2", "(A.IE > 1 AND A.IE < 32)"});
}

void MOVCONFINAL(TGerador &G)
{
    // TIPO '3': entries with IE 32 or more. The three ranges do not overlap, so no entry is
    // counted in two of the balance files.
    movcon(G, {"3", "A.IE >= 32"});
}

// Each record layout of this group appears once. kSaldo serves all three balance files.
const std::vector<const Registro *> &RegistrosContabil()
{
    static const std::vector<const Registro *> registros{&kContas, &kSaldo};
    return registros;
}
