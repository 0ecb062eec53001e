// Accounting group: the court's chart of accounts (CONTAS, fiscal years up to
// 2015) and the three monthly balance files.
#include "generator/layouts/Contabil.h"
#include "Funcoes.h"
#include "db/DataSet.h"
#include "generator/UGerar.h"
#include "generator/layouts/Layouts.h"

namespace contabil {

QString Linha(db::DataSet &ds, const std::vector<CampoAjustado> &campos)
{
    QString linha;
    for (const CampoAjustado &c : campos) {
        QString valor = c.campo.coluna.isEmpty() ? c.campo.constante : ds.FieldByName(c.campo.coluna).AsString();
        if (c.ajuste)
            valor = c.ajuste(valor);
        linha += Ret(c.campo.tipo, valor, c.campo.tamanho);
    }
    return linha;
}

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

using contabil::CampoAjustado;

namespace {

QString naturezaSemX(const QString &v)
{
    return QString(v).replace(QLatin1Char('X'), QLatin1Char('M'));
}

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
        + QString::fromLatin1(s.classes) + QStringLiteral(" AND EXTRACT(MONTH FROM A.DATAE) = ") + G.MES
        + QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + G.AnoSql()
        + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 "
                         "HAVING (SUM(COALESCE(A.DEBIT,0)) <> 0 OR SUM(COALESCE(A.CREDI,0)) <> 0)");
    G.SQL(sql, true);

    const std::vector<CampoAjustado> registro{
        {Coluna(QStringLiteral("N"), 6, QStringLiteral("UNIDADE"))},
        {Coluna(QStringLiteral("N"), 4, QStringLiteral("ANO_CONTA"))},
        {Coluna(QStringLiteral("S"), 9, QStringLiteral("BALCO"))},
        {Coluna(QStringLiteral("N"), 1, QStringLiteral("TIPO"))},
        {Coluna(QStringLiteral("V"), 16, QStringLiteral("DEBITO"))},
        {Coluna(QStringLiteral("V"), 16, QStringLiteral("CREDITO"))},
        {Constante(QStringLiteral("N"), 6, Mapeamentos::Competencia(G))},
        {Coluna(QStringLiteral("S"), 1, QStringLiteral("ISF"))},
    };

    db::DataSet &cds = G.CDS();
    while (!cds.Eof()) {
        G.GravaLinha(contabil::Linha(cds, registro));
        if (cds.FieldByName(QStringLiteral("UNIDADE")).AsString().trimmed().isEmpty())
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

    const std::vector<CampoAjustado> registro{
        {Constante(QStringLiteral("N"), 4, QStringLiteral("0"))},
        {Constante(QString(), 4, G.Mexer)},  // no kind: the year as it stands
        {Coluna(QStringLiteral("S"), 34, QStringLiteral("BALCO"))},
        {Coluna(QStringLiteral("S"), 50, QStringLiteral("TITCO")), TiraEnter},
        {Coluna(QStringLiteral("N"), 2, QStringLiteral("NIVEL"))},
        {Coluna(QStringLiteral("S"), 1, QStringLiteral("ESCRITURACAO"))},
        {Coluna(QStringLiteral("S"), 1, QStringLiteral("D_C")), naturezaSemX},
        {Coluna(QStringLiteral("S"), 34, QStringLiteral("BALCO_SUPERIOR"))},
        {Constante(QStringLiteral("N"), 8, QStringLiteral("0"))},
        {Constante(QStringLiteral("N"), 9, QStringLiteral("0"))},
        {Coluna(QStringLiteral("N"), 4, QStringLiteral("BANCO"))},
        {Coluna(QStringLiteral("N"), 6, QStringLiteral("AGENCIA"))},
        {Coluna(QStringLiteral("C"), 10, QStringLiteral("CONTA"))},
        {Coluna(QStringLiteral("N"), 1, QStringLiteral("TIPO_CONTA"))},
        {Constante(QStringLiteral("N"), 3, QStringLiteral("0"))},
        {Constante(QStringLiteral("N"), 4, G.Mexer)},
    };

    db::DataSet &cds = G.CDS();
    while (!cds.Eof()) {
        // Cash accounts without a bank account are left out.
        const bool geralinha = !(cds.FieldByName(QStringLiteral("BALCO")).AsString().left(5) == QLatin1String("11111")
                                 && Empty(cds.FieldByName(QStringLiteral("CONTA")).AsString())
                                 && cds.FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("A"));
        if (geralinha)
            G.GravaLinha(contabil::Linha(cds, registro));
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
