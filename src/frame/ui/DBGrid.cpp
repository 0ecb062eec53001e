/*
 * Shows an in-memory dataset in a table view. TDataSetModel takes a snapshot of the dataset's row
 * order as storage rows, and it resolves each column's field index once per Recarrega. TDBGrid
 * paints cells through the Pintura delegate and keeps its current row tied to the dataset's
 * current record. Edits go from the delegate to setData, which moves the dataset to the row and
 * calls the window's Edita callback under Protegido; setData also counts refusals for
 * FinalizaEdicao. Atualiza must follow anything that moves, sorts or reloads the dataset, or the
 * model keeps stale storage rows.
 */
#include "DBGrid.h"
#include "ExceptionHook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QDialog>
#include <QTimer>
#include <QValidator>

// Only std::exception is caught and handed to the handler; anything else propagates to the caller,
// where TApplication::Deliver catches it during event delivery.
void Protegido(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        HandleApplicationException(e);
    }
}

namespace {

class Faixa : public QWidget {
public:
    Faixa(const QColor &de, const QColor &para, QWidget *parent) : QWidget(parent), m_de(de), m_para(para) {}

protected:
    // Fills the whole widget with a gradient from m_de at the left edge to m_para at the right
    // edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, m_de);
        g.setColorAt(1, m_para);
        p.fillRect(rect(), g);
    }

private:
    QColor m_de, m_para;
};

} // namespace

QWidget *FaixaTitulo(const QString &titulo, const QColor &de, const QColor &para, QWidget *parent)
{
    // A fixed 34-pixel band with 8-pixel side margins; the label's transparent background lets the
    // gradient show behind the white bold title.
    auto *faixa = new Faixa(de, para, parent);
    faixa->setFixedHeight(34);
    auto *linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(8, 0, 8, 0);
    auto *rotulo = new QLabel(titulo, faixa);
    rotulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(10);
    f.setBold(true);
    rotulo->setFont(f);
    rotulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    linha->addWidget(rotulo);
    return faixa;
}

namespace {

class RecusaMinimizar : public QObject {
public:
    using QObject::QObject;

protected:
    // Lets every event through by returning false, and schedules a restore and activation whenever
    // the window becomes minimised.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *janela = qobject_cast<QWidget *>(objeto);
        if (janela && evento->type() == QEvent::WindowStateChange && janela->isMinimized()) {
            // The zero-delay timer restores the window only after the state change has been
            // delivered; because the window is the timer's context, the call is dropped if the
            // window is deleted first.
            QTimer::singleShot(0, janela, [janela] {
                janela->setWindowState(janela->windowState() & ~Qt::WindowMinimized);
                janela->activateWindow();
            });
        }
        return false;
    }
};

} // namespace

void SoBotaoFechar(QDialog *janela, QSize area)
{
    // No minimise or maximise hints are set, so the title bar offers only the system menu and the
    // close button.
    janela->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    janela->setFixedSize(area);
    // The filter is parented to the dialog and is deleted with it.
    janela->installEventFilter(new RecusaMinimizar(janela));
}

// ================================================================ model

TDataSetModel::TDataSetModel(db::DataSet &ds, std::vector<TColunaGrade> colunas, QObject *parent)
    : QAbstractTableModel(parent), m_ds(ds), m_colunas(std::move(colunas))
{
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children, and the rows are those captured by the last
    // Recarrega, not the dataset's live count.
    return parent.isValid() ? 0 : int(m_ordem.size());
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QString TDataSetModel::Campo(int column) const
{
    // Empty string for a column outside the list.
    return column >= 0 && column < int(m_colunas.size()) ? m_colunas[size_t(column)].campo : QString();
}

QString TDataSetModel::Texto(int row, int column) const
{
    // An empty text covers every case the snapshot cannot serve: a row or column out of range, a
    // field the dataset lacks (index -1), an inactive dataset, or a storage row that no longer
    // exists because the dataset shrank without a Recarrega.
    if (row < 0 || row >= int(m_ordem.size()) || column < 0 || column >= int(m_indices.size())
        || m_indices[size_t(column)] < 0 || !m_ds.Active() || m_ordem[size_t(row)] >= m_ds.StorageRowCount())
        return QString();
    return m_ds.StorageValue(m_ordem[size_t(row)], m_indices[size_t(column)]).toString();
}

int TDataSetModel::Tamanho(int column) const
{
    // Returns 0 when the column has no field; the delegate then sets no length limit.
    if (column < 0 || column >= int(m_indices.size()) || m_indices[size_t(column)] < 0)
        return 0;
    return m_ds.FieldDefs()[size_t(m_indices[size_t(column)])].size;
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Display and edit share one text, so an editor opens with the value shown.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Texto(index.row(), index.column());
    return {};
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(m_colunas.size()))
        return m_colunas[size_t(section)].titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when its column is marked editavel and an Edita callback is set.
    if (index.isValid() && index.column() < int(m_colunas.size()) && m_colunas[size_t(index.column())].editavel
        && Edita)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !Edita || !m_ds.Active())
        return false;
    // Writing back unchanged text counts as success without calling Edita, so opening and closing
    // an editor neither touches the dataset nor counts a refusal.
    if (value.toString() == Texto(index.row(), index.column()))
        return true;
    bool ok = false;
    Protegido([&] {
        // Grid row r is record r+1, the order Recarrega captured.
        m_ds.SetRecNo(index.row() + 1);
        Edita(Campo(index.column()), value.toString());
        ok = true;
    });
    if (ok)
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    else
        ++m_recusas;
    return ok;
}

void TDataSetModel::Recarrega()
{
    beginResetModel();
    m_ordem.clear();
    m_indices.clear();
    // Rows are read only in Browse state; in any other state, or with the dataset closed, the grid
    // shows no rows.
    if (m_ds.Active() && m_ds.DataSetState() == db::DataSet::State::Browse) {
        for (const TColunaGrade &c : m_colunas)
            m_indices.push_back(m_ds.FieldIndex(c.campo));
        // Walking from First to Eof moves the current record, so the record number is saved and
        // restored afterwards; when there was no valid record (0 or less), the dataset is left on
        // its first record.
        const int atual = m_ds.RecNo();
        m_ordem.reserve(size_t(m_ds.RecordCount()));
        for (m_ds.First(); !m_ds.Eof(); m_ds.Next())
            m_ordem.push_back(m_ds.CurrentStorageRow());
        if (atual > 0)
            m_ds.SetRecNo(atual);
        else
            m_ds.First();
    }
    endResetModel();
}

// ================================================================ grid

namespace {

// At most `maximo` characters as the user sees them: an emoji counts as one
// and is never cut in half, as a limit on UTF-16 units would cut it. What
// goes over is dropped from the end of what was just typed or pasted (it
// ends at the cursor), as the line edit's own limit drops it.
class LimiteDeCaracteres : public QValidator {
public:
    LimiteDeCaracteres(int maximo, QObject *parent) : QValidator(parent), m_maximo(maximo) {}

    State validate(QString &texto, int &pos) const override
    {
        qsizetype caracteres = texto.toUcs4().size();
        // Removes from just before the cursor until the text is within the limit. Example: with a
        // limit of 3, "abcde" with the cursor at 5 loses "e" and then "d", leaving "abc" with the
        // cursor at 3, which is Acceptable. A surrogate pair before the cursor is removed as one
        // unit and counts as one character. If the cursor reaches 0 while the text is still over
        // the limit, the result is Invalid and the edit rejects the change.
        while (caracteres > m_maximo && pos > 0) {
            const bool par = pos >= 2 && texto.at(pos - 1).isLowSurrogate() && texto.at(pos - 2).isHighSurrogate();
            const int n = par ? 2 : 1;
            texto.remove(pos - n, n);
            pos -= n;
            --caracteres;
        }
        return caracteres <= m_maximo ? Acceptable : Invalid;
    }

private:
    int m_maximo;
};

class Pintura : public QStyledItemDelegate {
public:
    explicit Pintura(TDBGrid *grade) : QStyledItemDelegate(grade), m_grade(grade) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Selected or focused cells get the highlight colour; other cells alternate by record
        // number.
        const bool destacada = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(option.rect, m_grade->CorFundo(index.row() + 1, destacada));
        QStyleOptionViewItem o(option);
        // Clearing these states and the background brush stops the style from painting its own
        // selection over the fill; the text is forced to black on every background.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.palette.setColor(QPalette::Text, Qt::black);
        o.backgroundBrush = Qt::NoBrush;
        QStyledItemDelegate::paint(painter, o, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            const int tamanho = m_grade->Modelo()->Tamanho(index.column());
            // The limit applies only when the default editor is a line edit and the column's field
            // reports a positive size.
            if (tamanho > 0)
                edit->setValidator(new LimiteDeCaracteres(tamanho, edit));
        }
        return w;
    }

private:
    TDBGrid *m_grade;
};

} // namespace

TDBGrid::TDBGrid(db::DataSet &ds, std::vector<TColunaGrade> colunas, QColor impar, QColor par, QColor destaque,
                 QWidget *parent)
    : QTableView(parent), m_ds(ds), m_impar(impar), m_par(par), m_destaque(destaque)
{
    // The model is parented to the grid and the delegate is created with the grid as its parent,
    // so both are deleted with it.
    m_modelo = new TDataSetModel(ds, std::move(colunas), this);
    setModel(m_modelo);
    setItemDelegate(new Pintura(this));
    // Own painting: the shared restyling leaves the grid alone.
    setProperty("Tag", 99);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The titles are painted with the font of the header's viewport, which
    // does not follow the header's under an application style sheet.
    QFont negrito = horizontalHeader()->font();
    negrito.setBold(true);
    horizontalHeader()->setFont(negrito);
    horizontalHeader()->viewport()->setFont(negrito);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);

    // The grid's current row is the dataset's current record.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        // Ignored while Atualiza resynchronises, so setCurrentIndex there does not move the
        // dataset; outside Browse state the dataset is not moved either.
        if (m_sincronizando || !atual.isValid() || !m_ds.Active()
            || m_ds.DataSetState() != db::DataSet::State::Browse)
            return;
        Protegido([&] { m_ds.SetRecNo(atual.row() + 1); });
    });
}

QColor TDBGrid::CorFundo(int recNo, bool destacada) const
{
    if (destacada)
        return m_destaque;
    // Example: records 1 and 3 take m_impar, and records 2 and 4 take m_par.
    return recNo % 2 == 1 ? m_impar : m_par;
}

void TDBGrid::Atualiza()
{
    // Stays set for the whole reload, so the currentRowChanged handler does not move the dataset
    // while the model resets and the cursor is placed again.
    m_sincronizando = true;
    // The current column is kept, so the cursor lands in the same column on its new row.
    const int coluna = currentIndex().isValid() ? currentIndex().column() : 0;
    m_modelo->Recarrega();
    const int recNo = m_ds.Active() ? m_ds.RecNo() : 0;
    // With no current record, no cell is made current.
    if (recNo > 0) {
        const QModelIndex i = m_modelo->index(recNo - 1, coluna);
        setCurrentIndex(i);
        scrollTo(i);
    }
    m_sincronizando = false;
}

void TDBGrid::Acompanha(const std::function<void()> &f)
{
    // Catches everything, refreshes the grid to match what f left behind, and rethrows the
    // original exception.
    try {
        f();
    } catch (...) {
        Atualiza();
        throw;
    }
    Atualiza();
}

bool TDBGrid::FinalizaEdicao()
{
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    // The delegate drops setData's answer: the model counts the refusals.
    const int recusas = m_modelo->Recusas();
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Equal counts mean setData refused nothing, which includes the case where the text was
    // unchanged.
    return m_modelo->Recusas() == recusas;
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    // OnKeyDown is optional; when it returns true, the key is accepted and the table's own key
    // handling is skipped.
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
