#pragma once
// A data grid over one in-memory dataset, as the entity, mapping and search
// windows use it: the dataset's rows in its current order, the current row
// kept as the dataset's current record, rows painted in two alternating
// colours with a highlight for the selected cell, bold centred titles.
#include "db/DataSet.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <functional>
#include <vector>

class QDialog;
class QKeyEvent;

struct TColunaGrade {
    QString campo;
    QString titulo;
    bool editavel = false;
};

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDataSetModel(db::DataSet &ds, std::vector<TColunaGrade> colunas, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Reads the dataset's rows again (after it moved, sorted or reloaded).
    void Recarrega();
    QString Campo(int column) const;
    QString Texto(int row, int column) const;
    // Width of a column's field (editors take no more characters).
    int Tamanho(int column) const;

    // Writes an edited cell; the dataset is on the cell's row when it runs.
    // What it raises is shown and the edit is not taken.
    std::function<void(const QString &campo, const QString &valor)> Edita;
    // Edits refused so far.
    int Recusas() const { return m_recusas; }

private:
    db::DataSet &m_ds;
    std::vector<TColunaGrade> m_colunas;
    std::vector<int> m_ordem;    // storage row of each grid row
    std::vector<int> m_indices;  // field index of each column (-1: absent)
    int m_recusas = 0;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    TDBGrid(db::DataSet &ds, std::vector<TColunaGrade> colunas, QColor impar, QColor par, QColor destaque,
            QWidget *parent = nullptr);
    TDataSetModel *Modelo() const { return m_modelo; }
    db::DataSet &DataSet() const { return m_ds; }

    // The rows again, on the dataset's current record.
    void Atualiza();
    // Runs `f`, then shows the rows as `f` left them (also when it raises).
    void Acompanha(const std::function<void()> &f);
    // Writes an editor still open into the dataset and closes it; false when
    // the edit was refused (its message already shown, the cell as before).
    bool FinalizaEdicao();
    // Background of a cell by record number (first row 1) and highlight.
    QColor CorFundo(int recNo, bool destacada) const;

    // Keys the window handles first; true when handled.
    std::function<bool(QKeyEvent *)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    db::DataSet &m_ds;
    TDataSetModel *m_modelo;
    QColor m_impar, m_par, m_destaque;
    bool m_sincronizando = false;
};

// The gradient band with a white bold title at the top of these windows.
QWidget *FaixaTitulo(const QString &titulo, const QColor &de, const QColor &para, QWidget *parent);

// A dialog whose title bar offers only the close button: fixed at its client
// area (nothing to maximise) and never left minimised, which a window manager
// may still offer; a minimised modal window would leave the program blocked
// with nothing on the screen.
void SoBotaoFechar(QDialog *janela, QSize area);

// Runs a handler as the event loop would: what escapes goes to the
// application's exception handler and the window stays usable.
void Protegido(const std::function<void()> &f);
