#pragma once
// The revenue-code mapping window and its search windows. F3 opens a new
// search window (modeless) on the court's list; Enter or a double click
// there writes the chosen code into the mapping window's current row.
// Search windows close with the mapping window that opened them.
#include "UConfigREC.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBGrid;
class Tfrm_pesq_rec;

class TFrmConfigREC : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfigREC(QWidget *owner = nullptr);
    ~TFrmConfigREC() override;

    TConfigREC &Config() { return m_config; }
    TDBGrid *DbgFichas = nullptr;
    QPushButton *btnAutomatico = nullptr;
    QPushButton *BtnConfirma = nullptr;
    QPushButton *BtnFechar = nullptr;

    void FormShow();
    // F3 and Delete; true when handled.
    bool DbgFichasKeyDown(int key);
    void DbgFichasTitleClick(int column);
    void btnAutomaticoClick();
    void BtnConfirmaClick();
    void BtnFecharClick();
    // Search windows still open from this window.
    QList<Tfrm_pesq_rec *> Pesquisas() const;

    // A search window's choice: the code into the current row.
    void AtribuiCodigo(const QString &receita);

    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TConfigREC m_config;
    bool m_mostrada = false;
};

class Tfrm_pesq_rec : public QDialog {
    Q_OBJECT
public:
    // Frees itself when closed.
    explicit Tfrm_pesq_rec(TFrmConfigREC *mapeamento);
    ~Tfrm_pesq_rec() override;

    TPesqRec &Pesquisa() { return m_pesq; }
    QLineEdit *Edit1 = nullptr;
    TDBGrid *DBREC = nullptr;

    // Loads the list; the window is then shown by its caller.
    void Carrega();
    void Edit1Change();
    void Confirma();  // Enter or double click
    void DBRECTitleClick(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TFrmConfigREC *m_mapeamento;
    TPesqRec m_pesq;
};

extern TFrmConfigREC *FrmConfigREC;
// The newest search window.
extern Tfrm_pesq_rec *frm_pesq_rec;
