#pragma once
// The generator window: the user's choices, the file list of the run, the
// validation-log tab, the choice list and the SQL trace. A thin layer over
// TGerador, which it serves as its view.
#include "generator/UGerar.h"
#include <QAbstractTableModel>
#include <QIcon>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The log grid's rows: CdsLog in its current order.
class TLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLogModel(std::function<db::DataSet &()> dataSet, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Recarrega();
    QString Campo(int column) const;            // field name of a column
    QString Texto(int row, int column) const;   // whole text of a cell
    void SetIconeErro(const QIcon &icon) { m_icone = icon; }
    static QFont FonteCelula();  // "Courier New", the cells' font

private:
    std::function<db::DataSet &()> m_ds;
    std::vector<int> m_ordem;     // storage row of each grid row
    std::vector<int> m_colunas;   // field index of each column
    QIcon m_icone;
};

class TFrmGerar : public QWidget, public IGeradorView {
    Q_OBJECT
public:
    explicit TFrmGerar(QWidget *parent = nullptr);
    ~TFrmGerar() override;

    // Opens the window as the maximised child of the main window's MDI area,
    // closing and freeing any child open there; it frees itself when closed.
    static TFrmGerar *Abrir(QMdiArea *area);

    TGerador &Gerador() { return m_gerador; }
    bool EmExecucao() const { return m_emExecucao; }
    // The last press of the generate button ended with an exception.
    bool ExecucaoFalhou() const { return m_falhou; }

    // The folder dialog; tests and the harness install one that answers.
    using DialogoPasta = std::function<bool(QWidget *parent, QString &pasta)>;
    static DialogoPasta SetDialogoPasta(DialogoPasta dialogo);

    // State-image pictures (0 errors, 1 success, 2 no rows, 3 filling, 4 stopped).
    static QIcon Imagem(int index);

    // ---- IGeradorView
    void ProcessaMensagens() override;
    void SelecaoAlterada() override;
    void EscolhaAlterada() override;
    void ListaLimpa() override;
    void LinhaAdicionada(int row) override;
    void LinhaAlterada(int row) override;
    void BarraAlterada(int row) override;
    void SqlLimpo() override;
    void SqlAdicionado(const QString &texto) override;
    void RotulosAlterados() override;
    void AbasAlteradas() override;
    void SelecaoHabilitada(bool on) override;
    void ArquivoXmlAdicionado(const QString &nome) override;
    void LogRecarregado() override;
    bool EscolhePasta(QString &pasta) override;
    void CursorPadrao() override;
    void Fechar() override;

    // Controls, named as the form names them.
    QTabWidget *PageGeral;
    QWidget *TabGeracao;
    QWidget *TabErros;
    QWidget *TabEscolha;
    QWidget *TabSQL;
    QWidget *PnSelecao;
    QComboBox *Cbent;
    QComboBox *CbMes;
    QLineEdit *EdPasta;
    QPushButton *BtnAbre;
    QCheckBox *CkOrcam;
    QCheckBox *CkContab;
    QCheckBox *CkExecucao;
    QCheckBox *CkJurid;
    QCheckBox *CkObras;
    QCheckBox *CheckVazio;
    QCheckBox *CkPastas;
    QTreeWidget *LstArqs;
    QLabel *LabContaErros;
    QLabel *LabErroIgnorado;
    QListWidget *CheckREM;
    QCheckBox *CheckBoxREM;
    QPlainTextEdit *Memo1;
    QPushButton *BtnOk;
    QPushButton *BtnCancel;
    QTableView *DBGrid1;
    QPlainTextEdit *Memo3;
    QComboBox *ComboFiltroErro;
    QComboBox *ComboXML;
    QPushButton *RzBitBtn1;
    QProgressBar *p1;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaGeracao();
    void montaErros();
    void montaEscolha();
    void montaSql();
    QCheckBox *grupoBox(TGerador::Grupo g) const;
    QProgressBar *barra(int row);  // the row's bar, made when it has none
    void mostraCelula(const QModelIndex &index);
    template <typename F> bool protegido(F &&f);

    TGerador m_gerador;
    TLogModel *m_logModel = nullptr;
    std::vector<QTreeWidgetItem *> m_linhas;
    bool m_mostrado = false;
    bool m_emExecucao = false;
    bool m_atualizando = false;
    bool m_falhou = false;
    TIntervaloBomba m_bomba;
};

extern TFrmGerar *FrmGerar;
