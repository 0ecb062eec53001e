#include "AbreModulo.h"
#include <QProcess>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool AbreModulo(const QString &Caminho)
{
    QStringList args = QProcess::splitCommand(Caminho);
    if (args.isEmpty())
        return false;
    const QString programa = args.takeFirst();
    return AbreModulo(programa, args);
}

bool AbreModulo(const QString &Programa, const QStringList &Argumentos)
{
    if (Programa.trimmed().isEmpty())
        return false;
    QProcess process;
    process.setProgram(Programa);
    process.setArguments(Argumentos);
#ifdef Q_OS_WIN
    // A console program gets a console of its own, even when started from the
    // window program (which has none).
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *a) {
        a->flags = (a->flags & ~DWORD(CREATE_NO_WINDOW)) | CREATE_NEW_CONSOLE;
    });
#endif
    return process.startDetached();
}
