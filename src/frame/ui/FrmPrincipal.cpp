/*
 * Builds the main window from three stacked parts: the top band, a middle row holding the side
 * menu and the MDI area, and the gradient status bar whose clock a timer refreshes. The start-up
 * checks are queued to run after the first show. They reach the widgets only through the
 * PrincipalView callbacks. The menu buttons open windows through creators held in function-local
 * statics, which the static setters swap. Each handler except two runs inside guarded, so a
 * std::exception reaches the application handler instead of the event loop.
 */
#include "FrmPrincipal.h"

#include "AppSettings.h"
#include "AppTermination.h"
#include "BaseDados.h"
#include "ExceptionHook.h"
#include "FrmAguarde.h"
#include "FrmConfigREC.h"
#include "FrmEntidade.h"
#include "MessageSeam.h"
#include "GroupBar.h"
#include "ScrollingText.h"
#include "UImg.h"
#include "UPrincipal.h"
#include "generator/UGerar.h"
#include "generator/ui/FrmGerar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TFrmPrincipal *FrmPrincipal = nullptr;

namespace {

const QColor kTeal(0, 128, 125);
const QColor kFundo(236, 233, 216);

// A function-local static is constructed on its first call, so the default creator exists whether
// a setter or a button reaches it first.
TFrmPrincipal::ChildCreator &geradorCreator()
{
    static TFrmPrincipal::ChildCreator c = [] { return new TFrmGerar; };
    return c;
}
TFrmPrincipal::DialogCreator &entidadeCreator()
{
    static TFrmPrincipal::DialogCreator c = [](QWidget *owner) { return new TFrmEntidade(owner); };
    return c;
}
TFrmPrincipal::DialogCreator &receitasCreator()
{
    static TFrmPrincipal::DialogCreator c = [](QWidget *owner) { return new TFrmConfigREC(owner); };
    return c;
}
TFrmPrincipal::UrlOpener &urlOpener()
{
    static TFrmPrincipal::UrlOpener o = [](const QString &url) { return QDesktopServices::openUrl(QUrl(url)); };
    return o;
}

// Runs a handler the way the event loop would: what escapes it goes to the
// application's exception handler and the window stays usable.
template <typename F>
void guarded(F &&f)
{
    // Only exceptions derived from std::exception are caught here; anything else keeps
    // propagating.
    try {
        f();
    } catch (const std::exception &e) {
        HandleApplicationException(e);
    }
}

// A panel painted with a gradient (the top band and the status bar).
class GradientPanel : public QWidget {
public:
    GradientPanel(QColor from, QColor to, Qt::Orientation o, QWidget *parent)
        : QWidget(parent), m_from(from), m_to(to), m_orientation(o)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The end point runs along one axis only. For the horizontal status bar it is (width, 0),
        // so teal fills the left edge and black the right. For a vertical panel it is (0, height).
        QLinearGradient g(0, 0, m_orientation == Qt::Horizontal ? width() : 0,
                          m_orientation == Qt::Vertical ? height() : 0);
        g.setColorAt(0, m_from);
        g.setColorAt(1, m_to);
        p.fillRect(rect(), g);
    }

private:
    QColor m_from, m_to;
    Qt::Orientation m_orientation;
};

QWidget *painelSolido(const QColor &color, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    return w;
}

// Flat menu button: white bold Tahoma caption, a picture, the hand cursor;
// Tag 99 keeps it out of the shared restyling.
QPushButton *botaoMenu(const QString &name, const QString &caption, Glyph glyph, const QString &hint)
{
    auto *b = new QPushButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setIcon(GlyphIcon(glyph, 24));
    b->setIconSize(QSize(24, 24));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // Expanding horizontally stretches each button across the fixed 164-pixel menu, so the whole
    // row is clickable.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setProperty("Tag", 99);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; font-family: Tahoma; font-weight: bold; border: none;"
        " text-align: left; padding: 3px; background: transparent; }"
        "QPushButton:hover { background: rgba(255, 255, 255, 40); border-radius: 3px; }"
        "QPushButton:pressed { background: rgba(0, 0, 0, 60); }"
        "QPushButton:disabled { color: #9A9A9A; }"));
    return b;
}

QLabel *painelStatus(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    // The left border draws the divider between neighbouring panes.
    l->setStyleSheet(QStringLiteral("QLabel { color: white; padding: 0 6px; border-left: 1px solid rgba(255,255,255,70); }"));
    return l;
}

// The wait window as the amendment numbering drives it.
class AguardeJanela : public IAguarde {
public:
    explicit AguardeJanela(QWidget *owner)
    {
        // The global is pointed at the new window so code that reaches the wait window through
        // FrmAguarde finds this one.
        m_w = new TFrmAguarde(owner);
        FrmAguarde = m_w;
    }
    ~AguardeJanela() override
    {
        // Closed before being deleted, so the window leaves the screen through its normal close
        // path.
        m_w->close();
        delete m_w;
    }
    void Inicia(const QString &aviso, const QString &titulo, int totalPartes) override
    {
        m_w->show();
        m_w->LblAviso->setText(aviso);
        m_w->lblTitulo->setText(titulo);
        // Painted once before the work starts: the window must reach the
        // screen, which takes the platform's own events.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_w->repaint();
        // Set after the first paint, so the bar starts counting only once the window is visible.
        m_w->SetTotalParts(totalPartes);
    }
    void Avanca() override
    {
        m_w->IncPartsByOne();
        // The loop pumps no messages; the bar draws itself right away.
        m_w->progresso->repaint();
    }

private:
    TFrmAguarde *m_w;
};

// Balloon hints come up after 300 ms.
class EstiloAplicacao : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only the tooltip wake-up delay is changed; every other hint comes from the wrapped
        // style.
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 300;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

// The windows are laid out for Tahoma 8. Where the system has no Tahoma
// (Linux), Wine's metric twin stands in; a wider stand-in cuts captions.
void CarregaTahoma()
{
    // The check is case-insensitive, so a family registered as "tahoma" also counts and nothing is
    // loaded.
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        return;
    for (const char *nome : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString arquivo = QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(nome);
        // A missing file is skipped, so without Wine's fonts the program falls back to whatever Qt
        // substitutes.
        if (QFile::exists(arquivo))
            QFontDatabase::addApplicationFont(arquivo);
    }
}

void InstalaAparencia(QApplication &app)
{
    CarregaTahoma();
    // Every window, message box and MDI child shows the program's mark.
    QApplication::setWindowIcon(IconePrograma());
    // The proxy is built from the current style's name, so the platform look stays and only the
    // hint delay changes.
    app.setStyle(new EstiloAplicacao(app.style()->name()));
    // The focused edit control turns money green.
    app.setStyleSheet(app.styleSheet()
                      + QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus,"
                                       " QDateEdit:focus, QComboBox:editable:focus { background: #C0DCC0; }"));
}

TFrmPrincipal::TFrmPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(8);
    setFont(fonte);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFundo);
    setPalette(pal);
    resize(982, 663);

    auto *central = new QWidget(this);
    auto *coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // Each cria* helper appends its panel to the central widget's QVBoxLayout. The order of these
    // calls is therefore the top-to-bottom order, and the layout must exist before they run.
    criaFaixaSuperior(central);

    auto *meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    // Creates PnBotoes, so it has to come before the addWidget below.
    criaMenuLateral(central);
    meio->addWidget(PnBotoes);
    MdiArea = new QMdiArea(central);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(kFundo);
    meio->addWidget(MdiArea, 1);
    coluna->addLayout(meio, 1);

    criaBarraStatus(central);
    setCentralWidget(central);

    // The generator keeps the menu out of reach while it runs.
    TGerador::SetHabilitaGrPrinc([this](bool on) { GrPrinc->setEnabled(on); });

    FormCreate();
}

TFrmPrincipal::~TFrmPrincipal()
{
    TGerador::SetHabilitaGrPrinc(nullptr);
    // Cleared only if still this window, so a newer main window's pointer survives.
    if (FrmPrincipal == this)
        FrmPrincipal = nullptr;
}

void TFrmPrincipal::criaFaixaSuperior(QWidget *parent)
{
    auto *faixa = painelSolido(kTeal, parent);
    faixa->setObjectName(QStringLiteral("PnTopo"));
    faixa->setFixedHeight(71);
    auto *linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);

    auto *banner = new QLabel(faixa);
    banner->setObjectName(QStringLiteral("ImgBanner"));
    // The banner keeps a fixed 577×71. The black filler after it takes every extra pixel, which
    // keeps the exit button on the right edge at any window width.
    banner->setFixedSize(577, 71);
    banner->setPixmap(DrawBanner(QSize(577, 71)));
    linha->addWidget(banner);

    auto *filler = painelSolido(Qt::black, faixa);
    linha->addWidget(filler, 1);

    auto *painelSair = painelSolido(Qt::black, faixa);
    painelSair->setObjectName(QStringLiteral("PnSair"));
    auto *ls = new QHBoxLayout(painelSair);
    ls->setContentsMargins(8, 8, 12, 8);
    SbSair = new QToolButton(painelSair);
    SbSair->setObjectName(QStringLiteral("SbSair"));
    SbSair->setToolTip(QStringLiteral("Sair"));
    SbSair->setIcon(GlyphIcon(Glyph::Sair, 40));
    SbSair->setIconSize(QSize(40, 40));
    SbSair->setAutoRaise(true);
    SbSair->setCursor(Qt::PointingHandCursor);
    SbSair->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(SbSair, &QToolButton::clicked, this, [this] { guarded([this] { SbSairClick(); }); });
    ls->addWidget(SbSair);
    linha->addWidget(painelSair);

    // The cast assumes the parent's layout is a QVBoxLayout, which the constructor sets up.
    static_cast<QVBoxLayout *>(parent->layout())->addWidget(faixa);
}

void TFrmPrincipal::criaMenuLateral(QWidget *parent)
{
    PnBotoes = new QWidget(parent);
    PnBotoes->setObjectName(QStringLiteral("PnBotoes"));
    PnBotoes->setFixedWidth(164);
    auto *col = new QVBoxLayout(PnBotoes);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    GrPrinc = new TGroupBar(PnBotoes);
    GrPrinc->setObjectName(QStringLiteral("GrPrinc"));
    GrPrinc->SetGradient(kTeal, Qt::black);
    GrPrinc->SetExclusive(true);

    GrGerar = new TBarGroup(QStringLiteral("Gerador QUIVEL"));
    GrGerar->setObjectName(QStringLiteral("GrGerar"));
    GrGerar->SetCaptionColor(kTeal, true);
    BtnGerar = botaoMenu(QStringLiteral("BtnGerar"), QStringLiteral("Gerador  Mensal "), Glyph::Gerar,
                         QStringLiteral("Gera os arquivos de remessa ao QUIVEL:\n"
                                        "Abertura de Exercício e Movimento Mensal."));
    BtnErros = botaoMenu(QStringLiteral("BtnErros"), QStringLiteral(" Log de Erros      "), Glyph::Log,
                         QStringLiteral("Relatório de erros."));
    BtnSite = botaoMenu(QStringLiteral("BtnSite"), QStringLiteral(" Site QUIVEL        "), Glyph::Site,
                        QStringLiteral("Abre a página de acesso ao QUIVEL no navegador."));
    GrGerar->AddItem(BtnGerar);
    GrGerar->AddItem(BtnErros);
    GrGerar->AddItem(BtnSite);

    RzGroup1 = new TBarGroup(QStringLiteral("Configurações"));
    RzGroup1->setObjectName(QStringLiteral("RzGroup1"));
    BtnEntidade = botaoMenu(QStringLiteral("BtnEntidade"), QStringLiteral("Entidades          "), Glyph::Entidade,
                            QString());
    BtnRec = botaoMenu(QStringLiteral("BtnRec"), QStringLiteral("&Receitas                "), Glyph::Receita,
                       QStringLiteral("Manutenção de Receitas.\n"
                                      "Preencher Nº de Documento e Tipo de Documento Financeiro por Grid."));
    btnClassif = botaoMenu(QStringLiteral("btnClassif"), QStringLiteral("Classif. das Contas"), Glyph::Log,
                           QString());
    btnDotacao = botaoMenu(QStringLiteral("btnDotacao"), QStringLiteral("Dotações"), Glyph::Log, QString());
    RzGroup1->AddItem(BtnEntidade);
    RzGroup1->AddItem(BtnRec);
    RzGroup1->AddItem(btnClassif);
    RzGroup1->AddItem(btnDotacao);
    // Both buttons are built and grouped but hidden, so they take no space in the menu.
    btnClassif->setVisible(false);
    btnDotacao->setVisible(false);

    GrPrinc->AddGroup(GrGerar);
    GrPrinc->AddGroup(RzGroup1);

    connect(BtnGerar, &QPushButton::clicked, this, [this] { guarded([this] { BtnGerarClick(); }); });
    connect(BtnErros, &QPushButton::clicked, this, [this] { guarded([this] { BtnErrosClick(); }); });
    connect(BtnSite, &QPushButton::clicked, this, [this] { guarded([this] { btnSite_Click(); }); });
    connect(BtnEntidade, &QPushButton::clicked, this, [this] { guarded([this] { BtnEntidadeClick(); }); });
    connect(BtnRec, &QPushButton::clicked, this, [this] { guarded([this] { BtnRecClick(); }); });
    // These two are not wrapped in guarded; their handlers are the empty inline ones in the
    // header.
    connect(btnClassif, &QPushButton::clicked, this, [this] { BtnClassifClick(); });
    connect(btnDotacao, &QPushButton::clicked, this, [this] { btnDotacaoClick(); });
    col->addWidget(GrPrinc, 1);

    // The maker's panel: display only.
    auto *fabricante = painelSolido(Qt::black, PnBotoes);
    fabricante->setObjectName(QStringLiteral("PnFabricante"));
    auto *lf = new QVBoxLayout(fabricante);
    lf->setContentsMargins(6, 8, 6, 8);
    lf->setSpacing(2);
    auto *logo = new QLabel(fabricante);
    logo->setPixmap(DrawGlyph(Glyph::Logo, 40));
    logo->setAlignment(Qt::AlignCenter);
    auto *nome = new QLabel(QStringLiteral("TORVENIX"), fabricante);
    nome->setAlignment(Qt::AlignCenter);
    nome->setStyleSheet(QStringLiteral("color: white; font-family: Tahoma; font-weight: bold; font-size: 10pt;"));
    auto *site = new QLabel(MakerWebSite(), fabricante);
    site->setObjectName(QStringLiteral("LblSiteFabricante"));
    site->setAlignment(Qt::AlignCenter);
    site->setStyleSheet(QStringLiteral("color: #9FE0DA; font-family: Tahoma;"));
    lf->addWidget(logo);
    lf->addWidget(nome);
    lf->addWidget(site);
    col->addWidget(fabricante);
}

void TFrmPrincipal::criaBarraStatus(QWidget *parent)
{
    auto *barra = new GradientPanel(kTeal, Qt::black, Qt::Horizontal, parent);
    barra->setObjectName(QStringLiteral("RzStatusBar1"));
    barra->setFixedHeight(22);
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setPointSize(8);
    barra->setFont(fonte);
    QPalette pal = barra->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    barra->setPalette(pal);

    auto *linha = new QHBoxLayout(barra);
    linha->setContentsMargins(4, 0, 4, 0);
    linha->setSpacing(0);

    Tribunal = new TScrollingText(QStringLiteral("Tribunal de Contas do Estado - QUIVEL"), barra);
    Tribunal->setObjectName(QStringLiteral("Tribunal"));
    Tribunal->SetScrollDelay(50);
    Tribunal->setFixedWidth(220);
    Exercicio = painelStatus(QStringLiteral("Exercicio"), QString(), barra);
    Data = painelStatus(QStringLiteral("Data"), QString(), barra);
    Hora = painelStatus(QStringLiteral("Hora"), QString(), barra);
    Versao = painelStatus(QStringLiteral("Versao"), QString(), barra);
    Layout = painelStatus(QStringLiteral("Layout"), QStringLiteral("Layout vs. 2017-01-01"), barra);
    Cliente = painelStatus(QStringLiteral("Cliente"), QString(), barra);
    Fabricante = painelStatus(QStringLiteral("Fabricante"), QStringLiteral("TORVENIX"), barra);

    linha->addWidget(Tribunal);
    linha->addWidget(Exercicio);
    linha->addWidget(Data);
    linha->addWidget(Hora);
    linha->addWidget(Versao);
    linha->addWidget(Layout);
    // The client's name takes what is left, and never widens the window.
    Cliente->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    linha->addWidget(Cliente, 1);
    linha->addWidget(Fabricante);

    // At a 100 ms period the seconds pane is at most a tenth of a second behind. atualizaRelogio
    // only calls setText when the text changed, so most ticks repaint nothing.
    m_relogio = new QTimer(this);
    m_relogio->setInterval(100);
    connect(m_relogio, &QTimer::timeout, this, &TFrmPrincipal::atualizaRelogio);
    m_relogio->start();
    // Called once now, so the date and time panes are filled before the first tick.
    atualizaRelogio();

    static_cast<QVBoxLayout *>(parent->layout())->addWidget(barra);
}

void TFrmPrincipal::atualizaRelogio()
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QDateTime agora = QDateTime::currentDateTime();
    // The date is written in Brazilian Portuguese long form, and the time with an unpadded hour:
    // 9:05:07 rather than 09:05:07.
    const QString data = br.toString(agora.date(), QLocale::LongFormat);
    const QString hora = agora.time().toString(QStringLiteral("H:mm:ss"));
    if (Data->text() != data)
        Data->setText(data);
    if (Hora->text() != hora)
        Hora->setText(hora);
}

// ---------------------------------------------------------------- handlers

void TFrmPrincipal::FormCreate()
{
    // Must not touch DM: the data module is created after this window.
    setWindowTitle(CaptionPrincipal());
}

void TFrmPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    // The checks run from the event loop, once the window is on screen.
    QMetaObject::invokeMethod(this, &TFrmPrincipal::FormShow, Qt::QueuedConnection);
}

void TFrmPrincipal::FormShow()
{
    // Nothing to check without the data module (the window on its own).
    if (!DM)
        return;
    guarded([this] {
        // The view hands PrincipalFormShow callbacks for the status panes, collapsing both groups,
        // closing the window and creating a wait window, so the start-up logic never touches a
        // widget directly.
        PrincipalView view;
        view.status = [this](const QString &cliente, const QString &exercicio, const QString &versao) {
            Cliente->setText(cliente);
            Exercicio->setText(exercicio);
            Versao->setText(versao);
        };
        view.fechaGrupos = [this] {
            GrGerar->Close();
            RzGroup1->Close();
        };
        view.fechaJanela = [this] { close(); };
        // Each call makes a fresh wait window; the unique_ptr closes and deletes it when the
        // caller lets it go.
        view.criaAguarde = [this] { return std::unique_ptr<IAguarde>(new AguardeJanela(this)); };
        PrincipalFormShow(view);
    });
}

void TFrmPrincipal::SEQTERMO_CONTRATOSADITAMENTO()
{
    ::SEQTERMO_CONTRATOSADITAMENTO([this] { return std::unique_ptr<IAguarde>(new AguardeJanela(this)); });
}

void TFrmPrincipal::closeEvent(QCloseEvent *event)
{
    // Closing the main window always ends the program.
    Application_Terminate();
    event->accept();
}

void TFrmPrincipal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

QMdiSubWindow *TFrmPrincipal::ActiveMDIChild() const
{
    if (QMdiSubWindow *w = MdiArea->currentSubWindow())
        return w;
    // Without the application's focus Qt reports no current child.
    const QList<QMdiSubWindow *> filhas = MdiArea->subWindowList(QMdiArea::StackingOrder);
    // The last entry in stacking order is the topmost child.
    return filhas.isEmpty() ? nullptr : filhas.last();
}

void TFrmPrincipal::BtnGerarClick()
{
    // QPointer becomes null if the child is deleted while closing, so the delete below is then a
    // no-op instead of a double delete.
    QPointer<QMdiSubWindow> ativa = ActiveMDIChild();
    if (ativa && ativa->isVisible() && !ativa->close())
        return; // the child refused to close (a generation in progress)
    // The closed or hidden child is deleted at once, so the area never holds two generators. With
    // no child at all this deletes nullptr and does nothing.
    delete ativa.data();

    if (!geradorCreator())
        return;
    // Painting is held off while the child is added and maximized, so it first appears already
    // maximized.
    setUpdatesEnabled(false);
    QWidget *gerador = geradorCreator()();
    if (gerador) {
        QMdiSubWindow *sub = MdiArea->addSubWindow(gerador);
        // The sub-window is deleted when closed, so a child that closes on its own leaves nothing
        // behind in the area.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
    }
    setUpdatesEnabled(true);
}

void TFrmPrincipal::BtnErrosClick()
{
    AbreLogErros();
}

void TFrmPrincipal::btnSite_Click()
{
    urlOpener()(QuivelLoginPage());
}

void TFrmPrincipal::abreDialogo(const DialogCreator &creator)
{
    if (!creator)
        return;
    // The unique_ptr deletes the dialog as soon as exec returns. Each click builds a new window,
    // and a creator that returns nullptr opens nothing.
    std::unique_ptr<QDialog> dialogo(creator(this));
    if (dialogo)
        dialogo->exec();
}

void TFrmPrincipal::BtnEntidadeClick()
{
    abreDialogo(entidadeCreator());
}

void TFrmPrincipal::BtnRecClick()
{
    abreDialogo(receitasCreator());
}

void TFrmPrincipal::SbSairClick()
{
    // The exit button works in two steps. With the generator showing, the first press only closes
    // it; the next press, with no visible child, asks before ending the program.
    QPointer<QMdiSubWindow> ativa = ActiveMDIChild();
    if (ativa && ativa->isVisible()) {
        // A child that refuses (a generation in progress) stays open.
        if (ativa->close())
            delete ativa.data();
        return;
    }
    // No is the default button, so pressing Enter keeps the program running.
    if (ShowMessage(QStringLiteral("Atenção"), QStringLiteral("Deseja sair do Sistema?"), MsgIcon::Question,
                    mbYes | mbNo, mbNo)
        == mbYes)
        Application_Terminate();
}

TFrmPrincipal::ChildCreator TFrmPrincipal::SetGeradorCreator(ChildCreator creator)
{
    // The old creator is moved out before the new one is moved in, so a test can put the original
    // back by passing the returned value to the same setter.
    ChildCreator old = std::move(geradorCreator());
    geradorCreator() = std::move(creator);
    return old;
}

TFrmPrincipal::DialogCreator TFrmPrincipal::SetEntidadeCreator(DialogCreator creator)
{
    DialogCreator old = std::move(entidadeCreator());
    entidadeCreator() = std::move(creator);
    return old;
}

TFrmPrincipal::DialogCreator TFrmPrincipal::SetReceitasCreator(DialogCreator creator)
{
    DialogCreator old = std::move(receitasCreator());
    receitasCreator() = std::move(creator);
    return old;
}

TFrmPrincipal::UrlOpener TFrmPrincipal::SetUrlOpener(UrlOpener opener)
{
    UrlOpener old = std::move(urlOpener());
    urlOpener() = std::move(opener);
    return old;
}
