#pragma once
// The generator: the user's choices (entity, month, folder, layout groups and
// the choice list), the state of one generation run shared by every layout
// writer, the layout frame (file, query, line, next row, close), the
// validation log and the driver. No widgets: the window reaches it through
// TGerador's members and answers it through IGeradorView.
#include "db/DataSet.h"
#include "db/Value.h"
#include "generator/ArquivoREM.h"
#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class TGerador;
class TIniFile;
class TSQLQuery;
class IPCASP;
struct GrupoEntry;
using LayoutWriter = std::function<void(TGerador &)>;

// What the generator asks of its window. Every member has a do-nothing
// default, so headless users override only what they need.
class IGeradorView {
public:
    virtual ~IGeradorView() = default;
    // Let the window process pending messages (painting, the cancel button).
    virtual void ProcessaMensagens() {}
    // The model changed: entity list or selection, month, folder, group boxes.
    virtual void SelecaoAlterada() {}
    // The choice list was rebuilt or its ticks changed.
    virtual void EscolhaAlterada() {}
    // File list: cleared, a row added (scroll to it, focus the list), a row's
    // sub-items or state image changed, a row's progress bar changed.
    virtual void ListaLimpa() {}
    virtual void LinhaAdicionada(int /*row*/) {}
    virtual void LinhaAlterada(int /*row*/) {}
    virtual void BarraAlterada(int /*row*/) {}
    // SQL memo.
    virtual void SqlLimpo() {}
    virtual void SqlAdicionado(const QString & /*texto*/) {}
    // LabContaErros / LabErroIgnorado.
    virtual void RotulosAlterados() {}
    // Tab visibility or the current tab.
    virtual void AbasAlteradas() {}
    // PnSelecao enabled or disabled.
    virtual void SelecaoHabilitada(bool /*on*/) {}
    // A file name added to ComboXML.
    virtual void ArquivoXmlAdicionado(const QString & /*nome*/) {}
    // The log was redefined, refilled or sorted (the grid reloads).
    virtual void LogRecarregado() {}
    // Folder dialog, preselecting `pasta`; true and `pasta` set on confirmation.
    virtual bool EscolhePasta(QString & /*pasta*/) { return false; }
    virtual void CursorPadrao() {}
    // Close the window (cancel while idle).
    virtual void Fechar() {}
};

// Spaces the window's message pumps: the loops ask after every row, and
// pumping more often than the screen refreshes only costs time.
class TIntervaloBomba {
public:
    explicit TIntervaloBomba(int ms = 15) : m_ms(ms) {}
    // True when the last pump is at least the interval ago (and restarts it).
    bool Vez()
    {
        if (m_t.isValid() && m_t.elapsed() < m_ms)
            return false;
        m_t.start();
        return true;
    }

private:
    QElapsedTimer m_t;
    int m_ms;
};

// One row of the file list: caption ("Arquivo"), the six sub-items in the
// order they are filled, the state image and the row's progress bar.
struct LinhaArquivo {
    QString arquivo;
    QStringList subItens;
    int imagem = 3;
    bool barraVisivel = false;
    int barraTotal = 0;
    int barraPosicao = 0;
};

// One item of the choice list.
struct ItemEscolha {
    QString nome;
    bool marcado = false;
    bool habilitado = true;
};

class TGerador {
public:
    enum Grupo { CkOrcam, CkContab, CkExecucao, CkJurid, CkObras, QtdGrupos };
    // State images of a file-list row.
    enum Imagem { ImgErros = 0, ImgSucesso = 1, ImgSemRegistros = 2, ImgPreenchendo = 3, ImgParado = 4 };

    explicit TGerador(IGeradorView *view = nullptr);
    ~TGerador();
    TGerador(const TGerador &) = delete;
    TGerador &operator=(const TGerador &) = delete;

    void SetView(IGeradorView *view);
    // Datasets of the layout queries and of the log; by default the data
    // module's CDS and CdsLog.
    void SetDataSets(db::DataSet *cds, db::DataSet *cdsLog);
    db::DataSet &CDS();
    db::DataSet &CdsLog();

    // ---------------------------------------------------------- choices
    QStringList Cbent;        // "007 - NAME"
    int CbentIndex = -1;
    int CbMesIndex = 0;
    static const QStringList &CbMesItens();
    QString CbMesTexto() const;
    QString EdPasta;
    std::array<bool, QtdGrupos> Grupos{true, true, true, true, true};
    bool CheckVazio = false;  // stored in the INI only
    bool CkPastas = false;    // no effect

    // Choice list and "Marcar/Desmarcar Todos.".
    std::vector<ItemEscolha> CheckREM;
    bool CheckBoxREM = true;
    static const std::vector<QString> &ItensDoGrupo(Grupo g);
    static bool Vetado(const QString &item);
    // Sets a group box; a change rebuilds the choice list (CkOrcamClick).
    void SetGrupo(Grupo g, bool marcado);
    void CkOrcamClick();
    void PreencheEscolheArq();
    void CheckBoxREMClick();
    void SetCheckBoxREM(bool marcado);
    // Ticks or unticks one item by hand; vetoed items stay unticked.
    void MarcaItem(int index, bool marcado);
    int IndiceItem(const QString &nome) const;
    bool VerificaSeFazREM();
    void ProcedureVazia();

    // ---------------------------------------------------------- tabs and labels
    bool TabSQLVisivel = false;
    bool TabErrosVisivel = false;
    int AbaAtual = 0;         // 0 generation, 1 log, 2 choice list, 3 SQL
    QString LabContaErros = QStringLiteral("...");
    QString LabErroIgnorado = QStringLiteral("...");
    bool PnSelecao = true;    // enabled: no run in progress

    // ---------------------------------------------------------- run state
    QString ArqREM;
    QString ARQ;
    TArquivoREM ARQUIVO;
    QString TipoREM;
    QString EMPRESA;
    QString MES;
    QString Mexer;
    bool PararProgresso = false;
    bool TemRegistro = false;
    bool ExisteErro = false;
    int QtdLinha = 0;
    int QtdErros = 0;
    int ErrosGeral = 0;
    int ErroIgnorado = 0;
    int Erro = 0;
    std::array<QString, 500> ErrosTabelas;
    std::array<QString, 500> Lista;
    std::vector<LinhaArquivo> LstArqs;
    int ILst = -1;            // row of the current file
    int PB = -1;              // row whose progress bar is the current one
    int P1Total = 0;
    int P1Posicao = 0;
    QStringList ComboXML{QStringLiteral("TODOS")};
    // Lines written in the run (all files).
    qint64 LinhasGravadas = 0;
    // Called after each written line (test harness).
    std::function<void(TGerador &)> AposGravarLinha;

    // The month's two digits, "03".
    QString MesRef() const;
    // The fiscal year for splicing into SQL: EConvertError unless four digits.
    QString AnoSql() const;
    // The quoted month ("'03'") for splicing into SQL: EConvertError unless a
    // quoted month from '01' to '12'.
    QString MesSql() const;
    // A message that ends the run, followed by "\rArquivo X, registro N."
    // naming the file and the record the run had reached (once: a message
    // that names them already comes back as it is; none outside a layout).
    QString naPosicao(const QString &mensagem) const;
    // Entity code of a list item: the digits before " - ", without leading
    // zeros; EConvertError when they are not a number.
    static QString CodigoEntidade(const QString &item);
    // Item text of an entity: the code with at least three digits, " - ", name.
    static QString ItemEntidade(qint64 codigo, const QString &nome);

    // ---------------------------------------------------------- the frame
    bool Cria_Arquivo();
    void PREENCHEPROGRESS();
    void SQL(const QString &T, bool FILTER, const std::vector<db::Value> &params = {});
    void GravaLinha(const QString &Linha);
    void Incrementa();
    void Fechar_Arquivo();
    // Opens the file of a list row in the editor that the product INI names;
    // never reports anything.
    void LstArqsDblClick(int row);

    // ---------------------------------------------------------- the log
    void Log(const QString &DESCRICAO, const QString &RESOLVER, int REGISTRO);
    // Recreates the log (empty, with its field definitions) and forgets the
    // duplicate keys.
    void ReiniciaLog();
    void RzBitBtn1Click();
    void DBGrid1TitleClick(const QString &fieldName);
    static QString ArquivoLog();  // "LOG_ERROS.XML" in the program's folder

    // ---------------------------------------------------------- window events
    void FormShow();
    void LeIni();
    void GravaIni();
    static QString ArquivoIni();  // "LUMEQPARAM.INI" in the year's data folder
    static bool ModoDepuracao();  // "tce_debug.config" present
    void BtnAbreClick();
    void BtnOkClick();
    void BtnCancelClick();
    void DESCON_BALCO_TCE(const QString &COD);

    // ---------------------------------------------------------- what layouts read
    // The auxiliary queries and the chart-of-accounts rules object; the data
    // module's unless set.
    TSQLQuery &CdsAux();
    TSQLQuery &CdsAux3();
    TSQLQuery &cdsAUXILIAR();
    std::shared_ptr<IPCASP> PCASP_OBJ();
    void SetAuxiliares(TSQLQuery *cdsAux, TSQLQuery *cdsAux3, TSQLQuery *cdsAuxiliar);
    void SetPCASP(std::shared_ptr<IPCASP> pcasp);

    // The run list: groups and their writers in the run's order (by default
    // the program's own; a test may hand its own).
    const std::vector<GrupoEntry> &TabelaDeLayouts() const;
    void SetTabelaDeLayouts(std::vector<GrupoEntry> tabela);

    // The main window's group bar; it installs the hook.
    static void SetHabilitaGrPrinc(std::function<void(bool)> hook);

private:
    void habilitaGrPrinc(bool on);
    void processa();
    void atualizaRotuloErros();
    void atualizaRotuloIgnorados();
    void agora(QDate &data, QTime &hora);

    IGeradorView m_nullView;
    IGeradorView *m_view;
    db::DataSet *m_cds = nullptr;
    db::DataSet *m_cdsLog = nullptr;
    std::unordered_set<QString> m_chavesLog;
    qint64 m_segundoLog = -1;  // local date and time of the log, per second
    QDate m_dataLog;
    QTime m_horaLog;
    std::shared_ptr<const std::vector<GrupoEntry>> m_tabela;
    TSQLQuery *m_cdsAux = nullptr;
    TSQLQuery *m_cdsAux3 = nullptr;
    TSQLQuery *m_cdsAuxiliar = nullptr;
    std::shared_ptr<IPCASP> m_pcasp;
};
