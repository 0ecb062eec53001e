// The budget layouts and the collected revenue: government actions,
// programmes, initial appropriations, the month's appropriation changes by
// decree, the revenue estimate and the revenue collected in the month.
#include "BaseDados.h"
#include "Funcoes.h"
#include "Localizacao.h"
#include "db/DataPacket.h"
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "generator/Mapeamentos.h"
#include "generator/UGerar.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"

namespace {

using Mapeamentos::UnidadeOrcamentaria;

const QString kFonteVazia = QStringLiteral("NÚMERO DA FONTE DE RECURSO NÃO PODE SER VAZIO");
const QString kDecretoVazio = QStringLiteral("NÚMERO DO DECRETO NÃO PODE SER VAZIO");
const QString kEventoVazio =
    QStringLiteral("TIPO DE EVENTO DE ALTERAÇÃO ORÇAMENTÁRIA NA DOTAÇÃO NÃO PODE SER VAZIO");
const QString kReceitaSemTCE = QStringLiteral("CÓDIGO DE RECEITA TCE NÃO PODE SER VAZIO. (RECEITA ZORV N° ");
const QString kReceitaInvalida = QStringLiteral("CÓDIGO DE RECEITA INVÁLIDO PARA O TCE. (RECEITA ZORV N° ");
const QString kOndeFichas = QStringLiteral("MÓDULO ORÇAMENTO - MANUTENÇÃO DAS FICHAS DE DESPESA/RECEITA");
const QString kOndeContas = QStringLiteral("MÓDULO CONTAS");
const QString kOndeEvento =
    QStringLiteral("CONFIGURAÇÕES > DOTAÇÕES > PROCURE POR LANÇAMENTO SEM O TIPO DEFINIDO");
const QString kOndeReceitas = QStringLiteral("MÓDULO LUMEQ - CONFIGURAÇÕES - RELACIONAR RECEITAS");

const QString kListaReceitas = QStringLiteral("QX_RECEITAS_2015.xml");

Campo N(int tamanho, const char *coluna) { return Coluna(QStringLiteral("N"), tamanho, QString::fromLatin1(coluna)); }
Campo S(int tamanho, const char *coluna) { return Coluna(QStringLiteral("S"), tamanho, QString::fromLatin1(coluna)); }
Campo C(int tamanho, const char *coluna) { return Coluna(QStringLiteral("C"), tamanho, QString::fromLatin1(coluna)); }
Campo V(int tamanho, const char *coluna) { return Coluna(QStringLiteral("V"), tamanho, QString::fromLatin1(coluna)); }
Campo D(int tamanho, const char *coluna) { return Coluna(QStringLiteral("D"), tamanho, QString::fromLatin1(coluna)); }
Campo Brancos(int tamanho) { return Constante(QStringLiteral("S"), tamanho, QString()); }
// The fiscal year, four digits appended without formatting.
Campo Exercicio() { return Coluna(QString(), 4, kExercicio()); }

// ------------------------------------------------------------------ records

// ACAOGOVERNO.REM, 358 characters.
const std::vector<Campo> kAcaoGoverno{
    N(6, "UNIDADE"),
    N(7, "PROJATIV"),
    S(100, "DESCR"),        // line breaks removed
    S(240, "DESCR_DETAL"),  // line breaks removed
    S(1, "TIPO"),
    Exercicio(),
};

// PROGRAMATRABALHO.REM, 369 characters.
const std::vector<Campo> kProgramaTrabalho{
    N(6, "UNIDADE"),
    N(4, "PROGRAMA"),
    S(100, "NOME"),      // line breaks removed
    S(255, "OBJETIVO"),  // line breaks removed
    Exercicio(),
};

// DOTACAO.REM, 96 characters.
const std::vector<Campo> kDotacao{
    N(1, "CATEGORIA"),
    N(1, "GRUPO"),
    N(2, "MODALIDADE"),
    N(2, "ELEMENTO"),
    N(6, "UNIDADE"),
    N(10, "FONCODIGO"),
    N(7, "PROJATIV"),
    Brancos(3),
    N(3, "SUBFUNCAO"),
    V(16, "DOTACAO"),
    N(2, "FUNCAO"),
    N(1, "TIPO"),  // "0" written as "9"
    N(4, "PROGRAMA"),
    S(34, "CONTABIL"),
    Exercicio(),
};

// MOVDOTMENSAL.REM, 158 characters.
const std::vector<Campo> kMovDotMensal{
    N(1, "CATEGORIA"),
    N(1, "GRUPO"),
    N(2, "MODALIDADE"),
    N(2, "ELEMENTO"),
    N(6, "UNIDADE"),
    N(10, "FONCODIGO"),
    N(7, "PROJATIV"),
    C(16, "DECRETO"),
    N(1, "TIPO_FUNDAMENTO"),
    V(16, "VALOR"),
    N(6, "TIPOEVENTODOTACAO"),
    Brancos(7),
    D(8, "DTLAN"),
    N(2, "FUNCAO"),
    N(3, "SUBFUNCAO"),
    Brancos(1),
    N(1, "TIPO_PROJATIV"),
    N(4, "PROGRAMA"),
    N(6, "EMPRESA"),
    S(2, "TIPODOC"),
    N(5, "NUMDOC"),
    S(34, "CONTABIL"),
    N(1, "TIPO_ALTER"),
    V(16, "VALOR_REDU"),
};

// PREVISAORECEITA.REM, 41 characters.
const std::vector<Campo> kPrevisaoReceita{
    N(6, "UNIDADE"),
    S(15, "CODIGO"),
    V(16, "VALOR"),
    Exercicio(),
};

// Competence field of the collected revenue.
const QString kCompetencia = QStringLiteral("(COMPETENCIA)");

// RECEITALANCADA.REM, 48 characters.
const std::vector<Campo> kReceitaLancada{
    N(6, "UNIDADE"),
    N(5, "TIPO"),
    N(15, "CODIGO"),
    V(16, "VALOR"),
    Coluna(QStringLiteral("N"), 6, kCompetencia),
};

// ------------------------------------------------------------------ helpers

QString texto(db::DataSet &ds, const char *coluna)
{
    return ds.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// The January guard of the layouts reported only at the opening of the year:
// in any other month the condition is false and the file stays empty.
QString guardaJaneiro(const TGerador &G)
{
    return MesSql(G) + QStringLiteral(" = '01' ");
}

TSQLQuery &cdsAux3()
{
    if (!DM)
        throw Exception(QStringLiteral("O módulo de dados não foi criado."));
    return DM->CdsAux3;
}

// The court's revenue-code list, kept loaded until the next revenue writer.
db::DataSet &CDSXML()
{
    static db::DataSet ds(QStringLiteral("CDSXML"));
    return ds;
}

// Revenue codes of the period without a court code, in every entity: each is
// logged, and true tells the writer to leave its file empty. A missing or
// unreadable court list raises.
bool receitasSemCodigoTCE(TGerador &G, const QString &consulta)
{
    db::DataSet &xml = CDSXML();
    xml.Close();
    db::LoadFromFile(xml, CaminhoDB(QStringLiteral("TD")) + kListaReceitas);
    xml.Open();
    xml.SetIndexFieldNames(QStringLiteral("RECEITA"));

    TSQLQuery &aux = cdsAux3();
    aux.Close();
    aux.SetSQL(consulta);
    aux.Open();
    aux.First();
    bool sair = false;
    while (!aux.Eof()) {
        const QString codTce = texto(aux, "COD_TCE");
        const QString codre = texto(aux, "CODRE");
        if (VazioAparado(codTce)) {
            G.Log(kReceitaSemTCE + codre + QLatin1Char(')'), kOndeReceitas, aux.RecNo());
            sair = true;
        } else if (!xml.FindKey({codTce.trimmed()})) {
            G.Log(kReceitaInvalida + codre + QLatin1Char(')'), kOndeReceitas, aux.RecNo());
            sair = true;
        }
        aux.Next();
    }
    aux.Close();
    return sair;
}

} // namespace

// ====================================================================== writers

void ACAOGOVERNO(TGerador &G)
{
    G.ArqREM = QStringLiteral("ACAOGOVERNO.REM");
    if (!G.Cria_Arquivo())
        return;
    const QString colunas = QStringLiteral("SELECT DISTINCT A.EMPRESA, ") + UnidadeOrcamentaria(QStringLiteral("A"))
        + QStringLiteral(" AS UNIDADE, A.PROJATIV, SUBSTRING(B.NOME FROM 1 FOR 100) AS DESCR, "
                         "SUBSTRING(B.NOME FROM 1 FOR 240) AS DESCR_DETAL, B.TIPO ");
    G.SQL(colunas
              + QStringLiteral("FROM DESDIS A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV "
                               "WHERE A.EXTRA = 'N' AND ")
              + guardaJaneiro(G) + QStringLiteral("UNION ") + colunas
              + QStringLiteral("FROM DESORC A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV WHERE ")
              + guardaJaneiro(G),
          true);
    GravaRegistros(G, kAcaoGoverno, {{kExercicio(), G.AnoSql()}}, [](db::DataSet &ds) {
        return Calculados{{QStringLiteral("DESCR"), TiraEnter(texto(ds, "DESCR"))},
                          {QStringLiteral("DESCR_DETAL"), TiraEnter(texto(ds, "DESCR_DETAL"))}};
    });
    G.Fechar_Arquivo();
}

void PROGRAMATRABALHO(TGerador &G)
{
    G.ArqREM = QStringLiteral("PROGRAMATRABALHO.REM");
    if (!G.Cria_Arquivo())
        return;
    const QString colunas = QStringLiteral("SELECT DISTINCT A.EMPRESA, ") + UnidadeOrcamentaria(QStringLiteral("A"))
        + QStringLiteral(" AS UNIDADE, A.PROGRAMA, SUBSTRING(B.NOME FROM 1 FOR 100) AS NOME, "
                         "CAST(SUBSTRING(B.OBJETIVO FROM 1 FOR 255) AS VARCHAR(255)) AS OBJETIVO ");
    G.SQL(colunas
              + QStringLiteral("FROM DESORC A INNER JOIN TABPROGRAMA B ON B.PROGRAMA = A.PROGRAMA WHERE ")
              + guardaJaneiro(G) + QStringLiteral("UNION ") + colunas
              + QStringLiteral("FROM DESDIS A INNER JOIN TABPROGRAMA B ON B.PROGRAMA = A.PROGRAMA WHERE ")
              + guardaJaneiro(G) + QStringLiteral("AND A.EXTRA = 'N' "),
          true);
    GravaRegistros(G, kProgramaTrabalho, {{kExercicio(), G.AnoSql()}}, [](db::DataSet &ds) {
        return Calculados{{QStringLiteral("NOME"), TiraEnter(texto(ds, "NOME"))},
                          {QStringLiteral("OBJETIVO"), TiraEnter(texto(ds, "OBJETIVO"))}};
    });
    G.Fechar_Arquivo();
}

void DOTACAO(TGerador &G)
{
    G.ArqREM = QStringLiteral("DOTACAO.REM");
    if (!G.Cria_Arquivo())
        return;
    // 2014 reports the budget lines; later years the fiches with an appropriation.
    const bool ano2014 = G.Mexer == QLatin1String("2014");
    G.SQL(QStringLiteral("SELECT A.EMPRESA, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, ")
              + UnidadeOrcamentaria(QStringLiteral("A"))
              + QStringLiteral(" AS UNIDADE, A.FONCODIGO, A.PROJATIV, A.SUBFUNCAO, A.FUNCAO, B.TIPO, A.PROGRAMA, ")
              + (ano2014 ? QStringLiteral("'232000000'") : QStringLiteral("'522110100'"))
              + QStringLiteral(" AS CONTABIL, SUM(A.DOTAC) AS DOTACAO FROM ")
              + (ano2014 ? QStringLiteral("DESORC") : QStringLiteral("DESDIS"))
              + QStringLiteral(" A INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV WHERE ") + guardaJaneiro(G)
              + (ano2014 ? QString() : QStringLiteral("AND A.EXTRA = 'N' AND A.DOTAC <> 0 "))
              + QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13"),
          true);
    GravaRegistros(G, kDotacao, {{kExercicio(), G.AnoSql()}}, [&G](db::DataSet &ds) {
        if (VazioAparado(texto(ds, "FONCODIGO")))
            G.Log(kFonteVazia, kOndeFichas, ds.RecNo());
        const QString tipo = texto(ds, "TIPO");
        return Calculados{{QStringLiteral("TIPO"), tipo == QLatin1String("0") ? QStringLiteral("9") : tipo}};
    });
    G.Fechar_Arquivo();
}

void MOVDOTMENSAL(TGerador &G)
{
    G.ArqREM = QStringLiteral("MOVDOTMENSAL.REM");
    if (!G.Cria_Arquivo())
        return;
    // The same fiche conditions recur in the event table.
    const QString suplementar = QStringLiteral("(B.DOTAC <> 0 OR (B.DOTAC = 0 AND B.CREDITO = 'OR'))");
    const QString especial = QStringLiteral("B.DOTAC = 0 AND B.CREDITO = 'ES' AND COALESCE(B.REABERTURA,'N') = 'N'");
    G.SQL(QStringLiteral("SELECT B.CATEGORIA, B.GRUPO, B.MODALIDADE, B.ELEMENTO, ")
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
              + QStringLiteral(" THEN '200040' "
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
              + MesSql(G) + QStringLiteral(" AND EXTRACT(YEAR FROM C.DTLAN) = ") + G.AnoSql()
              + QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19"),
          true);
    GravaRegistros(G, kMovDotMensal, {}, [&G](db::DataSet &ds) {
        if (VazioAparado(texto(ds, "FONCODIGO")))
            G.Log(kFonteVazia, kOndeContas, ds.RecNo());
        if (VazioAparado(texto(ds, "DECRETO")))
            G.Log(kDecretoVazio, kOndeContas, ds.RecNo());
        if (VazioAparado(texto(ds, "TIPOEVENTODOTACAO")))
            G.Log(kEventoVazio, kOndeEvento, ds.RecNo());
        return Calculados{};
    });
    G.Fechar_Arquivo();
}

void PREVISAORECEITA(TGerador &G)
{
    G.ArqREM = QStringLiteral("PREVISAORECEITA.REM");
    if (!G.Cria_Arquivo())
        return;
    if (receitasSemCodigoTCE(G, QStringLiteral("SELECT DISTINCT C.COD_TCE, A.CODRE FROM RECORC A "
                                               "INNER JOIN RECTAB C ON C.CODRE = A.CODRE "
                                               "WHERE SUBSTRING(A.CODRE FROM 1 FOR 2) <> '95' "
                                               "AND COALESCE(C.COD_TCE,'') = '' AND '01' = ")
                                    + MesSql(G) + QStringLiteral(" ORDER BY 2"))) {
        G.Fechar_Arquivo();
        return;
    }
    G.SQL(QStringLiteral("SELECT DISTINCT A.EMPRESA, B.COD_TCE AS CODIGO, ENT.CODLO_TCE AS UNIDADE, "
                         "SUM(COALESCE(A.TOTOR, 0)) AS VALOR "
                         "FROM RECORC A "
                         "INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
                         "INNER JOIN TABEMPRESA ENT ON ENT.EMPRESA = A.EMPRESA "
                         "WHERE ")
              + guardaJaneiro(G)
              + QStringLiteral("AND SUBSTRING(A.CODRE FROM 1 FOR 2) <> '95' "
                               "Group by 1, 2, 3 "
                               "UNION ALL "
                               "SELECT DISTINCT A.EMPRESA, '9'||SUBSTRING(REPLACE(A.CODRE,'.','') FROM 1 FOR 8) AS CODIGO, "
                               "B.CODLO_TCE AS UNIDADE, SUM(D.VALOR) AS VALOR "
                               "FROM RECORC A "
                               "INNER JOIN RECORC_DEDUCOES D ON D.FICHA = A.FICHA "
                               "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
                               "INNER JOIN RECTAB C ON C.CODRE = D.CODRE_REF "
                               "WHERE ")
              + guardaJaneiro(G) + QStringLiteral("GROUP BY 1, 2, 3"),
          true);
    GravaRegistros(G, kPrevisaoReceita, {{kExercicio(), G.AnoSql()}});
    G.Fechar_Arquivo();
}

void RECEITALANCADA(TGerador &G)
{
    G.ArqREM = QStringLiteral("RECEITALANCADA.REM");
    if (!G.Cria_Arquivo())
        return;
    const QString periodo = QStringLiteral("EXTRACT(MONTH FROM A.DTLAN) = ") + MesSql(G)
        + QStringLiteral(" AND EXTRACT(YEAR FROM A.DTLAN) = ") + G.AnoSql() + QLatin1Char(' ');
    if (receitasSemCodigoTCE(G, QStringLiteral("SELECT DISTINCT C.COD_TCE, B.CODRE FROM RECEIT A "
                                               "INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                                               "INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                                               "WHERE SUBSTRING(B.CODRE FROM 1 FOR 2) <> '95' AND B.EXTRA = 'N' "
                                               "AND COALESCE(C.COD_TCE,'') = '' AND ")
                                    + periodo + QStringLiteral("ORDER BY 2"))) {
        G.Fechar_Arquivo();
        return;
    }
    G.SQL(QStringLiteral("SELECT DISTINCT B.EMPRESA, C.COD_TCE AS CODIGO, D.CODLO_TCE AS UNIDADE, "
                         "CASE WHEN A.VAREC >= 0 THEN '1' WHEN A.VAREC < 0 THEN '2' END AS TIPO, "
                         "ABS(SUM(A.VAREC)) AS VALOR "
                         "FROM RECEIT A "
                         "INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                         "INNER JOIN RECTAB C ON C.CODRE = B.CODRE "
                         "INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA "
                         "WHERE B.CODRE NOT LIKE '95%' AND B.EXTRA = 'N' AND ")
              + periodo
              + QStringLiteral("Group by 1, 2, 3, 4 "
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
              + periodo + QStringLiteral("GROUP BY 1,2,3,4"),
          true);
    GravaRegistros(G, kReceitaLancada, {{kCompetencia, Mapeamentos::Competencia(G)}});
    G.Fechar_Arquivo();
}
