#pragma once
// The application object. Qt lets no exception cross its event loop, so every
// exception that escapes an event handler is caught where Qt delivers the
// event and handed to the application's exception hook; the program goes on.
// It also carries out termination requests once control is back in the loop.
#include <QApplication>
#include <QString>
#include <functional>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs the event loop; returns at once when the end was already requested.
    static int exec();

    // Asks the program to end when control next returns to the event loop.
    static void RequestTermination();

    // One event delivery of the user-interface thread: exceptions go to the
    // exception hook, and the outermost delivery ends the loop when the end
    // was requested. notify() runs every event through it.
    static bool Deliver(const std::function<bool()> &deliver);
};

// Loads Qt's own Brazilian Portuguese texts (print preview, folder and file
// dialogs, standard buttons) from Qt's translations folder, or from the
// "translations" folder beside the program when Qt's is not there. True when
// they were found.
bool InstalaTraducoesQt(QCoreApplication &app, const QString &pastaPrograma);
