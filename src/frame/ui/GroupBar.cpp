/*
 * Collapsible side menu: each TBarGroup stacks a clickable caption button above a body widget that
 * holds its items in a column, and TGroupBar stacks the groups from the top over a vertical
 * gradient. A header click emits headerClicked, which AddGroup connects to ToggleGroup. That
 * method decides which bodies are shown by calling Open and Close, and in exclusive mode it first
 * closes every other group. Groups start open because m_opened begins true.
 */
#include "GroupBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

TBarGroup::TBarGroup(const QString &caption, QWidget *parent) : QWidget(parent)
{
    m_header = new QToolButton(this);
    m_header->setText(caption);
    m_header->setAutoRaise(true);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setMinimumHeight(24);
    m_header->setProperty("Tag", 99);
    // This sets the first style sheet. SetCaptionColor replaces the whole sheet on every call, so
    // the frame, gradient and hover rule are restated along with the color.
    SetCaptionColor(Qt::black, true);
    connect(m_header, &QToolButton::clicked, this, [this] { emit headerClicked(this); });

    m_body = new QWidget(this);
    m_items = new QVBoxLayout(m_body);
    m_items->setContentsMargins(4, 4, 4, 8);
    m_items->setSpacing(2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body);
}

QString TBarGroup::Caption() const
{
    return m_header->text();
}

void TBarGroup::SetCaptionColor(const QColor &color, bool bold)
{
    m_header->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; font-family: Tahoma; font-weight: %2; text-align: left;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #F4F2E8, stop:1 #C9D8D6);"
                       " border: 1px solid #7FA8A5; border-radius: 3px; padding: 2px 6px; }"
                       "QToolButton:hover { background: #FFFFFF; }")
            .arg(color.name(), bold ? QStringLiteral("bold") : QStringLiteral("normal")));
}

void TBarGroup::AddItem(QWidget *item)
{
    // Reparenting the item into the body makes it hide and show with the body when the group
    // closes or opens.
    item->setParent(m_body);
    m_items->addWidget(item);
}

void TBarGroup::Open()
{
    m_opened = true;
    m_body->setVisible(true);
}

void TBarGroup::Close()
{
    m_opened = false;
    m_body->setVisible(false);
}

TGroupBar::TGroupBar(QWidget *parent) : QWidget(parent), m_from(Qt::white), m_to(Qt::white)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 4, 0, 4);
    m_layout->setSpacing(6);
    // The stretch stays the last layout item, so the groups are pushed to the top of the bar and
    // the spare height goes below them.
    m_layout->addStretch(1);
}

void TGroupBar::SetGradient(const QColor &from, const QColor &to)
{
    m_from = from;
    m_to = to;
    update();
}

void TGroupBar::AddGroup(TBarGroup *group)
{
    group->setParent(this);
    // Inserting at count() - 1 puts the group just before the stretch. With two groups already
    // added, count is 3 and the new group goes to index 2.
    m_layout->insertWidget(m_layout->count() - 1, group);
    m_groups.push_back(group);
    connect(group, &TBarGroup::headerClicked, this, &TGroupBar::ToggleGroup);
}

void TGroupBar::ToggleGroup(TBarGroup *group)
{
    // A click on an open group only closes it and leaves the other groups as they are, even in
    // exclusive mode.
    if (group->Opened()) {
        group->Close();
        return;
    }
    if (m_exclusive)
        for (TBarGroup *g : m_groups)
            if (g != group)
                g->Close();
    group->Open();
}

// The gradient runs from m_from at the top to m_to at the bottom. Both colors start white, so the
// bar paints plain white until SetGradient is called.
void TGroupBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_from);
    g.setColorAt(1, m_to);
    p.fillRect(rect(), g);
}
