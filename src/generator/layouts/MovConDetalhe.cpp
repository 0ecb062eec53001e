// Accounting-detail file (fiscal years from 2016): per account with a
// current-account specification, one line per combination of its detail
// values, with the columns chosen by the chart-of-accounts rules.
#include "generator/layouts/MovConDetalhe.h"
#include "BaseDados.h"
#include "Funcoes.h"
#include "db/DataSet.h"
#include "db/Exceptions.h"
#include "generator/UGerar.h"
#include "generator/layouts/Contabil.h"
#include "generator/layouts/Layouts.h"
#include "pcasp/uIPCASP.h"
#include <QVariant>
#include <algorithm>
#include <map>
#include <vector>

namespace movcondetalhe {

namespace {
bool g_filtroDiarioPorConta = true;
}

void SetFiltroDiarioPorConta(bool on)
{
    g_filtroDiarioPorConta = on;
}

bool FiltroDiarioPorConta()
{
    return g_filtroDiarioPorConta;
}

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

using contabil::CampoAjustado;

// Detail fields 9 to 39 (index 0 is field 9). Fields without a column are
// composed by the rules below.
const std::vector<Campo> &camposDetalhe()
{
    static const std::vector<Campo> campos{
        Coluna(QStringLiteral("N"), 10, QStringLiteral("FONCODIGO")),   // 9
        Coluna(QStringLiteral("N"), 4, QStringLiteral("BANCO")),        // 10
        Coluna(QStringLiteral("N"), 6, QStringLiteral("AGENCIA")),      // 11
        Coluna(QStringLiteral("S"), 10, QStringLiteral("CONTA")),       // 12
        Coluna(QStringLiteral("N"), 6, QStringLiteral("CDCATEC")),      // 13
        Coluna(QStringLiteral("N"), 8, QStringLiteral("CODRE")),        // 14
        Coluna(QStringLiteral("N"), 1, QString()),                      // 15 person kind
        Coluna(QStringLiteral("N"), 14, QString()),                     // 16 document
        Coluna(QStringLiteral("N"), 15, QString()),                     // 17 person code
        Coluna(QStringLiteral("C"), 1, QStringLiteral("UNID_GESTORA")), // 18
        Coluna(QStringLiteral("C"), 50, QStringLiteral("DESFOR_NOME")), // 19
        Coluna(QStringLiteral("N"), 2, QString()),                      // 20 tender modality
        Coluna(QStringLiteral("D"), 8, QStringLiteral("DATA_XML")),     // 21
        Coluna(QStringLiteral("N"), 4, QStringLiteral("ANO_DOC")),      // 22
        Coluna(QStringLiteral("C"), 10, QStringLiteral("NDOC")),        // 23
        Coluna(QStringLiteral("S"), 16, QString()),                     // 24 contract
        Coluna(QStringLiteral("S"), 20, QString()),                     // 25
        Coluna(QStringLiteral("C"), 15, QStringLiteral("CODRE")),       // 26
        Coluna(QStringLiteral("C"), 50, QStringLiteral("RECTAB_NOME")), // 27
        Coluna(QStringLiteral("C"), 20, QStringLiteral("CODIF")),       // 28
        Coluna(QStringLiteral("C"), 6, QString()),                      // 29 resource kind and year
        Coluna(QStringLiteral("C"), 6, QString()),                      // 30 function and subfunction
        Coluna(QStringLiteral("C"), 1, QStringLiteral("CATEC_GRUPO")),  // 31
        Coluna(QStringLiteral("C"), 20, QStringLiteral("NUMCONV")),     // 32
        Coluna(QStringLiteral("C"), 20, QStringLiteral("NUMCONV")),     // 33
        Coluna(QStringLiteral("C"), 20, QStringLiteral("NUMCONV")),     // 34
        Coluna(QStringLiteral("C"), 50, QStringLiteral("RECTAB_NOME")), // 35
        Coluna(QStringLiteral("C"), 50, QStringLiteral("RECTAB_NOME")), // 36
        Coluna(QStringLiteral("C"), 50, QStringLiteral("RECTAB_NOME")), // 37
        Coluna(QStringLiteral("N"), 4, QStringLiteral("CDPROGRAMA")),   // 38
        Coluna(QStringLiteral("N"), 7, QStringLiteral("CDPROJATIV")),   // 39
    };
    return campos;
}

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

bool temDocumento(int tipo)
{
    return (tipo >= 6 && tipo <= 13) || tipo == 16 || tipo == 26 || tipo == 27 || tipo == 29;
}

QString branco(int tamanho)
{
    return Ret(QStringLiteral("S"), QString(), tamanho);
}

QString texto(db::DataSet &ds, const char *coluna)
{
    return ds.FieldByName(QString::fromLatin1(coluna)).AsString();
}

// The text of the first of `colunas` that the row has; null when none.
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

struct Pessoa {
    QString tipo;     // field 15
    QString documento; // field 16, formatted
    QString codigo;   // field 17, formatted
};

Pessoa pessoa(db::DataSet &ds, RegraPessoa regra)
{
    const QString fornTipo = texto(ds, "FORN_TIPO").trimmed();
    auto documento = [&] { return Ret(QStringLiteral("N"), texto(ds, "FORN_IDENT"), 14); };
    auto codigo = [&] { return Ret(QStringLiteral("N"), texto(ds, "CODIF"), 15); };
    Pessoa p;
    p.codigo = branco(15);
    if (fornTipo == QLatin1String("1") || fornTipo == QLatin1String("2")) {
        p.tipo = fornTipo == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
        p.documento = documento();
        return p;
    }
    if (regra == RegraPessoa::Entidade && fornTipo != QLatin1String("3")) {
        p.tipo = QStringLiteral("1");
        p.documento = documento();
        return p;
    }
    p.tipo = QStringLiteral("3");
    switch (regra) {
    case RegraPessoa::Documento:
        p.documento = documento();
        break;
    case RegraPessoa::Zeros:
        p.documento = Ret(QStringLiteral("N"), QString(), 14);
        p.codigo = codigo();
        break;
    case RegraPessoa::Codigo:
    case RegraPessoa::Entidade:
        p.documento = branco(14);
        p.codigo = codigo();
        break;
    case RegraPessoa::SemDocumento:
    case RegraPessoa::Nenhuma:
        p.documento = branco(14);
        break;
    }
    return p;
}

// The amendment number, else the contract number before its "/".
QString contrato(db::DataSet &ds)
{
    const QString aditivo = texto(ds, "CONTRATO_ADIT");
    if (!aditivo.trimmed().isEmpty())
        return aditivo;
    const QString numero = texto(ds, "CONTRATO");
    const qsizetype barra = numero.indexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : numero.left(barra);
}

// The court modality of the row's tender, else the row's own LICIT.
QString modalidade(db::DataSet &ds)
{
    TSQLQuery &aux = DM->cdsAUXILIAR;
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

// Kind 19: the code and the function where the kind's columns deliver them.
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

QString linhaDetalhe(db::DataSet &ds, int tipo, const Conta &conta)
{
    // A kind-7 row without tender number is written as kind 12.
    if (tipo == 7 && Empty(texto(ds, "NUMLIC")))
        tipo = 12;

    QString linha = Ret(QStringLiteral("N"), QString::number(tipo), 2);
    linha += contabil::Linha(ds, {
                                     {Coluna(QStringLiteral("N"), 6, QStringLiteral("CODLO"))},
                                     {Coluna(QStringLiteral("S"), 18, QStringLiteral("BALCO"))},
                                     {Constante(QStringLiteral("S"), 50, conta.nome), TiraEnter},
                                     {Constante(QStringLiteral("N"), 2, conta.nivel)},
                                     {Constante(QStringLiteral("S"), 9, conta.superior)},
                                     {Coluna(QStringLiteral("V"), 16, QStringLiteral("DEBITO"))},
                                     {Coluna(QStringLiteral("V"), 16, QStringLiteral("CREDITO"))},
                                 });

    const auto it = tiposDetalhe().find(tipo);
    if (it == tiposDetalhe().end())
        return linha;  // kinds beyond the record end after the common part
    const TipoDetalhe &td = it->second;
    const std::vector<Campo> &campos = camposDetalhe();
    const bool temPessoa = td.pessoa != RegraPessoa::Nenhuma;
    const Pessoa p = temPessoa ? pessoa(ds, td.pessoa) : Pessoa{};

    for (int n = 9; n <= 39; ++n) {
        const Campo &c = campos[size_t(n - 9)];
        if (std::find(td.campos.begin(), td.campos.end(), n) == td.campos.end()) {
            linha += branco(c.tamanho);
            continue;
        }
        switch (n) {
        case 15:
            linha += Ret(c.tipo, p.tipo, c.tamanho);
            break;
        case 16:
            linha += p.documento;
            break;
        case 17:
            linha += p.codigo;
            break;
        case 20:
            linha += Ret(c.tipo, modalidade(ds), c.tamanho);
            break;
        case 24:
            linha += Ret(c.tipo, contrato(ds), c.tamanho);
            break;
        case 28:
            // Kind 19 takes the code only where its columns deliver it.
            linha += Ret(c.tipo, tipo == 19 ? primeiraColuna(ds, {"CODIF"}) : texto(ds, "CODIF"), c.tamanho);
            break;
        case 29:
            linha += Ret(c.tipo, texto(ds, "TIPO_RECURSO") + QLatin1Char('.') + texto(ds, "ANO_DOC"), c.tamanho);
            break;
        case 30:
            linha += Ret(c.tipo, funcao(ds), c.tamanho);
            break;
        default:
            linha += Ret(c.tipo, ds.FieldByName(c.coluna).AsString(), c.tamanho);
            break;
        }
    }
    return linha;
}

int tipoContaCorrente(const QString &cc)
{
    const QString digitos = PEGA_NUMERICO(cc);
    bool ok = false;
    const int tipo = digitos.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(digitos));
    return tipo;
}

QString fragmento(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

void MOVCONDETALHE(TGerador &G)
{
    G.ArqREM = QStringLiteral("MOVCONDETALHE.REM");
    if (!G.Cria_Arquivo())
        return;
    if (!DM)
        throw Exception(QStringLiteral("O módulo de dados não foi criado."));

    // Without the rules no detail query can be composed.
    const std::shared_ptr<IPCASP> pcasp = DM->PCASP_OBJ;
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
    G.SQL(movcondetalhe::ConsultaContas(G.MES, ano, movFiltro), true);

    db::DataSet &cds = G.CDS();
    TSQLQuery &aux = DM->CdsAux;
    const bool filtroDiario = movcondetalhe::FiltroDiarioPorConta();
    while (!cds.Eof()) {
        const QString cc = cds.FieldByName(QStringLiteral("CC")).AsString();
        const int tipo = tipoContaCorrente(cc);
        const Conta conta{cds.FieldByName(QStringLiteral("BALCO_NOME")).AsString(),
                          cds.FieldByName(QStringLiteral("NIVEL")).AsString(),
                          cds.FieldByName(QStringLiteral("BALCO_SUPERIOR")).AsString()};
        const db::Value balco = cds.FieldByName(QStringLiteral("BALCO")).AsValue();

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
        aux.SetSQL(movcondetalhe::ConsultaDetalhe(tipo, select, groupBy, G.MES, ano, movFiltro, filtroDiario),
                   std::move(params));
        aux.Open();
        aux.First();
        while (!aux.Eof()) {
            const QString linha = linhaDetalhe(aux, tipo, conta);
            if (temDocumento(tipo)) {
                const QString ident = aux.FieldByName(QStringLiteral("FORN_IDENT")).AsString();
                if (!ident.trimmed().isEmpty()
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
