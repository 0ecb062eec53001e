#pragma once
// A status-bar pane whose text scrolls from right to left.
#include <QWidget>

class QTimer;

class TScrollingText : public QWidget {
    Q_OBJECT
public:
    explicit TScrollingText(const QString &text, QWidget *parent = nullptr);

    QString Text() const { return m_text; }
    void SetText(const QString &text);
    // Milliseconds between two one-pixel steps.
    void SetScrollDelay(int ms);
    int ScrollDelay() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void step();

    QString m_text;
    QTimer *m_timer;
    int m_offset = 0;
};
