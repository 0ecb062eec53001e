#include "ui/FrmPrincipal.h"

#include <QApplication>
#include <gtest/gtest.h>

// GUI tests need a QApplication for the whole run; the platform comes from
// QT_QPA_PLATFORM (offscreen under ctest).
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The program's font, as its windows are measured with it.
    CarregaTahoma();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
