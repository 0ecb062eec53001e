#pragma once
// The main window: an MDI parent with the top band and its exit button, the
// side menu of two groups, and the status bar. Its show handler runs the
// start-up checks; its buttons open the generator (as the one MDI child),
// the entity and revenue windows (modal), the last validation log and the
// court system's login page.
#include <QMainWindow>
#include <functional>

class QApplication;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QTimer;
class QToolButton;
class TBarGroup;
class TGroupBar;
class TScrollingText;

class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget *parent = nullptr);
    ~TFrmPrincipal() override;

    // Controls other parts reach: the generator disables GrPrinc while it runs.
    QMdiArea *MdiArea = nullptr;
    QWidget *PnBotoes = nullptr;
    TGroupBar *GrPrinc = nullptr;
    TBarGroup *GrGerar = nullptr;
    TBarGroup *RzGroup1 = nullptr;
    QPushButton *BtnGerar = nullptr;
    QPushButton *BtnErros = nullptr;
    QPushButton *BtnSite = nullptr;
    QPushButton *BtnEntidade = nullptr;
    QPushButton *BtnRec = nullptr;
    QPushButton *btnClassif = nullptr;
    QPushButton *btnDotacao = nullptr;
    QToolButton *SbSair = nullptr;
    // Status bar panes.
    TScrollingText *Tribunal = nullptr;
    QLabel *Exercicio = nullptr;
    QLabel *Data = nullptr;
    QLabel *Hora = nullptr;
    QLabel *Versao = nullptr;
    QLabel *Layout = nullptr;
    QLabel *Cliente = nullptr;
    QLabel *Fabricante = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormResize() {}
    void BtnGerarClick();
    void BtnErrosClick();
    void btnSite_Click();
    void BtnEntidadeClick();
    void BtnRecClick();
    void SbSairClick();
    void BtnClassifClick() {}
    void btnDotacaoClick() {}
    void SEQTERMO_CONTRATOSADITAMENTO();

    // The MDI child the buttons act on (the current one, else the topmost).
    QMdiSubWindow *ActiveMDIChild() const;

    // The windows the buttons open: the generator window as the MDI child,
    // the entity and revenue-mapping windows modally. Tests put stand-ins in
    // their place (nullptr: the button opens nothing); each setter returns
    // the previous one.
    using ChildCreator = std::function<QWidget *()>;               // the generator window
    using DialogCreator = std::function<QDialog *(QWidget *owner)>; // modal windows
    static ChildCreator SetGeradorCreator(ChildCreator creator);   // returns the previous one
    static DialogCreator SetEntidadeCreator(DialogCreator creator);
    static DialogCreator SetReceitasCreator(DialogCreator creator);

    // How a web page is opened (the default browser); tests replace it.
    using UrlOpener = std::function<bool(const QString &url)>;
    static UrlOpener SetUrlOpener(UrlOpener opener);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void criaFaixaSuperior(QWidget *parent);
    void criaMenuLateral(QWidget *parent);
    void criaBarraStatus(QWidget *parent);
    void atualizaRelogio();
    void abreDialogo(const DialogCreator &creator);

    QTimer *m_relogio = nullptr;
    bool m_mostrada = false;
};

extern TFrmPrincipal *FrmPrincipal;

// Loads a Tahoma where the system lacks one (called by InstalaAparencia).
void CarregaTahoma();
// Looks shared by every window: hint pause and the focused edit's colour.
void InstalaAparencia(QApplication &app);
