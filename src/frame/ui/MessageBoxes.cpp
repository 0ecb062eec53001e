#include "MessageBoxes.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QPointer>

namespace {

struct Botao {
    MsgButton seam;
    QMessageBox::StandardButton qt;
    const char16_t *texto;
};

const Botao kBotoes[] = {
    {mbOK, QMessageBox::Ok, u"OK"},
    {mbYes, QMessageBox::Yes, u"&Sim"},
    {mbNo, QMessageBox::No, u"&Não"},
    {mbCancel, QMessageBox::Cancel, u"Cancelar"},
    {mbAbort, QMessageBox::Abort, u"&Anular"},
    {mbRetry, QMessageBox::Retry, u"&Repetir"},
    {mbIgnore, QMessageBox::Ignore, u"&Ignorar"},
};

QMessageBox::Icon icone(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QWidget *donoDaCaixa()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w->isVisible() ? w : nullptr;
    return nullptr;
}

int mostra(const MessageRequest &request)
{
    QPointer<QMessageBox> box = BuildMessageBox(request, donoDaCaixa());
    box->exec();
    const int result = box ? MessageBoxResult(*box, request) : request.defaultButton;
    delete box.data();
    return result;
}

} // namespace

QMessageBox *BuildMessageBox(const MessageRequest &request, QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    // A box without a caption of its own carries the program's name.
    box->setWindowTitle(request.caption.isEmpty() ? QStringLiteral("LUMEQ2017") : request.caption);
    QString texto = request.text;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setTextFormat(Qt::PlainText);
    box->setText(texto);
    box->setIcon(icone(request.icon));
    // A short text must not leave the box too narrow for its caption: the
    // title bar would cut it ("LUM…"). Room for the caption in bold and for
    // the buttons and icon the window manager puts beside it.
    QFont negrito = box->font();
    negrito.setBold(true);
    const int largura = QFontMetrics(negrito).horizontalAdvance(box->windowTitle()) + 140;
    if (auto *grade = qobject_cast<QGridLayout *>(box->layout()))
        grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grade->rowCount(), 0,
                       1, grade->columnCount());

    int botoes = request.buttons;
    if ((botoes & (mbOK | mbCancel | mbYes | mbNo | mbAbort | mbRetry | mbIgnore)) == 0)
        botoes = mbOK;
    for (const Botao &b : kBotoes) {
        if (!(botoes & b.seam))
            continue;
        QAbstractButton *botao = box->addButton(b.qt);
        botao->setText(QString::fromUtf16(b.texto));
        if (request.defaultButton == b.seam)
            box->setDefaultButton(b.qt);
    }
    return box;
}

int MessageBoxResult(const QMessageBox &box, const MessageRequest &request)
{
    if (QAbstractButton *clicado = box.clickedButton()) {
        const QMessageBox::StandardButton qt = box.standardButton(clicado);
        for (const Botao &b : kBotoes)
            if (b.qt == qt)
                return b.seam;
    }
    // Closed without a button (Escape, the title bar): Cancel or No when the
    // box has one, else its default.
    if (request.buttons & mbCancel)
        return mbCancel;
    if (request.buttons & mbNo)
        return mbNo;
    return request.defaultButton;
}

MessageHandler InstallMessageBoxes()
{
    return SetMessageHandler(mostra);
}
