/*
 * Two dialogs for assigning TCE revenue codes. TFrmConfigREC shows the assignment rows in a
 * read-only grid, and F3 opens Tfrm_pesq_rec as a non-modal child that lists TCE revenues to pick
 * from. Each action runs inside Protegido and the grid's Acompanha, so failures are reported and
 * the grid shows whatever m_config or m_pesq left behind. A pick in a search window calls
 * AtribuiCodigo on its parent, so the destructor and done() remove search windows first.
 */
#include "FrmConfigREC.h"
#include "DBGrid.h"
#include "UImg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmConfigREC *FrmConfigREC = nullptr;
Tfrm_pesq_rec *frm_pesq_rec = nullptr;

namespace {

// Colours shared by both windows: the title band, odd rows, even rows and the highlighted cell.
const QColor kTeal(0, 128, 125);
const QColor kImpar(0xDA, 0xDA, 0xC5);
const QColor kPar(0xF9, 0xF9, 0xF7);
const QColor kDestaque(0xFF, 0xB6, 0x6C);

QFont tahoma(int pontos = 8, bool negrito = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

// Both grids are read-only, select whole rows and pass header clicks to the sort handlers.
void somenteLeitura(TDBGrid *grade)
{
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setSectionsClickable(true);
}

} // namespace

// ================================================================ mapping

TFrmConfigREC::TFrmConfigREC(QWidget *owner) : QDialog(owner)
{
    FrmConfigREC = this;
    setObjectName(QStringLiteral("FrmConfigREC"));
    setWindowTitle(QString());
    // Its design size and no other: a window manager draws its resize strip
    // under a resizable window's button panel.
    setFixedSize(898, 516);
    setFont(tahoma());

    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 6);
    coluna->addWidget(FaixaTitulo(QStringLiteral("Configurar Receitas (ZORV x TCE)"), kTeal, Qt::black, this));

    DbgFichas = new TDBGrid(m_config.CdsConfigRec,
                            {{QStringLiteral("COD_TCE"), QStringLiteral("Receita TCE")},
                             {QStringLiteral("CODRE"), QStringLiteral("Código Receita")},
                             {QStringLiteral("nomre"), QStringLiteral("Descrição da Receita")},
                             {QStringLiteral("FICHA"), QStringLiteral("Ficha")}},
                            kImpar, kPar, kDestaque, this);
    DbgFichas->setObjectName(QStringLiteral("DbgFichas"));
    somenteLeitura(DbgFichas);
    DbgFichas->setColumnWidth(0, 130);
    DbgFichas->setColumnWidth(1, 120);
    DbgFichas->setColumnWidth(2, 480);
    // DbgFichasKeyDown takes F3 and Delete before the grid sees them.
    DbgFichas->OnKeyDown = [this](QKeyEvent *e) { return DbgFichasKeyDown(e->key()); };
    connect(DbgFichas->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Protegido([&] { DbgFichasTitleClick(c); }); });
    coluna->addWidget(DbgFichas, 1);

    auto *dica = new QLabel(QStringLiteral("     F3 - Pesquisa uma Conta de Receita do TCE. / DELETE - Apaga o Código "
                                           "da Receita do TCE selecionada."),
                            this);
    dica->setObjectName(QStringLiteral("LblDica"));
    dica->setFont(tahoma(8, true));
    coluna->addWidget(dica);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 0, 8, 0);
    btnAutomatico = new QPushButton(GlyphIcon(Glyph::Gerar, 16), QStringLiteral("Fazer Relacionamento Automático"), this);
    btnAutomatico->setObjectName(QStringLiteral("btnAutomatico"));
    BtnConfirma = new QPushButton(GlyphIcon(Glyph::Ok, 16), QStringLiteral("Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnFechar = new QPushButton(GlyphIcon(Glyph::Cancelar, 16), QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    botoes->addWidget(btnAutomatico);
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    // With auto-default off, Enter does not press any of these buttons.
    for (QPushButton *b : {btnAutomatico, BtnConfirma, BtnFechar})
        b->setAutoDefault(false);
    coluna->addLayout(botoes);

    connect(btnAutomatico, &QPushButton::clicked, this, [this] { Protegido([this] { btnAutomaticoClick(); }); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { Protegido([this] { BtnConfirmaClick(); }); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
}

TFrmConfigREC::~TFrmConfigREC()
{
    // Search windows write into this window's rows: they go first.
    for (Tfrm_pesq_rec *p : Pesquisas())
        delete p;
    // The grid reads the rows, which go with this object before its children.
    delete DbgFichas;
    if (FrmConfigREC == this)
        FrmConfigREC = nullptr;
}

QList<Tfrm_pesq_rec *> TFrmConfigREC::Pesquisas() const
{
    // Only direct children, which are the search windows created with this window as their parent.
    return findChildren<Tfrm_pesq_rec *>(QString(), Qt::FindDirectChildrenOnly);
}

void TFrmConfigREC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only; showing the window again after hiding it does not
    // reload.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // Loading goes through Acompanha, so the grid shows the rows even when the load fails partway.
    Protegido([this] { FormShow(); });
}

void TFrmConfigREC::FormShow()
{
    DbgFichas->Acompanha([this] { m_config.FormShow(); });
}

bool TFrmConfigREC::DbgFichasKeyDown(int key)
{
    if (key == Qt::Key_F3) {
        Protegido([this] {
            // When loading fails, the new window is deleted and the error passes on to Protegido;
            // frm_pesq_rec is set only for a window that loaded.
            auto *pesquisa = new Tfrm_pesq_rec(this);
            try {
                pesquisa->Carrega();
            } catch (...) {
                delete pesquisa;
                throw;
            }
            frm_pesq_rec = pesquisa;
            // When the text is not empty, filling the box fires textChanged, which filters the
            // list through Edit1Change.
            pesquisa->Edit1->setText(m_config.TextoPesquisa());
            pesquisa->show();
        });
        // Returning true keeps the grid from handling the key itself.
        return true;
    }
    if (key == Qt::Key_Delete) {
        // The grid is refreshed after ApagaCodigo, also when it raises.
        Protegido([this] { DbgFichas->Acompanha([this] { m_config.ApagaCodigo(); }); });
        return true;
    }
    return false;
}

void TFrmConfigREC::DbgFichasTitleClick(int column)
{
    // Pending events are handled before sorting starts.
    QCoreApplication::processEvents();
    // The clicked column's field name is the sort key; a column outside the list gives an empty
    // name.
    DbgFichas->Acompanha([&] { m_config.Ordena(DbgFichas->Modelo()->Campo(column)); });
}

void TFrmConfigREC::btnAutomaticoClick()
{
    DbgFichas->Acompanha([this] { m_config.btnAutomaticoClick(); });
}

void TFrmConfigREC::BtnConfirmaClick()
{
    DbgFichas->Acompanha([this] { m_config.BtnConfirmaClick(); });
}

void TFrmConfigREC::BtnFecharClick()
{
    close();
}

void TFrmConfigREC::AtribuiCodigo(const QString &receita)
{
    // Called by a search window's Confirma with the chosen code; the grid then shows whatever the
    // assignment left.
    DbgFichas->Acompanha([&] { m_config.AtribuiCodigo(receita); });
}

void TFrmConfigREC::keyPressEvent(QKeyEvent *event)
{
    // Only "Fechar" closes: Escape must not drop the pending codes.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmConfigREC::done(int r)
{
    // Each open search window is closed before the dialog finishes; WA_DeleteOnClose then deletes
    // it.
    for (Tfrm_pesq_rec *p : Pesquisas())
        p->close();
    QDialog::done(r);
}

// ================================================================ search

Tfrm_pesq_rec::Tfrm_pesq_rec(TFrmConfigREC *mapeamento)
    : QDialog(mapeamento), m_mapeamento(mapeamento)
{
    setObjectName(QStringLiteral("frm_pesq_rec"));
    // Deleted when closed, so each F3 builds a new window; the mapping window's destructor deletes
    // any that are still open.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Pesquisa da Receita do TCE"));
    // Fixed at 788 by 371 pixels, with only a close button.
    SoBotaoFechar(this, QSize(788, 371));
    setFont(tahoma());

    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 4);
    coluna->addWidget(FaixaTitulo(QStringLiteral("Selecione uma Rúbricas de Receita do TCE."), kTeal, Qt::black, this));

    auto *busca = new QVBoxLayout;
    busca->setContentsMargins(8, 4, 8, 4);
    auto *rotulo = new QLabel(QStringLiteral("Localizar pelo código da Rúbrica ou Descrição"), this);
    busca->addWidget(rotulo);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(150);
    busca->addWidget(Edit1);
    coluna->addLayout(busca);

    DBREC = new TDBGrid(m_pesq.CdsXML,
                        {{QStringLiteral("RECEITA"), QStringLiteral("Receita TCE")},
                         {QStringLiteral("NOME"), QStringLiteral("Descrição")},
                         {QStringLiteral("NIVEL"), QStringLiteral("Nível")},
                         {QStringLiteral("REC_SUPERIOR"), QStringLiteral("Receita Superior")}},
                        kImpar, kPar, kDestaque, this);
    DBREC->setObjectName(QStringLiteral("DBREC"));
    somenteLeitura(DBREC);
    DBREC->setColumnWidth(0, 130);
    DBREC->setColumnWidth(1, 460);
    DBREC->setColumnWidth(2, 50);
    // Enter in the grid confirms the current row; every other key goes on to the grid.
    DBREC->OnKeyDown = [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        Protegido([this] { Confirma(); });
        return true;
    };
    // A double-click confirms the same way.
    connect(DBREC, &QAbstractItemView::doubleClicked, this, [this] { Protegido([this] { Confirma(); }); });
    connect(DBREC->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Protegido([&] { DBRECTitleClick(c); }); });
    coluna->addWidget(DBREC, 1);

    auto *rodape = new QLabel(QStringLiteral("Selecione a grade e tecle: ESC - Sair / ENTER ou DUPLO CLICK - Confirmar."),
                              this);
    rodape->setFont(tahoma(8, true));
    rodape->setContentsMargins(8, 0, 8, 0);
    coluna->addWidget(rodape);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Protegido([this] { Edit1Change(); }); });
}

Tfrm_pesq_rec::~Tfrm_pesq_rec()
{
    // The grid is deleted before the members whose dataset it reads.
    delete DBREC;
    if (frm_pesq_rec == this)
        frm_pesq_rec = nullptr;
}

void Tfrm_pesq_rec::Carrega()
{
    // No Acompanha here: when loading raises, the caller deletes this window, so there is no grid
    // left to refresh.
    m_pesq.Carrega();
    DBREC->Atualiza();
}

void Tfrm_pesq_rec::Edit1Change()
{
    // Every change of the search text filters again, and the grid follows even when filtering
    // raises.
    DBREC->Acompanha([this] { m_pesq.Edit1Change(Edit1->text()); });
}

void Tfrm_pesq_rec::Confirma()
{
    // The window stays open after confirming, so several rows can be assigned in turn.
    m_mapeamento->AtribuiCodigo(m_pesq.CodigoEscolhido());
}

void Tfrm_pesq_rec::DBRECTitleClick(int column)
{
    m_pesq.Ordena(DBREC->Modelo()->Campo(column));
    // Atualiza runs only when sorting succeeds; if Ordena raises, the grid keeps its old rows.
    DBREC->Atualiza();
}

void Tfrm_pesq_rec::keyPressEvent(QKeyEvent *event)
{
    // Escape anywhere closes this window only.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter in the search box must not close the window either.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
