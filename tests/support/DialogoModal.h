#pragma once
// Presses a button that opens a window modally and looks at that window
// while it runs; `olha` must close it.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <functional>

namespace testsupport {

// The modal window of type T that the button opened (nullptr when none was
// modal) is handed to `olha` from the window's own event loop.
template <typename T>
void abreModal(QAbstractButton *botao, const std::function<void(T *)> &olha)
{
    QTimer::singleShot(0, [&] {
        auto *janela = qobject_cast<T *>(QApplication::activeModalWidget());
        olha(janela);
    });
    botao->click();
}

} // namespace testsupport
