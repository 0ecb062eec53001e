/*
 * Drives the remittance run. It keeps the user's choices (entity, month, folder, groups and
 * per-file ticks), walks the layout table calling each writer, and records problems in a log
 * dataset. Writers use a shared frame: Cria_Arquivo opens the file and adds a list row, SQL opens
 * the query in the shared dataset, and GravaLinha and Incrementa write lines and step rows. Log
 * records errors, and Fechar_Arquivo closes the file and fills the row's counts and image.
 * Datasets and queries come from injected objects when set, otherwise from the data module DM.
 * Cancelling sets PararProgresso, which the frame steps check and which ends the run after the
 * current layout.
 */
#include "generator/UGerar.h"
#include "AbreModulo.h"
#include "BaseDados.h"
#include "Funcoes.h"
#include "IniFile.h"
#include "Localizacao.h"
#include "MessageSeam.h"
#include "OrdenaGrid.h"
#include "db/DataPacket.h"
#include "db/Exceptions.h"
#include "generator/LayoutTable.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

namespace {

const QString kTitulo = QStringLiteral("LUMEQ2017");
const QString kSecao = QStringLiteral("LUMEQ");

// The hook is a function-local static, so it is shared by all generators. Until SetHabilitaGrPrinc
// sets it, habilitaGrPrinc does nothing.
std::function<void(bool)> &grPrincHook()
{
    static std::function<void(bool)> hook;
    return hook;
}

// These are the choice lists shown to the user, by group. Their order sets the list order, while
// the run order comes from the layout table. VerificaSeFazREM matches them against the file name.
// Items ending in "(Vetado)" are shown disabled and unchecked.
const std::vector<QString> kContabil{
    QStringLiteral("CONTAS"), QStringLiteral("MOVCONINICIAL"), QStringLiteral("MOVCONMENSAL"),
    QStringLiteral("MOVCONFINAL"), QStringLiteral("MOVCONDETALHE")};
const std::vector<QString> kOrcamento{
    QStringLiteral("ACAOGOVERNO"), QStringLiteral("PROGRAMATRABALHO"), QStringLiteral("DOTACAO"),
    QStringLiteral("MOVDOTMENSAL"), QStringLiteral("PREVISAORECEITA")};
const std::vector<QString> kExecucao{
    QStringLiteral("EMPENHO"), QStringLiteral("ESTORNOEMPENHO"), QStringLiteral("LIQUIDACAO"),
    QStringLiteral("ANULACAOLIQUIDACAO"), QStringLiteral("PAGAMENTOMENSAL"),
    QStringLiteral("ANULACAOPAGAMENTOMENSAL"), QStringLiteral("RETENCAOEMPENHO"),
    QStringLiteral("PAGAMENTORETENCAOEMPENHO (Vetado)"), QStringLiteral("RECEITALANCADA"),
    QStringLiteral("NOTAFISCAL"), QStringLiteral("CANCELAMENTONOTAFISCAL"), QStringLiteral("LIQUIDACAONOTAFISCAL")};
const std::vector<QString> kJuridico{
    QStringLiteral("CONTRATO"), QStringLiteral("ITEMADESAOATA"), QStringLiteral("ADESAOATAEMPENHO"),
    QStringLiteral("ADESAOATALICITACAO"), QStringLiteral("LICITACAO"), QStringLiteral("LICITACAOHISTORICO"),
    QStringLiteral("LICITACAOEMPENHO"), QStringLiteral("ITEMLICITACAO"), QStringLiteral("COTACAO"),
    QStringLiteral("LICITACAODISPENSA"), QStringLiteral("ITEMLICITACAODISPENSA"), QStringLiteral("CERTIDAO"),
    QStringLiteral("PARTICIPANTELICITACAO"), QStringLiteral("CONTRATOEMPENHO"),
    QStringLiteral("CONVENIOEMPENHO (Vetado)"), QStringLiteral("PUBLICACAO"),
    QStringLiteral("TRANSFERENCIAVOLUNTARIA"), QStringLiteral("CONVENENTETV"), QStringLiteral("CERTIDAOTV"),
    QStringLiteral("TRANSFERENCIAVOLUNTARIAEMPENHO")};
const std::vector<QString> kObras{
    QStringLiteral("OBRA"), QStringLiteral("OBRALOCALIZACAO"), QStringLiteral("OBRAMEDICAO")};

bool terminaComBarra(const QString &pasta)
{
#ifdef Q_OS_WIN
    // On Windows both separators count as a trailing slash; elsewhere only '/' does.
    return pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/'));
#else
    return pasta.endsWith(QLatin1Char('/'));
#endif
}

QString comBarra(const QString &pasta)
{
    return terminaComBarra(pasta) ? pasta : pasta + QDir::separator();
}

QString aspas(QString v)
{
    // Doubles each embedded single quote before wrapping the value, so O'Neil becomes 'O''Neil'.
    // Used for the EMPRESA filter and the SQL trace.
    return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Fixed-length text fields compare without their padding.
QString campoFixo(const QString &v, int tamanho)
{
    QString t = v.left(tamanho);
    qsizetype n = t.size();
    // Cuts to the width first, then strips only trailing blanks. So 'ABC  ' and 'ABC' give the
    // same key, while leading blanks still count.
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    t.truncate(n);
    return t;
}

// Saves the log as it stands when a run ends without its normal ending (a
// cancel, an exception), so the file holds the entries the window showed.
class GuardaLogDaExecucao {
public:
    GuardaLogDaExecucao(db::DataSet &log, const QString &arquivo) : m_log(log), m_arquivo(arquivo) {}
    ~GuardaLogDaExecucao()
    {
        // After salva() the normal ending has already written the file, and an inactive dataset
        // has nothing to save.
        if (m_salvo || !m_log.Active())
            return;
        // Saving runs during unwinding, where a second exception escaping the destructor would
        // terminate the program, so every error is swallowed.
        try {
            db::SaveToFile(m_log, m_arquivo);
        } catch (...) {
            // The run's own failure (or the cancel) is what the user is told.
        }
    }
    GuardaLogDaExecucao(const GuardaLogDaExecucao &) = delete;
    GuardaLogDaExecucao &operator=(const GuardaLogDaExecucao &) = delete;
    // m_salvo is set only after the save returns, so if this save throws, the destructor still
    // tries again.
    void salva()
    {
        db::SaveToFile(m_log, m_arquivo);
        m_salvo = true;
    }

private:
    // Held by reference, so the dataset must outlive the guard; BtnOkClick keeps the guard on its
    // stack.
    db::DataSet &m_log;
    QString m_arquivo;
    bool m_salvo = false;
};

} // namespace

// ============================================================== set-up

TGerador::TGerador(IGeradorView *view) : m_view(view ? view : &m_nullView) {}

TGerador::~TGerador() = default;

void TGerador::SetView(IGeradorView *view)
{
    m_view = view ? view : &m_nullView;
}

void TGerador::SetDataSets(db::DataSet *cds, db::DataSet *cdsLog)
{
    m_cds = cds;
    m_cdsLog = cdsLog;
}

db::DataSet &TGerador::CDS()
{
    // Uses the dataset given to SetDataSets if there is one. Otherwise it needs DM and throws when
    // DM was not created. CdsLog below follows the same rule.
    if (m_cds)
        return *m_cds;
    if (!DM)
        throw Exception(QStringLiteral("O módulo de dados não foi criado."));
    return DM->CDS;
}

db::DataSet &TGerador::CdsLog()
{
    if (m_cdsLog)
        return *m_cdsLog;
    if (!DM)
        throw Exception(QStringLiteral("O módulo de dados não foi criado."));
    return DM->CdsLog;
}

void TGerador::SetHabilitaGrPrinc(std::function<void(bool)> hook)
{
    grPrincHook() = std::move(hook);
}

void TGerador::habilitaGrPrinc(bool on)
{
    if (grPrincHook())
        grPrincHook()(on);
}

void TGerador::processa()
{
    m_view->ProcessaMensagens();
}

namespace {
TDM &dataModule()
{
    if (!DM)
        throw Exception(QStringLiteral("O módulo de dados não foi criado."));
    return *DM;
}
} // namespace

TSQLQuery &TGerador::CdsAux()
{
    // Each accessor returns the query from SetAuxiliares when one was given, else the data
    // module's. Passing null goes back to the data module's. PCASP_OBJ follows the same rule with
    // SetPCASP.
    return m_cdsAux ? *m_cdsAux : dataModule().CdsAux;
}

TSQLQuery &TGerador::CdsAux3()
{
    return m_cdsAux3 ? *m_cdsAux3 : dataModule().CdsAux3;
}

TSQLQuery &TGerador::cdsAUXILIAR()
{
    return m_cdsAuxiliar ? *m_cdsAuxiliar : dataModule().cdsAUXILIAR;
}

std::shared_ptr<IPCASP> TGerador::PCASP_OBJ()
{
    return m_pcasp ? m_pcasp : dataModule().PCASP_OBJ;
}

void TGerador::SetAuxiliares(TSQLQuery *cdsAux, TSQLQuery *cdsAux3, TSQLQuery *cdsAuxiliar)
{
    m_cdsAux = cdsAux;
    m_cdsAux3 = cdsAux3;
    m_cdsAuxiliar = cdsAuxiliar;
}

void TGerador::SetPCASP(std::shared_ptr<IPCASP> pcasp)
{
    m_pcasp = std::move(pcasp);
}

const std::vector<GrupoEntry> &TGerador::TabelaDeLayouts() const
{
    // An injected table replaces the built-in one for every later run. It is stored as a
    // shared_ptr to a const vector, so it cannot be edited once set.
    return m_tabela ? *m_tabela : ::TabelaDeLayouts();
}

void TGerador::SetTabelaDeLayouts(std::vector<GrupoEntry> tabela)
{
    m_tabela = std::make_shared<const std::vector<GrupoEntry>>(std::move(tabela));
}

// ============================================================== choices

const QStringList &TGerador::CbMesItens()
{
    // Labels are shown as they are, blanks included. Only their first two characters are used, as
    // the month number.
    static const QStringList itens{
        QStringLiteral("01 - Janeiro "), QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março "),
        QStringLiteral("04 - Abril"),    QStringLiteral("05 - Maio "),     QStringLiteral("06 - Junho"),
        QStringLiteral("07 - Julho "),   QStringLiteral("08 -  Agosto"),   QStringLiteral("09 - Setembro "),
        QStringLiteral("10 - Outubro "), QStringLiteral("11 - Novembro "), QStringLiteral("12 - Dezembro")};
    return itens;
}

QString TGerador::CbMesTexto() const
{
    // An index outside 0..11 gives an empty text, which makes MesRef empty too.
    return CbMesIndex >= 0 && CbMesIndex < CbMesItens().size() ? CbMesItens().at(CbMesIndex) : QString();
}

QString TGerador::MesRef() const
{
    return CbMesTexto().left(2);
}

QString TGerador::AnoSql() const
{
    // Accepts exactly four ASCII digits and returns them unchanged, so the year can be pasted into
    // SQL text. "17" or "2017 " throw EConvertError.
    bool digitos = Mexer.size() == 4;
    for (QChar c : Mexer)
        digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitos)
        throw EConvertError(QStringLiteral("'%1' não é um exercício válido").arg(Mexer));
    return Mexer;
}

QString TGerador::MesSql() const
{
    const QString &m = MES;
    // Accepts only a quoted month from '01' to '12', the form BtnOkClick builds in MES. '13' fails
    // because a first digit 1 allows only 0 to 2 after it.
    const bool ok = m.size() == 4 && m.at(0) == QLatin1Char('\'') && m.at(3) == QLatin1Char('\'')
        && ((m.at(1) == QLatin1Char('0') && m.at(2) >= QLatin1Char('1') && m.at(2) <= QLatin1Char('9'))
            || (m.at(1) == QLatin1Char('1') && m.at(2) >= QLatin1Char('0') && m.at(2) <= QLatin1Char('2')));
    if (!ok)
        throw EConvertError(QStringLiteral("%1 não é um mês de referência válido").arg(m));
    return m;
}

QString TGerador::naPosicao(const QString &mensagem) const
{
    if (ArqREM.isEmpty())
        return mensagem;
    // QtdLinha + 1 is the 1-based number of the line about to be written. Example: EMPENHO.REM
    // with QtdLinha 4 gives "Arquivo EMPENHO.REM, registro 5.". The endsWith test keeps a message
    // that already carries this position from getting it twice.
    const QString posicao = QStringLiteral("\rArquivo %1, registro %2.").arg(ArqREM).arg(QtdLinha + 1);
    return mensagem.endsWith(posicao) ? mensagem : mensagem + posicao;
}

QString TGerador::CodigoEntidade(const QString &item)
{
    const qsizetype sep = item.indexOf(QStringLiteral(" - "));
    // Takes the text before " - ", so '007 - Prefeitura' gives '7' and '-012 - X' gives '-12'.
    // Digits and hyphens pass the character check. toLongLong then rejects a misplaced hyphen such
    // as '1-2', or overflow, and EConvertError is thrown.
    const QString digitos = (sep >= 0 ? item.left(sep) : item).trimmed();
    bool ok = !digitos.isEmpty();
    for (QChar c : digitos)
        ok = ok && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'));
    const qint64 codigo = ok ? digitos.toLongLong(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(digitos));
    return QString::number(codigo);
}

QString TGerador::ItemEntidade(qint64 codigo, const QString &nome)
{
    // Pads the magnitude to three digits and puts the sign in front: 7 gives '007 - nome' and -5
    // gives '-005 - nome'. CodigoEntidade reads these back as the same number.
    const QString digitos = QStringLiteral("%1").arg(qAbs(codigo), 3, 10, QLatin1Char('0'));
    return (codigo < 0 ? QStringLiteral("-") : QString()) + digitos + QStringLiteral(" - ") + nome;
}

const std::vector<QString> &TGerador::ItensDoGrupo(Grupo g)
{
    switch (g) {
    case CkOrcam:
        return kOrcamento;
    case CkContab:
        return kContabil;
    case CkExecucao:
        return kExecucao;
    case CkJurid:
        return kJuridico;
    case CkObras:
    // Any value outside the four named groups also gets the works list.
    default:
        return kObras;
    }
}

bool TGerador::Vetado(const QString &item)
{
    // Both tails are uppercased before comparing, so letter case does not matter.
    return Right(item, 8).toUpper() == QLatin1String("(VETADO)")
        || Right(item, 14).toUpper() == QLatin1String("(FOLHA PAGTO.)");
}

void TGerador::SetGrupo(Grupo g, bool marcado)
{
    // Returns early when nothing changes. Rebuilding the list would reset every item tick to the
    // master checkbox.
    if (Grupos[g] == marcado)
        return;
    Grupos[g] = marcado;
    m_view->SelecaoAlterada();
    CkOrcamClick();
}

void TGerador::CkOrcamClick()
{
    PreencheEscolheArq();
}

void TGerador::PreencheEscolheArq()
{
    // Rebuilds in accounting, budget, execution, legal, works order, which differs from the run
    // order. Every item starts unticked and enabled, then takes the master checkbox.
    CheckREM.clear();
    for (Grupo g : {CkContab, CkOrcam, CkExecucao, CkJurid, CkObras}) {
        if (!Grupos[g])
            continue;
        for (const QString &nome : ItensDoGrupo(g))
            CheckREM.push_back(ItemEscolha{nome, false, true});
    }
    CheckBoxREMClick();
}

void TGerador::CheckBoxREMClick()
{
    for (ItemEscolha &item : CheckREM) {
        // Vetoed items are forced off and disabled on every pass; all others take the master
        // checkbox value.
        if (Vetado(item.nome)) {
            item.habilitado = false;
            item.marcado = false;
        } else {
            item.marcado = CheckBoxREM;
        }
    }
    m_view->EscolhaAlterada();
}

void TGerador::SetCheckBoxREM(bool marcado)
{
    CheckBoxREM = marcado;
    CheckBoxREMClick();
}

void TGerador::MarcaItem(int index, bool marcado)
{
    // Out-of-range indexes and disabled items are ignored, which keeps vetoed items unticked.
    if (index < 0 || index >= int(CheckREM.size()) || !CheckREM[size_t(index)].habilitado)
        return;
    CheckREM[size_t(index)].marcado = marcado;
}

int TGerador::IndiceItem(const QString &nome) const
{
    // Matching ignores letter case, and the first match wins.
    for (size_t i = 0; i < CheckREM.size(); ++i)
        if (CheckREM[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool TGerador::VerificaSeFazREM()
{
    bool resultado = false;
    if (!PararProgresso) {
        // Drops the last four characters (".REM"), then tries the bare name and each suffix in
        // turn. Example: PAGAMENTORETENCAOEMPENHO.REM matches "PAGAMENTORETENCAOEMPENHO (Vetado)",
        // which is always unticked, so that layout opens no file. No match, or a cancel, counts as
        // not chosen.
        const QString base = ArqREM.left(qMax<qsizetype>(0, ArqREM.size() - 4));
        for (const QString &sufixo : {QString(), QStringLiteral(" (Novo 2014)"), QStringLiteral(" (Folha Pagto.)"),
                                      QStringLiteral(" (Vetado)")}) {
            const int i = IndiceItem(base + sufixo);
            if (i >= 0) {
                resultado = CheckREM[size_t(i)].marcado;
                break;
            }
        }
    }
    // A skipped file still pumps the view's messages, so the window keeps responding between
    // skipped layouts.
    if (!resultado)
        ProcedureVazia();
    return resultado;
}

void TGerador::ProcedureVazia()
{
    processa();
}

// ============================================================== the frame

bool TGerador::Cria_Arquivo()
{
    // A false return means no list row was added and no file was opened.
    if (PararProgresso || !VerificaSeFazREM())
        return false;
    QtdErros = 0;
    TemRegistro = false;
    // The file on disk and its list row use the lowercased name, while ArqREM keeps its case for
    // the log and the choice match.
    ARQ = ArqREM.toLower();

    LinhaArquivo linha;
    linha.arquivo = ARQ;
    linha.imagem = ImgPreenchendo;
    LstArqs.push_back(linha);
    ILst = int(LstArqs.size()) - 1;
    QtdLinha = 0;
    m_view->LinhaAdicionada(ILst);
    processa();

    const QString caminho = EdPasta + ARQ;
    // isSymLink catches a link whose target is missing, which exists() reports as absent.
    if (QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink())
        QFile::remove(caminho);  // a failure shows when the file is opened
    ARQUIVO.Abre(caminho);

    // The progress row is filled only after Abre succeeds, so a throwing Abre leaves the row with
    // just its name and the filling image.
    ++P1Posicao;
    PREENCHEPROGRESS();
    // Sub-items end up in a fixed order: "Concluído!" from PREENCHEPROGRESS, the group text here,
    // then line count, date, size and status from Fechar_Arquivo.
    LstArqs[size_t(ILst)].subItens << TipoREM;
    m_view->LinhaAlterada(ILst);
    return true;
}

void TGerador::PREENCHEPROGRESS()
{
    LinhaArquivo &linha = LstArqs[size_t(ILst)];
    linha.subItens << QStringLiteral("Concluído!");
    // Points PB at the current row, so SQL, Incrementa and Fechar_Arquivo drive this row's bar.
    // The bar stays hidden until SQL knows the row count.
    PB = ILst;
    linha.barraVisivel = false;
    linha.barraTotal = 1;
    linha.barraPosicao = 0;
    m_view->LinhaAlterada(ILst);
    m_view->BarraAlterada(ILst);
}

void TGerador::SQL(const QString &T, bool FILTER, const std::vector<db::Value> &params)
{
    QString trace = QStringLiteral("--********** ") + ArqREM.toUpper() + QStringLiteral(" **********\n \n") + T;
    if (!params.empty()) {
        QStringList valores;
        for (const db::Value &v : params)
            valores << (v.isNull() ? QStringLiteral("NULL") : aspas(v.toString()));
        trace += QStringLiteral("\n-- parâmetros: ") + valores.join(QStringLiteral(", "));
    }
    m_view->SqlAdicionado(trace + QStringLiteral("\n \n \n "));

    // The filter is cleared before Close, so an EMPRESA filter from the previous query never
    // applies to the new one. The filter is set again only after Open, and only when FILTER is
    // asked for and an entity is chosen.
    db::DataSet &cds = CDS();
    cds.SetFilter(QString());
    cds.SetFiltered(false);
    cds.Close();
    cds.SetCommandText(T);
    cds.SetParams(params);
    cds.Open();
    if (FILTER && !EMPRESA.isEmpty()) {
        cds.SetFilter(QStringLiteral(" EMPRESA = ") + aspas(EMPRESA) + QLatin1Char(' '));
        cds.SetFiltered(true);
    }
    cds.First();
    const int n = cds.RecordCount();
    if (PB >= 0) {
        LinhaArquivo &linha = LstArqs[size_t(PB)];
        linha.barraVisivel = true;
        // The extra step is the one Fechar_Arquivo adds, so 40 rows give a bar of 41 steps.
        linha.barraTotal = n + 1;
        linha.barraPosicao = 0;
        m_view->BarraAlterada(PB);
    }
    // Cria_Arquivo resets this. One query with rows is enough for the success image, even if later
    // queries of the same file are empty.
    if (n > 0)
        TemRegistro = true;
}

void TGerador::GravaLinha(const QString &Linha)
{
    // After a cancel, lines are dropped silently. QtdLinha counts the current file's lines, as
    // used by naPosicao, and LinhasGravadas counts the whole run. AposGravarLinha sees both
    // already increased.
    if (PararProgresso)
        return;
    ARQUIVO.GravaLinha(Linha);
    ++QtdLinha;
    ++LinhasGravadas;
    if (AposGravarLinha)
        AposGravarLinha(*this);
}

void TGerador::Incrementa()
{
    db::DataSet &cds = CDS();
    // Steps the row before the bar update and the message pump, so a cancel pressed during
    // processa is acted on below in the same call.
    cds.Next();
    if (PB >= 0) {
        ++LstArqs[size_t(PB)].barraPosicao;
        m_view->BarraAlterada(PB);
    }
    processa();
    // After a cancel the layout reads no further row.
    if (PararProgresso && cds.Active() && !cds.Eof()) {
        // Last then Next moves past the final row, which leaves Eof set.
        cds.Last();
        cds.Next();
    }
}

void TGerador::Fechar_Arquivo()
{
    if (!ARQUIVO.Aberto())
        return;
    if (PB >= 0) {
        ++LstArqs[size_t(PB)].barraPosicao;
        m_view->BarraAlterada(PB);
    }
    processa();
    if (!ARQUIVO.Aberto())  // the cancel button closed it meanwhile
        return;
    ARQUIVO.Fecha();
    if (PB >= 0) {
        LstArqs[size_t(PB)].barraVisivel = false;
        m_view->BarraAlterada(PB);
    }

    const QString caminho = EdPasta + ARQ;
    LinhaArquivo &linha = LstArqs[size_t(ILst)];
    // The line count is read back from the file on disk, not taken from QtdLinha.
    linha.subItens << QString::number(Quantaslin(caminho)) << QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                   << TamanhoArquivo(caminho);

    // Image priority: no rows beats success, a cancel beats both, and any error beats all. A file
    // with rows, no errors and no cancel gets ImgSucesso.
    int imagem = QtdErros == 0 ? ImgSucesso : ImgErros;
    if (!TemRegistro)
        imagem = ImgSemRegistros;
    if (PararProgresso)
        imagem = ImgParado;
    QString status;
    if (QtdErros == 0) {
        // A file cut short by the cancel keeps the stopped image.
        if (TemRegistro && !PararProgresso)
            imagem = ImgSucesso;
    } else {
        status = QString::number(QtdErros) + QStringLiteral(" REGISTROS COM ERROS!");
        imagem = ImgErros;
        // ExisteErro and Erro track files with errors across the run. QtdErros is per file and
        // reset below.
        ExisteErro = true;
        ++Erro;
    }
    linha.subItens << status;
    linha.imagem = imagem;
    m_view->LinhaAlterada(ILst);

    QtdErros = 0;
    QtdLinha = 0;
    // Skipped when neither an injected dataset nor DM exists, since CDS() would throw.
    if (m_cds || DM) {
        db::DataSet &cds = CDS();
        cds.SetFilter(QString());
        cds.SetFiltered(false);
    }
}

void TGerador::LstArqsDblClick(int row)
{
    // Opens the row's file with the editor named in the user's INI, but only if that path is an
    // existing file. A missing value, file or editor ends quietly.
    try {
        if (row < 0 || row >= int(LstArqs.size()))
            return;
        const QString caption = LstArqs[size_t(row)].arquivo;
        // A caption of only blanks names no file.
        if (QString(caption).remove(QLatin1Char(' ')).isEmpty())
            return;
        const TIniFile ini(camIniUsuario(QStringLiteral("ZORV.INI"), false) + QStringLiteral("Zorv.ini"));
        const QString editor = ini.ReadString(QStringLiteral("BELQO2013"), QStringLiteral("BLOCO_NOTAS"), QString());
        const QString arquivo = EdPasta + caption;
        if (!QFileInfo::exists(arquivo))
            return;
        // The editor's path is the program and the file its one argument:
        // blanks in either ("C:\\Program Files\\...") stay inside them.
        if (!editor.isEmpty() && QFileInfo(editor).isFile())
            AbreModulo(editor, {QDir::toNativeSeparators(arquivo)});
    } catch (...) {
        // A double click never reports anything.
    }
}

// ============================================================== the log

QString TGerador::ArquivoLog()
{
    return ProgramDir() + QStringLiteral("LOG_ERROS.XML");
}

void TGerador::ReiniciaLog()
{
    // Drops indexes, sort order and filter, then recreates the log with the standard field
    // definitions. It also clears the duplicate keys, so the next run logs each description
    // afresh.
    db::DataSet &log = CdsLog();
    log.Close();
    log.ClearIndexDefs();
    log.SetIndexName(QString());
    log.SetFilter(QString());
    log.SetFiltered(false);
    log.SetFieldDefs(TDM::LogFieldDefs());
    log.CreateDataSet();
    m_chavesLog.clear();
    m_view->LogRecarregado();
}

void TGerador::atualizaRotuloErros()
{
    // With zero errors the label keeps its previous text; BtnOkClick sets it to "..." when a run
    // starts.
    if (ErrosGeral == 1)
        LabContaErros = QStringLiteral("1 Erro Encontrado.");
    else if (ErrosGeral > 1)
        LabContaErros = QString::number(ErrosGeral) + QStringLiteral(" Erros Encontrados.");
    m_view->RotulosAlterados();
}

void TGerador::atualizaRotuloIgnorados()
{
    if (ErroIgnorado == 1)
        LabErroIgnorado = QStringLiteral("1 Erro Ignorados Duplicados.");
    else if (ErroIgnorado > 1)
        LabErroIgnorado = QString::number(ErroIgnorado) + QStringLiteral(" Erros Ignorados Duplicados.");
    m_view->RotulosAlterados();
}

void TGerador::agora(QDate &data, QTime &hora)
{
    // The local-time conversion is dear; a log entry needs it once a second.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // m_segundoLog holds whole seconds since the epoch, so the cached time is the start of that
    // second, with no milliseconds.
    if (ms / 1000 != m_segundoLog) {
        m_segundoLog = ms / 1000;
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(m_segundoLog * 1000);
        m_dataLog = local.date();
        m_horaLog = local.time();
    }
    data = m_dataLog;
    hora = m_horaLog;
}

void TGerador::Log(const QString &DESCRICAO, const QString &RESOLVER, int REGISTRO)
{
    // Nothing is recorded once the run was cancelled.
    if (PararProgresso)
        return;

    // Puts the current file in the first empty slot of ErrosTabelas and the XML combo. The scan
    // stops at the file's own slot if it is already there. When every slot holds another file,
    // nothing is added.
    for (QString &slot : ErrosTabelas) {
        if (slot == ArqREM)
            break;
        if (Empty(slot)) {
            slot = ArqREM;
            ComboXML << ArqREM;
            m_view->ArquivoXmlAdicionado(ArqREM);
            break;
        }
    }

    // One entry per group, file and exact description in the run.
    QString chave = campoFixo(TipoREM, 50);
    // The 0x1F separator keeps the parts from running together, so "AB"+"C" and "A"+"BC" stay
    // distinct keys.
    chave += QChar(0x1F);
    chave += campoFixo(ArqREM, 50);
    chave += QChar(0x1F);
    // The key uses the stored field widths with trailing blanks dropped. Descriptions differing
    // only past 5000 characters, or only in trailing blanks, count as duplicates.
    chave += campoFixo(DESCRICAO, 5000);
    // A repeated key only raises the ignored counter. It adds no log row and does not raise
    // QtdErros, so a file's error count is its number of distinct messages.
    if (m_chavesLog.insert(std::move(chave)).second) {
        ++ErrosGeral;
        ++QtdErros;
        atualizaRotuloErros();
        db::DataSet &log = CdsLog();
        log.Append();
        log.FieldByName(QStringLiteral("STATUS")).SetValue(QStringLiteral("ERRO"));
        log.FieldByName(QStringLiteral("TIPOARQUIVO")).SetValue(TipoREM.left(50));
        log.FieldByName(QStringLiteral("ARQUIVO")).SetValue(ArqREM.left(50));
        log.FieldByName(QStringLiteral("DESCRICAO")).SetValue(DESCRICAO.left(5000));
        log.FieldByName(QStringLiteral("RESOLVER")).SetValue(RESOLVER.left(5000));
        log.FieldByName(QStringLiteral("REGISTRO")).SetValue(db::Value(REGISTRO));
        QDate data;
        QTime hora;
        agora(data, hora);
        log.FieldByName(QStringLiteral("DATA")).SetValue(data);
        log.FieldByName(QStringLiteral("HORA")).SetValue(hora);
        log.Post();
    } else {
        ++ErroIgnorado;
        atualizaRotuloIgnorados();
    }
    processa();
}

void TGerador::RzBitBtn1Click()
{
    db::DataSet &log = CdsLog();
    // Printing needs an open log with rows and the data module; otherwise the user gets a message
    // instead.
    if (log.Active() && log.RecordCount() > 0 && DM)
        DM->PrintRelLog();
    else
        ShowMessage(kTitulo, QStringLiteral("Não há registros para Imprimir!!!"), MsgIcon::None);
}

void TGerador::DBGrid1TitleClick(const QString &fieldName)
{
    db::DataSet &log = CdsLog();
    ORDENA_GRID(&log, &log, fieldName);
    m_view->LogRecarregado();
}

// ============================================================== window events

QString TGerador::ArquivoIni()
{
    return CaminhoDB(QStringLiteral("D")) + QStringLiteral("LUMEQPARAM.INI");
}

bool TGerador::ModoDepuracao()
{
    // The SQL tab appears when a marker file exists beside the program or, on Windows, at a fixed
    // path.
    if (QFileInfo::exists(ProgramDir() + QStringLiteral("tce_debug.config")))
        return true;
#ifdef Q_OS_WIN
    if (QFileInfo::exists(QStringLiteral("C:\\TORVENIX\\ZORV_8\\tce_debug.config")))
        return true;
#endif
    return false;
}

void TGerador::LeIni()
{
    const TIniFile ini(ArquivoIni());
    EdPasta = ini.ReadString(kSecao, QStringLiteral("CAMINHO"), QString());
    const int entidade = ini.ReadInteger(kSecao, QStringLiteral("ENTIDADE"), 0);
    // An entity index that no longer fits the list becomes -1, meaning none chosen. A month out of
    // range becomes 0 further down.
    CbentIndex = entidade >= 0 && entidade < Cbent.size() ? entidade : -1;
    const int referencia = ini.ReadInteger(kSecao, QStringLiteral("REFERENCIA"), -1);
    CbMesIndex = referencia >= 0 && referencia < CbMesItens().size() ? referencia : -1;
    CheckVazio = ini.ReadBool(kSecao, QStringLiteral("VAZIO"), false);
    m_view->SelecaoAlterada();
    // SetGrupo refreshes the choice list only when a group changes. The works group is not read
    // here and keeps its current state.
    SetGrupo(CkOrcam, ini.ReadBool(kSecao, QStringLiteral("CKORCA"), true));
    SetGrupo(CkContab, ini.ReadBool(kSecao, QStringLiteral("CKCONT"), true));
    SetGrupo(CkJurid, ini.ReadBool(kSecao, QStringLiteral("CKJURI"), true));
    SetGrupo(CkExecucao, ini.ReadBool(kSecao, QStringLiteral("CKEXEC"), true));
    if (CbMesIndex < 0)
        CbMesIndex = 0;
    m_view->SelecaoAlterada();
}

void TGerador::GravaIni()
{
    TIniFile ini(ArquivoIni());
    // Writes the same keys LeIni reads; the works group is not saved.
    ini.WriteString(kSecao, QStringLiteral("CAMINHO"), EdPasta);
    ini.WriteInteger(kSecao, QStringLiteral("ENTIDADE"), CbentIndex);
    ini.WriteInteger(kSecao, QStringLiteral("REFERENCIA"), CbMesIndex);
    ini.WriteBool(kSecao, QStringLiteral("VAZIO"), CheckVazio);
    ini.WriteBool(kSecao, QStringLiteral("CKORCA"), Grupos[CkOrcam]);
    ini.WriteBool(kSecao, QStringLiteral("CKCONT"), Grupos[CkContab]);
    ini.WriteBool(kSecao, QStringLiteral("CKJURI"), Grupos[CkJurid]);
    ini.WriteBool(kSecao, QStringLiteral("CKEXEC"), Grupos[CkExecucao]);
    ini.UpdateFile();
}

void TGerador::FormShow()
{
    // 1, 2. Tabs: the SQL tab only with the debug marker.
    TabSQLVisivel = false;
    TabErrosVisivel = false;
    AbaAtual = 0;
    TabSQLVisivel = ModoDepuracao();
    m_view->AbasAlteradas();

    // 3. Fiscal year.
    DM->CdsCliente.Close();
    DM->CdsCliente.Open();
    // The fiscal year is read as text with no check here. AnoSql and the year-conditioned layouts
    // are what reject a non-number.
    Mexer = DM->CdsCliente.FieldByName(QStringLiteral("MEXER")).AsString();
    DM->CdsCliente.Close();

    // 4. Entity list.
    Cbent.clear();
    DM->cdsAUXILIAR.Close();
    DM->cdsAUXILIAR.SetSQL(QStringLiteral("SELECT * FROM TABEMPRESA"));
    DM->cdsAUXILIAR.Open();
    for (DM->cdsAUXILIAR.First(); !DM->cdsAUXILIAR.Eof(); DM->cdsAUXILIAR.Next())
        Cbent << ItemEntidade(DM->cdsAUXILIAR.FieldByName(QStringLiteral("EMPRESA")).AsLargeInt(),
                              DM->cdsAUXILIAR.FieldByName(QStringLiteral("nome")).AsString());
    // LeIni then replaces these defaults with the saved indexes when they still fit.
    CbentIndex = Cbent.isEmpty() ? -1 : 0;
    CbMesIndex = 0;
    m_view->SelecaoAlterada();

    // 5. The choices of the last run.
    LeIni();

    // 6. Court account codes stored as empty text become null.
    ExecutaSQL(QStringLiteral("update CONPLA_TCE A set A.CODIGO_TCE = null where A.CODIGO_TCE = '' "));

    // 8. Choice list.
    PreencheEscolheArq();
}

void TGerador::BtnAbreClick()
{
    QString pasta = EdPasta;
    if (m_view->EscolhePasta(pasta)) {
        // The chosen folder always gets a trailing separator, so EdPasta plus a file name forms a
        // path.
        EdPasta = comBarra(pasta);
        m_view->SelecaoAlterada();
    }
}

void TGerador::DESCON_BALCO_TCE(const QString &) {}

void TGerador::BtnOkClick()
{
    // 1.
    DM->QRCliente.Close();
    DM->QRCliente.Open();
    AbaAtual = 0;
    m_view->AbasAlteradas();

    // 2. Natural order again.
    DM->CdsAux.SetIndexFieldNames(QString());
    DM->CdsAux2.SetIndexFieldNames(QString());
    CDS().SetIndexFieldNames(QString());

    // 3.
    TabErrosVisivel = false;
    m_view->AbasAlteradas();
    LabErroIgnorado = QStringLiteral("...");
    LabContaErros = QStringLiteral("...");
    m_view->RotulosAlterados();
    ErroIgnorado = 0;
    QtdErros = 0;
    ErrosGeral = 0;

    // 4. The log starts empty, on disk too.
    const QString arquivoLog = ArquivoLog();
    // The log file is deleted, then saved again from the fresh empty dataset. A run that stops
    // early therefore leaves an empty log on disk rather than the previous run's entries.
    if (QFileInfo::exists(arquivoLog))
        QFile::remove(arquivoLog);
    ReiniciaLog();
    db::SaveToFile(CdsLog(), arquivoLog);
    CdsLog().EmptyDataSet();

    // 5.
    if (!DM->QRCliente.Active())
        DM->QRCliente.Open();
    ExisteErro = false;

    // 6, 7. Entity and folder.
    if (CbentIndex < 0 || CbentIndex >= Cbent.size()) {
        // Validation comes after the reset, so a run refused here has still cleared the previous
        // errors.
        ShowMessage(kTitulo, QStringLiteral("Selecione uma Entidade."), MsgIcon::None);
        return;
    }
    if (EdPasta.isEmpty() || !QFileInfo(EdPasta).isDir()) {
        ShowMessage(QStringLiteral("Atenção"), QStringLiteral("Local onde o Arquivo será gerado Inexistente!"),
                    MsgIcon::Warning);
        BtnAbreClick();
        return;
    }
    if (!terminaComBarra(EdPasta)) {
        EdPasta = comBarra(EdPasta);
        m_view->SelecaoAlterada();
    }

    // 8, 9.
    ErrosTabelas.fill(QString());
    Lista.fill(QString());
    GravaIni();

    // 10.
    EMPRESA = CodigoEntidade(Cbent.at(CbentIndex));
    // MES holds the month in quotes, such as '03', the form MesSql checks.
    MES = QLatin1Char('\'') + MesRef() + QLatin1Char('\'');

    // 11. Running from here. However the run ends, the log on disk ends
    // with it.
    GuardaLogDaExecucao guardaLog(CdsLog(), arquivoLog);
    habilitaGrPrinc(false);
    PnSelecao = false;
    m_view->SelecaoHabilitada(false);
    LstArqs.clear();
    ILst = -1;
    PB = -1;
    m_view->ListaLimpa();
    P1Total = 0;
    P1Posicao = 0;
    PararProgresso = false;
    LinhasGravadas = 0;
    m_view->SqlLimpo();

    // 12.
    DESCON_BALCO_TCE(EMPRESA);

    // 13. The groups in their fixed order; a cancel ends the run at once.
    for (const GrupoEntry &grupo : TabelaDeLayouts()) {
        if (!Grupos[grupo.grupo])
            continue;
        TipoREM = grupo.tipoREM;
        for (const LayoutEntry &layout : grupo.layouts) {
            if (!LayoutNoAno(layout, Mexer))
                continue;
            // The file is named after its layout.
            ArqREM = layout.nome + QStringLiteral(".REM");
            // Exceptions other than EConvertError pass through unchanged. EConvertError is
            // rethrown with the file and record appended, and the guard saves the log on the way
            // out.
            try {
                if (layout.escritor)
                    layout.escritor(*this);
            } catch (const EConvertError &e) {
                // The run ends here: the message leads the user to the row.
                throw EConvertError(naPosicao(e.Message()));
            }
            // Tested after each layout. A cancel returns without the closing message and without
            // step 15, because BtnCancelClick already re-enabled the selection.
            if (PararProgresso)
                return;
        }
    }

    // 14. The end.
    if (ErrosGeral > 0) {
        ShowMessage(QStringLiteral("ERRO"), QStringLiteral("Existem Arquivos Gerados com Erro!"), MsgIcon::Error);
        TabErrosVisivel = true;
        m_view->AbasAlteradas();
        // salva marks the log saved, so the guard's destructor does not write it a second time.
        guardaLog.salva();
        AbaAtual = 1;
        CdsLog().First();
        m_view->AbasAlteradas();
        m_view->LogRecarregado();
    } else {
        // TravaDiario is called only when no error was logged, and its returned text is appended
        // to the success message.
        const QString trava = DM->TravaDiario(MesRef(), EMPRESA);
        ShowMessage(QStringLiteral("OK"), QStringLiteral("Arquivos Gerados com Sucesso!\r") + trava,
                    MsgIcon::Information);
        TabErrosVisivel = true;
        m_view->AbasAlteradas();
        guardaLog.salva();
        m_view->LogRecarregado();
    }

    // 15.
    PnSelecao = true;
    m_view->SelecaoHabilitada(true);
    habilitaGrPrinc(true);
}

void TGerador::BtnCancelClick()
{
    // Outside a run the button closes the window.
    if (PnSelecao) {
        m_view->Fechar();
        return;
    }
    // The flag is set first so the writer stops at its next check; then the current file is closed
    // here. QtdErros 0 with TemRegistro true gives that row the stopped image in Fechar_Arquivo.
    PararProgresso = true;
    m_view->CursorPadrao();
    processa();
    PnSelecao = true;
    m_view->SelecaoHabilitada(true);
    habilitaGrPrinc(true);
    QtdErros = 0;
    TemRegistro = true;
    Fechar_Arquivo();
    m_view->LogRecarregado();
    ShowMessage(kTitulo, QStringLiteral("Progresso Cancelado"), MsgIcon::None);
}
