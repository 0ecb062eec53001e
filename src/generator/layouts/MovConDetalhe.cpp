// Accounting-detail file (fiscal years from 2016): per account with a
// current-account detail (ESPECIFIC), one line per combination of its detail
// values, with the columns chosen by the chart-of-accounts rules.
#include "generator/layouts/MovConDetalhe.h"
#include "BaseDados.h"
#include "Funcoes.h"
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "generator/UGerar.h"
#include "generator/Mapeamentos.h"
#include "generator/layouts/Contabil.h"
#include "generator/layouts/LayoutComum.h"
#include "generator/layouts/Layouts.h"
#include "pcasp/uIPCASP.h"
#include <QVariant>
#include <algorithm>
#include <map>
#include <vector>

namespace movcondetalhe {

QString FiltroClasses(const QString &mes)
{
    if (mes == QLatin1String("01"))
        return QStringLiteral(" AND CONDIA_TCE.IE >= 0 AND CONDIA_TCE.IE < 30 ");
    return QStringLiteral(" AND CONDIA_TCE.IE > 2 AND CONDIA_TCE.IE < 30 ");
}

QString ConsultaContas(const QString &MES, const QString &Mexer, const QString &movFiltro)
{
    return QStringLiteral("SELECT DISTINCT A.UG AS EMPRESA, A.BALCO, B.TITCO AS BALCO_NOME, "
                          "COALESCE(SUBSTRING(B.ESPECIFIC FROM 1 FOR 4),'(00)') AS CC, ")
        + contabil::ExpressaoNivel(QStringLiteral("B")) + QStringLiteral(" AS NIVEL, ")
        + contabil::ExpressaoContaSuperior(QStringLiteral("B")) + QStringLiteral(" AS BALCO_SUPERIOR ")
        + QStringLiteral("FROM CONDIA_TCE A "
                         "LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
                         "WHERE (TRIM(B.ESPECIFIC) <> '' AND B.ESPECIFIC IS NOT NULL) "
                         "AND EXTRACT(MONTH FROM A.DATAE) = ")
        + MES + QStringLiteral(" AND EXTRACT(YEAR FROM A.DATAE) = ") + Mexer + QLatin1Char(' ')
        + QString(movFiltro).replace(QStringLiteral("CONDIA_TCE."), QStringLiteral("A."))
        + QStringLiteral(" AND (COALESCE(A.DEBIT,0) <> 0 OR COALESCE(A.CREDI,0) <> 0) "
                         "ORDER BY 1,2");
}

QString ConsultaDetalhe(int tipo, const QString &select, const QString &groupBy, const QString &MES,
                        const QString &Mexer, const QString &movFiltro, bool filtroDiarioPorConta)
{
    QString q;
    q += QStringLiteral("SELECT CONDIA_TCE.UG, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE) AS CODLO, CONDIA_TCE.BALCO,   "
                        "CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END AS UNID_GESTORA,  ");
    q += select;
    q += QStringLiteral(", ");
    q += QStringLiteral("     SUM(CONDIA_TCE.DEBIT) AS DEBITO, SUM(CONDIA_TCE.CREDI) AS CREDITO ");
    q += QStringLiteral("FROM CONDIA_TCE ");
    q += QStringLiteral("LEFT JOIN RECTAB ON RECTAB.CODRE = CONDIA_TCE.CODRE ");
    q += QStringLiteral("LEFT JOIN DESFOR ON DESFOR.CODIF = CONDIA_TCE.CODIF ");
    q += QStringLiteral("LEFT JOIN TABEMPRESA ENT ON ENT.EMPRESA = CONDIA_TCE.UG ");
    q += QStringLiteral("LEFT JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO ");
    q += QStringLiteral("LEFT JOIN TABEMPRESA F ON F.CODIF = CONDIA_TCE.CODIF ");
    q += QStringLiteral("WHERE ");
    q += QStringLiteral("  EXTRACT(MONTH FROM CONDIA_TCE.DATAE) = ") + MES;
    q += QStringLiteral(" AND EXTRACT(YEAR FROM CONDIA_TCE.DATAE) = ") + Mexer + QLatin1Char(' ');
    q += QStringLiteral("  AND COALESCE(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR 4),'(00)') =  '(")
        + QString::number(tipo) + QStringLiteral(")' ");
    q += QStringLiteral("  AND CONPLA_TCE.BALCO = ? ");
    // Implied by the join; lets the journal be read through its account index.
    if (filtroDiarioPorConta)
        q += QStringLiteral("  AND CONDIA_TCE.BALCO = ? ");
    q += QStringLiteral("  AND CONDIA_TCE.UG = ? ");
    q += QLatin1Char(' ') + movFiltro + QLatin1Char(' ');
    q += QStringLiteral("GROUP BY CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.CODLO, ENT.CODLO_TCE), ");
    q += QStringLiteral("   CASE WHEN F.EMPRESA IS NOT NULL THEN 'S' ELSE 'N' END, ");
    q += QLatin1Char(' ');
    q += groupBy;
    return q;
}

} // namespace movcondetalhe

namespace {

using enum Tipo;

// The whole record: the common part (fields 1 to 8, 119 characters) and the
// detail fields 9 to 39. A line carries the detail fields of its kind only.
const Registro kMovConDetalhe{QStringLiteral("MOVCONDETALHE"), 623, {
    {1, 1, 2, N, calculado()},           // the detail kind
    {2, 3, 6, N, col("CODLO")},
    {3, 9, 18, S, col("BALCO")},
    {4, 27, 50, S, calculado(), semQuebras},  // the account's title
    {5, 77, 2, N, calculado()},          // the account's level
    {6, 79, 9, S, calculado()},          // the parent account
    {7, 88, 16, V, col("DEBITO")},
    {8, 104, 16, V, col("CREDITO")},
    {9, 120, 10, N, col("FONCODIGO")},
    {10, 130, 4, N, col("BANCO")},
    {11, 134, 6, N, col("AGENCIA")},
    {12, 140, 10, S, col("CONTA")},
    {13, 150, 6, N, col("CDCATEC")},
    {14, 156, 8, N, col("CODRE")},
    {15, 164, 1, N, calculado()},        // person rules
    {16, 165, 14, Pronto, calculado()},  // person rules, formatted by them
    {17, 179, 15, Pronto, calculado()},  // person rules, formatted by them
    {18, 194, 1, C, col("UNID_GESTORA")},
    {19, 195, 50, C, col("DESFOR_NOME")},
    {20, 245, 2, N, calculado()},        // the tender's court modality
    {21, 247, 8, D, col("DATA_XML")},
    {22, 255, 4, N, col("ANO_DOC")},
    {23, 259, 10, C, col("NDOC")},
    {24, 269, 16, S, calculado()},       // the contract
    {25, 285, 20, S, vazio()},
    {26, 305, 15, C, col("CODRE")},
    {27, 320, 50, C, col("RECTAB_NOME")},
    {28, 370, 20, C, col("CODIF")},      // kind 19: calculado
    {29, 390, 6, C, calculado()},        // TIPO_RECURSO "." ANO_DOC
    {30, 396, 6, C, calculado()},        // function "." subfunction
    {31, 402, 1, C, col("CATEC_GRUPO")},
    {32, 403, 20, C, col("NUMCONV")},
    {33, 423, 20, C, col("NUMCONV")},
    {34, 443, 20, C, col("NUMCONV")},
    {35, 463, 50, C, col("RECTAB_NOME")},
    {36, 513, 50, C, col("RECTAB_NOME")},
    {37, 563, 50, C, col("RECTAB_NOME")},
    {38, 613, 4, N, col("CDPROGRAMA")},
    {39, 617, 7, N, col("CDPROJATIV")},
}};

constexpr int kCamposComuns = 8;

// How the person kind, document and code (fields 15 to 17) are written.
enum class RegraPessoa {
    Nenhuma,
    Documento,     // kinds 7 with tender, 8, 9, 13: the document whatever the kind
    SemDocumento,  // kinds 10, 11, 26, 27, 29: no document for kind 3
    Zeros,         // kind 12: fourteen zeros and the code for kind 3
    Codigo,        // kind 16: blanks and the code for kind 3
    Entidade,      // kind 6: as Codigo, but an unknown kind is written as "1"
};

struct TipoDetalhe {
    std::vector<int> campos;  // detail fields filled
    RegraPessoa pessoa = RegraPessoa::Nenhuma;
};

const std::map<int, TipoDetalhe> &tiposDetalhe()
{
    using R = RegraPessoa;
    static const std::map<int, TipoDetalhe> tipos{
        {1, {{9}}},
        {2, {{9, 10, 11, 12}}},
        {3, {{10, 11, 12}}},
        {4, {{13}}},
        {5, {{14}}},
        {6, {{15, 16, 17, 18, 19}, R::Entidade}},
        {7, {{15, 16, 19, 20}, R::Documento}},
        {8, {{15, 16, 19, 21}, R::Documento}},
        {9, {{15, 16, 19, 21}, R::Documento}},
        {10, {{15, 16, 19}, R::SemDocumento}},
        {11, {{15, 16, 19}, R::SemDocumento}},
        {12, {{15, 16, 17, 19, 22, 23}, R::Zeros}},
        {13, {{15, 16, 19, 24}, R::Documento}},
        {14, {{24}}},
        {15, {{26, 27}}},
        {16, {{15, 16, 17, 19}, R::Codigo}},
        {17, {{9, 28}}},
        {18, {{28}}},
        {19, {{9, 28, 29, 30, 31}}},
        {20, {{19, 32}}},
        {21, {{19, 33}}},
        {22, {{19, 34}}},
        {23, {{19, 32}}},
        {24, {{19, 33}}},
        {25, {{19, 34}}},
        {26, {{15, 16, 19}, R::SemDocumento}},
        {27, {{15, 16, 19}, R::SemDocumento}},
        {28, {{19, 22, 23}}},
        {29, {{15, 16, 19}, R::SemDocumento}},
        {30, {{26, 35}}},
        {31, {{36}}},
        {32, {{37}}},
        {33, {{38, 39}}},
    };
    return tipos;
}

// The record of a kind: the common part, then its detail fields with every
// field it does not fill as blanks; kinds beyond the table end after the
// common part.
const Registro &registroDoTipo(int tipo)
{
    static std::map<int, Registro> registros;
    const auto feito = registros.find(tipo);
    if (feito != registros.end())
        return feito->second;
    Registro r{kMovConDetalhe.nome, 0, {}};
    r.campos.assign(kMovConDetalhe.campos.begin(), kMovConDetalhe.campos.begin() + kCamposComuns);
    const auto it = tiposDetalhe().find(tipo);
    if (it != tiposDetalhe().end()) {
        const std::vector<int> &preenchidos = it->second.campos;
        for (size_t i = kCamposComuns; i < kMovConDetalhe.campos.size(); ++i) {
            Campo c = kMovConDetalhe.campos[i];
            if (std::find(preenchidos.begin(), preenchidos.end(), c.numero) == preenchidos.end())
                c = Campo{c.numero, c.inicio, c.tamanho, S, vazio()};
            else if (c.numero == 28 && tipo == 19)
                c.fonte = calculado();
            r.campos.push_back(c);
        }
    }
    for (const Campo &c : r.campos)
        r.tamanho += c.tamanho;
    return registros.emplace(tipo, std::move(r)).first->second;
}

bool temDocumento(int tipo)
{
    return (tipo >= 6 && tipo <= 13) || tipo == 16 || tipo == 26 || tipo == 27 || tipo == 29;
}

QString texto(db::DataSet &ds, const char *coluna)
{
    return ds.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// The text of the first of `colunas` that the row has; empty when none.
QString primeiraColuna(db::DataSet &ds, std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas) {
        const int i = ds.FieldIndex(QString::fromLatin1(c));
        if (i >= 0)
            return ds.Fields(i).AsString();
    }
    return QString();
}

bool temAlgumaColuna(db::DataSet &ds, std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas)
        if (ds.FieldIndex(QString::fromLatin1(c)) >= 0)
            return true;
    return false;
}

// Fields 15 to 17 by the person rules.
void pessoa(db::DataSet &ds, RegraPessoa regra, Valores &v)
{
    const QString fornTipo = texto(ds, "FORN_TIPO").trimmed();
    const QString documento = Ret(QStringLiteral("N"), texto(ds, "FORN_IDENT"), 14);
    const QString semDocumento = Ret(QStringLiteral("S"), QString(), 14);
    const QString semCodigo = Ret(QStringLiteral("S"), QString(), 15);
    if (fornTipo == QLatin1String("1") || fornTipo == QLatin1String("2")) {
        v.insert(v.end(), {{15, fornTipo == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1")},
                           {16, documento},
                           {17, semCodigo}});
        return;
    }
    if (regra == RegraPessoa::Entidade && fornTipo != QLatin1String("3")) {
        v.insert(v.end(), {{15, QStringLiteral("1")}, {16, documento}, {17, semCodigo}});
        return;
    }
    // Only the kinds that write the person's code read it.
    auto codigo = [&ds] { return Ret(QStringLiteral("N"), texto(ds, "CODIF"), 15); };
    v.emplace_back(15, QStringLiteral("3"));
    switch (regra) {
    case RegraPessoa::Documento:
        v.insert(v.end(), {{16, documento}, {17, semCodigo}});
        break;
    case RegraPessoa::Zeros:
        v.insert(v.end(), {{16, Ret(QStringLiteral("N"), QString(), 14)}, {17, codigo()}});
        break;
    case RegraPessoa::Codigo:
    case RegraPessoa::Entidade:
        v.insert(v.end(), {{16, semDocumento}, {17, codigo()}});
        break;
    case RegraPessoa::SemDocumento:
    case RegraPessoa::Nenhuma:
        v.insert(v.end(), {{16, semDocumento}, {17, semCodigo}});
        break;
    }
}

// The amendment number, else the contract number before its "/".
QString contrato(db::DataSet &ds)
{
    const QString aditivo = texto(ds, "CONTRATO_ADIT");
    if (!VazioAparado(aditivo))
        return aditivo;
    const QString numero = texto(ds, "CONTRATO");
    const qsizetype barra = numero.indexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : numero.left(barra);
}

// The court modality of the row's tender, else the row's own LICIT.
QString modalidade(TGerador &G, db::DataSet &ds)
{
    TSQLQuery &aux = G.cdsAUXILIAR();
    aux.Close();
    aux.SetSQL(QStringLiteral("SELECT ") + Mapeamentos::ModalidadeLicitacao(QStringLiteral("A.MODLIC"))
                   + QStringLiteral(" FROM CADLICITACAO A WHERE A.EMPRESA = ? AND A.PROCLIC = ?"),
               {ds.FieldByName(QStringLiteral("UG")).AsValue(), ds.FieldByName(QStringLiteral("NUMLIC")).AsValue()});
    aux.Open();
    aux.First();
    if (!aux.Eof())
        return aux.FieldByName(QStringLiteral("MODALIDADE")).AsString();
    return texto(ds, "LICIT");
}

// Kind 19: the function and subfunction where the kind's columns deliver them.
QString funcao(db::DataSet &ds)
{
    if (!temAlgumaColuna(ds, {"FUNCAO", "CDFUNCAO", "SUBFUNCAO", "CDSUBFUNCAO"}))
        return QString();
    return primeiraColuna(ds, {"FUNCAO", "CDFUNCAO"}) + QLatin1Char('.') + primeiraColuna(ds, {"SUBFUNCAO", "CDSUBFUNCAO"});
}

struct Conta {
    QString nome;
    QString nivel;
    QString superior;
};

// The line builders of one detail query, by the kind each row is written as.
using Linhas = std::map<int, LinhaRegistro>;

QString linhaDetalhe(TGerador &G, db::DataSet &ds, int tipo, const Conta &conta, Linhas &linhas)
{
    // A kind-7 row without tender number is written as kind 12.
    if (tipo == 7 && Empty(texto(ds, "NUMLIC")))
        tipo = 12;

    Valores v{{1, QString::number(tipo)}, {4, conta.nome}, {5, conta.nivel}, {6, conta.superior}};
    const auto it = tiposDetalhe().find(tipo);
    if (it != tiposDetalhe().end()) {
        const TipoDetalhe &td = it->second;
        auto preenche = [&td](int n) { return std::find(td.campos.begin(), td.campos.end(), n) != td.campos.end(); };
        if (td.pessoa != RegraPessoa::Nenhuma)
            pessoa(ds, td.pessoa, v);
        if (preenche(20))
            v.emplace_back(20, modalidade(G, ds));
        if (preenche(24))
            v.emplace_back(24, contrato(ds));
        if (tipo == 19) {
            // Only where the kind's columns deliver them.
            v.emplace_back(28, primeiraColuna(ds, {"CODIF"}));
            v.emplace_back(30, funcao(ds));
            v.emplace_back(29, texto(ds, "TIPO_RECURSO") + QLatin1Char('.') + texto(ds, "ANO_DOC"));
        }
    }
    return linhas.try_emplace(tipo, registroDoTipo(tipo)).first->second(ds, G, v);
}

// The detail kind: the digits of the first four characters of the account's
// ESPECIFIC (`cc`). Without any the run ends; the message names the account
// and shows its whole ESPECIFIC (the query reads only four characters), on a
// line of its own after the handler's text.
int tipoContaCorrente(const QString &cc, const db::Value &balco, TSQLQuery &aux)
{
    bool ok = false;
    const int tipo = PEGA_NUMERICO(cc).toInt(&ok);
    if (ok)
        return tipo;
    aux.Close();
    aux.SetSQL(QStringLiteral("SELECT ESPECIFIC FROM CONPLA_TCE WHERE BALCO = ?"), {balco});
    aux.Open();
    const QString especific = aux.Eof() ? cc : aux.FieldByName(QStringLiteral("ESPECIFIC")).AsString();
    aux.Close();
    throw EConvertError(QStringLiteral("\rA especificação de conta corrente da conta %1, '%2', não tem o número do "
                                       "tipo nos quatro primeiros caracteres.")
                            .arg(balco.toString().trimmed(), especific));
}

QString fragmento(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

void movcondetalhe::GravaMovConDetalhe(TGerador &G, bool filtroDiario)
{
    if (!G.Cria_Arquivo())
        return;

    // Without the rules no detail query can be composed.
    const std::shared_ptr<IPCASP> pcasp = G.PCASP_OBJ();
    if (!pcasp) {
        G.Log(QStringLiteral("REGRAS DO PLANO DE CONTAS (PCASP) NÃO DISPONÍVEIS: O DETALHAMENTO DAS CONTAS "
                             "CORRENTES NÃO FOI GERADO."),
              QStringLiteral("VERIFIQUE A BASE DE DADOS DO PLANO DE CONTAS (TCE_PCASP.FDB), O ESTADO E O EXERCÍCIO "
                             "DO CADASTRO DO CLIENTE; DEPOIS REABRA O SISTEMA E GERE O ARQUIVO NOVAMENTE."),
              0);
        G.Fechar_Arquivo();
        return;
    }

    const QString movFiltro = movcondetalhe::FiltroClasses(G.MesRef());
    const QString ano = G.AnoSql();
    const QString mes = G.MesSql();
    G.SQL(movcondetalhe::ConsultaContas(mes, ano, movFiltro), true);

    db::DataSet &cds = G.CDS();
    TSQLQuery &aux = G.CdsAux();
    while (!cds.Eof()) {
        const QString cc = cds.FieldByName(QStringLiteral("CC")).AsString();
        const db::Value balco = cds.FieldByName(QStringLiteral("BALCO")).AsValue();
        const int tipo = tipoContaCorrente(cc, balco, aux);
        const Conta conta{cds.FieldByName(QStringLiteral("BALCO_NOME")).AsString(),
                          cds.FieldByName(QStringLiteral("NIVEL")).AsString(),
                          cds.FieldByName(QStringLiteral("BALCO_SUPERIOR")).AsString()};

        const QString select = fragmento(pcasp->getCampos_ContaCorrente(tipo, QStringLiteral("S")));
        const QString groupBy = fragmento(pcasp->getCampos_ContaCorrente(tipo, QStringLiteral("G")));
        if (select.trimmed().isEmpty() || groupBy.trimmed().isEmpty()) {
            // A query without the kind's columns cannot be sent.
            const QString codigo = balco.toString().trimmed();
            G.Log(QStringLiteral("CONTA %1: CONTA CORRENTE %2 SEM DETALHAMENTO NAS REGRAS DO PLANO DE CONTAS (PCASP).")
                      .arg(codigo)
                      .arg(tipo),
                  QStringLiteral("MÓDULO PLANO DE CONTAS - VERIFIQUE A ESPECIFICAÇÃO DE CONTA CORRENTE DA CONTA %1, QUE COMEÇA COM %2.")
                      .arg(codigo, cc.trimmed()),
                  cds.RecNo());
            G.Incrementa();
            continue;
        }

        std::vector<db::Value> params{balco};
        if (filtroDiario)
            params.push_back(balco);
        params.push_back(cds.FieldByName(QStringLiteral("EMPRESA")).AsValue());
        aux.Close();
        aux.SetSQL(movcondetalhe::ConsultaDetalhe(tipo, select, groupBy, mes, ano, movFiltro, filtroDiario),
                   std::move(params));
        aux.Open();
        aux.First();
        Linhas linhas;
        while (!aux.Eof()) {
            const QString linha = linhaDetalhe(G, aux, tipo, conta, linhas);
            if (temDocumento(tipo)) {
                const QString ident = aux.FieldByName(QStringLiteral("FORN_IDENT")).AsString();
                if (!VazioAparado(ident)
                    && aux.FieldByName(QStringLiteral("FORN_TIPO")).AsString().trimmed() != QLatin1String("3")
                    && !VALIDA_CPF_CNPJ(ident))
                    G.Log(QStringLiteral("CPF/CNPJ INVALIDO"),
                          QStringLiteral("MÓDULO DIÁRIO RAZÃO - (CPF/CNPJ N.º ") + ident + QLatin1Char(')'),
                          aux.RecNo());
            }
            G.GravaLinha(linha);
            aux.Next();
        }
        G.Incrementa();
    }
    G.Fechar_Arquivo();
}

void MOVCONDETALHE(TGerador &G)
{
    movcondetalhe::GravaMovConDetalhe(G, true);
}

const std::vector<const Registro *> &RegistrosMovConDetalhe()
{
    static const std::vector<const Registro *> registros{&kMovConDetalhe};
    return registros;
}
