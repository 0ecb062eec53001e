/*
 * Builds the file-generation window: a four-tab widget (generation, error log, file choice, SQL)
 * above a bottom bar holding the run and cancel buttons. Each edit in a widget is written into
 * m_gerador, except while a view method is copying m_gerador's state back into the widgets;
 * m_atualizando marks that time, so nothing is written back mid-refresh. Calls into m_gerador go
 * through protegido, which passes any exception to the application handler instead of letting it
 * cross Qt's event delivery. TLogModel shows the log data set that m_gerador.CdsLog() returns, and
 * the global FrmGerar points at the open window.
 */
#include "generator/ui/FrmGerar.h"
#include "ExceptionHook.h"
#include "Funcoes.h"
#include "db/Exceptions.h"
#include "generator/LayoutTable.h"
#include "ui/UImg.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <numeric>

// Set by the constructor. The destructor clears it only if it still points at that window, so a
// newer window's pointer survives an older one's deletion.
TFrmGerar *FrmGerar = nullptr;

namespace {

// Background of every cell of a file row whose status reads "COM ERROS!" (see LinhaAlterada).
const QColor kRosa(255, 230, 230);
const QColor kFundo(236, 233, 216);

// The folder-dialog hook lives in a function-local static, so it exists from its first use.
// SetDialogoPasta swaps it, and EscolhePasta calls it in place of QFileDialog whenever it is set.
TFrmGerar::DialogoPasta &dialogoPasta()
{
    static TFrmGerar::DialogoPasta d;
    return d;
}

// The label is parented, so Qt deletes it with its parent widget.
QLabel *rotulo(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    return l;
}

// A button's picture from one of the image module's lists, at its size.
void poeFigura(QPushButton *botao, const TImageList TDMImg::*lista, Glyph figura)
{
    if (!DMImg)
        return;  // the module is made at start-up; a window made before it goes without
    // The pointer-to-member picks which of DMImg's image lists to use; for example,
    // &TDMImg::Img16x16 for the folder button.
    const TImageList &l = DMImg->*lista;
    // The icon is shown square, at the list's width, so it is never scaled out of proportion.
    botao->setIcon(l.Icon(TDMImg::Index(figura)));
    botao->setIconSize(QSize(l.Width(), l.Width()));
}

// The log grid's columns: field and title.
struct ColunaLog {
    const char *campo;
    const char *titulo;
};
// The array's order is the model's column order. Column 0 (STATUS) shows only the error picture,
// and Campo maps a column number back to its field name.
const ColunaLog kColunasLog[] = {
    {"STATUS", "MSG"},
    {"ARQUIVO", "Arquivo REM"},
    {"DESCRICAO", "Descrição do Erro / Advertência"},
    {"RESOLVER", "Como Resolver"},
    {"REGISTRO", "N.º da Linha"},
    {"TIPOARQUIVO", "Tipo de Arquivo"},
    {"DATA", "Data de Geração"},
    {"HORA", "Hora"},
};

// The file list's rows: the row's own background (light pink for a file
// with errors) under the default painting, and the grid lines. A style
// sheet rule for the items would paint over the row's background.
class PinturaLista : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A row's background comes from the item's BackgroundRole. Only a real brush is painted,
        // so rows without one keep the view's own background.
        const QVariant fundo = index.data(Qt::BackgroundRole);
        if (fundo.canConvert<QBrush>() && fundo.value<QBrush>().style() != Qt::NoBrush)
            painter->fillRect(option.rect, fundo.value<QBrush>());
        // The default painting comes after the fill, so the text and icon draw on top of the pink.
        QStyledItemDelegate::paint(painter, option, index);
        // save/restore keeps the grey grid pen from leaking into the next item's painting.
        painter->save();
        painter->setPen(QColor(0xd0, 0xd0, 0xd0));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

// The choice list: a check-list box in four columns, filled column by
// column, as tall as the rows of a column need. The columns share its width
// while a quarter of it holds the longest name; on a narrower screen each
// column is as wide as its own longest name, and a column takes more rows
// until the columns fit the width, so that every name shows whole.
class ListaEmColunas : public QListWidget {
public:
    // Target column count. It is also the divisor of the equal-width layout in Ajusta.
    static constexpr int kColunas = 4;
    explicit ListaEmColunas(QWidget *parent) : QListWidget(parent)
    {
        // Top-to-bottom flow with wrapping fills the list column by column. A column ends where
        // the fixed height runs out.
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        // The height is made for every item; a scroll bar allowed for would
        // take a row's height from the layout.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // At construction the list is empty: one row, no columns, a height of one and a half rows.
        Ajusta();
    }
    // Row height is the taller of the font height and the style's check-box indicator, plus 6
    // pixels of padding.
    int AlturaLinha() const
    {
        return qMax(fontMetrics().height(), style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)) + 6;
    }
    // Rows and column widths, after the items, the width or the font changed.
    void Ajusta()
    {
        const int n = count();
        // A list not shown yet has no width of its own: it takes four columns
        // of their names' width until it is shown.
        const bool mostrada = isVisible();
        // While hidden, any sum of widths fits, so the loop below stops at the first row count it
        // tries, ceil(n/4).
        const int largura = mostrada ? viewport()->width() : std::numeric_limits<int>::max() / 2;
        std::vector<int> natural(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            natural[size_t(i)] = larguraNatural(i);
        // Starts from the fewest rows that four columns need; for example, 10 names give 3 rows,
        // so the columns hold items 0-2, 3-5, 6-8 and 9.
        int linhas = qMax(1, (n + kColunas - 1) / kColunas);
        std::vector<int> colunas;
        // Each pass sizes every column to its widest name and adds one row until the column widths
        // fit the width. For example, with 10 names too wide at 3 rows, 4 rows give three columns.
        // At n rows everything sits in one column and the loop stops.
        for (;; ++linhas) {
            colunas.assign(size_t((n + linhas - 1) / linhas), 0);
            for (int i = 0; i < n; ++i)
                colunas[size_t(i / linhas)] = qMax(colunas[size_t(i / linhas)], natural[size_t(i)]);
            // linhas >= n ends the loop even when a single column is still too wide, so the loop
            // cannot run forever.
            if (std::accumulate(colunas.begin(), colunas.end(), 0) <= largura || linhas >= n)
                break;
        }
        // When four columns of the widest name fit, each column gets a quarter of the width. For
        // example, width 800 with widest 150 gives 600 <= 800, so each column is 200. Otherwise
        // each column keeps its natural width plus an equal share of what is left. For example,
        // width 800 with columns 250, 180 and 200 leaves 170, so each gets 56 more.
        if (mostrada && !colunas.empty()) {
            const int maior = *std::max_element(colunas.begin(), colunas.end());
            const int sobra = qMax(0, largura - std::accumulate(colunas.begin(), colunas.end(), 0));
            for (int &c : colunas)
                c = kColunas * maior <= largura ? largura / kColunas : c + sobra / int(colunas.size());
        }
        // The list view wraps a column before an item that would reach its
        // bottom edge: half a row of room keeps the last row in its column.
        setFixedHeight(linhas * AlturaLinha() + AlturaLinha() / 2 + 2 * frameWidth());
        const QSignalBlocker semAviso(this);  // a size is no change of a tick
        // setSizeHint emits itemChanged. The window's itemChanged handler would then call
        // MarcaItem for every item on each resize, since a resize leaves m_atualizando false.
        for (int i = 0; i < n; ++i)
            item(i)->setSizeHint(QSize(colunas[size_t(i / linhas)], AlturaLinha()));
    }

protected:
    // A new width can change both the row count and the column widths.
    void resizeEvent(QResizeEvent *event) override
    {
        QListWidget::resizeEvent(event);
        Ajusta();
    }
    // The first show gives the viewport its real width, which the hidden layout could not use.
    void showEvent(QShowEvent *event) override
    {
        QListWidget::showEvent(event);
        Ajusta();
    }
    // A font or style change alters every name's natural width and the row height.
    void changeEvent(QEvent *event) override
    {
        QListWidget::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            Ajusta();
    }

private:
    // The width the style needs for an item's box and name.
    int larguraNatural(int row) const
    {
        // Builds the option the view itself would use, with a check indicator, and asks the style
        // for the cell's full size. The check state is set so the size covers the indicator as
        // painted when ticked.
        QStyleOptionViewItem opcao;
        initViewItemOption(&opcao);
        opcao.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
        opcao.text = item(row)->text();
        opcao.checkState = Qt::Checked;
        return style()->sizeFromContents(QStyle::CT_ItemViewItem, &opcao, QSize(), this).width();
    }
};

// The legend under the file list: its entries left to right, going on to a
// further line where the width runs out, so that no text is cut.
class LayoutFluxo : public QLayout {
public:
    // No margins, so the legend lines up with the widgets beside it.
    explicit LayoutFluxo(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    // The layout owns its QLayoutItems and deletes each one. The entry widgets belong to their
    // parent widget, not to the items.
    ~LayoutFluxo() override
    {
        while (QLayoutItem *i = takeAt(0))
            delete i;
    }
    // QLayout::addWidget wraps the widget in an item and comes here, so the entries keep their
    // insertion order.
    void addItem(QLayoutItem *item) override { m_itens.append(item); }
    int count() const override { return int(m_itens.size()); }
    // QList::value gives nullptr for an out-of-range index, which is what Qt's layout code expects
    // at the end of the items.
    QLayoutItem *itemAt(int i) const override { return m_itens.value(i); }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < m_itens.size() ? m_itens.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // Height depends on width, so the parent layout can give the legend extra lines on a narrow
    // window.
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the placement on a zero-height rectangle; it only measures.
    int heightForWidth(int largura) const override { return arranja(QRect(0, 0, largura, 0), false); }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        arranja(r, true);
    }
    // For example, entries 100, 120 and 90 wide give 100+16+120+16+90 = 342 pixels.
    QSize sizeHint() const override  // all on one line
    {
        QSize s;
        for (QLayoutItem *i : m_itens)
            s = QSize(s.width() + (s.width() ? kEspaco : 0) + i->sizeHint().width(),
                      qMax(s.height(), i->sizeHint().height()));
        return s;
    }
    // The widest single entry, so the legend can shrink to one entry per line.
    QSize minimumSize() const override  // one entry a line
    {
        QSize s;
        for (QLayoutItem *i : m_itens)
            s = s.expandedTo(i->minimumSize());
        return s;
    }

private:
    // kEspaco is the horizontal gap between entries; a quarter of it (4 pixels) separates lines.
    static constexpr int kEspaco = 16;
    int arranja(const QRect &r, bool aplica) const
    {
        int x = r.x(), y = r.y(), alturaLinha = 0;
        for (QLayoutItem *i : m_itens) {
            const QSize s = i->sizeHint();
            // An entry wraps only if it is not the first on its line. An entry wider than the
            // whole rectangle therefore still gets placed, on a line of its own. r.right()+1 is
            // the first x past the rectangle: at x 0, width 300, an entry at x 250 that is 60 wide
            // ends at 310 and wraps.
            if (x > r.x() && x + s.width() > r.right() + 1) {
                x = r.x();
                y += alturaLinha + kEspaco / 4;
                alturaLinha = 0;
            }
            if (aplica)
                i->setGeometry(QRect(QPoint(x, y), s));
            x += s.width() + kEspaco;
            alturaLinha = qMax(alturaLinha, s.height());
        }
        // The height used, from the top of the rectangle to the bottom of the last line.
        return y + alturaLinha - r.y();
    }
    QList<QLayoutItem *> m_itens;
};

// Width of the longest file name of the run list ("...EMPENHO.REM"), in
// capitals or in lower case, with `margem` pixels around it.
int larguraDoMaiorArquivo(const QFontMetrics &fm, bool minusculas, int margem)
{
    int largura = 0;
    for (const GrupoEntry &g : TabelaDeLayouts())
        for (const LayoutEntry &l : g.layouts) {
            // Every layout of every group is measured with the ".REM" suffix, in the case the
            // caller shows.
            const QString nome = l.nome + QStringLiteral(".REM");
            largura = qMax(largura, fm.horizontalAdvance(minusculas ? nome.toLower() : nome));
        }
    return largura + margem;
}

} // namespace

// ================================================================ log model

TLogModel::TLogModel(std::function<db::DataSet &()> dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_ds(std::move(dataSet))
{
}

// A flat table: no index has child rows.
int TLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ordem.size());
}

int TLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(kColunasLog));
}

// Field name for a header section; out-of-range sections give an empty name.
QString TLogModel::Campo(int column) const
{
    return column >= 0 && column < int(std::size(kColunasLog)) ? QString::fromUtf8(kColunasLog[column].campo)
                                                              : QString();
}

// Reads through the storage rows and field indexes captured by Recarrega. A row or column outside
// them, or a field the set did not report (negative index), gives empty text.
QString TLogModel::Texto(int row, int column) const
{
    if (row < 0 || row >= int(m_ordem.size()) || column < 0 || column >= int(m_colunas.size())
        || m_colunas[size_t(column)] < 0)
        return QString();
    // StorageValue reads by storage row, so showing a cell leaves the data set's cursor where it
    // is.
    QString t = m_ds().StorageValue(m_ordem[size_t(row)], m_colunas[size_t(column)]).toString();
    // Trailing spaces are trimmed; "ERRO   " shows as "ERRO".
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// Column 0 has display text too, but it is painted white (see below), so only its picture shows.
QVariant TLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Texto(index.row(), index.column());
    if (index.column() == 0) {
        if (role == Qt::DecorationRole)
            return m_icone;
        if (role == Qt::ForegroundRole)
            return QColor(Qt::white);  // only the picture shows
    }
    // Every cell, including column 0, uses the same monospaced font.
    if (role == Qt::FontRole)
        return FonteCelula();
    return {};
}

QFont TLogModel::FonteCelula()
{
    // The Monospace hint keeps a fixed-width fallback if the named font is absent.
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    return f;
}

QVariant TLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < int(std::size(kColunasLog)))
        return QString::fromUtf8(kColunasLog[section].titulo);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Snapshots the data set's rows in its current record order, with a field index for each log
// column. Later reads go by these and never move the cursor.
void TLogModel::Recarrega()
{
    // begin/endResetModel bracket both the normal path and the exception path, so attached views
    // are always told.
    beginResetModel();
    m_ordem.clear();
    m_colunas.clear();
    try {
        db::DataSet &ds = m_ds();
        // An inactive set leaves the model empty.
        if (ds.Active()) {
            for (const ColunaLog &c : kColunasLog)
                m_colunas.push_back(ds.FieldIndex(QString::fromUtf8(c.campo)));
            // The walk below moves the cursor, so its record number is saved first.
            const int atual = ds.RecNo();
            m_ordem.reserve(size_t(ds.RecordCount()));
            for (ds.First(); !ds.Eof(); ds.Next())
                m_ordem.push_back(ds.CurrentStorageRow());
            // A positive number is restored; otherwise the cursor goes back to the first record.
            if (atual > 0)
                ds.SetRecNo(atual);
            else
                ds.First();
        }
    } catch (const std::exception &) {
        m_ordem.clear();  // no log to show
    }
    // Views drop their current index here; LogRecarregado refreshes the memo for that reason.
    endResetModel();
}

// ================================================================ window

TFrmGerar::TFrmGerar(QWidget *parent) : QWidget(parent), m_gerador(this)
{
    // Set first, so the global is valid before any helper called below could use it.
    FrmGerar = this;
    setObjectName(QStringLiteral("FrmGerar"));
    setWindowTitle(QStringLiteral("Gerador de Arquivos QUIVEL"));
    // The MDI child's title bar takes it, in place of the toolkit's logo.
    setWindowIcon(IconePrograma());
    // Closing deletes the widget, which runs the destructor and detaches it from m_gerador.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFundo);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(8);
    setFont(fonte);

    // The tab widget takes all spare height; the bottom bar stays its own size.
    auto *principal = new QVBoxLayout(this);
    PageGeral = new QTabWidget(this);
    PageGeral->setObjectName(QStringLiteral("PageGeral"));
    principal->addWidget(PageGeral, 1);

    // The build order fixes the tab numbers: generation 0, log 1, choice 2, SQL 3, which AbaAtual
    // and LogRecarregado rely on. montaErros also creates m_logModel, used below.
    montaGeracao();
    montaErros();
    montaEscolha();
    montaSql();

    // Bottom bar.
    auto *barraInferior = new QHBoxLayout;
    // Hidden; RotulosAlterados still updates its text.
    LabErroIgnorado = new QLabel(QStringLiteral("..."), this);
    LabErroIgnorado->setObjectName(QStringLiteral("LabErroIgnorado"));
    LabErroIgnorado->hide();
    barraInferior->addWidget(LabErroIgnorado);
    // The overall progress panel is built hidden.
    auto *painelP1 = new QWidget(this);
    painelP1->setObjectName(QStringLiteral("PnProgresso"));
    auto *lp1 = new QHBoxLayout(painelP1);
    lp1->addWidget(rotulo(QStringLiteral("Progresso Geral"), painelP1));
    p1 = new QProgressBar(painelP1);
    p1->setObjectName(QStringLiteral("p1"));
    lp1->addWidget(p1);
    painelP1->hide();
    barraInferior->addWidget(painelP1);
    barraInferior->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("&Gerar Arquivos"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    QFont negrito = BtnOk->font();
    negrito.setBold(true);
    BtnOk->setFont(negrito);
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    poeFigura(BtnOk, &TDMImg::ImgGeral26x26, Glyph::Gerar);
    poeFigura(BtnCancel, &TDMImg::ImgCadastro26x26, Glyph::Cancelar);
    barraInferior->addWidget(BtnOk);
    barraInferior->addWidget(BtnCancel);
    principal->addLayout(barraInferior);

    // While BtnOkClick runs, ProcessaMensagens can deliver events, including another click on this
    // button. m_emExecucao turns that click away, and closeEvent and Fechar refuse to close
    // meanwhile.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        if (m_emExecucao)
            return;  // one run at a time
        m_emExecucao = true;
        // m_falhou records whether the run ended in an exception.
        m_falhou = !protegido([this] { m_gerador.BtnOkClick(); });
        m_emExecucao = false;
    });
    // Cancel has no run guard, so it can be handled during a run's event processing.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { protegido([this] { m_gerador.BtnCancelClick(); }); });

    // The log grid and the tab visibility start from m_gerador's state.
    m_logModel->Recarrega();
    AbasAlteradas();
}

TFrmGerar::~TFrmGerar()
{
    // Detaches this view from m_gerador before the widgets are destroyed.
    m_gerador.SetView(nullptr);
    if (FrmGerar == this)
        FrmGerar = nullptr;
}

// Runs f and returns true if it returned normally. On any exception it returns false after the
// application handler has shown it.
template <typename F> bool TFrmGerar::protegido(F &&f)
{
    // No exception crosses Qt's event delivery: it goes to the application's handler.
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        HandleApplicationException(e);
    } catch (...) {
        // Exceptions that are not std::exception reach the handler as a generic message.
        HandleApplicationException(Exception(QStringLiteral("Erro desconhecido.")));
    }
    return false;
}

void TFrmGerar::montaGeracao()
{
    TabGeracao = new QWidget(PageGeral);
    TabGeracao->setObjectName(QStringLiteral("TabGeracao"));
    PageGeral->addTab(TabGeracao, QStringLiteral("Gerador de Arquivos QUIVEL"));
    auto *v = new QVBoxLayout(TabGeracao);

    auto *titulo = new QLabel(QStringLiteral("Gerar Arquivos QUIVEL"), TabGeracao);
    titulo->setObjectName(QStringLiteral("LabTitulo"));
    // Title bar: white bold text on a teal-to-black horizontal gradient.
    titulo->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font: bold 11pt 'Tahoma'; padding: 4px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(0,128,125), stop:1 black); }"));
    v->addWidget(titulo);

    PnSelecao = new QFrame(TabGeracao);
    PnSelecao->setObjectName(QStringLiteral("PnSelecao"));
    // Grid: labels and combo boxes in rows 0-5 across columns 0-1, the group box in column 2, and
    // column 3 taking the spare width.
    auto *g = new QGridLayout(PnSelecao);
    g->addWidget(rotulo(QStringLiteral("Entidade"), PnSelecao), 0, 0);
    Cbent = new QComboBox(PnSelecao);
    Cbent->setObjectName(QStringLiteral("Cbent"));
    Cbent->setMinimumWidth(320);
    g->addWidget(Cbent, 1, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Mês de Referência"), PnSelecao), 2, 0);
    CbMes = new QComboBox(PnSelecao);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    // Month names come from TGerador, so the combo index and CbMesIndex agree.
    CbMes->addItems(TGerador::CbMesItens());
    g->addWidget(CbMes, 3, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Pasta onde os arquivos serão salvos"), PnSelecao), 4, 0);
    // Default output folder; SelecaoAlterada replaces it with m_gerador.EdPasta when they differ.
    EdPasta = new QLineEdit(QStringLiteral("C:\\TEMP\\QUIVEL\\"), PnSelecao);
    EdPasta->setObjectName(QStringLiteral("EdPasta"));
    g->addWidget(EdPasta, 5, 0);
    BtnAbre = new QPushButton(QStringLiteral("..."), PnSelecao);
    BtnAbre->setObjectName(QStringLiteral("BtnAbre"));
    poeFigura(BtnAbre, &TDMImg::Img16x16, Glyph::Pasta);
    g->addWidget(BtnAbre, 5, 1);

    auto *grupos = new QFrame(PnSelecao);
    grupos->setObjectName(QStringLiteral("PnGrupos"));
    grupos->setFrameShape(QFrame::StyledPanel);
    auto *gv = new QVBoxLayout(grupos);
    gv->addWidget(rotulo(QStringLiteral("Selecione o que será gerado"), grupos));
    // Each group box starts ticked, carries its object name, and is stacked in the group frame in
    // call order.
    const auto box = [&](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, grupos);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(true);
        gv->addWidget(c);
        return c;
    };
    CkOrcam = box("CkOrcam", QStringLiteral("ORÇAMENTO"));
    CkContab = box("CkContab", QStringLiteral("CONTÁBIL"));
    CkExecucao = box("CkExecucao", QStringLiteral("EXECUÇÃO ORÇAMENTÁRIA"));
    CkJurid = box("CkJurid", QStringLiteral("ATOS JURÍDICOS"));
    CkObras = box("CkObras", QStringLiteral("OBRAS"));
    g->addWidget(grupos, 0, 2, 6, 1);
    // This box and CkPastas are built hidden, yet their signals still reach m_gerador.
    CheckVazio = new QCheckBox(QStringLiteral("Gerar Arquivos sem Registros"), PnSelecao);
    CheckVazio->setObjectName(QStringLiteral("CheckVazio"));
    CheckVazio->hide();
    CkPastas = new QCheckBox(QStringLiteral("Pastas Automáticas?"), PnSelecao);
    CkPastas->setObjectName(QStringLiteral("CkPastas"));
    CkPastas->hide();
    g->setColumnStretch(3, 1);
    v->addWidget(PnSelecao);

    LstArqs = new QTreeWidget(TabGeracao);
    LstArqs->setObjectName(QStringLiteral("LstArqs"));
    LstArqs->setRootIsDecorated(false);
    LstArqs->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstArqs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstArqs->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Status"), QStringLiteral("Tipo de Arquivo"),
                              QStringLiteral("Linhas"), QStringLiteral("Data"), QStringLiteral("Tamanho"),
                              QStringLiteral("Status")});
    // Names and types are whole: their columns are never narrower than the
    // longest file name with its picture and the longest group name.
    int tipo = 0;
    // The type column is as wide as the widest group type name plus 16 pixels.
    for (const GrupoEntry &g : TabelaDeLayouts())
        tipo = qMax(tipo, LstArqs->fontMetrics().horizontalAdvance(g.tipoREM) + 16);
    // Column 0 is at least 250 pixels, or the longest lower-case file name plus 36 pixels for its
    // picture and padding.
    const int larguras[] = {qMax(250, larguraDoMaiorArquivo(LstArqs->fontMetrics(), true, 16 + 20)), 120,
                            qMax(130, tipo), 80, 100, 100, 190};
    for (int i = 0; i < 7; ++i)
        LstArqs->setColumnWidth(i, larguras[i]);
    // The header's second column is centred to match the rows' centred status text.
    LstArqs->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // The list takes ownership of the delegate, which paints the pink rows and the grid lines.
    LstArqs->setItemDelegate(new PinturaLista(LstArqs));
    v->addWidget(LstArqs, 1);

    // The legend: each picture stays beside its text; the error counter keeps
    // the far right, as wide as its text.
    auto *legenda = new QHBoxLayout;
    auto *entradas = new QWidget(TabGeracao);
    entradas->setObjectName(QStringLiteral("PnLegenda"));
    auto *fluxo = new LayoutFluxo(entradas);
    // textos and imagens are paired by position: entry i shows picture imagens[i] beside text
    // textos[i].
    const QString textos[] = {QStringLiteral("Sendo Preenchido"), QStringLiteral("Gerado com Sucesso"),
                              QStringLiteral("Criado com Erros"), QStringLiteral("Com Advertências"),
                              QStringLiteral("Sem Registros")};
    const int imagens[] = {TGerador::ImgPreenchendo, TGerador::ImgSucesso, TGerador::ImgErros, TGerador::ImgParado,
                           TGerador::ImgSemRegistros};
    for (int i = 0; i < 5; ++i) {
        auto *entrada = new QWidget(entradas);
        auto *h = new QHBoxLayout(entrada);
        h->setContentsMargins(0, 0, 0, 0);
        auto *img = new QLabel(entrada);
        img->setPixmap(Imagem(imagens[i]).pixmap(16, 16));
        h->addWidget(img);
        h->addWidget(rotulo(textos[i], entrada));
        fluxo->addWidget(entrada);
    }
    legenda->addWidget(entradas, 1);
    // Fixed width and top alignment keep the counter at the right of the legend's first line,
    // however many lines the legend wraps to.
    LabContaErros = new QLabel(QStringLiteral("..."), TabGeracao);
    LabContaErros->setObjectName(QStringLiteral("LabContaErros"));
    LabContaErros->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    LabContaErros->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    legenda->addWidget(LabContaErros, 0, Qt::AlignTop);
    v->addLayout(legenda);

    // The three handlers below write into m_gerador only for user edits; during a refresh
    // m_atualizando stops the write-back.
    connect(Cbent, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_atualizando)
            m_gerador.CbentIndex = i;
    });
    connect(CbMes, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_atualizando)
            m_gerador.CbMesIndex = i;
    });
    connect(EdPasta, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_atualizando)
            m_gerador.EdPasta = t;
    });
    connect(BtnAbre, &QPushButton::clicked, this, [this] { protegido([this] { m_gerador.BtnAbreClick(); }); });
    // One handler per group. grupo is captured by value; the inner lambda captures by reference,
    // which is sound because protegido runs it at once.
    for (int gi = 0; gi < TGerador::QtdGrupos; ++gi) {
        const auto grupo = TGerador::Grupo(gi);
        connect(grupoBox(grupo), &QCheckBox::toggled, this, [this, grupo](bool on) {
            if (!m_atualizando)
                protegido([&] { m_gerador.SetGrupo(grupo, on); });
        });
    }
    connect(CheckVazio, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_atualizando)
            m_gerador.CheckVazio = on;
    });
    connect(CkPastas, &QCheckBox::toggled, this, [this](bool on) { m_gerador.CkPastas = on; });
    // The row's position among top-level items is handed over as its index in m_gerador.LstArqs.
    connect(LstArqs, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        m_gerador.LstArqsDblClick(LstArqs->indexOfTopLevelItem(item));
    });
}

void TFrmGerar::montaErros()
{
    TabErros = new QWidget(PageGeral);
    TabErros->setObjectName(QStringLiteral("TabErros"));
    PageGeral->addTab(TabErros, QStringLiteral("LOG de Erros"));
    auto *v = new QVBoxLayout(TabErros);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(rotulo(QStringLiteral("Filtrar por: "), TabErros));
    ComboFiltroErro = new QComboBox(TabErros);
    ComboFiltroErro->setObjectName(QStringLiteral("ComboFiltroErro"));
    // The last filter entry is empty. Index 2, errors and warnings, is the starting choice.
    ComboFiltroErro->addItems({QStringLiteral("Erros"), QStringLiteral("Advertências"),
                               QStringLiteral("Erros e Advertências"), QString()});
    ComboFiltroErro->setCurrentIndex(2);
    filtros->addWidget(ComboFiltroErro);
    filtros->addWidget(rotulo(QStringLiteral("Arquivo:"), TabErros));
    ComboXML = new QComboBox(TabErros);
    ComboXML->setObjectName(QStringLiteral("ComboXML"));
    ComboXML->addItem(QStringLiteral("TODOS"));
    ComboXML->setMinimumWidth(200);
    filtros->addWidget(ComboXML);
    filtros->addStretch(1);
    RzBitBtn1 = new QPushButton(QStringLiteral("Imprimir"), TabErros);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    filtros->addWidget(RzBitBtn1);
    v->addLayout(filtros);

    DBGrid1 = new QTableView(TabErros);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model gets a function, not the set itself, so every read goes to whatever set CdsLog
    // returns at that moment.
    m_logModel = new TLogModel([this]() -> db::DataSet & { return m_gerador.CdsLog(); }, this);
    m_logModel->SetIconeErro(Imagem(TGerador::ImgErros));
    DBGrid1->setModel(m_logModel);
    // Cell selection, so each click picks one cell for the memo below.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // Every title white on the gradient, whatever column is current, sorted,
    // pressed or under the mouse.
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section, QHeaderView::section:checked, QHeaderView::section:pressed,"
        " QHeaderView::section:hover { color: white; font-family: 'Tahoma'; font-weight: normal;"
        " border: none; border-right: 1px solid rgb(0,80,78); padding: 1px 4px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,128,125), stop:1 black); }"));
    // Column 0 is narrow: it shows only the picture.
    DBGrid1->setColumnWidth(0, 34);
    // The file column shows the longest layout file name whole.
    DBGrid1->setColumnWidth(1, larguraDoMaiorArquivo(QFontMetrics(TLogModel::FonteCelula()), false, 16));
    DBGrid1->setColumnWidth(2, 400);
    DBGrid1->setColumnWidth(3, 300);
    // The grid takes three parts of the tab's height and the memo one.
    v->addWidget(DBGrid1, 3);
    Memo3 = new QPlainTextEdit(TabErros);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    v->addWidget(Memo3, 1);

    // A click covers re-clicking the current cell; currentChanged covers keyboard moves. Both show
    // the cell's full text in the memo.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &i) { mostraCelula(i); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &i) { mostraCelula(i); });
    // The clicked section's field name goes to m_gerador; sections past the log columns give an
    // empty name.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        protegido([&] { m_gerador.DBGrid1TitleClick(m_logModel->Campo(section)); });
    });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { protegido([this] { m_gerador.RzBitBtn1Click(); }); });
}

void TFrmGerar::mostraCelula(const QModelIndex &index)
{
    // Cleared first, so an invalid index leaves the memo empty.
    Memo3->clear();
    if (index.isValid())
        Memo3->setPlainText(m_logModel->Texto(index.row(), index.column()));
}

void TFrmGerar::montaEscolha()
{
    TabEscolha = new QWidget(PageGeral);
    TabEscolha->setObjectName(QStringLiteral("TabEscolha"));
    PageGeral->addTab(TabEscolha, QStringLiteral("Escolha os Arquivos"));
    auto *v = new QVBoxLayout(TabEscolha);
    v->addWidget(rotulo(QStringLiteral("Escolha de Arquivos REM (QUIVEL) a serem gerados."), TabEscolha));
    // The check list sizes its own columns and height (see ListaEmColunas).
    CheckREM = new ListaEmColunas(TabEscolha);
    CheckREM->setObjectName(QStringLiteral("CheckREM"));
    v->addWidget(CheckREM);
    v->addWidget(rotulo(QStringLiteral("  Mesmo marcando todos os Arquivos o sistema só irá gerar os que forem "
                                       "referentes ao Tipo escolhido."),
                        TabEscolha));
    CheckBoxREM = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."), TabEscolha);
    CheckBoxREM->setObjectName(QStringLiteral("CheckBoxREM"));
    CheckBoxREM->setChecked(true);
    v->addWidget(CheckBoxREM);
    v->addStretch(1);

    // Each tick sends the item's row and new state; refreshes from EscolhaAlterada are skipped.
    connect(CheckREM, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_atualizando)
            m_gerador.MarcaItem(CheckREM->row(item), item->checkState() == Qt::Checked);
    });
    connect(CheckBoxREM, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_atualizando)
            protegido([&] { m_gerador.SetCheckBoxREM(on); });
    });
}

void TFrmGerar::montaSql()
{
    TabSQL = new QWidget(PageGeral);
    TabSQL->setObjectName(QStringLiteral("TabSQL"));
    PageGeral->addTab(TabSQL, QStringLiteral("SQL dos Arquivos"));
    auto *v = new QVBoxLayout(TabSQL);
    Memo1 = new QPlainTextEdit(TabSQL);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The scroll bar is always shown, so appended SQL never shifts the text width.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Text can be selected and copied by mouse or keyboard but not edited.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    v->addWidget(Memo1);
    // The current tab is stored for m_gerador unless AbasAlteradas is setting it.
    connect(PageGeral, &QTabWidget::currentChanged, this, [this](int i) {
        if (!m_atualizando)
            m_gerador.AbaAtual = i;
    });
}

// Maps a group to its box; any value past CkJurid gets CkObras.
QCheckBox *TFrmGerar::grupoBox(TGerador::Grupo g) const
{
    switch (g) {
    case TGerador::CkOrcam: return CkOrcam;
    case TGerador::CkContab: return CkContab;
    case TGerador::CkExecucao: return CkExecucao;
    case TGerador::CkJurid: return CkJurid;
    default: return CkObras;
    }
}

TFrmGerar *TFrmGerar::Abrir(QMdiArea *area)
{
    // The active subwindow is closed first, and deleted here only if closing would not delete it
    // already.
    if (QMdiSubWindow *ativa = area->activeSubWindow()) {
        ativa->close();
        if (!ativa->testAttribute(Qt::WA_DeleteOnClose))
            delete ativa;
    }
    // Created without a parent; addSubWindow reparents it into the area.
    auto *frm = new TFrmGerar;
    QMdiSubWindow *sub = area->addSubWindow(frm);
    // The subwindow frame is deleted on close, just as its content is.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(frm->windowTitle());
    sub->showMaximized();
    return frm;
}

TFrmGerar::DialogoPasta TFrmGerar::SetDialogoPasta(DialogoPasta dialogo)
{
    // Returns the previous hook, so a caller can put it back.
    DialogoPasta antigo = std::move(dialogoPasta());
    dialogoPasta() = std::move(dialogo);
    return antigo;
}

QIcon TFrmGerar::Imagem(int index)
{
    // Five icons, drawn once on first request and reused. Indexes outside 0-4 give a null icon.
    static QIcon icones[5];
    if (index < 0 || index > 4)
        return QIcon();
    // A drawn icon is never null, so this test tells cached from not yet drawn.
    if (!icones[index].isNull())
        return icones[index];
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case TGerador::ImgErros:  // red disc with a white cross
        p.setBrush(QColor(200, 30, 30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(1, 1, 14, 14);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(5, 5, 11, 11);
        p.drawLine(11, 5, 5, 11);
        break;
    case TGerador::ImgSucesso:  // green tick
        p.setPen(QPen(QColor(20, 150, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(3, 8, 7, 12);
        p.drawLine(7, 12, 13, 3);
        break;
    case TGerador::ImgSemRegistros:  // empty grey page
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 14);
        break;
    case TGerador::ImgPreenchendo: {  // blue page being written
        p.setPen(QPen(QColor(30, 80, 180), 1));
        p.setBrush(QColor(220, 230, 255));
        p.drawRect(3, 1, 10, 14);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 8, 11, 8);
        p.drawLine(5, 11, 9, 11);
        break;
    }
    case TGerador::ImgParado: {  // orange warning triangle
        QPainterPath tri;
        tri.moveTo(8, 1);
        tri.lineTo(15, 15);
        tri.lineTo(1, 15);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 150, 20));
        p.drawPath(tri);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(8, 6, 8, 10);
        p.drawPoint(8, 13);
        break;
    }
    }
    // The painter must end before the pixmap is turned into an icon.
    p.end();
    icones[index] = QIcon(pm);
    return icones[index];
}

// ================================================================ events

void TFrmGerar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs only on the first show, not when the window is restored or shown again.
    if (m_mostrado)
        return;
    m_mostrado = true;
    protegido([this] { m_gerador.FormShow(); });
}

void TFrmGerar::keyPressEvent(QKeyEvent *event)
{
    // Esc presses the cancel button once no control kept it: an open
    // drop-down list takes it and only closes.
    if (event->key() == Qt::Key_Escape) {
        // Clicking goes through the button, so Esc and the button share one path.
        BtnCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmGerar::closeEvent(QCloseEvent *event)
{
    // The run's state lives here: the window stays while a run is going on.
    if (m_emExecucao) {
        // Ignoring the event keeps the window, and the state the run uses, alive.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ================================================================ view

void TFrmGerar::ProcessaMensagens()
{
    // Pending events (repaints, Cancel clicks) are handled only when m_bomba.Vez() returns true.
    if (m_bomba.Vez())
        QCoreApplication::processEvents();
}

void TFrmGerar::SelecaoAlterada()
{
    // Set for the whole refresh, so the widget signals it fires do not write back into m_gerador.
    m_atualizando = true;
    // The entity box shows its items in capitals, as the product's boxes do.
    QStringList entidades;
    for (const QString &item : m_gerador.Cbent)
        entidades << item.toUpper();
    // The box is rebuilt only when its count or any text differs from the upper-cased list, so an
    // unchanged list is left alone.
    if (Cbent->count() != entidades.size()
        || [&] {
               for (int i = 0; i < Cbent->count(); ++i)
                   if (Cbent->itemText(i) != entidades.at(i))
                       return true;
               return false;
           }()) {
        Cbent->clear();
        Cbent->addItems(entidades);
    }
    // Indexes are set after any rebuild, which resets the box's current index.
    Cbent->setCurrentIndex(m_gerador.CbentIndex);
    CbMes->setCurrentIndex(m_gerador.CbMesIndex);
    if (EdPasta->text() != m_gerador.EdPasta)
        EdPasta->setText(m_gerador.EdPasta);
    for (int gi = 0; gi < TGerador::QtdGrupos; ++gi)
        grupoBox(TGerador::Grupo(gi))->setChecked(m_gerador.Grupos[size_t(gi)]);
    CheckVazio->setChecked(m_gerador.CheckVazio);
    m_atualizando = false;
}

void TFrmGerar::EscolhaAlterada()
{
    m_atualizando = true;
    // Every item is rebuilt from m_gerador.CheckREM under the refresh guard, so no itemChanged
    // reaches MarcaItem.
    CheckREM->clear();
    for (const ItemEscolha &item : m_gerador.CheckREM) {
        auto *w = new QListWidgetItem(item.nome, CheckREM);
        // An item that is not habilitado keeps its tick but is disabled, so the user cannot change
        // it.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (item.habilitado)
            flags |= Qt::ItemIsEnabled;
        w->setFlags(flags);
        w->setCheckState(item.marcado ? Qt::Checked : Qt::Unchecked);
    }
    CheckBoxREM->setChecked(m_gerador.CheckBoxREM);
    // The cast holds because montaEscolha always creates this list as a ListaEmColunas; new items
    // need new column sizes.
    static_cast<ListaEmColunas *>(CheckREM)->Ajusta();
    m_atualizando = false;
}

void TFrmGerar::ListaLimpa()
{
    // Tree and m_linhas are cleared together, so a row index means the same item in both.
    LstArqs->clear();
    m_linhas.clear();
}

// The new item must sit at index row, the end of m_linhas, for later updates to reach it.
void TFrmGerar::LinhaAdicionada(int row)
{
    auto *item = new QTreeWidgetItem(LstArqs);
    m_linhas.push_back(item);
    // Filled from m_gerador.LstArqs[row] by the same code that later updates it.
    LinhaAlterada(row);
    LstArqs->scrollToItem(item);
    LstArqs->setFocus();
}

void TFrmGerar::LinhaAlterada(int row)
{
    // Rows outside either list are skipped.
    if (row < 0 || row >= int(m_linhas.size()) || row >= int(m_gerador.LstArqs.size()))
        return;
    const LinhaArquivo &l = m_gerador.LstArqs[size_t(row)];
    QTreeWidgetItem *item = m_linhas[size_t(row)];
    item->setText(0, l.arquivo);
    item->setIcon(0, Imagem(l.imagem));
    // The picture number is also stored under UserRole.
    item->setData(0, Qt::UserRole, l.imagem);
    for (int i = 0; i < 6; ++i)
        item->setText(i + 1, i < l.subItens.size() ? l.subItens.at(i) : QString());
    item->setTextAlignment(1, Qt::AlignCenter);
    // The row turns pink when the sixth sub-item ends in "COM ERROS!"; for example "ARQUIVO COM
    // ERROS!". Any other status clears the background.
    const bool rosa = l.subItens.size() >= 6 && Right(l.subItens.at(5), 10) == QLatin1String("COM ERROS!");
    for (int c = 0; c < 7; ++c)
        item->setBackground(c, rosa ? QBrush(kRosa) : QBrush());
}

QProgressBar *TFrmGerar::barra(int row)
{
    // No bounds check here; BarraAlterada checks the row first.
    QTreeWidgetItem *item = m_linhas[size_t(row)];
    // The bar is the row's column-2 cell widget, made on first use and found again afterwards.
    auto *pb = qobject_cast<QProgressBar *>(LstArqs->itemWidget(item, 2));
    if (!pb) {
        pb = new QProgressBar;
        pb->setObjectName(QStringLiteral("PB"));
        pb->setFixedHeight(16);
        pb->setAlignment(Qt::AlignCenter);
        pb->setFormat(QStringLiteral("%p%"));
        pb->setStyleSheet(QStringLiteral(
            "QProgressBar { color: teal; font-family: 'Tahoma'; border: 1px solid gray; background: white; }"
            "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
            " stop:0 black, stop:1 lime); }"));
        LstArqs->setItemWidget(item, 2, pb);
    }
    return pb;
}

void TFrmGerar::BarraAlterada(int row)
{
    // Rows outside either list are ignored.
    if (row < 0 || row >= int(m_gerador.LstArqs.size()) || row >= int(m_linhas.size()))
        return;
    const LinhaArquivo &l = m_gerador.LstArqs[size_t(row)];
    // The list shows its cell widgets again whenever it lays itself out, so a
    // hidden bar is taken off the row: the row's type shows in its place.
    if (!l.barraVisivel) {
        if (QWidget *pb = LstArqs->itemWidget(m_linhas[size_t(row)], 2)) {
            pb->hide();  // it is deleted only when the run gives the event loop back
            LstArqs->removeItemWidget(m_linhas[size_t(row)], 2);
        }
        return;
    }
    // Made or found only for a visible bar.
    QProgressBar *pb = barra(row);
    // The range is at least 0-1, so a total of 0 never makes an empty range; the range and value
    // are set only when they change.
    if (pb->maximum() != qMax(1, l.barraTotal))
        pb->setRange(0, qMax(1, l.barraTotal));
    // The value is capped at the maximum; for example, position 12 of total 10 shows full.
    if (pb->value() != l.barraPosicao)
        pb->setValue(qMin(l.barraPosicao, pb->maximum()));
}

void TFrmGerar::SqlLimpo()
{
    Memo1->clear();
}

void TFrmGerar::SqlAdicionado(const QString &texto)
{
    // Each text is appended as a new paragraph at the end.
    Memo1->appendPlainText(texto);
}

void TFrmGerar::RotulosAlterados()
{
    LabContaErros->setText(m_gerador.LabContaErros);
    LabErroIgnorado->setText(m_gerador.LabErroIgnorado);
}

void TFrmGerar::AbasAlteradas()
{
    // Guarded so the currentChanged fired by the calls below does not write back into AbaAtual.
    m_atualizando = true;
    // indexOf finds each tab's current position, since a hidden tab keeps its place.
    PageGeral->setTabVisible(PageGeral->indexOf(TabErros), m_gerador.TabErrosVisivel);
    PageGeral->setTabVisible(PageGeral->indexOf(TabSQL), m_gerador.TabSQLVisivel);
    PageGeral->setCurrentIndex(m_gerador.AbaAtual);
    m_atualizando = false;
}

void TFrmGerar::SelecaoHabilitada(bool on)
{
    // Disabling the panel disables every child: combos, folder field and group boxes.
    PnSelecao->setEnabled(on);
}

void TFrmGerar::ArquivoXmlAdicionado(const QString &nome)
{
    ComboXML->addItem(nome);
}

// Rebuilds the grid. When the log tab is current and there are rows, the cursor goes to the first
// row's file column.
void TFrmGerar::LogRecarregado()
{
    m_logModel->Recarrega();
    if (m_logModel->rowCount() > 0 && m_gerador.AbaAtual == 1)
        DBGrid1->setCurrentIndex(m_logModel->index(0, 1));
    // The reload drops the current cell without a signal: the memo must not
    // keep a cell of the previous log.
    mostraCelula(DBGrid1->currentIndex());
}

bool TFrmGerar::EscolhePasta(QString &pasta)
{
    // A set hook chooses the folder in place of the system dialog.
    if (dialogoPasta())
        return dialogoPasta()(this, pasta);
    const QString escolhida = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a pasta"), pasta);
    // A cancelled dialog returns an empty string: pasta stays unchanged and the result is false.
    if (escolhida.isEmpty())
        return false;
    // The chosen path gets the platform's separators; on Windows "C:/TEMP" becomes "C:\TEMP".
    pasta = QDir::toNativeSeparators(escolhida);
    return true;
}

void TFrmGerar::CursorPadrao()
{
    // Pops every override cursor on the stack, however many were pushed.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TFrmGerar::Fechar()
{
    // No close during a run, as in closeEvent.
    if (m_emExecucao)
        return;
    // Inside an MDI area the frame is closed, which deletes both the frame and this widget.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}
