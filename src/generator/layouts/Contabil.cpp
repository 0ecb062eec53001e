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
    for (int n = 1; n <= 8; ++n)
        t += QStringLiteral("WHEN %1.BALCO = %1.N%2 THEN '0%2' ").arg(alias).arg(n);
    return t + QStringLiteral("ELSE '09' END");
}

QString ExpressaoContaSuperior(const QString &alias)
{
    QString t = QStringLiteral("CASE ");
    for (int n = 7; n >= 1; --n)
        t += QStringLiteral("WHEN %1.N%2 <> %1.BALCO AND EXISTS (SELECT 1 FROM CONPLA_TCE SUP WHERE SUP.BALCO = %1.N%2) "
                            "THEN %1.N%2 ")
                 .arg(alias)
                 .arg(n);
    return t + QStringLiteral("ELSE '' END");
}

} // namespace contabil

namespace {

Campo N(int tamanho, const char *coluna) { return Coluna(QStringLiteral("N"), tamanho, QString::fromLatin1(coluna)); }
Campo S(int tamanho, const char *coluna) { return Coluna(QStringLiteral("S"), tamanho, QString::fromLatin1(coluna)); }
Campo C(int tamanho, const char *coluna) { return Coluna(QStringLiteral("C"), tamanho, QString::fromLatin1(coluna)); }
Campo V(int tamanho, const char *coluna) { return Coluna(QStringLiteral("V"), tamanho, QString::fromLatin1(coluna)); }
Campo Zeros(int tamanho) { return Constante(QStringLiteral("N"), tamanho, QStringLiteral("0")); }

QString texto(db::DataSet &ds, const char *coluna)
{
    return ds.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// ------------------------------------------------------------------ records

// Competence field of the balances.
const QString kCompetencia = QStringLiteral("(COMPETENCIA)");

// CONTAS.REM, 175 characters.
const std::vector<Campo> kContas{
    Zeros(4),
    Coluna(QString(), 4, kExercicio()),
    S(34, "BALCO"),
    S(50, "TITCO"),  // line breaks removed
    N(2, "NIVEL"),
    S(1, "ESCRITURACAO"),
    S(1, "D_C"),     // "X" written as "M"
    S(34, "BALCO_SUPERIOR"),
    Zeros(8),
    Zeros(9),
    N(4, "BANCO"),
    N(6, "AGENCIA"),
    C(10, "CONTA"),
    N(1, "TIPO_CONTA"),
    Zeros(3),
    Coluna(QStringLiteral("N"), 4, kExercicio()),
};

// MOVCONINICIAL.REM, MOVCONMENSAL.REM and MOVCONFINAL.REM, 59 characters.
const std::vector<Campo> kSaldo{
    N(6, "UNIDADE"),
    N(4, "ANO_CONTA"),
    S(9, "BALCO"),
    N(1, "TIPO"),
    V(16, "DEBITO"),
    V(16, "CREDITO"),
    Coluna(QStringLiteral("N"), 6, kCompetencia),
    S(1, "ISF"),
};

// ------------------------------------------------------------------ CONTAS

QString consultaContas()
{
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
    const char *arquivo;
    const char *tipo;
    const char *classes;
};

void movcon(TGerador &G, const Saldo &s)
{
    G.ArqREM = QString::fromLatin1(s.arquivo);
    if (!G.Cria_Arquivo())
        return;

    const QString tipo = QString::fromLatin1(s.tipo);
    const QString sql =
        QStringLiteral("SELECT A.UG AS EMPRESA, COALESCE(A.CODLO, ENT.CODLO_TCE) AS UNIDADE, "
                       "COALESCE(A.isf, B.identificador_sup_finan) AS ISF, "
                       "(SELECT MEXER FROM CADCLI) AS ANO_CONTA, A.BALCO, '")
        + tipo
        + QStringLiteral("' AS TIPO, SUM(COALESCE(A.DEBIT,0)) AS DEBITO, SUM(COALESCE(A.CREDI,0)) AS CREDITO "
                         "FROM CONDIA_TCE A "
                         "LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
                         "LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.UG "
                         "WHERE ")
        + QString::fromLatin1(s.classes) + QStringLiteral(" AND EXTRACT(MONTH FROM A.DATAE) = ") + MesSql(G)
        + QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + G.AnoSql()
        + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 "
                         "HAVING (SUM(COALESCE(A.DEBIT,0)) <> 0 OR SUM(COALESCE(A.CREDI,0)) <> 0)");
    G.SQL(sql, true);

    const Calculados fixos{{kCompetencia, Mapeamentos::Competencia(G)}};
    db::DataSet &cds = G.CDS();
    while (!cds.Eof()) {
        G.GravaLinha(LinhaRegistro(cds, kSaldo, fixos));
        // Checked after the line: a row without unit is written with zeros.
        if (VazioAparado(texto(cds, "UNIDADE")))
            G.Log(QStringLiteral("CÓD. UNIDADE ORÇAMENTÁRIA VAZIO."),
                  QStringLiteral("VERIFIQUE A UNIDADE DO LANÇAMENTO CONTÁBIL OU INFORME UMA UNIDADE PADRÃO PARA A "
                                 "ENTIDADE QUE ESTÁ GERANDO O ARQUIVO."),
                  cds.RecNo());
        G.Incrementa();
    }
    G.Fechar_Arquivo();
}

} // namespace

void CONTAS(TGerador &G)
{
    G.ArqREM = QStringLiteral("CONTAS.REM");
    if (!G.Cria_Arquivo())
        return;
    // The chart is common to all entities.
    G.SQL(consultaContas(), false);

    db::DataSet &cds = G.CDS();
    while (!cds.Eof()) {
        // Cash accounts without a bank account are left out.
        const bool geralinha = !(texto(cds, "BALCO").left(5) == QLatin1String("11111") && Empty(texto(cds, "CONTA"))
                                 && texto(cds, "TIPO") == QLatin1String("A"));
        if (geralinha)
            G.GravaLinha(LinhaRegistro(cds, kContas,
                                       {{kExercicio(), G.Mexer},
                                        {QStringLiteral("TITCO"), TiraEnter(texto(cds, "TITCO"))},
                                        {QStringLiteral("D_C"), texto(cds, "D_C").replace(QLatin1Char('X'), QLatin1Char('M'))}}));
        G.Incrementa();
    }
    G.Fechar_Arquivo();
}

void MOVCONINICIAL(TGerador &G)
{
    movcon(G, {"MOVCONINICIAL.REM", "1", "A.IE IN (0,1)"});
}

void MOVCONMENSAL(TGerador &G)
{
    movcon(G, {"MOVCONMENSAL.REM", "2", "(A.IE > 1 AND A.IE < 32)"});
}

void MOVCONFINAL(TGerador &G)
{
    movcon(G, {"MOVCONFINAL.REM", "3", "A.IE >= 32"});
}
