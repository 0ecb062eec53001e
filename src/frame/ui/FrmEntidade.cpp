/*
 * Builds the entity window around a grid over m_entidade.cdsEntidade and passes each grid edit on
 * to m_entidade as a CODLO_TCE value. Construction ends with FormCreate, and FormShow runs on the
 * first show only. OK first ends any open grid edit and saves only if that succeeds. Showing and
 * saving run inside the grid's Acompanha, and the handlers run through Protegido. The global
 * FrmEntidade points at the newest window.
 */
#include "FrmEntidade.h"
#include "DBGrid.h"
#include "UImg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmEntidade *FrmEntidade = nullptr;

namespace {
const QColor kTeal(0, 128, 125);
} // namespace

TFrmEntidade::TFrmEntidade(QWidget *owner) : QDialog(owner)
{
    FrmEntidade = this;
    setObjectName(QStringLiteral("FrmEntidade"));
    setWindowTitle(QString());
    SoBotaoFechar(this, QSize(531, 340));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(8);
    setFont(fonte);

    auto *coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 6);
    coluna->addWidget(FaixaTitulo(QStringLiteral("  Relacionamento de Unidades Orçamentárias por Entidade"), kTeal,
                                  Qt::black, this));

    DBGrid1 = new TDBGrid(m_entidade.cdsEntidade,
                          {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                           {QStringLiteral("NOME"), QStringLiteral("Descrição da Unidade")},
                           {QStringLiteral("CODLO_TCE"), QStringLiteral("Unid. Orç. Padrão"), true}},
                          QColor(0xEF, 0xEF, 0xE6), QColor(0xF7, 0xF7, 0xEF), QColor(0xF7, 0xDE, 0x9C), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: #00807D; color: white; font-weight: bold; border: 1px solid #005F5C; }"));
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBGrid1->setColumnWidth(0, 60);
    DBGrid1->setColumnWidth(1, 330);
    // The field name is ignored: every value the grid commits goes to SetCODLO_TCE, whichever
    // column it came from.
    DBGrid1->Modelo()->Edita = [this](const QString &, const QString &valor) { m_entidade.SetCODLO_TCE(valor); };
    coluna->addWidget(DBGrid1, 1);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 0, 8, 0);
    botoes->addStretch(1);
    BtnOK = new QPushButton(GlyphIcon(Glyph::Ok, 16), QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    Btncancelar = new QPushButton(GlyphIcon(Glyph::Cancelar, 16), QStringLiteral("&Voltar"), this);
    Btncancelar->setObjectName(QStringLiteral("Btncancelar"));
    for (QPushButton *b : {BtnOK, Btncancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    coluna->addLayout(botoes);

    connect(BtnOK, &QPushButton::clicked, this, [this] { Protegido([this] { BtnOKClick(); }); });
    // The cancel button: closes without saving.
    connect(Btncancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last, once the grid and buttons exist, so FormCreate can rely on them.
    Protegido([this] { FormCreate(); });
}

// Members are destroyed before QObject deletes the children, so the grid would otherwise still be
// alive after m_entidade, whose rows it reads, is gone.
TFrmEntidade::~TFrmEntidade()
{
    // The grid reads the rows, which go with this object before its children.
    delete DBGrid1;
    // Compared first so that closing an older window leaves a newer window's pointer in place.
    if (FrmEntidade == this)
        FrmEntidade = nullptr;
}

void TFrmEntidade::FormCreate()
{
    m_entidade.FormCreate();
}

void TFrmEntidade::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Guards against a hide and re-show: the second showEvent skips FormShow, so the grid is
    // loaded once per window.
    if (m_mostrada)
        return;
    m_mostrada = true;
    Protegido([this] { FormShow(); });
}

void TFrmEntidade::FormShow()
{
    DBGrid1->Acompanha([this] { m_entidade.FormShow(); });
}

void TFrmEntidade::BtnOKClick()
{
    // A refused edit stops the save: going on would report a success for a
    // value that was not taken.
    if (!DBGrid1->FinalizaEdicao())
        return;
    DBGrid1->Acompanha([this] { m_entidade.BtnOKClick(); });
}
