/*
 * Implements the chart-of-accounts rules of one client state and fiscal year. It holds the
 * state-code tables, turns expense categories and revenue codes into table lookup keys, and runs
 * every query through the IPCASPDataAccess it is given. The TPCASP constructor reads the client's
 * PCASP flag and then the state's standard-table flags, and from these it fixes F_UF_RECEITA,
 * F_UF_DESPESA and F_UF_PLANO. Each later lookup binds these values as its uf parameter, so they
 * may name SP rather than the client's own state. getEstadoUtilizaPcasp caches its answer after
 * the first call.
 */
#include "pcasp/uTPCASP.h"
#include "pcasp/uTPCASPContaCorrente.h"
#include "db/Exceptions.h"
#include <QStringList>
#include <cstring>

using pcasp::StrToInt;

// ---------------------------------------------------------------- states

const std::array<QString, TPCASPUFCount> &UFStrings()
{
    // Built once, on first use; index i is the code of TPCASPUF(i), so the order must match the
    // enum exactly.
    static const std::array<QString, TPCASPUFCount> codes = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
        QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
        QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
    return codes;
}

// A linear search through the 27 codes: "sp" gives ufSP. An empty or unknown text throws, so every
// caller that passes FEstado fails on a bad state code.
TPCASPUF StringToUF(const QString &value)
{
    const auto &codes = UFStrings();
    for (int i = 0; i < TPCASPUFCount; ++i)
        if (QString::compare(codes[i], value, Qt::CaseInsensitive) == 0)
            return TPCASPUF(i);
    throw Exception(QStringLiteral("Sigla de estado inválida: \"%1\"").arg(value));
}

//                                   AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO
const std::array<int, TPCASPUFCount> TPCASPCodre = {
                                      8, 16, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,10,10, 8, 8, 8,12, 8, 8,14, 8,14, 8, 8, 8,16};

// Indexed by TPCASPUF. ToString(uf) appends this suffix when a category has no sub-item of its
// own, and getSubdesdobroLength returns its length: MT gives 4, RO gives 6.
const std::array<const char *, TPCASPUFCount> TPCASPSubdesdobroDespesa = {
    "00",       // AC
    "00000000", // AL
    "00", "00", "00", "00", "00", "00", "00", "00", "00", "00", // AM AP BA CE DF ES GO MA MG MS
    "0000",     // MT
    "0000",     // PA
    "00", "00", "00", // PB PE PI
    "0000",     // PR
    "00", "00", // RJ RN
    "000000",   // RO
    "00",       // RR
    "000000",   // RS
    "00", "00", "00", // SC SE SP
    "00000000", // TO
};

// ---------------------------------------------------------------- TCatec, TCodre

TCatec::TCatec(const QString &value)
{
    setCatec(value);
}

void TCatec::setCatec(const QString &value)
{
    // An empty text returns early and leaves every part as it was, so a reused TCatec keeps its
    // earlier values.
    if (value.isEmpty())
        return;
    // Split at '.', a blank also ending a part (so "3.3.90 .39" has four parts).
    auto blank = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; };
    QStringList parts;
    const int n = value.size();
    int i = 0;
    // Characters 1 to 32 count as blanks and are skipped before the first part.
    while (i < n && blank(value.at(i)))
        ++i;
    while (i < n) {
        const int start = i;
        // A part ends at a dot or at any character at or below a space.
        while (i < n && value.at(i).unicode() > ' ' && value.at(i) != QLatin1Char('.'))
            ++i;
        parts << value.mid(start, i - start);
        while (i < n && blank(value.at(i)))
            ++i;
        // A dot at the very end adds an empty part, so "3.3.90." yields "3", "3", "90" and "",
        // which is four parts.
        if (i < n && value.at(i) == QLatin1Char('.')) {
            if (i + 1 == n)
                parts << QString();
            do
                ++i;
            while (i < n && blank(value.at(i)));
        }
    }
    // QStringList::value gives an empty text past the end, so "3.3.90" leaves elemento and
    // desdobro empty.
    categoria = parts.value(0);
    grupo = parts.value(1);
    modalidade = parts.value(2);
    elemento = parts.value(3);
    desdobro = parts.value(4);
    subdesdobro.clear();
    // Parts from the sixth on are joined without dots: "3.3.90.39.01.00.01" gives the sub-item
    // "0001".
    for (int p = 5; p < parts.size(); ++p)
        subdesdobro += parts.at(p);
}

QString TCatec::ToString() const
{
    // The first four parts always appear with their dots, even when empty: "3.3.90" comes back as
    // "3.3.90.".
    QString s = categoria + QLatin1Char('.') + grupo + QLatin1Char('.') + modalidade
                + QLatin1Char('.') + elemento;
    if (!desdobro.isEmpty())
        s += QLatin1Char('.') + desdobro;
    if (!subdesdobro.isEmpty())
        s += QLatin1Char('.') + subdesdobro;
    return s;
}

QString TCatec::ToString(TPCASPUF uf) const
{
    // The suffix is added even when desdobro is empty: "3.3.90.39.01" for MT gives "33903901" plus
    // "0000", which is "339039010000".
    return categoria + grupo + modalidade + elemento + desdobro
           + (subdesdobro.isEmpty() ? QString::fromLatin1(TPCASPSubdesdobroDespesa[uf]) : subdesdobro);
}

TCodre::TCodre(const QString &value) : codre(value) {}

QString TCodre::ToString(TPCASPUF uf) const
{
    // Dots are removed and the text is cut to the state's length: "1112.01.00.00" for SP (8) gives
    // "11120100". A shorter code is kept whole.
    return QString(codre).remove(QLatin1Char('.')).left(TPCASPCodre[uf]);
}

// ---------------------------------------------------------------- TPCASP

namespace {

// An exact, case-sensitive match against each code.
bool isOneOf(const QString &uf, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (uf == QLatin1String(c))
            return true;
    return false;
}

// With no rows this gives an empty text, so the caller's comparison with "S" is false.
QString firstText(db::DataSet &ds, const QString &field)
{
    if (ds.IsEmpty())
        return QString();
    ds.First();
    return ds.FieldByName(field).AsString();
}

// A null becomes an invalid QVariant, int64 becomes qlonglong and Decimal becomes its text. Any
// other alternative is wrapped as it is.
QVariant toVariant(const db::Value &v)
{
    return std::visit(
        [](const auto &x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QVariant();
            else if constexpr (std::is_same_v<T, int64_t>)
                return QVariant(qlonglong(x));
            else if constexpr (std::is_same_v<T, db::Decimal>)
                return QVariant(x.toString());
            else
                return QVariant::fromValue(x);
        },
        v.storage());
}

// Revenue-code levels by the client's state: before 2018, from 2018 on.
struct NivelReceita {
    const char *ufs[2];
    int antes2018;
    int desde2018;
};
// Each state appears in only one entry, so the order of entries does not change the result. Any
// state listed in no entry uses kNivelOutros.
const NivelReceita kNiveis[] = {
    {{"TO", "AL"}, 11, 11},
    {{"RO", "RS"}, 10, 11},
    {{"PR", nullptr}, 9, 11},
    {{"MT", nullptr}, 8, 11},
    {{"PA", "AC"}, 8, 9},
};
const NivelReceita kNivelOutros = {{nullptr, nullptr}, 7, 8};

// Edit masks by level: before 2018, from 2018 on (empty: that level does not occur).
struct MascaraReceita {
    int nivel;
    const char *antes2018;
    const char *desde2018;
};
// Looked up by the level that getNivelReceita returns. The empty entries match no combination of
// state and era in kNiveis.
const MascaraReceita kMascaras[] = {
    {11, R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)", R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)"},
    {10, R"(0000\.00\.00\.00\.00\.00\.00;1;_)", ""},
    {9, R"(0000\.00\.00\.00\.00\.00;1;_)", R"(0000\.00\.0\.0\.00\.00;1;_)"},
    {8, R"(0000\.00\.00\.00\.00;1;_)", R"(0000\.00\.0\.0\.00;1;_)"},
    {7, R"(0000\.00\.00\.00;1;_)", ""},
};

// In the filters read from the tables, this marker is replaced by kBalco.
const QString kConta = QStringLiteral("/*CONTA*/");
const QString kBalco = QStringLiteral("BALCO");

} // namespace

TPCASP::TPCASP(const QString &estado, const QString &exercicio,
               std::shared_ptr<IPCASPDataAccess> dataAccess)
    : FDataAccess(std::move(dataAccess)), FExercicio(exercicio), FEstado(estado),
      FCunsultaUtilizaPcasp(true)
{
    // Without an access object the constructor throws before it runs any query.
    if (!FDataAccess)
        throw Exception(QStringLiteral("Acesso aos dados do plano de contas não informado."));

    {
        // When cadcli has no row, FPCASPAtivo stays false, and only the text "S" sets it.
        auto cds = FDataAccess->getDataZORV(QStringLiteral("select pcasp from cadcli"));
        if (!cds->IsEmpty()) {
            cds->First();
            FPCASPAtivo = cds->Fields(0).AsString() == QLatin1String("S");
        }
    }

    // When the state has no row, all three flags come out false, through firstText.
    auto cds = FDataAccess->getData(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
                       "from ESTADOS_PCASP where uf = ?"),
        {FEstado});
    const bool receitaPadrao = firstText(*cds, QStringLiteral("UTILIZA_RECEITA_PADRAO")) == QLatin1String("S");
    const bool despesaPadrao = firstText(*cds, QStringLiteral("UTILIZA_DESPESA_PADRAO")) == QLatin1String("S");
    const bool planoPadrao = firstText(*cds, QStringLiteral("UTILIZA_PLANO_PADRAO")) == QLatin1String("S");

    // These states followed the standard plan before 2014 whatever their flags say.
    const bool padraoAte2013 = isOneOf(FEstado, {"RR", "PI", "PB"});
    const bool planoPadraoAte2013 = isOneOf(FEstado, {"RR", "PI", "PB", "PE"});
    const QString sp = QStringLiteral("SP");

    // && binds before || and both before ?:, so the whole condition picks SP. PB in 2013 with flag
    // "N" gives SP, while PB in 2014 with flag "N" gives PB.
    F_UF_RECEITA = (padraoAte2013 && StrToInt(FExercicio) < 2014) || receitaPadrao ? sp : FEstado;
    F_UF_DESPESA = (padraoAte2013 && StrToInt(FExercicio) < 2014) || despesaPadrao ? sp : FEstado;
    // PE is forced to the standard plan before 2014 only for the plan, not for revenue or expense.
    if ((planoPadraoAte2013 && StrToInt(FExercicio) < 2014) || planoPadrao) {
        F_UF_PLANO = sp;
        FUtilizaPlanoPadrao = true;
    } else {
        F_UF_PLANO = FEstado;
        FUtilizaPlanoPadrao = false;
    }
}

TPCASP::~TPCASP() = default;

std::shared_ptr<IPCASP> TPCASP::Create(const QString &estado, const QString &exercicio,
                                       std::shared_ptr<IPCASPDataAccess> dataAccess)
{
    return std::make_shared<TPCASP>(estado, exercicio, std::move(dataAccess));
}

std::shared_ptr<IPCASPDespesaResult> TPCASP::getFiltroDespesa(const QString &catec)
{
    // The key takes its suffix from the client's own state, while the uf parameter is
    // F_UF_DESPESA, which may be SP.
    const TCatec categoria(catec);
    const TPCASPUF uf = StringToUF(FEstado);
    auto cds = FDataAccess->getData(
        QStringLiteral("select * from TABCATEC where CATEC = ? and uf = ? and ano = ? "),
        {categoria.ToString(uf), F_UF_DESPESA, FExercicio});
    // A result is returned even when no row matches, and then all four texts are empty.
    auto result = std::make_shared<TPCASPDespesaResult>();
    if (!cds->IsEmpty()) {
        cds->First();
        result->setFiltroDebito(cds->FieldByName(QStringLiteral("EMPENHO_DEBITO")).AsString().replace(kConta, kBalco));
        result->setFiltroCredito(cds->FieldByName(QStringLiteral("EMPENHO_CREDITO")).AsString().replace(kConta, kBalco));
        result->setContaDebito(cds->FieldByName(QStringLiteral("CONTA_VARIACAO")).AsString());
        result->setContaCredito(cds->FieldByName(QStringLiteral("CONTA_COMPETEN")).AsString());
    }
    return result;
}

std::shared_ptr<IPCASPReceitaResult> TPCASP::getFiltroReceita(const QString &codre)
{
    const TCodre receita(codre);
    const TPCASPUF uf = StringToUF(FEstado);
    auto cds = FDataAccess->getData(
        QStringLiteral("select * from tabreceita where codre = ? and uf = ? and ano = ? "),
        {receita.ToString(uf), F_UF_RECEITA, FExercicio});
    auto result = std::make_shared<TPCASPReceitaResult>();
    if (!cds->IsEmpty()) {
        cds->First();
        result->setFiltroBALCO_PATRIM_V(cds->FieldByName(QStringLiteral("FILTRO_VARIACAO")).AsString().replace(kConta, kBalco));
        result->setFiltroBALCO_PATRIM_C(cds->FieldByName(QStringLiteral("FILTRO_COMPETEN")).AsString().replace(kConta, kBalco));
        result->setContaBALCO_PATRIM_V(cds->FieldByName(QStringLiteral("CONTA_VARIACAO")).AsString());
        result->setContaBALCO_PATRIM_C(cds->FieldByName(QStringLiteral("CONTA_COMPETEN")).AsString());
    }
    return result;
}

bool TPCASP::getEstadoUtilizaPcasp()
{
    // Only the first call queries the database; later calls return the stored value.
    if (!FCunsultaUtilizaPcasp)
        return FUtilizaPcasp;
    bool utiliza;
    // For PA in 2014, the client's own flag decides and the state table is not read.
    if (FExercicio == QLatin1String("2014") && FEstado == QLatin1String("PA") && FPCASPAtivo) {
        utiliza = true;
    } else {
        auto cds = FDataAccess->getData(
            QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ?"), {FEstado});
        QString inicial;
        if (!cds->IsEmpty()) {
            cds->First();
            inicial = cds->Fields(0).AsString();
        }
        // Compared as texts, character by character.
        utiliza = QString::compare(inicial, FExercicio, Qt::CaseSensitive) <= 0;
    }
    FUtilizaPcasp = utiliza;
    FCunsultaUtilizaPcasp = false;
    return FUtilizaPcasp;
}

bool TPCASP::getEstadoUtilizaSubdesdobro()
{
    // These seven states are exactly the ones whose default suffix in TPCASPSubdesdobroDespesa is
    // longer than "00".
    if (!getEstadoUtilizaPcasp())
        return false;
    return isOneOf(FEstado, {"PR", "TO", "RO", "MT", "AL", "RS", "PA"});
}

bool TPCASP::getEstadoUtilizaPlanoPadrao()
{
    return FUtilizaPlanoPadrao;
}

QString TPCASP::getReceitaUFPadrao()
{
    return F_UF_RECEITA;
}

QString TPCASP::getDespesaUFPadrao()
{
    return F_UF_DESPESA;
}

QString TPCASP::getPlanoUFPadrao()
{
    return F_UF_PLANO;
}

bool TPCASP::getNovoEmentarioReceita()
{
    // Revenue codes follow the new classification from 2018 on.
    return StrToInt(FExercicio) >= 2018;
}

int TPCASP::getNivelReceita()
{
    // RO gives 10 in 2017 and 11 in 2018. SP is in no entry, so it gives 7 in 2017 and 8 in 2018.
    const bool novo = StrToInt(FExercicio) >= 2018;
    const NivelReceita *nivel = &kNivelOutros;
    for (const NivelReceita &n : kNiveis)
        for (const char *uf : n.ufs)
            if (uf && FEstado == QLatin1String(uf))
                nivel = &n;
    return novo ? nivel->desde2018 : nivel->antes2018;
}

QString TPCASP::getMascaraReceita()
{
    // PA in 2018 gives level 9 and that entry's desde2018 mask. A level with no entry gives an
    // empty text.
    const int nivel = getNivelReceita();
    const bool novo = StrToInt(FExercicio) >= 2018;
    for (const MascaraReceita &m : kMascaras)
        if (m.nivel == nivel)
            return QString::fromLatin1(novo ? m.desde2018 : m.antes2018);
    return QString();
}

int TPCASP::getSubdesdobroLength(const QString &uf)
{
    // Uses the uf argument, not FEstado, and an invalid code throws through StringToUF.
    return int(std::strlen(TPCASPSubdesdobroDespesa[StringToUF(uf)]));
}

QString TPCASP::getPlanoRP_Virada(const QString &balco)
{
    // The rows come from the previous year's table and are filtered by the plan state.
    const QString anoAnterior = QString::number(StrToInt(FExercicio) - 1);
    auto cds = FDataAccess->getData(
        QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' "
                       "AND ANO=? AND UF = ? ORDER BY GRUPO"),
        {anoAnterior, F_UF_PLANO});
    // Rows are walked in GRUPO order, and the first row whose CONTA equals balco decides the
    // answer. A non-debit row gives an empty text; a debit row gives the CONTA of the row after
    // it.
    for (cds->First(); !cds->Eof(); cds->Next()) {
        if (cds->FieldByName(QStringLiteral("CONTA")).AsString() != balco)
            continue;
        if (cds->FieldByName(QStringLiteral("D_C")).AsString() != QLatin1String("D"))
            return QString();
        // The partner of a debit row is the row after it; the last row has none.
        cds->Next();
        if (cds->Eof())
            return QString();
        return cds->FieldByName(QStringLiteral("CONTA")).AsString();
    }
    return QString();
}

QVariant TPCASP::getCampos_ContaCorrente(int ContaCorrente, const QString &tipo)
{
    // MT and PI have their own current-account tables. The choice follows F_UF_PLANO, so a state
    // on the standard plan uses the SP tables.
    if (F_UF_PLANO == QLatin1String("MT"))
        return getCampos_ContaCorrenteMT(ContaCorrente, tipo);
    if (F_UF_PLANO == QLatin1String("PI"))
        return getCampos_ContaCorrentePI(ContaCorrente, tipo);
    return pcasp::CamposContaCorrente(F_UF_PLANO, FExercicio, ContaCorrente, tipo);
}

QVariant TPCASP::getCampos_ContaCorrenteMT(int ContaCorrente, const QString &tipo)
{
    return pcasp::CamposContaCorrenteMT(FExercicio, ContaCorrente, tipo);
}

QVariant TPCASP::getCampos_ContaCorrentePI(int ContaCorrente, const QString &tipo)
{
    return pcasp::CamposContaCorrentePI(FExercicio, ContaCorrente, tipo);
}

QVariant TPCASP::getArqAux(const QString &Arquivo)
{
    // Stored names are in capitals; only a-z are raised.
    QString nome = Arquivo;
    // Only ASCII letters are raised: "arq_é" becomes "ARQ_é".
    for (QChar &c : nome)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    auto cds = FDataAccess->getData(
        QStringLiteral("select codigo,dados from arq_aux where nomearq = ?"), {nome});
    // No matching row gives an invalid QVariant. A null "dados" also gives one, through toVariant.
    if (cds->IsEmpty())
        return QVariant();
    cds->First();
    return toVariant(cds->FieldByName(QStringLiteral("dados")).AsValue());
}
