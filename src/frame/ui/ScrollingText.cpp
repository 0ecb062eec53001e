/*
 * Status-bar pane that scrolls its text leftwards by one pixel on each timer tick. step advances
 * an offset, and paintEvent draws the text that many pixels left of the right edge. The timer runs
 * only while the widget is shown.
 */
#include "ScrollingText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

TScrollingText::TScrollingText(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &TScrollingText::step);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TScrollingText::SetText(const QString &text)
{
    m_text = text;
    // Resetting the offset to 0 brings the new text in from the right edge.
    m_offset = 0;
    update();
}

void TScrollingText::SetScrollDelay(int ms)
{
    m_timer->setInterval(ms);
}

int TScrollingText::ScrollDelay() const
{
    return m_timer->interval();
}

void TScrollingText::step()
{
    // Example: with a width of 200 and a text 100 pixels wide, offset 0 draws at x 200, just off
    // the right edge. Offset 300 draws at x -100, just gone to the left, and 301 wraps back to 0.
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    // Starts at the right edge and leaves at the left one, then again.
    if (++m_offset > width() + textWidth)
        m_offset = 0;
    update();
}

void TScrollingText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void TScrollingText::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void TScrollingText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int x = width() - m_offset;
    p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(m_text) + 4, height()),
               Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
