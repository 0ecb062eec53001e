#pragma once
// The entity window: each entity's default budget unit (CODLO_TCE), edited
// in the grid and saved with "&OK"; "&Voltar" or Escape drops what was not
// saved. Rows cannot be added.
#include "UEntidade.h"
#include <QDialog>

class QPushButton;
class TDBGrid;

class TFrmEntidade : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEntidade(QWidget *owner = nullptr);
    ~TFrmEntidade() override;

    TEntidade &Entidade() { return m_entidade; }
    TDBGrid *DBGrid1 = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *Btncancelar = nullptr;

    void FormCreate();
    void FormShow();
    void BtnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TEntidade m_entidade;
    bool m_mostrada = false;
};

extern TFrmEntidade *FrmEntidade;
