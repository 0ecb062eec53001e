#include "Application.h"
#include "AppTermination.h"
#include "ExceptionHook.h"
#include "db/Exceptions.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

namespace {
int g_depth = 0; // nested deliveries on the user-interface thread

void handle(const std::exception &e)
{
    try {
        HandleApplicationException(e);
    } catch (...) {
        // The handler itself failed (a box could not be shown): nothing is
        // left to tell the user, and the loop must go on.
    }
}
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Wakes an idle loop so that the outermost delivery sees the request.
    SetTerminationHandler([] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
    });
}

TApplication::~TApplication()
{
    SetTerminationHandler(nullptr);
}

bool TApplication::Deliver(const std::function<bool()> &deliver)
{
    bool result = false;
    ++g_depth;
    try {
        result = deliver();
    } catch (const std::exception &e) {
        handle(e);
    } catch (...) {
        handle(Exception(QStringLiteral("Erro desconhecido.")));
    }
    --g_depth;
    if (g_depth == 0 && TerminationRequested())
        QCoreApplication::exit(0);
    return result;
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Other threads (the print preview's) handle their own failures.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

int TApplication::exec()
{
    if (TerminationRequested())
        return 0;
    return QApplication::exec();
}

void TApplication::RequestTermination()
{
    Application_Terminate();
}

bool InstalaTraducoesQt(QCoreApplication &app, const QString &pastaPrograma)
{
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    for (const QString &pasta : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QDir(pastaPrograma).filePath(QStringLiteral("translations"))}) {
        auto *traducao = new QTranslator(&app);
        if (traducao->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
            app.installTranslator(traducao);
            return true;
        }
        delete traducao;
    }
    return false;
}
