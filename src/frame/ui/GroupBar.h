#pragma once
// The side menu: a bar of groups, each a caption that opens and closes a
// column of buttons. In exclusive mode opening one group closes the others.
#include <QColor>
#include <QWidget>
#include <vector>

class QToolButton;
class QVBoxLayout;

class TBarGroup : public QWidget {
    Q_OBJECT
public:
    TBarGroup(const QString &caption, QWidget *parent = nullptr);

    QToolButton *Header() const { return m_header; }
    QString Caption() const;
    void SetCaptionColor(const QColor &color, bool bold);

    // Adds a button to the group's column.
    void AddItem(QWidget *item);

    bool Opened() const { return m_opened; }
    void Open();
    void Close();

signals:
    void headerClicked(TBarGroup *group);

private:
    QToolButton *m_header;
    QWidget *m_body;
    QVBoxLayout *m_items;
    bool m_opened = true;
};

class TGroupBar : public QWidget {
    Q_OBJECT
public:
    explicit TGroupBar(QWidget *parent = nullptr);

    void SetGradient(const QColor &from, const QColor &to);
    void SetExclusive(bool on) { m_exclusive = on; }
    bool Exclusive() const { return m_exclusive; }

    void AddGroup(TBarGroup *group);
    const std::vector<TBarGroup *> &Groups() const { return m_groups; }
    // Opens one group (closing the others in exclusive mode) or closes it.
    void ToggleGroup(TBarGroup *group);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    std::vector<TBarGroup *> m_groups;
    QColor m_from, m_to;
    bool m_exclusive = false;
};
