/*
 * Builds the wait panel: a frameless, always-on-top tool window with a gradient background, an
 * hourglass picture, two white labels and a progress bar that counts parts. Showing the panel sets
 * the application's wait cursor, and hiding it removes every override cursor, so the hourglass
 * follows the panel's visibility. The destructor does the same cleanup when the panel is deleted
 * while still shown. The global FrmAguarde is cleared only by the panel it points to.
 */
#include "FrmAguarde.h"
#include "UImg.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TFrmAguarde *FrmAguarde = nullptr;

TFrmAguarde::TFrmAguarde(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("FrmAguarde"));
    setWindowTitle(QStringLiteral("Aguarde...."));
    setFixedSize(682, 99);
    // An opacity of 235 out of 255 makes the panel slightly see-through.
    setWindowOpacity(235.0 / 255.0);
    // Showing the panel does not take focus away from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(48, 48);
    picture->setPixmap(DrawGlyph(Glyph::Ampulheta, 48));

    LblAviso = new QLabel(QStringLiteral("  Aguarde..."), this);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    QFont big(QStringLiteral("Tahoma"));
    big.setPointSize(16);
    big.setBold(true);
    LblAviso->setFont(big);

    lblTitulo = new QLabel(QStringLiteral("  Aguarde..."), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSize(9);
    bold.setBold(true);
    lblTitulo->setFont(bold);

    const QString white = QStringLiteral("color: white; background: transparent;");
    LblAviso->setStyleSheet(white);
    lblTitulo->setStyleSheet(white);

    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: white;"));

    progresso = new QProgressBar(this);
    progresso->setObjectName(QStringLiteral("progresso"));
    progresso->setTextVisible(false);
    progresso->setFixedHeight(14);
    progresso->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #303030; background: #202020; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 black, stop:1 lime); }"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(LblAviso);
    texts->addWidget(lblTitulo);
    texts->addWidget(line);

    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignVCenter);
    top->addLayout(texts, 1);

    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(8, 6, 8, 6);
    all->addLayout(top, 1);
    all->addWidget(progresso);

    // Starts with 0 parts, shown as an empty bar.
    atualizaBarra();
}

TFrmAguarde::~TFrmAguarde()
{
    // Freed while still shown: the hourglass must not outlive it.
    if (isVisible())
        FormHide();
    // Cleared only when the global still points to this panel.
    if (FrmAguarde == this)
        FrmAguarde = nullptr;
}

void TFrmAguarde::SetTotalParts(int total)
{
    // A negative total becomes 0, and the parts done never exceed the total: with 4 parts done,
    // SetTotalParts(3) leaves 3.
    m_total = qMax(0, total);
    m_done = qMin(m_done, m_total);
    atualizaBarra();
}

void TFrmAguarde::IncPartsByOne()
{
    // Stops at the total, so extra calls leave the bar full.
    if (m_done < m_total)
        ++m_done;
    atualizaBarra();
}

void TFrmAguarde::atualizaBarra()
{
    // A range of 0..0 would make Qt animate a busy bar; 0 parts shows empty.
    progresso->setRange(0, qMax(1, m_total));
    progresso->setValue(m_done);
}

void TFrmAguarde::FormShow()
{
    // Each show pushes one wait cursor; FormHide removes them all.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFrmAguarde::FormHide()
{
    // Back to the default cursor, whatever was set before.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TFrmAguarde::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TFrmAguarde::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding by any route, including close, restores the default cursor.
    FormHide();
}

void TFrmAguarde::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, Qt::black);
    g.setColorAt(1, QColor(0, 128, 125));
    p.fillRect(rect(), g);
}
