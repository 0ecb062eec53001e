#pragma once
// The wait window: a borderless, always-on-top panel with a notice, a title
// and a progress bar, shown while a long task runs. While it is shown the
// whole application shows the hourglass.
#include <QWidget>

class QLabel;
class QProgressBar;

class TFrmAguarde : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAguarde(QWidget *owner = nullptr);
    ~TFrmAguarde() override;

    QLabel *LblAviso = nullptr;
    QLabel *lblTitulo = nullptr;
    QProgressBar *progresso = nullptr;

    // The progress bar counts parts; 0 parts at start.
    void SetTotalParts(int total);
    int TotalParts() const { return m_total; }
    void IncPartsByOne();
    int PartsComplete() const { return m_done; }

    void FormShow();
    void FormHide();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void atualizaBarra();

    int m_total = 0;
    int m_done = 0;
    bool m_cursorSet = false;
};

// The window while it exists (the main window's amendment numbering).
extern TFrmAguarde *FrmAguarde;
